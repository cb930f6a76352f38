#include "thermal/units.h"

#include "thermal/failure.h"
#include "thermal/number.h"

#include <charconv>
#include <cmath>

namespace thermal {

std::optional<UnitSystem> unitSystemOf(std::string_view text)
{
    for (int i = 0; i < unitSystemCount; ++i)
        if (unitSystemTexts[static_cast<std::size_t>(i)] == text)
            return static_cast<UnitSystem>(i);
    return std::nullopt;
}

std::optional<Quantity> quantityOfUnit(std::string_view siUnit)
{
    for (const QuantityUnits& u : quantityTable)
        if (u.quantity != Quantity::None && u.si == siUnit)
            return u.quantity;
    return std::nullopt;
}

double toSI(Quantity q, UnitSystem system, double x)
{
    if (system == UnitSystem::SI || q == Quantity::None)
        return x;
    // °F = 1.8·°C + 32: divided rather than multiplied by 1/1.8, which is not exact.
    if (q == Quantity::Temperature)
        return (x - 32) / us::fahrenheit;
    if (q == Quantity::TemperatureDifference)
        return x / us::fahrenheit;
    return x * unitsOf(q).factor;
}

double fromSI(Quantity q, UnitSystem system, double x)
{
    if (system == UnitSystem::SI || q == Quantity::None)
        return x;
    if (q == Quantity::Temperature)
        return x * us::fahrenheit + 32;
    if (q == Quantity::TemperatureDifference)
        return x * us::fahrenheit;
    return x / unitsOf(q).factor;
}

double convert(Quantity q, UnitSystem from, UnitSystem to, double x)
{
    if (from == to)
        return x;
    return fromSI(q, to, toSI(q, from, x));
}

std::string convertText(Quantity q, UnitSystem from, UnitSystem to, std::string_view text)
{
    // An empty text, the most common of those that are no number, without the cost of a throw.
    if (from == to || q == Quantity::None || trimmed(text).empty())
        return std::string(text);
    double x;
    try {
        x = readNumber(text);
    } catch (const Failure&) {
        return std::string(text);
    }
    // inf and nan stay as typed: converted, they would say the same less clearly.
    if (!std::isfinite(x))
        return std::string(text);
    return roundTripText(convert(q, from, to, x));
}

std::string UnitMemory::convert(int slot, Quantity q, UnitSystem from, UnitSystem to, std::string_view text)
{
    if (from == to || q == Quantity::None)
        return std::string(text);
    if (const auto it = from_.find(Key{slot, q, from, std::string(text)}); it != from_.end())
        return it->second;
    std::string converted = convertText(q, from, to, text);
    // Each switch adds at most a text an input; a memory grown past any session's need starts over.
    if (from_.size() > 100000)
        from_.clear();
    from_[Key{slot, q, to, converted}] = std::string(text);
    return converted;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the byte before `at` ends a name, so that a number there is part of it ("D_i₁", "DN 20",
// "x2"): a letter, an underscore or a byte of a multi-byte character (a subscript).
bool inName(std::string_view text, std::size_t at)
{
    if (at == 0)
        return false;
    const unsigned char c = static_cast<unsigned char>(text[at - 1]);
    // "(D_o₁ − D_i₁)/2" divides; "DN 20 Sch 40" names a pipe.
    if (c == '_' || c == '/' || c == '.' || isDigit(static_cast<char>(c)) || (c >= 'A' && c <= 'Z')
        || (c >= 'a' && c <= 'z') || c >= 0x80)
        return true;
    return (at >= 3 && text.substr(at - 3, 3) == "DN ") || (at >= 4 && text.substr(at - 4, 4) == "Sch ");
}

// Three significant digits, in the shortest text that reads back as them.
std::string threeDigits(double x)
{
    const std::string rounded = significantText(x, 3);
    double value = 0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), value);
    return roundTripText(value);
}

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::string captionIn(std::string_view caption, Quantity q, UnitSystem system, std::string_view siUnit)
{
    std::string text(caption);
    if (system == UnitSystem::SI || q == Quantity::None)
        return text;
    const std::string si(siUnit.empty() ? unitText(q, UnitSystem::SI) : siUnit);
    const std::string us(unitText(q, system));
    if (const std::size_t at = text.rfind("(" + si + ")"); at != std::string::npos)
        return text.replace(at + 1, si.size(), us);
    const std::string spaced = " " + si;
    for (std::size_t at = text.rfind(spaced); at != std::string::npos;
         at = at == 0 ? std::string::npos : text.rfind(spaced, at - 1)) {
        const std::size_t end = at + spaced.size();
        if (end == text.size() || text[end] == ',' || text[end] == ';' || text[end] == ')')
            return text.replace(at + 1, si.size(), us);
    }
    return text;
}

std::string prose(std::string_view text, Quantity q, UnitSystem system)
{
    if (system == UnitSystem::SI || q == Quantity::None)
        return std::string(text);
    std::string out;
    std::size_t i = 0;
    constexpr std::string_view minus = "\u2212";
    while (i < text.size()) {
        // A negative number is written with the minus sign (withMinus), or a hyphen.
        std::size_t sign = 0;
        if (text.substr(i, minus.size()) == minus)
            sign = minus.size();
        else if (text[i] == '-')
            sign = 1;
        const std::size_t start = i + sign;
        if (start < text.size() && isDigit(text[start]) && !inName(text, i)) {
            std::size_t end = start + 1;
            while (end < text.size() && (isDigit(text[end]) || text[end] == '.'))
                ++end;
            if (text[end - 1] == '.')
                --end; // a full stop after the number
            double x = 0;
            std::from_chars(text.data() + start, text.data() + end, x);
            out += withMinus(threeDigits(fromSI(q, system, sign ? -x : x)));
            i = end;
            continue;
        }
        out += text[i++];
    }
    const std::string_view si = unitText(q, UnitSystem::SI);
    const std::string_view us = unitText(q, system);
    for (const char* before : {" in ", " "})
        for (const char* after : {" ", ".", ",", ";", ":", ")", ""}) {
            const std::string from = before + std::string(si) + after;
            if (*after == '\0') {
                if (out.size() >= from.size() && out.compare(out.size() - from.size(), from.size(), from) == 0)
                    out.replace(out.size() - si.size(), si.size(), us);
                continue;
            }
            replaceAll(out, from, before + std::string(us) + after);
        }
    return out;
}

namespace {

// A number of the text at `at`: where it starts (its sign), ends, and how it is written.
struct Written {
    std::size_t start, end;
    double value;
    int decimals;  // -1: no point
    int digits;    // significant digits
};

std::optional<Written> numberAt(std::string_view text, std::size_t at)
{
    constexpr std::string_view minus = "\u2212";
    std::size_t i = at, sign = 0;
    if (text.substr(i, minus.size()) == minus)
        sign = minus.size();
    else if (i < text.size() && text[i] == '-')
        sign = 1;
    i += sign;
    if (i >= text.size() || !isDigit(text[i]) || inName(text, at))
        return std::nullopt;
    std::size_t end = i;
    int decimals = -1, digits = 0;
    bool leading = true;
    while (end < text.size() && (isDigit(text[end]) || (text[end] == '.' && decimals < 0))) {
        if (text[end] == '.') {
            decimals = 0;
        } else {
            if (decimals >= 0)
                ++decimals;
            if (text[end] != '0' || !leading) {
                leading = false;
                ++digits;
            }
        }
        ++end;
    }
    if (text[end - 1] == '.') { // a full stop
        --end;
        decimals = -1;
    }
    double value = 0;
    std::from_chars(text.data() + i, text.data() + end, value);
    return Written{at, end, sign ? -value : value, decimals, digits};
}

// The SI unit of the table at `at`, the longest that ends at a word's end; none where none is.
std::optional<Quantity> unitAt(std::string_view text, std::size_t at, std::size_t& length)
{
    std::optional<Quantity> best;
    length = 0;
    for (const QuantityUnits& u : quantityTable) {
        if (u.quantity == Quantity::None || u.si.size() <= length || text.substr(at, u.si.size()) != u.si)
            continue;
        const std::size_t end = at + u.si.size();
        if (end < text.size() && std::string_view(" ,;:.)\n").find(text[end]) == std::string_view::npos)
            continue;
        best = u.quantity;
        length = u.si.size();
    }
    return best;
}

// Half a unit of the last decimal `w` is written to: a number rounded to them lies within it
// ("-6.667" of -6.6666…). None for a number written without a point, a bound such as "100".
double halfLastDecimal(const Written& w) { return w.decimals > 0 ? 0.5 * std::pow(10.0, -w.decimals) : 0; }

std::string writtenAs(const Written& w, Quantity q, UnitSystem system, const std::vector<TypedNumber>& typed)
{
    // A typed number, written to fewer digits than typed (a note's four), is still the one typed.
    const double half = halfLastDecimal(w);
    for (const TypedNumber& t : typed)
        if (t.quantity == q
            && std::abs(t.si - w.value) <= std::max(5e-6 * std::abs(t.si) + 1e-300, half * (1 + 1e-12)))
            return t.typed;
    const double x = fromSI(q, system, w.value);
    if (w.decimals >= 0)
        return withMinus(fixedText(x, w.decimals));
    return withMinus(threeDigits(x) == roundTripText(x) || w.digits <= 3 ? threeDigits(x)
                                                                         : significantText(x, w.digits));
}

} // namespace

std::string unitsText(std::string_view text, UnitSystem system, const std::vector<TypedNumber>& typed)
{
    if (system == UnitSystem::SI)
        return std::string(text);
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::optional<Written> first = numberAt(text, i);
        if (!first) {
            out += text[i++];
            continue;
        }
        // "a to b unit" and "a unit"; a number with no unit after it stays as it is.
        std::optional<Written> second;
        std::size_t after = first->end;
        if (text.substr(after, 4) == " to ")
            if ((second = numberAt(text, after + 4)))
                after = second->end;
        std::size_t length = 0;
        const std::optional<Quantity> q =
            after < text.size() && text[after] == ' ' ? unitAt(text, after + 1, length) : std::nullopt;
        if (!q) {
            out.append(text.substr(i, after - i));
            i = after;
            continue;
        }
        out += writtenAs(*first, *q, system, typed);
        if (second)
            out += " to " + writtenAs(*second, *q, system, typed);
        out += " ";
        out += unitText(*q, system);
        i = after + 1 + length;
    }
    return out;
}

} // namespace thermal
