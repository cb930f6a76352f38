#pragma once
// The heat-transfer correlations of the refined models, each a small function with its source.
//
// The road (refined.h) checks what they are given before it calls them: Re, Pr and lengths
// positive, the annulus's diameter ratio a = D_in/D_out between 0 and 1, friction factors
// positive. So these are the formulas and nothing else; the exponents are written as the sources
// write them, with pow() for every power (see thermal/CMakeLists.txt).

namespace thermal::correlations {

// Fully developed laminar flow in a round tube at constant wall temperature (Incropera,
// Eq. 8.55).
inline constexpr double tubeLaminar = 3.66;

// Laminar flow developing thermally from the tube's inlet, the mean over the heated length L
// (Hausen; Incropera, Eq. 8.57): Nu = 3.66 + 0.0668·Gz/(1 + 0.04·Gz^(2/3)), Gz = Re·Pr·D/L.
double hausen(double Re, double Pr, double D_over_L);

// Turbulent flow in a tube, fully developed (Gnielinski 1976; VDI Heat Atlas, G1):
// Nu = (f/8)(Re − 1000)Pr / (1 + 12.7·(f/8)^½·(Pr^⅔ − 1)), f the Darcy friction factor.
double gnielinski(double Re, double Pr, double f);

// What turbulent flow gains near the inlet, averaged over the heated length, in the tube and in
// the annulus alike: 1 + (D/L)^⅔ (VDI Heat Atlas, G1 and G2), D the hydraulic diameter.
double turbulentEntrance(double D_over_L);

// Laminar flow in a concentric annulus, fully developed, heat through the inner wall and the
// outer one insulated (VDI Heat Atlas, G2): Nu = 3.66 + 1.2·a^(−0.8), a = D_in/D_out.
double annulusLaminar(double a);

// The same, developing thermally over the heated length (VDI Heat Atlas, G2):
// Nu = (Nu_fd³ + f_g³·Re·Pr·D_h/L)^⅓ with f_g = 1.615·(1 + 0.14·a^(−½)).
double annulusLaminarDeveloping(double a, double Re, double Pr, double Dh_over_L);

// The friction factor of turbulent flow in a smooth annular gap (Gnielinski 2009, Heat Transfer
// Eng. 30(6) 431–436): f_ann = (1.8·log₁₀Re* − 1.5)^(−2), with the Reynolds number of the gap
// Re* = Re·[(1 + a²)·ln a + (1 − a²)] / [(1 − a)²·ln a].
double annulusFriction(double a, double Re);

// Turbulent flow in a concentric annulus, fully developed, heat through the inner wall and the
// outer one insulated (Gnielinski 2009):
// Nu = (f_ann/8)·Re·Pr / (k₁ + 12.7·(f_ann/8)^½·(Pr^⅔ − 1))·F_ann,
// k₁ = 1.07 + 900/Re − 0.63/(1 + 10·Pr), F_ann = 0.75·a^(−0.17).
double annulusTurbulent(double a, double Re, double Pr);

// Between laminar and turbulent flow, 2300 ≤ Re < 10⁴, the program's regime limits
// (convection.h) (Gnielinski 2013; VDI Heat Atlas, G1):
// Nu = (1 − γ)·Nu_lam(2300) + γ·Nu_turb(10⁴), γ = (Re − 2300)/(10⁴ − 2300), which meets both
// neighbours without a jump.
double interpolated(double Re, double Nu_laminar2300, double Nu_turbulent10000);

// What the wall's temperature makes of the properties' variation across the stream (VDI Heat
// Atlas, G1). Liquids: K = (Pr/Pr_w)^0.11, with Pr at the bulk and Pr_w at the wall. Gases:
// K = (T/T_w)^0.45 with both in kelvin when the gas is heated (T_w > T), and 1 when it is cooled;
// T and T_w are given in °C.
double liquidWallFactor(double Pr, double Pr_w);
double gasWallFactor(double T, double T_w);

} // namespace thermal::correlations
