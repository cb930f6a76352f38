#include "thermal/convection.h"

#include "thermal/checked.h"

#include <cmath>

namespace thermal {

double reynolds(double density, double velocity, double diameter, double dynamic_vis)
{
    return checked::divide(density * velocity * diameter, dynamic_vis, "the viscosity is zero");
}

double friction(double Re, double roughness, double diameter)
{
    const double laminarTerm = checked::divide(6.9, Re, "the Reynolds number is zero");
    const double relative = checked::divide(roughness, diameter, "the diameter is zero");
    const double roughTerm = checked::power(relative / 3.7, 1.11,
                                            "the relative roughness ε/D is negative");
    const double log = checked::log10(laminarTerm + roughTerm,
                                      "the friction factor has no value: 6.9/Re + ((ε/D)/3.7)^1.11"
                                      " is zero or negative");
    return checked::divide(1, std::pow(-1.8 * log, 2),
                           "the friction factor has no value: 6.9/Re + ((ε/D)/3.7)^1.11 is 1");
}

Regime regime(double Re)
{
    if (Re < 2300)
        return Regime::Laminar;
    if (Re < 10000)
        return Regime::Transitional;
    return Regime::Turbulent;
}

double nusselt(double Re, double f, double Pr)
{
    switch (regime(Re)) {
    case Regime::Laminar:
        return 3.66;
    case Regime::Transitional: {
        const char* negativePr = "the Prandtl number is negative";
        const double denominator =
            1 + 12.7 * checked::power(f / 8, 0.5, "the friction factor is negative")
                    * (checked::power(Pr, 0.6666666666666666, negativePr) - 1);
        return checked::divide((f / 8) * (Re - 1000) * Pr, denominator,
                               "the Gnielinski denominator is zero");
    }
    case Regime::Turbulent:
        return 0.023 * std::pow(Re, 0.8)
               * checked::power(Pr, 0.4, "the Prandtl number is negative");
    }
    return 0; // not reached: every regime is handled above
}

Convection convection(double rex, double rex1, double f, double f1, double th_cond, double prno,
                      double D, double s)
{
    Convection c{};
    c.Nu = nusselt(rex, f, prno);
    c.Nu1 = nusselt(rex1, f1, prno);
    c.hi = checked::divide(c.Nu * th_cond, D, "the inner diameter is zero");
    c.ho = checked::divide(c.Nu1 * th_cond, s, "the annulus width is zero");
    return c;
}

std::pair<double, double> solve2(double rex, double rex1, double f, double f1, double th_cond,
                                 double prno, double D, double s)
{
    const Convection c = convection(rex, rex1, f, f1, th_cond, prno, D, s);
    return {c.hi, c.ho};
}

} // namespace thermal
