#pragma once
// A calculation as one line of JSON, for scripts and spreadsheets (JSON Lines: one object a line,
// what `double-pipe-u --calculate --json` prints for each file):
//     {"file": "case.dpu", "model": "Refined", "Ui": 1234.5, "Uo": 987.6, "UA": 321.1,
//      "R": 0.003114, "notes": ["…"],
//      "inner": {"fluid": "Water", "T_b": 25, "T_w": 51.2, "density": 997.1, …},
//      "annulus": {…}, "exchanger": {"hot": "annulus", "Q": 5123.4, …}}
// Every number is written in its shortest round-trip form (roundTripText), so that a script reads
// the calculation's double to the bit; a quantity without a value is null. Each stream has
// "fluid", "T_b", "T_w", "density", "viscosity", "specific_heat", "conductivity", "Pr", "Pr_w",
// "K", "velocity", "mass_flow", "Re", "f", "Nu", "h", "correlation", "f_dP", "dP",
// "pumping_power", in SI units and °C. Of the two Darcy friction factors, "f" is the one the
// stream's Nusselt correlation takes at Re (Haaland's in Gnielinski's tube form, the annular
// gap's own in Gnielinski's annulus form), null where it takes none (laminar flow, Dittus–Boelter,
// the refined models' interpolation between Re = 2300 and 10⁴); "f_dP" is the pressure drop's
// (64/Re or the annulus's laminar factor below Re = 2300, Haaland's above), which "dP" comes from.
// The classic model has the same keys: the one fluid's properties, at the mean of the bulk
// temperatures, on both sides, and T_w, Pr_w and K null. "notes" are the notes the window shows
// under Ui. "exchanger" holds what the exchanger's "Copy results" copies, under the same names
// (exchangerQuantities), or {"failure": "message"}; a bank of hairpins adds its own
// (bankQuantities, hairpins.h) and "hairpin_rows", an object a hairpin with "hairpin",
// "inner_branch", "annulus_branch", "T_i_in", "T_i_out", "T_o_in", "T_o_out", "Q", "Ui", "Uo",
// "UA", "dP_i", "dP_o". A file that cannot be calculated is
// {"file": …, "failure": "message"}, followed by its "exchanger" where the case has exchanger
// inputs: the exchange does not read T_bi and T_bo, and is calculated as the Exchanger window
// calculates it.
// With `units` asked for, every number with a unit is in them (the notes' too), and the line
// ends with "unit_texts": an object of each key with a unit in the line and its unit's text,
// {"Ui": "Btu/(h·ft²·°F)", "T_b": "°F", …}; a key has the same unit wherever it stands.
//
// Plain C++: the text is made from the calculation's own results, with no window involved.

#include "thermal/exchanger.h"
#include "thermal/refined.h"
#include "thermal/units.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace thermal {

// `text` (UTF-8) as a JSON string: quoted, with the quote, the backslash and every control
// character (C0, DEL and C1) escaped, so that a line printed on a terminal is only seen.
std::string jsonString(std::string_view text);

// `value` as a JSON number in its shortest round-trip form; null where it is not finite.
std::string jsonNumber(double value);

// The exchanger's part of a line: the exchange, or the message of its failure.
using ExchangerOutcome = std::variant<ExchangerResult, std::string>;

// The line of `calculation`, the calculation of `in` (which gives the classic model its fluid and
// configuration), named `file`, with the exchanger's part where there is one. No line break.
std::string resultsJson(std::string_view file, const InputTexts& in, const Calculation& calculation,
                        const ExchangerOutcome* exchanger = nullptr, std::optional<UnitSystem> units = {});

// The line of a file that cannot be read or calculated, with the exchanger's part where there is
// one. No line break.
std::string failureJson(std::string_view file, std::string_view message,
                        const ExchangerOutcome* exchanger = nullptr, std::optional<UnitSystem> units = {});

} // namespace thermal
