#pragma once
// Dry air, from its reference formulations:
//
// - the equation of state of Lemmon, Jacobsen, Penoncello & Friend, "Thermodynamic properties of
//   air and mixtures of nitrogen, argon, and oxygen from 60 to 2000 K at pressures to 2000 MPa",
//   J. Phys. Chem. Ref. Data 29 (2000) 331–385: a reduced Helmholtz energy in δ = ρ/ρ_j and
//   τ = T_j/T, with the density solved from p and T and c_p from its derivatives;
// - the viscosity and thermal conductivity of Lemmon & Jacobsen, "Viscosity and thermal
//   conductivity equations for nitrogen, oxygen, argon, and air", Int. J. Thermophys. 25 (2004)
//   21–69: dilute gas, residual terms and the conductivity's critical enhancement.
//
// The program uses it from −100 °C to 1000 °C and 0.001 to 10 MPa (all above the critical
// temperature, so always a single phase); fluid.cpp checks that range, not this file.

namespace thermal::fluids::air {

// Dry air's molar mass in Lemmon et al. (2000), kg/kmol (g/mol): mol/dm³ times this is kg/m³.
inline constexpr double molarMass = 28.9586;

struct Properties {
    double density;       // kg/m³
    double viscosity;     // dynamic, Pa·s
    double specific_heat; // isobaric, J/(kg·K)
    double conductivity;  // W/(m·K)
};

// Dry air at T (K) and p (Pa): the density by Newton's method on the reduced density, started
// from the ideal gas, then every property from that one state. No range is checked here; throws
// thermal::Failure (thermal/failure.h) when the density does not converge to 1e-13 relative.
Properties at(double T, double p);

// The same at T (K) and a given density (kg/m³), with no iteration: the published check values
// are given at temperature and density, some of them in the liquid, which at() does not reach.
Properties atDensity(double T, double density);

} // namespace thermal::fluids::air
