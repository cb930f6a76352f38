#!/usr/bin/python3
"""The expected values of tests/tst_hydraulics.cpp, worked out from the formulas.

Re-writes the road of one calculation (fluid-property fits, Reynolds numbers, Haaland factors,
Nusselt numbers by regime, the resistances in series) and the hydraulics that follow from it
(flow areas, flows, Darcy factors, pressure drops, pumping powers, UA, clean coefficients),
formula by formula and without the program's code, for the cases the tests type in. Prints each
case's values as the tests quote them.

Usage: python3 tools/hydraulics_values.py
"""

import math

PI = math.pi  # the hydraulics use the exact pi; the heat-transfer areas keep 3.14


def properties(fluid, T_bi, T_bo):
    T_film = (T_bi + T_bo) / 2
    T = T_film + 273
    s = T ** 0.5
    if fluid == "Air":
        rho = 6.81368 - 0.51573 * s + 0.0109321 * T
        mu = (0.00625687 + 0.00153069 * s - 2.10769e-05 * T) ** 3
        cp = 297.303 + 126.386 * s + (-7.54029 * T + 0.150637 * T ** 1.5)
        k = -0.00719331 + 0.00118869 * s + 4.2988e-05 * T
    else:
        rho = -342.584 + 164.103 * s - 5.01225 * T
        mu = (31.6371 - 6.37804 * s + 0.485827 * T - 0.016519 * T ** 1.5
              + 0.000211278 * T ** 2) ** 3
        cp = (3805070 - 1028080 * s + 111160 * T - 6005.26 * T ** 1.5 + 162.081 * T ** 2
              - 1.7482 * T ** 2.5)
        k = -2.76131 + 0.340118 * s - 0.00838245 * T
    return rho, mu, k, mu * cp / k, cp


def haaland(Re, eps, D):
    return 1 / (-1.8 * math.log10(6.9 / Re + ((eps / D) / 3.7) ** 1.11)) ** 2


def nusselt(Re, f, Pr):
    if Re < 2300:
        return 3.66
    if Re < 10000:  # Gnielinski
        return (f / 8) * (Re - 1000) * Pr / (1 + 12.7 * (f / 8) ** 0.5 * (Pr ** (2 / 3) - 1))
    return 0.023 * Re ** 0.8 * Pr ** 0.4  # Dittus-Boelter


def road(config, fluid, n):
    """Every quantity of one calculation of the numbers `n` (by field name), as a dict."""
    wall = config in (1, 2)
    fouling = config in (1, 3)
    D = n["e1"] / 1000
    D_out = n["e2"] / 1000
    D_in = (n["e3"] if wall else n["e1"]) / 1000
    s = D_out - D_in
    Ai = 3.14 * n["e1"] / 1000 * n["L_i"]
    Ao = 3.14 * D_in * n["L_o"]
    rho, mu, k, Pr, cp = properties(fluid, n["T_bi"], n["T_bo"])
    Re = rho * n["v_i"] * D / mu
    Re1 = rho * n["v_o"] * s / mu
    fH = haaland(Re, n["e_i"] / 1000, D)
    fH1 = haaland(Re1, n["e_o"] / 1000, s)
    hi = nusselt(Re, fH, Pr) * k / D
    ho = nusselt(Re1, fH1, Pr) * k / s
    R_clean = 1 / (hi * Ai) + 1 / (ho * Ao)
    if wall:
        R_clean += math.log(n["e3"] / n["e1"]) / (2 * 3.14 * 60 * n["L_i"])
    R = R_clean + ((n["e7"] / Ai + n["e8"] / Ao) if fouling else 0)

    # Darcy factors: the laminar solutions below Re = 2300 (tube: Hagen-Poiseuille; annulus:
    # White, Viscous Fluid Flow), Haaland above.
    kappa = D_in / D_out
    f = 64 / Re if Re < 2300 else fH
    f1 = (64 / Re1 * (1 - kappa) ** 2 / (1 + kappa ** 2 + (1 - kappa ** 2) / math.log(kappa))
          if Re1 < 2300 else fH1)

    def stream(area, v, f, L, Dh, Re):
        Q = abs(v) * area
        dP = f * L / Dh * rho * v ** 2 / 2
        return dict(Re=Re, A_c=area, Q=Q, m_dot=rho * Q, f=f, dP=dP, power=dP * Q)

    r = dict(rho=rho, cp=cp, R=R, Ai=Ai, Ao=Ao, Ui=1 / (R * Ai), Uo=1 / (R * Ao), UA=1 / R,
             inner=stream(PI / 4 * D ** 2, n["v_i"], f, n["L_i"], D, Re),
             annulus=stream(PI / 4 * (D_out ** 2 - D_in ** 2), n["v_o"], f1, n["L_o"], s, Re1))
    if fouling:
        r["Ui_clean"] = 1 / (R_clean * Ai)
        r["Uo_clean"] = 1 / (R_clean * Ao)
    return r


def case(config, fluid, n):
    r = road(config, fluid, n)
    for name in ("inner", "annulus"):
        st = r[name]
        print(f"  {name}: Re = {st['Re']:.6g}")
        for label in ("A_c", "Q", "m_dot", "f", "dP", "power"):
            print(f"    {label} = {st[label]!r}")
    print(f"  UA = {r['UA']!r}")
    if "Ui_clean" in r:
        print(f"  Ui_clean = {r['Ui_clean']!r}")
        print(f"  Uo_clean = {r['Uo_clean']!r}")
        print(f"  cleanliness = {r['Ui'] / r['Ui_clean']!r}")


WATER = dict(L_i=2, L_o=3, e_i=0.05, e_o=0.02, T_bi=60, T_bo=20, v_i=1, v_o=0.5, e1=25, e2=50,
             e3=0, e7=0, e8=0)
AIR = dict(L_i=2, L_o=2, e_i=0.05, e_o=0.05, T_bi=60, T_bo=20, v_i=10, v_o=5, e1=20, e2=50,
           e3=25, e7=0.0001, e8=0.0002)

CASES = [
    ("tube and annulus turbulent", 4, "Water", {}),
    ("tube and annulus laminar", 4, "Water", dict(v_i=0.05, v_o=0.04)),
    ("tube and annulus transitional", 4, "Water", dict(v_i=0.08, v_o=0.2)),
    ("thick wall, fouled", 1, "Air", {}),
    ("thick wall, laminar annulus", 2, "Air", dict(v_o=0.4)),
    ("thick wall, reversed tube flow", 1, "Air", dict(v_i=-100)),
    ("thin wall, fouled", 3, "Water", dict(e7=0.0002, e8=0.0001)),
    ("thick wall, fouled water", 1, "Water", dict(e1=20, e3=25, e7=0.0002, e8=0.0001)),
    ("thin wall, air", 4, "Air", {}),
]

if __name__ == "__main__":
    for name, config, fluid, changes in CASES:
        print(f"{name} (configuration {config}, {fluid})")
        case(config, fluid, {**(WATER if fluid == "Water" else AIR), **changes})
