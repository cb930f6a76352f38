#pragma once
// Properties of the fluid that flows on both sides, at the mean of the two bulk temperatures.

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

// `fluid` is "Air" or "Water"; T_bi and T_bo are the bulk temperatures in °C. The fits are in
// powers of √T with T = T_film + 273 K. No range is checked: outside the span a fit was made for
// (about 0 to 100 °C for water) the result is what the formula gives. Throws Failure for another
// fluid text, for T below 0 K (no real √T) and for a conductivity of exactly zero, marking
// both temperature fields.
Properties properties(std::string_view fluid, double T_bi, double T_bo);

} // namespace thermal
