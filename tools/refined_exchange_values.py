#!/usr/bin/python3
"""The expected values of tests/tst_refinedexchanger.cpp's closed-form cases, worked out again.

Each stream is a fluid of the user's own: constant properties and no wall correction, so that UA
and the heat-capacity rates do not depend on the bulk means and the exchange has a closed form.
The road is tools/refined_values.py's (written from the literature, in decimal arithmetic); the
exchange is worked out here by effectiveness and NTU in closed form (Incropera, Tables 11.3 and
11.4), in 50-digit decimal arithmetic:
    counterflow   ε = (1 − e^(−NTU(1−C_r)))/(1 − C_r·e^(−NTU(1−C_r)))
    parallel flow ε = (1 − e^(−NTU(1+C_r)))/(1 + C_r)
and the inverse for a sizing. Without entrance effects UA is proportional to the length, and the
length a sizing needs is found by bisection on the factor of the typed lengths, UA(factor)
increasing with it, rather than by iteration as the program does. With entrance effects the
typed lengths are one section, whose flow develops anew in each section of the exchanger: the
length needed is UA/UA(1) sections.

Prints the test's table: inputs as texts, then Q, T_i,out, T_o,out, UA and, when sizing, L_o.

Usage: /usr/bin/python3 tools/refined_exchange_values.py
"""

import decimal
import os
import sys
from decimal import Decimal as D

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import exchanger_values  # noqa: E402
import refined_values as rv  # noqa: E402

decimal.getcontext().prec = 50


def effectiveness(arrangement, NTU, Cr):
    return exchanger_values.effectiveness(arrangement == "Counterflow", NTU, Cr)


def transfer_units(arrangement, eps, Cr):
    return exchanger_values.transfer_units(arrangement == "Counterflow", eps, Cr)


def road_at(case, factor):
    """The road with both typed lengths times `factor`."""
    scaled = dict(case)
    scaled["fields"] = dict(case["fields"])
    for key in ("L_i", "L_o"):
        scaled["fields"][key] = str(D(case["fields"][key]) * factor)
    return rv.road(scaled, D("1e-40"))


def exchange(case, arrangement, T_i_in, T_o_in, asked=None, target=None):
    T_i_in, T_o_in = D(T_i_in), D(T_o_in)
    r = road_at(case, D(1))
    cp_i = case["inner"]["props"](0)[2]
    cp_o = case["annulus"]["props"](0)[2]
    C_i, C_o = r["m_i"] * cp_i, r["m_o"] * cp_o
    C_min, C_max = min(C_i, C_o), max(C_i, C_o)
    Cr = C_min / C_max
    dT = abs(T_i_in - T_o_in)
    sign = 1 if T_i_in > T_o_in else -1  # the inner stream loses heat when it is the hotter
    L_o = None
    if asked is None:
        UA = 1 / r["R"]
        Q = effectiveness(arrangement, UA / C_min, Cr) * C_min * dT
    else:
        target = D(target)
        if asked == "inner":
            Q = C_i * abs(target - T_i_in)
        elif asked == "annulus":
            Q = C_o * abs(target - T_o_in)
        else:
            Q = target
        UA = transfer_units(arrangement, Q / (C_min * dT), Cr) * C_min
        if case["model"] == E:
            L_o = UA * r["R"] * D(case["fields"]["L_o"])
        else:
            lo, hi = D("1e-6"), D("1e6")
            for _ in range(300):
                mid = (lo * hi).sqrt()
                if 1 / road_at(case, mid)["R"] < UA:
                    lo = mid
                else:
                    hi = mid
            L_o = (lo * hi).sqrt() * D(case["fields"]["L_o"])
    return {"Q": Q, "T_i_out": T_i_in - sign * Q / C_i, "T_o_out": T_o_in + sign * Q / C_o, "UA": UA,
            "L_o": L_o if L_o is not None else D(0)}


R, E = "Refined", "Refined with entrance effects"
OWN_I = rv.WATERLIKE
OWN_O = rv.own(1000, "0.001", 4180, "0.6")  # the same properties, given again on its own
CASES = [
    # (name, case, arrangement, T_i,in, T_o,in, asked, target)
    ("turbulent, equal rates, counterflow", rv.case("", 4, R, OWN_I, OWN_O, "0.5", "0.5"),
     "Counterflow", "80", "20", None, None),
    ("turbulent by velocity, parallel flow", rv.case("", 1, R, OWN_I, OWN_O, v_i="1.2", v_o="0.6"),
     "Parallel flow", "15", "70", None, None),
    ("laminar by mass flow, entrance, counterflow", rv.case("", 2, E, OWN_I, OWN_O, "0.01", "0.03"),
     "Counterflow", "90", "10", None, None),
    ("interpolated, entrance, parallel flow", rv.case("", 3, E, OWN_I, OWN_O, v_i="0.25", v_o="0.2"),
     "Parallel flow", "60", "20", None, None),
    ("sizing an inner outlet", rv.case("", 4, R, OWN_I, OWN_O, "0.3", "0.45"),
     "Counterflow", "80", "20", "inner", "50"),
    ("sizing an annulus outlet, entrance, laminar", rv.case("", 1, E, OWN_I, OWN_O, "0.01", "0.02"),
     "Counterflow", "20", "85", "annulus", "60"),
    ("sizing a duty, entrance, turbulent", rv.case("", 2, E, OWN_I, OWN_O, v_i="1", v_o="0.7", L_i="1.5", L_o="1"),
     "Parallel flow", "75", "15", "duty", "20000"),
]

ASKED = {None: "Outlets of the typed lengths", "inner": "Length for an inner outlet",
         "annulus": "Length for an annulus outlet", "duty": "Length for a duty"}


def flow_text(flow):
    return "" if flow == "velocity" else flow


def main():
    print("// From tools/refined_exchange_values.py.")
    print("const ClosedForm closedForms[] = {")
    for name, c, arrangement, T_i_in, T_o_in, asked, target in CASES:
        x = exchange(c, arrangement, T_i_in, T_o_in, asked, target)
        fields = ", ".join(f'{{"{k}", "{v}"}}' for k, v in c["fields"].items())
        print(f'    {{"{name}", {c["configuration"]}, "{c["model"]}", "{flow_text(c["inner_flow"])}", '
              f'"{flow_text(c["annulus_flow"])}",')
        print(f"     {{{fields}}},")
        print(f'     {{"{arrangement}", "{T_i_in}", "{T_o_in}", "{ASKED[asked]}", "{target or ""}"}},')
        print("     {" + ", ".join(rv.cxx(x[k]) for k in ("Q", "T_i_out", "T_o_out", "UA", "L_o")) + "}},")
    print("};")


if __name__ == "__main__":
    main()
