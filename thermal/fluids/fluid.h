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

// "Fluid of your own": constant properties, each a positive finite number.
struct OwnProperties {
    double density = 0;       // kg/m³
    double viscosity = 0;     // dynamic, Pa·s
    double specific_heat = 0; // J/(kg·K)
    double conductivity = 0;  // W/(m·K)
    bool operator==(const OwnProperties&) const = default;
};

// What describes one stream's fluid.
struct Fluid {
    Kind kind = Kind::Water;
    double fraction = 30;     // glycol mass fraction, % (the glycol solutions only)
    double pressure = 101325; // Pa (read by water and air; the liquids' tables are at 1 atm)
    OwnProperties own;        // Kind::Own only
    bool operator==(const Fluid&) const = default;
};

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
// number.
State properties(const Fluid& fluid, double T, std::string_view stream = "the stream");

// The temperatures a fluid holds at its pressure and fraction, in °C, both ends included unless
// said otherwise.
struct Range {
    double low = 0, high = 0;
    // What ends the range at each side: the freezing point, the boiling point (high is then
    // excluded: at T_sat the water boils), or the end of the data or formulation.
    enum class End : std::uint8_t { Data, Freezing, Boiling };
    End lowEnd = End::Data, highEnd = End::Data;
};
// Throws Failure where the pressure or fraction itself is out of range (no temperature holds).
Range range(const Fluid& fluid);

// One line for the windows' hints: "liquid from 0.01 to 100.0 °C at 1.01325 bar".
std::string rangeText(const Fluid& fluid);

} // namespace thermal::fluids
