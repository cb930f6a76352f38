#!/usr/bin/python3
"""Reference values for dry air (thermal/fluids/air.cpp), from Debian's python3-iapws.

iapws.humidAir.Air implements the same formulations as the program: the equation of state of
Lemmon, Jacobsen, Penoncello & Friend (2000), and the viscosity and thermal conductivity of Lemmon
& Jacobsen (2004) with their residual terms and the conductivity's critical enhancement. As
shipped (iapws 1.5.2) it takes two constants from elsewhere, not from those papers:

- its molar mass is 28.96546 g/mol, that of the IAPWS guideline for humid air, where Lemmon et
  al. give 28.9586 g/mol. The equation of state itself is molar, so iapws's ρ per kg is 2.37e-4
  higher and its c_p 2.37e-4 lower; its transport functions reduce that ρ with 28.9586, which
  evaluates their residual terms at a δ 2.37e-4 too high (up to 2e-4 in μ and k at 10 MPa).
- the pressure in the critical enhancement's Δχ is 3.7860 MPa (air's critical point), where
  Lemmon & Jacobsen reduce with their reducing point for air, 3.78502 MPa (with which their check
  value at 132.64 K and 10.4 mol/dm³, 75.6231 mW/(m·K), is met to its last digit).

So this script runs iapws's own code with the papers' constants: a subclass of Air with
M = 28.9586 g/mol, ρ_c = 10.4477 mol/dm³ · M and p_c = 3.78502 MPa, set in iapws.humidAir in
place of Air so that the conductivity's second state at T_ref is taken with the same constants.
At each (T, p) the density is iapws's (scipy's fsolve), polished by Newton steps on iapws's own
pressure function until it no longer moves, and the properties are then iapws's at (T, ρ).

The points: a grid of 18 temperatures from −100 to 1000 °C by 9 pressures from 0.001 to 10 MPa,
and 200 random points (seed 22), T uniform over the range and p uniform in log p.

Usage: /usr/bin/python3 tools/air_values.py > tests/data/air_reference.tsv
"""

import math
import random
import sys
import warnings

import iapws
import iapws.humidAir as humidAir

warnings.simplefilter("ignore")

M = 28.9586  # g/mol, Lemmon et al. (2000)


class LemmonAir(humidAir.Air):
    """iapws's dry air with the molar mass and critical-enhancement pressure of the papers."""
    M = M
    rhoc = 10.4477 * M
    Pc = 3.78502
    _constants = dict(humidAir.Air._constants, rhoref=10.4477 * M)


humidAir.Air = LemmonAir


def density(T, p):
    """ρ (kg/m³) at T (K) and p (Pa), iapws's root polished to the last bits."""
    st = LemmonAir(T=T, P=p / 1e6)
    rho = st.rho
    rhoc = st._constants["rhoref"]
    for _ in range(20):
        h = st._Helmholtz(rho, T)
        delta = rho / rhoc
        dPdrho = st.R * T * (1 + 2 * delta * h["fird"] + delta ** 2 * h["firdd"])  # kPa/(kg/m³)
        change = (p / 1e3 - h["P"]) / dPdrho
        rho += change
        if abs(change) <= 1e-16 * rho:
            break
    return rho


def row(T, p):
    st = LemmonAir(T=T, rho=density(T, p))
    # kg/m³, Pa·s, J/(kg·K), W/(m·K)
    return [T, p, st.rho, st.mu, st.cp * 1e3, st.k]


def main():
    points = []
    for t in (-100, -75, -50, -25, 0, 25, 50, 100, 150, 200, 300, 400, 500, 600, 700, 800, 900,
              1000):
        for p in (1e3, 1e4, 1e5, 101325, 5e5, 1e6, 2e6, 5e6, 1e7):
            points.append((t + 273.15, p))
    rng = random.Random(22)
    for _ in range(200):
        T = rng.uniform(173.15, 1273.15)
        p = math.exp(rng.uniform(math.log(1e3), math.log(1e7)))
        points.append((T, p))

    out = sys.stdout
    out.write("# Dry air from python3-iapws %s (iapws.humidAir.Air: Lemmon et al. 2000,\n"
              "# Lemmon & Jacobsen 2004) with the papers' molar mass 28.9586 g/mol and\n"
              "# p_c = 3.78502 MPa, written by tools/air_values.py: an 18 x 9 grid over\n"
              "# -100..1000 °C and 0.001..10 MPa, then 200 random points (seed 22).\n"
              "# Every number is Python's repr of a double, read back to the same bits.\n"
              % iapws.__version__)
    out.write("T (K)\tp (Pa)\tdensity (kg/m³)\tviscosity (Pa·s)\tspecific_heat (J/(kg·K))"
              "\tconductivity (W/(m·K))\n")
    for T, p in points:
        out.write("\t".join(repr(float(x)) for x in row(T, p)) + "\n")


if __name__ == "__main__":
    main()
