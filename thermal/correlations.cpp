/*
 * Evaluates the refined models' heat-transfer and friction correlations as bare formulas, with no
 * checks: the caller must first keep Re, Pr and lengths positive and a inside (0, 1).
 */
#include "thermal/correlations.h"

#include "thermal/convection.h"

#include <cmath>

namespace thermal::correlations {
namespace {

constexpr double twoThirds = 2.0 / 3.0;

} // namespace

double hausen(double Re, double Pr, double D_over_L)
{
    const double Gz = Re * Pr * D_over_L;
    // Example: Re = 1000, Pr = 5 and D/L = 0.01 give Gz = 50 and Gz^(2/3) ≈ 13.57, so Nu ≈ 3.66 +
    // 3.34/1.543 ≈ 5.83.
    return tubeLaminar + 0.0668 * Gz / (1 + 0.04 * std::pow(Gz, twoThirds));
}

double gnielinski(double Re, double Pr, double f)
{
    const double f8 = f / 8;
    return f8 * (Re - 1000) * Pr / (1 + 12.7 * std::sqrt(f8) * (std::pow(Pr, twoThirds) - 1));
}

double turbulentEntrance(double D_over_L)
{
    return 1 + std::pow(D_over_L, twoThirds);
}

double annulusLaminar(double a)
{
    return 3.66 + 1.2 * std::pow(a, -0.8);
}

double annulusLaminarDeveloping(double a, double Re, double Pr, double Dh_over_L)
{
    const double Nu_fd = annulusLaminar(a);
    const double f_g = 1.615 * (1 + 0.14 / std::sqrt(a));
    return std::cbrt(Nu_fd * Nu_fd * Nu_fd + f_g * f_g * f_g * Re * Pr * Dh_over_L);
}

double annulusFriction(double a, double Re)
{
    const double lnA = std::log(a);
    // Re* needs a strictly between 0 and 1: ln a is then negative and nonzero, and 1 − a is
    // nonzero.
    const double ReStar = Re * ((1 + a * a) * lnA + (1 - a * a)) / ((1 - a) * (1 - a) * lnA);
    const double base = 1.8 * std::log10(ReStar) - 1.5;
    return 1 / (base * base);
}

double annulusTurbulent(double a, double Re, double Pr)
{
    const double f8 = annulusFriction(a, Re) / 8;
    const double k1 = 1.07 + 900 / Re - 0.63 / (1 + 10 * Pr);
    const double F_ann = 0.75 * std::pow(a, -0.17);
    return f8 * Re * Pr / (k1 + 12.7 * std::sqrt(f8) * (std::pow(Pr, twoThirds) - 1)) * F_ann;
}

double interpolated(double Re, double Nu_laminar2300, double Nu_turbulent10000)
{
    // γ is 0 at Re = 2300 and 1 at Re = 10000; Re = 6150 gives γ = 0.5, the plain mean of the two
    // ends.
    const double gamma = (Re - laminarLimit) / (turbulentLimit - laminarLimit);
    return (1 - gamma) * Nu_laminar2300 + gamma * Nu_turbulent10000;
}

double liquidWallFactor(double Pr, double Pr_w)
{
    return std::pow(Pr / Pr_w, 0.11);
}

double gasWallFactor(double T, double T_w)
{
    // The negated test also returns 1 when either temperature is nan.
    if (!(T_w > T))
        return 1;
    // Adding 273.15 turns both °C values into kelvin before the ratio is taken.
    return std::pow((T + 273.15) / (T_w + 273.15), 0.45);
}

} // namespace thermal::correlations
