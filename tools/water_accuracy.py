#!/usr/bin/python3
"""How far "Water" strays from IAPWS-95 over the whole range the program accepts.

The program's "Water" is IAPWS-IF97 region 1 (rho, cp) with the IAPWS viscosity (R12-08) and
conductivity (R15-11) formulations evaluated on IF97's density. IF97 is a fit to IAPWS-95, the
scientific formulation, within stated tolerances; this script measures that fit where the
program uses it: liquid water from 0.01 degC to the boiling point T_sat(p) (refused at it), or
to 350 degC where p is above p_sat(350 degC) = 16.53 MPa, at 0.001 to 100 MPa.

For rho, cp, mu, k and Pr it prints the largest relative difference (IF97 - IAPWS-95)/IAPWS-95,
with the state where it lies and its sign, and the largest at a few pressures a user types
most (1 atm, 10, 50 and 100 bar). Every value is Debian's python3-iapws's: IAPWS97(T=, P=) against
IAPWS95(T=, P=), each with the viscosity and conductivity the module computes for it. A coarse
grid over the range finds where each difference is largest; a finer grid around that state then
settles it.

With a build's fluidvalues (the first argument, by default build/tools/fluidvalues) the
program's own values are compared too: against IAPWS-95 (the figures the docs report) and
against IAPWS-IF97, where they agree to rounding.

Usage: /usr/bin/python3 tools/water_accuracy.py [path/to/fluidvalues]
"""

import math
import os
import subprocess
import sys

try:
    import iapws
except ImportError:
    # Debian's python3-iapws lives in the system's dist-packages, which a python3 other than
    # /usr/bin/python3 (a virtualenv, pyenv) does not search.
    sys.path.append("/usr/lib/python3/dist-packages")
    try:
        import iapws
    except ImportError:
        sys.exit("water_accuracy.py needs the iapws module: apt-get install python3-iapws")
from iapws import IAPWS95, IAPWS97
from iapws.iapws97 import _PSat_T, _TSat_P

T_LOW = 273.16      # K, 0.01 degC: below it the water freezes
T_EDGE = 623.15     # K, 350 degC: region 1's edge
P_LOW, P_HIGH = 0.001, 100.0  # MPa
P_EDGE = _PSat_T(T_EDGE)      # above it the range ends at T_EDGE, up to it at T_sat(p)
P_CRITICAL = 22.064           # MPa: no boiling above it
BELOW_BOILING = 1e-3          # K: the hottest state taken where the water would boil

KEYS = ["rho", "cp", "mu", "k", "Pr"]
NAMES = {"rho": "density ρ", "cp": "specific heat c_p", "mu": "viscosity μ",
         "k": "conductivity k", "Pr": "Prandtl number Pr"}


def t_high(p):
    """The hottest state taken at p (MPa): a millikelvin below boiling, at most 350 degC."""
    return T_EDGE if p >= P_CRITICAL else min(T_EDGE, _TSat_P(p) - BELOW_BOILING)


def inside(T, p):
    return P_LOW <= p <= P_HIGH and T_LOW <= T <= t_high(p)


def values(w):
    return {"rho": w.rho, "cp": w.cp * 1000, "mu": w.mu, "k": w.k, "Pr": w.mu * w.cp * 1000 / w.k}


class Measure:
    """The reference IAPWS-95 and the values compared with it, state by state, kept."""

    def __init__(self, tool):
        self.tool = tool
        self.cache = {}

    def at(self, T, p):
        key = (T, p)
        if key not in self.cache:
            self.cache[key] = {"95": values(IAPWS95(T=T, P=p)), "97": values(IAPWS97(T=T, P=p))}
        return self.cache[key]

    def program(self, states):
        """The program's values at each state, from fluidvalues (T in degC, p in Pa)."""
        lines = "".join(f"Water {T - 273.15!r} {p * 1e6!r}\n" for T, p in states)
        out = subprocess.run([self.tool], input=lines, capture_output=True, text=True,
                             check=True).stdout.splitlines()
        for (T, p), line in zip(states, out):
            if line.startswith("failure:"):
                sys.exit(f"fluidvalues refused {T - 273.15} degC at {p} MPa: {line}")
            rho, mu, cp, k, pr = (float(x) for x in line.split())
            self.cache[(T, p)]["program"] = {"rho": rho, "cp": cp, "mu": mu, "k": k, "Pr": pr}


def grid(p_from, p_to, t_from, t_to, n_p, n_t):
    """States on an n_p x n_t grid, the pressures spaced evenly in log p, the temperatures of
    each pressure cut at its own top."""
    for i in range(n_p):
        if n_p == 1:
            p = p_from  # exactly: a pressure's own line is found by it
        else:
            f = i / (n_p - 1)
            p = math.exp(math.log(p_from) + (math.log(p_to) - math.log(p_from)) * f)
            p = min(max(p, P_LOW), P_HIGH)
        top = min(t_to, t_high(p))
        for j in range(n_t):
            T = t_from + (top - t_from) * j / (n_t - 1)
            if inside(T, p):
                yield T, p


TYPED = [0.101325, 1.0, 5.0, 10.0]  # MPa: 1 atm, 10, 50 and 100 bar


def coarse():
    states = set(grid(P_LOW, P_HIGH, T_LOW, T_EDGE, 25, 30))
    for p in [P_EDGE, 16.6, 22.064, 50.0]:
        states.update(grid(p, p, T_LOW, T_EDGE, 1, 60))
    for p in TYPED:
        states.update(grid(p, p, T_LOW, T_EDGE, 1, 120))
    for p in [P_LOW, 0.01, 0.101325, 1.0, 5.0, 10.0, 15.0, 16.0]:
        states.add((t_high(p), p))  # each pressure's hottest state
    return sorted(states)


def relative(got, ref, key):
    return (got[key] - ref[key]) / ref[key]


def largest(measure, states, which, key):
    best = None
    for T, p in states:
        entry = measure.cache[(T, p)]
        if which not in entry:
            continue
        d = relative(entry[which], entry["95"], key)
        if best is None or abs(d) > abs(best[0]):
            best = (d, T, p)
    return best


def refine(measure, which, key, state, along_T=False):
    """A finer grid around a state, three times narrower each round; along_T keeps its
    pressure."""
    d, T, p = state
    dT, dp = 10.0, 0.3  # K, and a factor in p
    for _ in range(4):
        if along_T:
            states = list(grid(p, p, max(T_LOW, T - dT), min(T_EDGE, T + dT), 1, 13))
        else:
            states = list(grid(p / (1 + dp), p * (1 + dp), max(T_LOW, T - dT),
                               min(T_EDGE, T + dT), 7, 9))
        for s in states:
            measure.at(*s)
        if which == "program":
            measure.program([s for s in states if "program" not in measure.cache[s]])
        found = largest(measure, states + [(T, p)], which, key)
        d, T, p = found
        dT, dp = dT / 3, dp / 3
    return d, T, p


def state_text(T, p):
    return f"{T - 273.15:.2f} °C, {p * 10:.5g} bar"


def report(measure, states, which, title):
    print(f"\n{title}\n")
    print("| property | largest relative difference | where |")
    print("|---|---:|---|")
    for key in KEYS:
        d, T, p = refine(measure, which, key, largest(measure, states, which, key))
        print(f"| {NAMES[key]} | {d:+.2e} | {state_text(T, p)} |")
    print("\nAt the pressures typed most (the largest over the temperatures the range holds there):\n")
    print("| p (bar) | " + " | ".join(NAMES[k] for k in KEYS) + " |")
    print("|---:|" + "---|" * len(KEYS))
    for p in TYPED:
        line = [state for state in states if state[1] == p]
        cells = []
        for key in KEYS:
            d, T, _ = refine(measure, which, key, largest(measure, line, which, key), along_T=True)
            cells.append(f"{d:+.1e} at {T - 273.15:.2f} °C")
        print(f"| {p * 10:g} | " + " | ".join(cells) + " |")


def main():
    tool = sys.argv[1] if len(sys.argv) > 1 else os.path.join("build", "tools", "fluidvalues")
    have_program = os.access(tool, os.X_OK)
    measure = Measure(tool)
    states = coarse()
    for s in states:
        measure.at(*s)
    print(f"Liquid water, {len(states)} states of the program's range and finer grids around each"
          f" largest difference; python3-iapws {iapws.__version__}.")
    report(measure, states, "97",
           "IAPWS-IF97 (python3-iapws) against IAPWS-95, (IF97 - IAPWS-95)/IAPWS-95:")
    if not have_program:
        print(f"\n{tool} not found: build the target fluidvalues, or give its path, to compare the"
              " program's own values too.")
        return
    measure.program(states)
    report(measure, states, "program",
           "The program's \"Water\" against IAPWS-95, (program - IAPWS-95)/IAPWS-95:")
    worst = {key: 0.0 for key in KEYS}
    for s in measure.cache.values():
        if "program" in s:
            for key in KEYS:
                worst[key] = max(worst[key], abs(relative(s["program"], s["97"], key)))
    print("\nThe program's \"Water\" against python3-iapws's IAPWS-IF97 at the same states, the"
          " largest |difference|: " + ", ".join(f"{k} {worst[k]:.1e}" for k in KEYS) + ".")


if __name__ == "__main__":
    main()
