#pragma once
// Properties of the fluid that flows on both sides, at the mean of the two bulk temperatures, and
// the list of the fluids the program offers.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace thermal {

struct Properties {
    double T_film;      // mean of the two bulk temperatures, °C
    double density;     // kg/m³
    double dynamic_vis; // Pa·s
    double Sp_heat;     // J/(kg·K)
    double th_cond;     // W/(m·K)
    double prno;        // Prandtl number
};

// The fluids of the program's model, each with the range of temperatures its fit was made for.
enum class ClassicFluid : unsigned char { Air, Water };

struct ClassicFluidEntry {
    ClassicFluid fluid;
    std::string_view text; // as the fluid menu lists it and a case file names it: "Air"
    std::string_view word; // in sentences: "air"
    double low, high;      // the fit's range, °C
    bool roughRange;       // the range is only "about" this (air's)
    bool boilsAtHigh;      // `high` is its boiling point at 1 atm (water's 100 °C)
};

// In the order of the main window's fluid menu. Water's fit spans the liquid at 1 atm, 0 to
// 100 °C; air's was made for about −20 to 200 °C.
inline constexpr std::array<ClassicFluidEntry, 2> classicFluids{{
    {ClassicFluid::Air, "Air", "air", -20, 200, true, false},
    {ClassicFluid::Water, "Water", "water", 0, 100, false, true},
}};

constexpr const ClassicFluidEntry& entryOf(ClassicFluid f) {
    return classicFluids[static_cast<std::size_t>(f)];
}
constexpr std::string_view fluidText(ClassicFluid f) {
    return entryOf(f).text;
}
// The fluid whose text is `text`, exactly (case and all); none for any other text.
constexpr std::optional<ClassicFluid> classicFluidOf(std::string_view text) {
    for (const ClassicFluidEntry& e : classicFluids)
        if (e.text == text) return e.fluid;
    return std::nullopt;
}

// The fit's range as the notes and tooltips write it: "0 to 100 °C", "about −20 to 200 °C".
std::string fitRangeText(ClassicFluid fluid);

// `fluid` is one of classicFluids' texts; T_bi and T_bo are the bulk temperatures in °C. The fits
// are in powers of √T with T = T_film + 273 K. No range is checked: outside the span a fit was
// made for the result is what the formula gives (validity.h notes it). Throws Failure for another
// fluid text, for T below 0 K (no real √T) and for a conductivity of exactly zero, marking both
// temperature fields.
Properties properties(std::string_view fluid, double T_bi, double T_bo);

} // namespace thermal
