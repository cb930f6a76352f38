#!/usr/bin/python3
"""The reference table of tests/tst_water.cpp: liquid water from Debian's python3-iapws.

Writes tests/data/water_reference.tsv (or the file named as the first argument): the density,
isobaric heat capacity, viscosity and conductivity of liquid water on a grid and at random points
over the whole range the program offers, 0.01 °C up to the saturation temperature T_sat(p) (up to
350 °C, region 1's edge, where p is above p_sat(350 °C)), from 0.001 to 100 MPa, with points
within a millikelvin and a microkelvin of T_sat and at the highest pressures; and the saturation
line both ways.

What iapws evaluates for each column (iapws 1.5, module iapws.iapws97 and iapws._iapws):
  - rho and cp: IAPWS97(T=, P=) in region 1, i.e. the Gibbs function of IF97 region 1;
  - mu: IAPWS97's viscosity, iapws._iapws._Viscosity(rho, T) called without the phase, which is
    R12-08's correlating equation with its critical factor mu2 = 1;
  - k: IAPWS97's conductivity, iapws._iapws._ThCond(rho, T, phase) without a reference
    derivative, which is R15-11 with the critical enhancement for industrial use: zeta at the
    reference temperature from the polynomials of R15-11's Table 6, (d rho/d p)_T, cp and cp/cv
    from IF97 region 1 (iapws takes the derivative through kappa_T, 1/rho times it), and the
    viscosity without its critical factor;
  - T_sat and p_sat: iapws.iapws97._TSat_P and _PSat_T, IF97's eqs. (31) and (30).
Every state is checked to be in iapws's region 1 (a state that is not is not written).

Usage: /usr/bin/python3 tools/water_values.py [tests/data/water_reference.tsv]
"""

import math
import os
import random
import sys

import iapws
from iapws.iapws97 import IAPWS97, _PSat_T, _TSat_P

T_LOW = 273.16      # K, 0.01 °C: below it the water freezes
T_EDGE = 623.15     # K, 350 °C: region 1's edge
P_LOW, P_HIGH = 0.001, 100.0  # MPa
P_EDGE = _PSat_T(T_EDGE)      # above it region 1 ends at T_EDGE, below it at T_sat(p)


def t_high(p):
    """The top of the liquid's range at p (MPa), excluded where it is T_sat."""
    return T_EDGE if p >= P_EDGE else _TSat_P(p)


def states():
    pressures = [0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.101325, 0.2, 0.5, 1, 2, 5, 10,
                 15, 16.5, P_EDGE, 17, 20, 22.064, 30, 50, 80, 90, 99, 100]
    for p in pressures:
        top = t_high(p)
        # T_sat itself is left out: there the water boils.
        for i in range(13 if p >= P_EDGE else 12):
            yield T_LOW + (top - T_LOW) * i / 12, p
        if p < P_EDGE:
            # Just below the boiling point: the last states the program accepts.
            yield top - 1e-3, p
            yield top - 1e-6, p
    rng = random.Random(22)
    for _ in range(600):
        p = math.exp(rng.uniform(math.log(P_LOW), math.log(P_HIGH)))
        yield rng.uniform(T_LOW, t_high(p)), p
    for _ in range(100):
        # The high-pressure corner, where region 1's sums are largest.
        yield rng.uniform(T_LOW, T_EDGE), rng.uniform(50, P_HIGH)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "water_reference.tsv")
    lines = [
        "# Liquid water from Debian's python3-iapws " + iapws.__version__ + ", written by "
        "tools/water_values.py (see it for which formulation gives each column).",
        "# liquid rows: T (K), p (MPa), rho (kg/m3), cp (J/(kg K)), mu (Pa s), k (W/(m K));",
        "# saturation rows: T (K), p (MPa), the one from the other: 'psat' gives p_sat(T),"
        " 'tsat' T_sat(p).",
        "# Values are Python's repr of a double: read back they are the same doubles.",
    ]
    kept = 0
    for T, p in states():
        w = IAPWS97(T=T, P=p)
        if w.region != 1:
            continue
        lines.append("\t".join(["liquid", repr(T), repr(p), repr(w.rho), repr(w.cp * 1000),
                                repr(w.mu), repr(w.k)]))
        kept += 1
    for i in range(41):
        T = 273.15 + (647.096 - 273.15) * i / 40
        lines.append("\t".join(["psat", repr(T), repr(_PSat_T(T))]))
    for i in range(41):
        p = math.exp(math.log(611.213e-6) + (math.log(22.064) - math.log(611.213e-6)) * i / 40)
        p = min(p, 22.064)
        lines.append("\t".join(["tsat", repr(_TSat_P(p)), repr(p)]))
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print(f"{kept} liquid states and 82 saturation points written to {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
