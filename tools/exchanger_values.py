#!/usr/bin/python3
"""The expected values of tests/tst_exchanger.cpp, worked out another way.

The road of each calculation comes from tools/hydraulics_values.py. The exchange itself is worked
out here by the LMTD method rather than by effectiveness and NTU, in 60-digit decimal arithmetic:
a rating finds the duty Q for which Q = UA·LMTD by bisection, with the outlets from the energy
balance; a sizing takes the duty from its target and UA = Q/LMTD. The bulk means are found by the
same fixed-point iteration as the program's (start at the inlets, stop when both move by less than
1e-9 K), and the profile at mid-length by the same method on the first half of the exchanger.
A typed Uo takes the place of 1/R with Uo·A_o. The bound a target out of reach is refused by is
the endless exchanger at its own settled means: counterflow brings the stream of the smaller
heat-capacity rate to the other's inlet, parallel flow both streams to the mixed temperature.
Prints each case's values as the tests quote them, then the bounds.

Usage: python3 tools/exchanger_values.py
"""

import decimal
import math
import os
import sys
from decimal import Decimal as D

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hydraulics_values  # noqa: E402

decimal.getcontext().prec = 60


def lmtd(a, b):
    if a == b:
        return a
    return (a - b) / (a / b).ln()


def bisect(f, lo, hi):
    """The root of the increasing function f between lo and hi, to the decimal precision."""
    for _ in range(220):
        mid = (lo + hi) / 2
        if f(mid) < 0:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def ends(counter, Ti, To, Ti_out, To_out):
    """The temperature differences at the two ends, inner minus annulus."""
    if counter:
        return Ti - To_out, Ti_out - To
    return Ti - To, Ti_out - To_out


def outlets(sign, Ti, To, Ci, Co, Q):
    return Ti - sign * Q / Ci, To + sign * Q / Co


def rate(counter, Ti, To, Ci, Co, UA):
    """The duty and outlets of UA, from Q = UA·LMTD."""
    if Ti == To or UA == 0:
        return D(0), Ti, To
    sign = 1 if Ti > To else -1
    Cmin = min(Ci, Co)
    Qmax = Cmin * abs(Ti - To) if counter else Ci * Co / (Ci + Co) * abs(Ti - To)

    def f(Q):
        a, b = ends(counter, Ti, To, *outlets(sign, Ti, To, Ci, Co, Q))
        return Q - UA * lmtd(sign * a, sign * b)

    Q = bisect(f, D(0), Qmax)
    return (Q, *outlets(sign, Ti, To, Ci, Co, Q))


def step(counter, asked, target, Ti, To, r, multiple, typed_Uo=None):
    """One step at the road r: duty, outlets, UA and the scale of the typed lengths. A typed Uo
    gives the typed lengths UA = Uo·A_o in place of 1/R; "endless" is the limit of every length,
    the largest duty the arrangement reaches at these rates."""
    cp = D(r["cp"])
    Ci = D(r["inner"]["m_dot"]) * cp
    Co = D(r["annulus"]["m_dot"]) * cp
    UA_typed = D(typed_Uo) * D(r["Ao"]) if typed_Uo is not None else 1 / D(r["R"])
    if asked == "endless":
        sign = 1 if Ti > To else -1
        dT = abs(Ti - To)
        Q = min(Ci, Co) * dT if counter else Ci * Co / (Ci + Co) * dT
        return dict(Q=Q, T_i_out=Ti - sign * Q / Ci, T_o_out=To + sign * Q / Co, C_i=Ci, C_o=Co)
    if asked == "rating":
        UA = UA_typed * multiple
        Q, Ti_out, To_out = rate(counter, Ti, To, Ci, Co, UA)
        return dict(Q=Q, T_i_out=Ti_out, T_o_out=To_out, C_i=Ci, C_o=Co, UA=UA, scale=D(multiple))
    sign = 1 if Ti > To else -1
    if asked == "inner":
        Q = Ci * abs(target - Ti)
    elif asked == "annulus":
        Q = Co * abs(target - To)
    else:
        Q = target
    Ti_out, To_out = outlets(sign, Ti, To, Ci, Co, Q)
    if asked == "inner":
        Ti_out = target
    if asked == "annulus":
        To_out = target
    a, b = ends(counter, Ti, To, Ti_out, To_out)
    if sign * a <= 0 or sign * b <= 0:
        # No length reaches the target at these means (the streams would cross): the means still
        # move on with the outlets, and the length comes from the step they settle at.
        return dict(Q=Q, T_i_out=Ti_out, T_o_out=To_out, C_i=Ci, C_o=Co, UA=None, scale=None)
    UA = Q / lmtd(sign * a, sign * b) if Q != 0 else D(0)
    return dict(Q=Q, T_i_out=Ti_out, T_o_out=To_out, C_i=Ci, C_o=Co, UA=UA, scale=UA / UA_typed)


def settle(config, fluid, n, counter, asked, target, Ti, To, start, multiple=1, typed_Uo=None):
    """The fixed point of the bulk means, from `start`, as floats between steps."""
    bi, bo = start
    for steps in range(1, 101):
        r = hydraulics_values.road(config, fluid, {**n, "T_bi": bi, "T_bo": bo})
        s = step(counter, asked, target, D(Ti), D(To), r, multiple, typed_Uo)
        next_i = float((D(Ti) + s["T_i_out"]) / 2)
        next_o = float((D(To) + s["T_o_out"]) / 2)
        if abs(next_i - bi) < 1e-9 and abs(next_o - bo) < 1e-9:
            return s, r, (bi, bo), steps
        bi, bo = next_i, next_o
    raise RuntimeError("no convergence")


def middle(counter, Ti, To, s):
    """T_i and T_o at half the exchanger's length: the first half as an exchanger of its own."""
    Ci, Co, UA = s["C_i"], s["C_o"], s["UA"] / 2
    if not counter:
        return rate(False, Ti, To, Ci, Co, UA)[1:]
    if Ti == To or UA == 0:
        return Ti, To
    # The first half has the inner inlet and the annulus outlet at x = 0; its duty q gives the
    # temperatures at x = L/2.
    sign = 1 if Ti > To else -1
    To_out = s["T_o_out"]

    def f(q):
        Ti_half, To_half = Ti - sign * q / Ci, To_out - sign * q / Co
        return q - UA * lmtd(sign * (Ti - To_out), sign * (Ti_half - To_half))

    q = bisect(f, D(0), s["Q"])
    return Ti - sign * q / Ci, To_out - sign * q / Co


def exchange(name, config, fluid, n, arrangement, asked, Ti, To, target=None, typed_Uo=None):
    counter = arrangement == "Counterflow"
    t = D(target) if target is not None else None
    s, r, means, steps = settle(config, fluid, n, counter, asked, t, Ti, To, (Ti, To), 1,
                                typed_Uo)
    Ci, Co = s["C_i"], s["C_o"]
    Cmin, Cmax = min(Ci, Co), max(Ci, Co)
    dT = abs(D(Ti) - D(To))
    values = dict(Q=s["Q"], T_i_out=s["T_i_out"], T_o_out=s["T_o_out"], C_i=Ci, C_o=Co,
                  C_r=Cmin / Cmax, NTU=s["UA"] / Cmin,
                  effectiveness=s["Q"] / (Cmin * dT) if dT else None,
                  UA=s["UA"], T_bi=means[0], T_bo=means[1],
                  dP_i=D(r["inner"]["dP"]) * s["scale"], dP_o=D(r["annulus"]["dP"]) * s["scale"])
    a, b = ends(counter, D(Ti), D(To), s["T_i_out"], s["T_o_out"])
    values["LMTD"] = abs(lmtd(a, b)) if s["Q"] != 0 else None
    if typed_Uo is not None:
        # Ui = UA/A_i of the typed lengths, the typed Uo on the outer area A_o.
        values["A_o"] = D(r["Ao"])
        values["Ui"] = D(typed_Uo) * D(r["Ao"]) / D(r["Ai"])
        values["Uo"] = D(typed_Uo)
    mid = middle(counter, D(Ti), D(To), s)
    values["T_i_mid"], values["T_o_mid"] = mid
    if asked != "rating":
        values["L_i"] = s["scale"] * D(n["L_i"])
        values["L_o"] = s["scale"] * D(n["L_o"])
        sections = math.ceil(s["scale"])
        values["sections"] = sections
        sec, _, _, _ = settle(config, fluid, n, counter, "rating", None, Ti, To, means, sections,
                              typed_Uo)
        values["T_i_out_sections"] = sec["T_i_out"]
        values["T_o_out_sections"] = sec["T_o_out"]
    print(f"{name} ({arrangement}, {asked}, {steps} steps)")
    for key, value in values.items():
        print(f"  {key} = {'none' if value is None else repr(float(value))}")


WATER = dict(L_i=3, L_o=3, e_i=0.05, e_o=0.05, v_i=1, v_o=0.5, e1=25, e2=50, e3=0, e7=0, e8=0)
# The same flow area times velocity on both sides: C_i = C_o to rounding.
BALANCED = {**WATER, "e1": 30, "v_i": 1.6, "v_o": 0.9}
AIR = dict(L_i=2, L_o=2, e_i=0.05, e_o=0.05, v_i=10, v_o=5, e1=20, e2=50, e3=25, e7=0.0001,
           e8=0.0002)

# The README's case: water in the thick-wall form with fouling.
README = dict(L_i=2, L_o=2, e_i=0.05, e_o=0.05, v_i=1, v_o=0.5, e1=20, e2=50, e3=25, e7=0.0001,
              e8=0.0002)

CASES = [
    ("counterflow rating, inner hot", 4, "Water", WATER, "Counterflow", "rating", 80, 20),
    ("parallel rating, inner hot", 4, "Water", WATER, "Parallel flow", "rating", 80, 20),
    ("counterflow rating, annulus hot", 4, "Water", WATER, "Counterflow", "rating", 20, 80),
    ("parallel rating, annulus hot", 4, "Water", WATER, "Parallel flow", "rating", 20, 80),
    ("counterflow rating, C_r = 1", 4, "Water", BALANCED, "Counterflow", "rating", 80, 20),
    ("counterflow rating, C_r near 1", 4, "Water", {**BALANCED, "v_o": 0.90000001},
     "Counterflow", "rating", 80, 20),
    ("counterflow rating, small C_r", 4, "Water", {**BALANCED, "v_o": 0.02}, "Counterflow",
     "rating", 80, 20),
    ("counterflow rating, air with wall and fouling", 1, "Air", AIR, "Counterflow", "rating",
     90, 20),
    ("counterflow inner outlet, inner hot", 4, "Water", WATER, "Counterflow", "inner", 80, 20, 50),
    ("parallel inner outlet, inner hot", 4, "Water", WATER, "Parallel flow", "inner", 80, 20, 65),
    ("counterflow annulus outlet, annulus hot", 4, "Water", WATER, "Counterflow", "annulus",
     20, 80, 55),
    ("parallel annulus outlet, annulus hot", 4, "Water", WATER, "Parallel flow", "annulus",
     20, 80, 60),
    ("counterflow duty, annulus hot", 4, "Water", WATER, "Counterflow", "duty", 20, 80, 60000),
    ("parallel duty, inner hot", 4, "Water", WATER, "Parallel flow", "duty", 80, 20, 50000),
    ("counterflow inner outlet, C_r = 1", 4, "Water", BALANCED, "Counterflow", "inner", 80, 20,
     30),
    ("counterflow annulus outlet, C_r near 1", 4, "Water", {**BALANCED, "v_o": 0.90000001},
     "Counterflow", "annulus", 80, 20, 70),
    ("counterflow inner outlet, small C_r", 4, "Water", {**BALANCED, "v_o": 0.02},
     "Counterflow", "inner", 80, 20, 79),
    # Duties above the largest one at the inlets' rates, below the one at the settled means.
    ("counterflow duty beyond the inlets' bound", 1, "Water", README, "Counterflow", "duty", 80,
     15, 82200),
    ("parallel duty beyond the inlets' bound", 1, "Water", README, "Parallel flow", "duty", 80,
     15, 57700),
    # A given U: UA = Uo·A_o.
    ("counterflow rating, typed Uo", 1, "Water", README, "Counterflow", "rating", 80, 15, None,
     640),
    ("counterflow inner outlet, typed Uo", 1, "Water", README, "Counterflow", "inner", 80, 15, 60,
     640),
]

# The endless exchanger at its own settled means: what a target is refused by.
BOUNDS = [
    ("counterflow bound", 1, "Water", README, "Counterflow", 80, 15),
    ("parallel bound", 1, "Water", README, "Parallel flow", 80, 15),
]


def bound(name, config, fluid, n, arrangement, Ti, To):
    counter = arrangement == "Counterflow"
    s, _, means, steps = settle(config, fluid, n, counter, "endless", None, Ti, To, (Ti, To))
    print(f"{name} ({arrangement}, {steps} steps)")
    for key in ("Q", "T_i_out", "T_o_out", "C_i", "C_o"):
        print(f"  {key} = {float(s[key])!r}")

def effectiveness(counter, NTU, Cr):
    """Incropera, Table 11.3, in 60 digits: no loss of precision near C_r = 1 to worry about."""
    if not counter:
        return (1 - (-NTU * (1 + Cr)).exp()) / (1 + Cr)
    if Cr == 1:
        return NTU / (1 + NTU)
    e = (-NTU * (1 - Cr)).exp()
    return (1 - e) / (1 - Cr * e)


def transfer_units(counter, eps, Cr):
    """Incropera, Table 11.4."""
    if not counter:
        return -(1 - eps * (1 + Cr)).ln() / (1 + Cr)
    if Cr == 1:
        return eps / (1 - eps)
    return ((eps - 1) / (eps * Cr - 1)).ln() / (Cr - 1)


# C_r as the doubles nearest these values: the tests pass the same doubles.
CAPACITY_RATIOS = [1.0, 1 - 1e-15, 1 - 1e-12, 1 - 1e-8, 0.5, 0.0]


def closed_forms():
    print("effectiveness and NTU (arrangement, NTU, C_r: epsilon; NTU back from 0.6)")
    for counter in (True, False):
        for NTU in (0.25, 3.0):
            for Cr in CAPACITY_RATIOS:
                eps = effectiveness(counter, D(NTU), D(Cr))
                ntu = transfer_units(counter, D("0.3") if not counter else D("0.6"), D(Cr))
                print(f"  {'counter' if counter else 'parallel'}, {NTU!r}, {Cr!r}: "
                      f"{float(eps)!r}; {float(ntu)!r}")
    print("LMTD (dT1, dT2: LMTD)")
    for a, b in ((10.0, 10.0), (10.0, 10.000000000001), (10.0, 10.00000001), (60.0, 30.0),
                 (60.0, 1e-6), (1e-3, 2e-3)):
        print(f"  {a!r}, {b!r}: {float(lmtd(D(a), D(b)))!r}")


if __name__ == "__main__":
    closed_forms()
    for name, config, fluid, n, arrangement, asked, Ti, To, *target in CASES:
        exchange(name, config, fluid, n, arrangement, asked, Ti, To, *target)
    for case in BOUNDS:
        bound(*case)
