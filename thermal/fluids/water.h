#pragma once
// Liquid water, from the IAPWS releases:
//   - density and isobaric heat capacity from IAPWS-IF97 region 1 (the Gibbs function of the
//     compressed liquid), the saturation line from IF97 region 4;
//   - viscosity from IAPWS R12-08 (2008), without its critical enhancement;
//   - thermal conductivity from IAPWS R15-11 (2011), with its critical enhancement in the form
//     the release gives for industrial use. That term needs the state's (∂ρ/∂p)_T, cp and
//     cp/cv and its viscosity: all four come from the same state as the density, the first three
//     from the one evaluation of region 1's sums that gives ρ and cp ((∂ρ/∂p)_T = −γ_ππ/(RT·γ_π²),
//     cv from IF97's Table 3), the viscosity from R12-08 without its critical factor, as the
//     release prescribes; its reference ζ at 1.5·Tc comes from the release's polynomials in ρ.
// Region 1 holds from 273.15 K to 623.15 K for p_sat(T) ≤ p ≤ 100 MPa. Nothing here checks a
// range: the dispatcher (fluid.h) refuses what is outside the liquid and says why.
//
// Units are SI throughout: T in K, p in Pa.

namespace thermal::fluids::water {

struct Properties {
    double density;       // kg/m³
    double viscosity;     // dynamic, Pa·s
    double specific_heat; // isobaric, J/(kg·K)
    double conductivity;  // W/(m·K)
};

// Liquid water at T (K) and p (Pa) in IAPWS-IF97 region 1; no range is checked here.
Properties at(double T, double p);

double saturationTemperature(double p); // K, IF97 region 4 (backward equation), 611.213 Pa to 22.064 MPa
double saturationPressure(double T);    // Pa, IF97 region 4, 273.15 K to 647.096 K

// The pieces of at(), open so that each can be checked against its release's own table.

// What IF97 region 1's Gibbs function gives at T (K) and p (Pa), from one evaluation of its sums.
struct Region1 {
    double v;       // specific volume, m³/kg
    double h;       // specific enthalpy, J/kg
    double u;       // specific internal energy, J/kg
    double s;       // specific entropy, J/(kg·K)
    double cp;      // isobaric heat capacity, J/(kg·K)
    double cv;      // isochoric heat capacity, J/(kg·K)
    double w;       // speed of sound, m/s
    double drho_dp; // (∂ρ/∂p) at constant T, kg/(m³·Pa) = s²/m²
};
Region1 region1(double T, double p);

// R12-08's correlating equation μ = μ0·μ1 (its critical factor μ2 taken as 1), Pa·s, at T (K)
// and density rho (kg/m³).
double viscosity(double T, double rho);

// R15-11's correlating equation without its critical term, λ0·λ1, W/(m·K), at T (K) and
// density rho (kg/m³).
double backgroundConductivity(double T, double rho);

// R15-11's critical enhancement λ2 for industrial use, W/(m·K): at T (K) and density rho, with
// the state's cp and cv (J/(kg·K)) and (∂ρ/∂p)_T (kg/(m³·Pa)) from IF97, and the viscosity mu
// (Pa·s) from R12-08 without its critical factor.
double criticalEnhancement(double T, double rho, double cp, double cv, double drho_dp, double mu);

} // namespace thermal::fluids::water
