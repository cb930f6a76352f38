#pragma once
// Reynolds number, friction factor, Nusselt number and convection coefficient of one stream.
// The inner tube uses its diameter D, the annulus its hydraulic diameter s, everywhere.

#include <utility>

namespace thermal {

enum class Regime { Laminar, Transitional, Turbulent };

// Re = density · v · D / dynamic_vis. Throws Failure when dynamic_vis is zero.
double reynolds(double density, double velocity, double diameter, double dynamic_vis);

// Haaland's explicit approximation of the Colebrook friction factor (Haaland 1983):
// f = 1 / (−1.8 · log10(6.9/Re + ((ε/D)/3.7)^1.11))², with ε and D in metres.
// Throws Failure for a zero Re or D, a negative relative roughness, or a logarithm without value.
double friction(double Re, double roughness, double diameter);

// Re < 2300 laminar; 2300 ≤ Re < 10000 transitional; otherwise turbulent (nan falls here too).
Regime regime(double Re);

// Laminar: Nu = 3.66 (fully developed flow, constant wall temperature).
// Transitional, Gnielinski (1976): Nu = (f/8)(Re − 1000)Pr / (1 + 12.7 (f/8)^0.5 (Pr^(2/3) − 1)).
// Turbulent, Dittus–Boelter (1930): Nu = 0.023 Re^0.8 Pr^0.4.
// Throws Failure for a negative Pr in the last two, or a zero Gnielinski denominator.
double nusselt(double Re, double f, double Pr);

// Both streams' Nusselt numbers and convection coefficients.
struct Convection {
    double Nu, Nu1; // inner tube, annulus
    double hi, ho;  // W/(m²·K)
};
Convection convection(double rex, double rex1, double f, double f1, double th_cond, double prno,
                      double D, double s);

// The convection coefficients (hi, ho) of the inner stream (Reynolds number rex, friction factor
// f, diameter D) and of the annulus (rex1, f1, hydraulic diameter s): h = Nu · th_cond / diameter.
std::pair<double, double> solve2(double rex, double rex1, double f, double f1, double th_cond,
                                 double prno, double D, double s);

} // namespace thermal
