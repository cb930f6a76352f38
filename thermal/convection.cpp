/*
 * Computes one stream's Reynolds number, Haaland friction factor, flow regime, Nusselt number and
 * the two convection coefficients through checked arithmetic, so that a zero divisor, a negative
 * base under a fractional power or a bad logarithm throws Failure instead of giving inf or nan.
 * The data goes Re → regime → nusselt → solve2, where h = Nu·k/diameter. Failures mark the
 * temperature fields, or the fields the caller passes in.
 */
#include "thermal/convection.h"

#include <cmath>

namespace thermal {

double reynolds(double density, double velocity, double diameter, double dynamic_vis)
{
    return checked::divide(density * velocity * diameter, dynamic_vis,
                           Why{"the viscosity is zero", temperatureFields});
}

const char* describe(FrictionStep step)
{
    switch (step) {
    case FrictionStep::ZeroReynolds: return "the Reynolds number is zero";
    case FrictionStep::ZeroDiameter: return "the diameter is zero";
    case FrictionStep::NegativeRoughness: return "the relative roughness ε/D is negative";
    case FrictionStep::NoLogarithm:
        return "the friction factor has no value: 6.9/Re + ((ε/D)/3.7)^1.11 is zero or negative";
    case FrictionStep::LogarithmIsZero:
        return "the friction factor has no value: 6.9/Re + ((ε/D)/3.7)^1.11 is 1";
    }
    return "";
}

double friction(double Re, double roughness, double diameter)
{
    // The lambda turns each step into a Failure that marks no field.
    return friction(Re, roughness, diameter, [](FrictionStep step) { return Failure(describe(step)); });
}

Regime regime(double Re)
{
    // The limits are strict, so Re = 2300 counts as transitional and Re = 10000 as turbulent; a
    // nan Re fails both tests and falls to turbulent.
    if (Re < laminarLimit)
        return Regime::Laminar;
    if (Re < turbulentLimit)
        return Regime::Transitional;
    return Regime::Turbulent;
}

std::string_view regimeName(Regime r)
{
    switch (r) {
    case Regime::Laminar: return "laminar";
    case Regime::Transitional: return "transitional";
    case Regime::Turbulent: return "turbulent";
    }
    return "";
}

std::string_view correlationName(Regime r)
{
    switch (r) {
    case Regime::Laminar: return "";
    case Regime::Transitional: return "Gnielinski";
    case Regime::Turbulent: return "Dittus–Boelter";
    }
    return "";
}

double nusselt(double Re, double f, double Pr)
{
    switch (regime(Re)) {
    case Regime::Laminar:
        return 3.66;
    case Regime::Transitional: {
        const Why negativePr{"the Prandtl number is negative", temperatureFields};
        // The first power fails for a negative f, the second for a negative Pr. For example, Re =
        // 5000, f = 0.04 and Pr = 1 make Pr^(2/3) − 1 = 0, so the denominator is 1 and Nu =
        // 0.005·4000·1 = 20.
        const double denominator =
            1 + 12.7 * checked::power(f / 8, 0.5, Why{"the friction factor is negative", temperatureFields})
                    * (checked::power(Pr, 0.6666666666666666, negativePr) - 1);
        return checked::divide((f / 8) * (Re - 1000) * Pr, denominator,
                               Why{"the Gnielinski denominator is zero", temperatureFields});
    }
    case Regime::Turbulent:
        // Only Pr is checked here; Re^0.8 uses a plain pow.
        return 0.023 * std::pow(Re, 0.8)
               * checked::power(Pr, 0.4, Why{"the Prandtl number is negative", temperatureFields});
    }
    return 0; // not reached: every regime is handled above
}

Convection solve2(double rex, double rex1, double f, double f1, double th_cond, double prno,
                  double D, double s, Marks innerFields, Marks annulusFields)
{
    Convection c{};
    // Both streams take the same prno and, below, the same th_cond; only the Reynolds number and
    // the friction factor differ between them.
    c.Nu = nusselt(rex, f, prno);
    c.Nu1 = nusselt(rex1, f1, prno);
    // A zero D or s throws and marks the caller's fields, which are empty by default.
    c.hi = checked::divide(c.Nu * th_cond, D, Why{"the inner diameter is zero", innerFields});
    c.ho = checked::divide(c.Nu1 * th_cond, s, Why{"the annulus width is zero", annulusFields});
    return c;
}

} // namespace thermal
