#pragma once
// Reading the number in a field, and writing a coefficient the way the results show it.

#include "thermal/inputs.h"

#include <optional>
#include <string>
#include <string_view>

namespace thermal {

// The number a field's text (UTF-8) holds. The whole text, less white space around it (ASCII and
// Unicode spaces, such as the non-breaking space that comes with pasted text), must be a decimal
// number: an optional sign, digits with an optional fraction (".5" and "5." count), an optional
// exponent, single underscores between digits ("1_000"); or inf, infinity or nan in any case.
// The point is always ".", whatever the locale; only ASCII digits count. Anything else, the empty
// text among it, throws Failure. Rounding is correct to the nearest double; numbers too large
// for a double read as infinity.
double readNumber(std::string_view text);

// The same, a failure said of the input it names: "<name>: <why>" ("ṁ_i: \"x\" is not a number"),
// marking `fields` (as thermal::Failure marks them).
double readNumber(std::string_view text, const std::string& name, Marks fields);

// The shortest text that reads back as `x` (std::to_chars with no format): "0.1", "1e-05". It
// is how the copies, the JSON, the sheet and the sweeps' tables write a number: every digit.
std::string roundTripText(double x);
// The same appended to `out`; appendRoundTrip of an optional without value appends nothing (an
// empty table cell).
void appendRoundTrip(std::string& out, double x);
void appendRoundTrip(std::string& out, const std::optional<double>& x);

// The text less the white space readNumber allows around a number.
std::string_view trimmed(std::string_view text);

// The value rounded to 3 decimal places as printf's "%.3f" rounds (the exact binary value, ties
// to even), then written without trailing zeros but with at least one digit after the point:
// 5 -> "5.0", 1753.5719... -> "1753.572", 0.00049 -> "0.0". Infinities and nan show as "inf",
// "-inf" and "nan".
std::string shownText(double value);

// `text` (UTF-8) as a message shows it: each control character (C0, DEL and C1: a NUL, a tab, a
// line break, an escape) written as \u and four hex digits, so that a typed text or a name in a
// message is seen, never acted on by a terminal, and a NUL does not cut the message short.
std::string visibleText(std::string_view text);

// `value` to `digits` significant digits as "%.*g" writes it, with a point whatever the locale:
// 82108.1, 1.28294e+05, 0.0001. Zero of either sign is "0"; infinities and nan show as "inf",
// "-inf" and "nan".
std::string significantText(double value, int digits);

// `value` in fixed notation with `decimals` decimals, with a point whatever the locale:
// fixedText(-0.15, 1) is "-0.1" (the double below −0.15), fixedText(99.974, 2) "99.97".
std::string fixedText(double value, int decimals);

// `text` with each hyphen-minus "-" written as the minus sign "−" (U+2212), as a message or a
// window writes a negative number.
std::string withMinus(std::string text);

// The fewest decimals from `fewest` up to `most` for which `enough(decimals)` holds, or `most`
// where none does: how many it takes to write two numbers apart, or an end where it lies.
template <class Enough> int fewestDecimals(int fewest, int most, const Enough& enough) {
    for (int decimals = fewest; decimals < most; ++decimals)
        if (enough(decimals)) return decimals;
    return most;
}

// Six significant digits: how the program shows a computed number to be read, in its windows and
// its messages (the copies carry every digit, roundTripText).
inline std::string sixDigits(double value) { return significantText(value, 6); }

} // namespace thermal
