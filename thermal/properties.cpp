#include "thermal/properties.h"

#include "thermal/checked.h"
#include "thermal/field.h"
#include "thermal/number.h"

#include <string>

namespace thermal {
namespace {

// The program's own least-squares fits in √T (T in K; √T is T^0.5 by pow, worked out once). Each sum is evaluated term by term from
// left to right as written, each power with std::pow, so that results are reproducible to the
// last bit.

Properties air(double T_film, double T, double sqrtT)
{
    using std::pow;
    Properties p{};
    p.T_film = T_film;
    p.density = 6.81368 - 0.51573 * sqrtT + 0.0109321 * T;
    p.dynamic_vis = pow(0.00625687 + 0.00153069 * sqrtT - 2.10769e-05 * T, 3);
    p.Sp_heat = 297.303 + 126.386 * sqrtT + (-7.54029 * T + 0.150637 * pow(T, 1.5));
    p.th_cond = -0.00719331 + 0.00118869 * sqrtT + 4.2988e-05 * T;
    return p;
}

Properties water(double T_film, double T, double sqrtT)
{
    using std::pow;
    Properties p{};
    p.T_film = T_film;
    p.density = -342.584 + 164.103 * sqrtT - 5.01225 * T;
    p.dynamic_vis = pow(31.6371 - 6.37804 * sqrtT + 0.485827 * T - 0.016519 * pow(T, 1.5)
                            + 0.000211278 * pow(T, 2),
                        3);
    p.Sp_heat = 3805070 - 1028080 * sqrtT + 111160 * T - 6005.26 * pow(T, 1.5)
                + 162.081 * pow(T, 2) - 1.7482 * pow(T, 2.5);
    p.th_cond = -2.76131 + 0.340118 * sqrtT - 0.00838245 * T;
    return p;
}

} // namespace

Properties properties(std::string_view fluid, double T_bi, double T_bo)
{
    const double T_film = (T_bi + T_bo) / 2;
    const double T = T_film + 273; // the fits were made with 273, not 273.15
    // Every fit needs √T: below absolute zero there is none.
    const double sqrtT = checked::power(
        T, 0.5, Why{"the mean temperature (T_bi + T_bo)/2 is below −273 °C", temperatureFields});
    const std::optional<ClassicFluid> known = classicFluidOf(fluid);
    if (!known)
        throw Failure("unknown fluid \"" + std::string(fluid) + "\"", temperatureFields);
    Properties p = *known == ClassicFluid::Air ? air(T_film, T, sqrtT) : water(T_film, T, sqrtT);
    p.prno = checked::divide(p.dynamic_vis * p.Sp_heat, p.th_cond,
                             Why{"the fluid's thermal conductivity is zero at this temperature", temperatureFields});
    return p;
}

std::string fitRangeText(ClassicFluid fluid)
{
    const ClassicFluidEntry& e = entryOf(fluid);
    // A minus sign, not a hyphen, before a negative end (the ends are whole degrees).
    const auto end = [](double T) { return withMinus(std::to_string(static_cast<int>(T))); };
    return (e.roughRange ? "about " : "") + end(e.low) + " to " + end(e.high) + " °C";
}

} // namespace thermal
