#pragma once
// A stream's fluid, and its properties at a temperature and a pressure.
//
// Each fluid has a file of its own beside this one, with the source of its formulas or table and
// the range it holds, written once there. This header is what the rest of the program sees: the
// list of fluids, the small value that describes a stream's fluid, one call that gives all its
// properties at once, and the range of temperatures it holds.
//
// Failures are thermal::Failure (thermal/failure.h), as everywhere in the calculation. Their
// message names the fluid and says what to change; which input to mark is the caller's: these
// functions mark none.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace thermal::fluids {

enum class Kind : std::uint8_t {
    Water,
    Air,
    EthyleneGlycolWater,
    PropyleneGlycolWater,
    EthyleneGlycol,
    Glycerin,
    EngineOil,
    Own,
};
inline constexpr int kindCount = 8;

// The menu's texts, in Kind's order (UTF-8; "–" is an en dash).
inline constexpr std::array<std::string_view, kindCount> kindTexts{
    "Water",           "Air",      "Ethylene glycol–water", "Propylene glycol–water",
    "Ethylene glycol", "Glycerin", "Engine oil",            "Fluid of your own",
};
constexpr std::string_view text(Kind k) { return kindTexts[static_cast<std::size_t>(k)]; }
// The kind whose menu text is `text`; none for any other text.
std::optional<Kind> kindOf(std::string_view text);

// The glycol solutions take a mass fraction.
constexpr bool hasFraction(Kind k) {
    return k == Kind::EthyleneGlycolWater || k == Kind::PropyleneGlycolWater;
}
// Gases and liquids take different corrections for the wall's temperature.
constexpr bool isGas(Kind k) { return k == Kind::Air; }
// Water and air read the stream's pressure; the liquids' tables are at 1 atm.
constexpr bool readsPressure(Kind k) { return k == Kind::Water || k == Kind::Air; }

// "Fluid of your own": constant properties, each a positive finite number.
struct OwnProperties {
    double density = 0;       // kg/m³
    double viscosity = 0;     // dynamic, Pa·s
    double specific_heat = 0; // J/(kg·K)
    double conductivity = 0;  // W/(m·K)
    bool operator==(const OwnProperties&) const = default;
};

// What each of them must be: a positive finite number.
bool ownPropertyHolds(double x);

// What describes one stream's fluid.
struct Fluid {
    Kind kind = Kind::Water;
    double fraction = 30;     // glycol mass fraction, % (the glycol solutions only)
    double pressure = 101325; // Pa (read by water and air; the liquids' tables are at 1 atm)
    OwnProperties own;        // Kind::Own only
    bool operator==(const Fluid&) const = default;
};

// How messages name a fluid: "\"Engine oil\"", "\"Ethylene glycol–water\" at 30 %" (the glycol
// solutions with their fraction, a negative one with the minus sign "−"); the pressure, where a
// message gives it, is its own to place.
std::string name(const Fluid& fluid);

// Every property at one state, from one evaluation.
struct State {
    double T = 0;             // °C
    double density = 0;       // kg/m³
    double viscosity = 0;     // dynamic, Pa·s
    double specific_heat = 0; // isobaric, J/(kg·K)
    double conductivity = 0;  // W/(m·K)
    double Pr = 0;            // viscosity·specific_heat/conductivity
};

// The properties of `fluid` at `T` °C. `stream` is how messages name the stream whose
// temperature it is ("the inner stream", "the annulus stream"). Throws Failure where the fluid
// does not hold as a single-phase liquid or gas at T (frozen, boiling, outside its data), for a
// pressure or fraction outside its range, and for an own property that is not a positive finite
// number (the own fluid holds at any finite temperature). Numbers in the messages are written
// with the minus "−" (U+2212): a given value in its shortest form ("−20", "142"), the end of a
// table or formulation to two decimals ("−0.15", "40"), a boiling or freezing point to one
// decimal, or more where one would not show the stream on its side ("99.97" for 99.98 °C);
// pressures in bar:
//   "Water" boils at 100.0 °C at 1.01325 bar: the annulus stream is at 142 °C; raise its pressure or lower its temperature
//   "Ethylene glycol–water" at 30 % freezes at −14.6 °C; the inner stream is at −20 °C
//   "Engine oil": the data run from −0.15 to 156.85 °C; the inner stream is at 180 °C
//   "Water": the formulation runs from 0.01 to 1000 bar; the pressure is 1500 bar
//   "Propylene glycol–water": the data run from 15 to 57 % glycol; the fraction is 10 %
//   "Fluid of your own": the density must be a positive number, here "−3"
State properties(const Fluid& fluid, double T, std::string_view stream = "the stream");

// The temperatures a fluid holds at its pressure and fraction, in °C, both ends included unless
// said otherwise: exactly those properties() takes. The own fluid's is −∞ to +∞ (of which
// properties() takes the finite temperatures). A glycol solution's ends where its table's cells
// do: between two columns of fractions the cells of both are needed, and each column's start at,
// or about 1 K above, its own freezing point, so the range may begin some kelvins above the
// solution's freezing point (at 30 % ethylene glycol, −11 °C against −14.6 °C).
struct Range {
    double low = 0, high = 0;
    // What ends the range at each side: the freezing point, the boiling point (high is then
    // excluded: at T_sat the water boils), or the end of the data or formulation.
    enum class End : std::uint8_t { Data, Freezing, Boiling };
    End lowEnd = End::Data, highEnd = End::Data;

    // Which side of the range T lies beyond (nan: beyond neither, and not held).
    bool below(double T) const { return T < low; }
    bool above(double T) const { return highEnd == End::Boiling ? !(T < high) : T > high; }
    bool holds(double T) const {
        return T >= low && (highEnd == End::Boiling ? T < high : T <= high);
    }
    // T where the range holds it, else the temperature of the range nearest to it: the low end,
    // the high end, or the last double below a boiling point.
    double nearest(double T) const;
};
// Throws Failure where the pressure or fraction itself is out of range (no temperature holds).
Range range(const Fluid& fluid);

// One line for the windows' hints: "liquid from 0.01 to 99.97 °C at 1.01325 bar", "gas from
// −100 to 1000 °C at 1.01325 bar", "liquid from −11 to 40 °C at 30 %", "liquid from −0.15 to
// 156.85 °C", "any temperature". Each end is written as a message writes it, with the decimals
// it takes to be one the range holds: typed, it is taken (a boiling point, which boils, shows
// as the last such number below it). Throws as range() does.
std::string rangeText(const Fluid& fluid);

} // namespace thermal::fluids
