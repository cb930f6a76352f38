#pragma once
// Reynolds number, friction factor, Nusselt number and convection coefficient of one stream.
// The inner tube uses its diameter D, the annulus its hydraulic diameter s, everywhere.

#include "thermal/checked.h"
#include "thermal/field.h"

#include <cmath>
#include <string_view>

namespace thermal {

enum class Regime { Laminar, Transitional, Turbulent };

// Re = density · v · D / dynamic_vis. Throws Failure, marking the temperatures, when
// dynamic_vis is zero.
double reynolds(double density, double velocity, double diameter, double dynamic_vis);

// The operation of the friction factor that has no value, for the stream to name what the user
// should look at.
enum class FrictionStep {
    ZeroReynolds,     // 6.9/Re
    ZeroDiameter,     // ε/D
    NegativeRoughness, // ((ε/D)/3.7)^1.11
    NoLogarithm,      // log10 of a sum ≤ 0
    LogarithmIsZero,  // 1/(−1.8·log10(…))² with a sum of exactly 1
};
const char* describe(FrictionStep step);

// Haaland's explicit approximation of the Colebrook friction factor (Haaland 1983):
// f = 1 / (−1.8 · log10(6.9/Re + ((ε/D)/3.7)^1.11))², with ε and D in metres.
// A step without a value throws blame(step), a Failure made by the caller, who knows which
// fields hold the stream's velocity, roughness and diameter.
template <class Blame>
double friction(double Re, double roughness, double diameter, const Blame& blame)
{
    const auto at = [&](FrictionStep step) { return [&blame, step] { return blame(step); }; };
    const double laminarTerm = checked::divide(6.9, Re, at(FrictionStep::ZeroReynolds));
    const double relative = checked::divide(roughness, diameter, at(FrictionStep::ZeroDiameter));
    const double roughTerm = checked::power(relative / 3.7, 1.11, at(FrictionStep::NegativeRoughness));
    const double log = checked::log10(laminarTerm + roughTerm, at(FrictionStep::NoLogarithm));
    return checked::divide(1, std::pow(-1.8 * log, 2), at(FrictionStep::LogarithmIsZero));
}

// The same for a stream the caller does not name: the failure is the bare step, marking nothing.
double friction(double Re, double roughness, double diameter);

// The regime boundaries: Re < laminarLimit laminar; laminarLimit ≤ Re < turbulentLimit
// transitional; otherwise turbulent (nan falls here too).
inline constexpr double laminarLimit = 2300;
inline constexpr double turbulentLimit = 10000;
Regime regime(double Re);

// The regime's name: "laminar", "transitional", "turbulent".
std::string_view regimeName(Regime r);
// The correlation nusselt() uses in the regime: "" for laminar flow (the constant 3.66),
// "Gnielinski", "Dittus–Boelter".
std::string_view correlationName(Regime r);

// Laminar: Nu = 3.66 (fully developed flow, constant wall temperature).
// Transitional, Gnielinski (1976): Nu = (f/8)(Re − 1000)Pr / (1 + 12.7 (f/8)^0.5 (Pr^(2/3) − 1)).
// Turbulent, Dittus–Boelter (1930): Nu = 0.023 Re^0.8 Pr^0.4.
// Throws Failure for a negative Pr in the last two, or a zero Gnielinski denominator, marking the
// temperatures that Pr comes from.
double nusselt(double Re, double f, double Pr);

// What solve2 returns: the two convection coefficients, with the Nusselt numbers they come from.
struct Convection {
    double hi, ho;  // W/(m²·K): inner tube, annulus
    double Nu, Nu1;
};

// Picks each stream's regime by its own Reynolds number and returns the convection coefficients
// of the inner stream (Reynolds number rex, friction factor f, diameter D) and of the annulus
// (rex1, f1, hydraulic diameter s): h = Nu · th_cond / diameter. `innerFields` and
// `annulusFields` are marked should a diameter be zero.
Convection solve2(double rex, double rex1, double f, double f1, double th_cond, double prno,
                  double D, double s, Marks innerFields = {}, Marks annulusFields = {});

} // namespace thermal
