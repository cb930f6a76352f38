#!/usr/bin/python3
"""The expected values of tests/tst_refined.cpp: whole roads of the refined models, worked out again.

Written from the formulas as the literature gives them (Incropera; VDI Heat Atlas, G1 and G2;
Gnielinski 2009 for the annular gap; Haaland 1983; White's laminar annulus), in 50-digit decimal
arithmetic, sharing nothing with the program: its own π, its own fluids, its own iteration.

Each stream's fluid is either a fluid of the user's own (constant properties, no wall correction),
or one of two fluids with properties in closed form in T that the test implements too: a liquid
(corrected by (Pr/Pr_w)^0.11) and a gas (corrected by (T/T_w)^0.45 when heated). The wall
temperatures are iterated as the program states it: from the wall temperatures with K = 1, each
step taking the properties at the wall temperatures of the step before, until both move by less
than 1e-9 K; the values reported are those of the last step's properties. The true fixed point is
worked out as well (to 1e-40 K) and the largest relative difference between the two printed, to
show how little the stopping rule moves the results.

Prints the test's table of cases: inputs as texts, then the expected values.

Usage: /usr/bin/python3 tools/refined_values.py
"""

import decimal
from decimal import Decimal as D

decimal.getcontext().prec = 50

ONE = D(1)
THIRD = ONE / 3
TWO_THIRDS = D(2) / 3


def compute_pi():
    """π by the series of the decimal module's documentation."""
    decimal.getcontext().prec += 2
    three = D(3)
    lasts, t, s, n, na, d, da = 0, three, 3, 1, 0, 0, 24
    while s != lasts:
        lasts = s
        n, na = n + na, na + 8
        d, da = d + da, da + 32
        t = (t * n) / d
        s += t
    decimal.getcontext().prec -= 2
    return +s


PI = compute_pi()
WALL_K = D(60)  # the inner tube's steel, W/(m·K)


def power(x, y):
    return x ** y


# ---- fluids -------------------------------------------------------------------------------------

def own(rho, mu, cp, k):
    rho, mu, cp, k = D(rho), D(mu), D(cp), D(k)
    return {"kind": "own", "text": f"own {rho} {mu} {cp} {k}",
            "props": lambda T: (rho, mu, cp, k)}


def liquid_props(T):
    """The test liquid: water-like, Pr from about 7 at 20 °C to 2 at 80 °C."""
    rho = D(1000) - D("0.25") * T
    mu = D("1.8e-3") / (1 + D("0.035") * T + D("0.0002") * T * T)
    cp = D(4200) - D("1.5") * T + D("0.015") * T * T
    k = D("0.56") + D("0.0019") * T - D("0.0000075") * T * T
    return rho, mu, cp, k


def gas_props(T):
    """The test gas: air-like, Sutherland's viscosity, an ideal gas at 1 atm."""
    TK = T + D("273.15")
    rho = D(101325) / (D("287.05") * TK)
    mu = D("1.716e-5") * power(TK / D("273.15"), D("1.5")) * (D("273.15") + D("110.4")) / (TK + D("110.4"))
    cp = D(1006)
    k = D("0.0241") * power(TK / D("273.15"), D("0.81"))
    return rho, mu, cp, k


LIQUID = {"kind": "liquid", "text": "liquid", "props": liquid_props}
GAS = {"kind": "gas", "text": "gas", "props": gas_props}
WATERLIKE = own(1000, "0.001", 4180, "0.6")
OIL = own(870, "0.03", 2100, "0.14")
SYRUP = own(1300, "0.9", 2400, "0.28")  # Pr far above 1000


def state(fluid, T):
    rho, mu, cp, k = fluid["props"](T)
    return {"T": T, "rho": rho, "mu": mu, "cp": cp, "k": k, "Pr": mu * cp / k}


def wall_factor(fluid, bulk, wall):
    if fluid["kind"] == "liquid":
        return power(bulk["Pr"] / wall["Pr"], D("0.11"))
    if fluid["kind"] == "gas":
        if wall["T"] > bulk["T"]:
            return power((bulk["T"] + D("273.15")) / (wall["T"] + D("273.15")), D("0.45"))
        return ONE
    return ONE


# ---- correlations -------------------------------------------------------------------------------

def haaland(Re, eps, Dh):
    """Darcy friction factor, Haaland (1983)."""
    x = D("6.9") / Re + power(eps / Dh / D("3.7"), D("1.11")) if eps > 0 else D("6.9") / Re
    return 1 / (D("-1.8") * x.log10()) ** 2


def hausen(Re, Pr, D_L):
    Gz = Re * Pr * D_L
    return D("3.66") + D("0.0668") * Gz / (1 + D("0.04") * power(Gz, TWO_THIRDS))


def gnielinski_tube(Re, Pr, f):
    return (f / 8) * (Re - 1000) * Pr / (1 + D("12.7") * (f / 8).sqrt() * (power(Pr, TWO_THIRDS) - 1))


def annulus_laminar(a):
    return D("3.66") + D("1.2") * power(a, D("-0.8"))


def annulus_laminar_developing(a, Re, Pr, Dh_L):
    f_g = D("1.615") * (1 + D("0.14") * power(a, D("-0.5")))
    return power(annulus_laminar(a) ** 3 + f_g ** 3 * Re * Pr * Dh_L, THIRD)


def annulus_turbulent(a, Re, Pr):
    """Gnielinski (2009), Heat Transfer Eng. 30(6) 431–436."""
    ln_a = a.ln()
    Re_star = Re * ((1 + a * a) * ln_a + (1 - a * a)) / ((1 - a) ** 2 * ln_a)
    f_ann = 1 / (D("1.8") * Re_star.log10() - D("1.5")) ** 2
    k1 = D("1.07") + 900 / Re - D("0.63") / (1 + 10 * Pr)
    F_ann = D("0.75") * power(a, D("-0.17"))
    return (f_ann / 8) * Re * Pr / (k1 + D("12.7") * (f_ann / 8).sqrt() * (power(Pr, TWO_THIRDS) - 1)) * F_ann


def between(Re, lam, turb):
    gamma = (Re - 2300) / (D(10000) - 2300)
    return (1 - gamma) * lam + gamma * turb


def nu_tube(Re, Pr, eps, Dh, L, entrance):
    def lam(Re):
        return hausen(Re, Pr, Dh / L) if entrance else D("3.66")

    def turb(Re):
        factor = 1 + power(Dh / L, TWO_THIRDS) if entrance else ONE
        return gnielinski_tube(Re, Pr, haaland(Re, eps, Dh)) * factor

    if Re < 2300:
        return lam(Re)
    if Re < 10000:
        return between(Re, lam(D(2300)), turb(D(10000)))
    return turb(Re)


def nu_annulus(Re, Pr, a, Dh, L, entrance):
    def lam(Re):
        return annulus_laminar_developing(a, Re, Pr, Dh / L) if entrance else annulus_laminar(a)

    def turb(Re):
        factor = 1 + power(Dh / L, TWO_THIRDS) if entrance else ONE
        return annulus_turbulent(a, Re, Pr) * factor

    if Re < 2300:
        return lam(Re)
    if Re < 10000:
        return between(Re, lam(D(2300)), turb(D(10000)))
    return turb(Re)


def darcy_pressure(Re, eps, Dh, annulus_ratio=None):
    """The friction factor of the pressure drop: exact laminar solutions, else Haaland's."""
    if Re < 2300:
        if annulus_ratio is None:
            return 64 / Re  # Hagen–Poiseuille
        k = annulus_ratio  # White, Viscous Fluid Flow: the concentric annulus
        return 64 / Re * (1 - k) ** 2 / (1 + k * k - (1 - k * k) / (1 / k).ln())
    return haaland(Re, eps, Dh)


# ---- the road -----------------------------------------------------------------------------------

def road(case, settle):
    """The refined road of `case`. settle: the wall temperatures' stopping rule, in K."""
    n = {key: D(text) for key, text in case["fields"].items()}
    config = case["configuration"]
    entrance = case["model"] == "Refined with entrance effects"
    wall = config in (1, 2)
    fouled = config in (1, 3)
    Di = n["e1"] / 1000
    Dout = n["e2"] / 1000
    Din = (n["e3"] if wall else n["e1"]) / 1000
    L = min(n["L_i"], n["L_o"])
    Ai, Ao = PI * Di * L, PI * Din * L
    a = Din / Dout
    Dh_o = Dout - Din
    R_wall = (Din / Di).ln() / (2 * PI * WALL_K * L) if wall else D(0)
    R_fi = n["e7"] / Ai if fouled else D(0)
    R_fo = n["e8"] / Ao if fouled else D(0)

    streams = []
    for side in ("inner", "annulus"):
        fluid = case[side]
        inner = side == "inner"
        Tb = n["T_bi" if inner else "T_bo"]
        bulk = state(fluid, Tb)
        Dh = Di if inner else Dh_o
        Ac = PI * Di * Di / 4 if inner else PI * (Dout * Dout - Din * Din) / 4
        flow = case[side + "_flow"]
        if flow == "velocity":
            v = n["v_i" if inner else "v_o"]
            m = bulk["rho"] * v * Ac
        else:
            m = D(flow)
            v = m / (bulk["rho"] * Ac)
        Re = bulk["rho"] * v * Dh / bulk["mu"]
        eps = n["e_i" if inner else "e_o"] / 1000
        Nu0 = nu_tube(Re, bulk["Pr"], eps, Dh, L, entrance) if inner else nu_annulus(Re, bulk["Pr"], a, Dh, L, entrance)
        f_dp = darcy_pressure(Re, eps, Dh, None if inner else a)
        length = n["L_i" if inner else "L_o"]
        dP = f_dp * (length / Dh) * bulk["rho"] * v * v / 2
        streams.append({"fluid": fluid, "Tb": Tb, "bulk": bulk, "Dh": Dh, "v": v, "m": m, "Re": Re,
                        "Nu0": Nu0, "dP": dP, "power": dP * v * Ac, "A": Ai if inner else Ao})

    si, so = streams
    dT = si["Tb"] - so["Tb"]

    def resistances(Ki, Ko):
        hi = Ki * si["Nu0"] * si["bulk"]["k"] / si["Dh"]
        ho = Ko * so["Nu0"] * so["bulk"]["k"] / so["Dh"]
        R_hi, R_ho = 1 / (hi * Ai), 1 / (ho * Ao)
        R = R_hi + R_fi + R_wall + R_fo + R_ho
        q = dT / R
        return {"hi": hi, "ho": ho, "R_hi": R_hi, "R_ho": R_ho, "R": R, "Ki": Ki, "Ko": Ko,
                "Twi": si["Tb"] - q * R_hi, "Two": so["Tb"] + q * R_ho}

    r = resistances(ONE, ONE)
    Twi, Two = r["Twi"], r["Two"]
    steps = 0
    while True:
        steps += 1
        assert steps <= 200, "the wall temperatures do not settle"
        wi, wo = state(si["fluid"], Twi), state(so["fluid"], Two)
        r = resistances(wall_factor(si["fluid"], si["bulk"], wi), wall_factor(so["fluid"], so["bulk"], wo))
        moved = max(abs(r["Twi"] - Twi), abs(r["Two"] - Two))
        if moved < settle:
            break
        Twi, Two = r["Twi"], r["Two"]
    R = r["R"]
    return {
        "Re_i": si["Re"], "Re_o": so["Re"], "K_i": r["Ki"], "K_o": r["Ko"], "T_wi": Twi, "T_wo": Two,
        "Nu_i": r["Ki"] * si["Nu0"], "Nu_o": r["Ko"] * so["Nu0"], "h_i": r["hi"], "h_o": r["ho"],
        "R": R, "Ui": 1 / (Ai * R), "Uo": 1 / (Ao * R), "v_i": si["v"], "v_o": so["v"],
        "m_i": si["m"], "m_o": so["m"], "dP_i": si["dP"], "dP_o": so["dP"],
        "P_i": si["power"], "P_o": so["power"], "steps": steps,
    }


VALUES = ["Re_i", "Re_o", "K_i", "K_o", "T_wi", "T_wo", "Nu_i", "Nu_o", "h_i", "h_o", "R", "Ui", "Uo",
          "v_i", "v_o", "m_i", "m_o", "dP_i", "dP_o", "P_i", "P_o"]


def regime(Re):
    return "laminar" if Re < 2300 else "interpolated" if Re < 10000 else "turbulent"


# ---- the cases ----------------------------------------------------------------------------------

def geometry(config, **changes):
    fields = {"L_i": "2", "L_o": "2", "e_i": "0.05", "e_o": "0.05", "T_bi": "60", "T_bo": "20",
              "v_i": "1", "v_o": "1", "e1": "25", "e2": "50"}
    if config in (1, 2):
        fields["e3"] = "30"
    if config in (1, 3):
        fields["e7"] = "0.0001"
        fields["e8"] = "0.0002"
    fields.update(changes)
    return fields


def case(name, config, model, inner, annulus, inner_flow="velocity", annulus_flow="velocity", **fields):
    return {"name": name, "configuration": config, "model": model, "inner": inner, "annulus": annulus,
            "inner_flow": inner_flow, "annulus_flow": annulus_flow, "fields": geometry(config, **fields)}


R, E = "Refined", "Refined with entrance effects"
CASES = [
    # Fluids of one's own: K = 1, every regime in each stream, both models.
    case("own: laminar both", 1, R, WATERLIKE, OIL, v_i="0.05", v_o="0.5"),
    case("own: laminar both, entrance", 1, E, WATERLIKE, OIL, v_i="0.05", v_o="0.5"),
    case("own: interpolated both", 2, R, WATERLIKE, WATERLIKE, v_i="0.2", v_o="0.25"),
    case("own: interpolated both, entrance", 2, E, WATERLIKE, WATERLIKE, v_i="0.2", v_o="0.25"),
    case("own: turbulent both", 3, R, WATERLIKE, WATERLIKE, v_i="1.5", v_o="0.8"),
    case("own: turbulent both, entrance", 3, E, WATERLIKE, WATERLIKE, v_i="1.5", v_o="0.8", L_i="0.8", L_o="0.6"),
    case("own: laminar in, turbulent around", 4, R, WATERLIKE, WATERLIKE, v_i="0.06", v_o="2"),
    case("own: turbulent in, laminar oil around", 4, E, WATERLIKE, OIL, "0.4", "0.15"),
    case("own: mass flows, lengths apart", 1, E, WATERLIKE, OIL, "0.12", "0.9", L_i="3", L_o="2.5"),
    case("own: beyond Gnielinski's Pr", 2, R, SYRUP, WATERLIKE, v_i="25", v_o="0.3"),
    # The test liquid on both sides: K by Pr.
    case("liquid: laminar both", 1, R, LIQUID, LIQUID, v_i="0.03", v_o="0.04"),
    case("liquid: laminar both, entrance", 1, E, LIQUID, LIQUID, v_i="0.03", v_o="0.04"),
    case("liquid: interpolated both", 2, R, LIQUID, LIQUID, v_i="0.12", v_o="0.15"),
    case("liquid: interpolated both, entrance", 3, E, LIQUID, LIQUID, v_i="0.12", v_o="0.15", L_o="1.2"),
    case("liquid: turbulent both", 3, R, LIQUID, LIQUID, v_i="1.2", v_o="0.9"),
    case("liquid: turbulent both, entrance", 4, E, LIQUID, LIQUID, v_i="1.2", v_o="0.9", L_i="0.5", L_o="0.5"),
    case("liquid: hot annulus, mass flows", 1, R, LIQUID, LIQUID, "0.05", "0.6", T_bi="15", T_bo="85"),
    case("liquid: hot annulus, mass flows, entrance", 1, E, LIQUID, LIQUID, "0.05", "0.6", T_bi="15", T_bo="85"),
    case("liquid: equal bulk temperatures", 2, R, LIQUID, LIQUID, v_i="0.5", v_o="0.5", T_bi="40", T_bo="40"),
    # The test gas: K by temperature, heated on one side of the wall and cooled on the other.
    case("gas: laminar both, inner cooled", 1, R, GAS, GAS, v_i="1", v_o="1", T_bi="150", T_bo="20"),
    case("gas: laminar both, entrance", 1, E, GAS, GAS, v_i="1", v_o="1", T_bi="150", T_bo="20"),
    case("gas: interpolated both, inner heated", 2, R, GAS, GAS, v_i="6", v_o="7", T_bi="20", T_bo="200"),
    case("gas: turbulent both, inner heated", 3, R, GAS, GAS, v_i="25", v_o="30", T_bi="10", T_bo="300"),
    case("gas: turbulent both, inner heated, entrance", 4, E, GAS, GAS, v_i="25", v_o="30", T_bi="10", T_bo="300"),
    case("gas: hot gas around a liquid", 4, R, LIQUID, GAS, v_i="0.3", v_o="20", T_bi="30", T_bo="250"),
    case("gas: hot gas in a liquid, entrance", 1, E, GAS, LIQUID, "0.004", "0.5", T_bi="300", T_bo="25"),
    case("gas: far hotter wall, mass flows", 2, R, GAS, LIQUID, "0.01", "2", T_bi="20", T_bo="95", v_i="0"),
]


def cxx(x):
    return "%.17g" % float(x)


def main():
    worst = D(0)
    print("// From tools/refined_values.py, case by case.")
    print("const Case cases[] = {")
    for c in CASES:
        values = road(c, D("1e-9"))
        exact = road(c, D("1e-40"))
        for key in VALUES:
            if values[key] != 0:
                worst = max(worst, abs(values[key] / exact[key] - 1))
        regimes = f"{regime(values['Re_i'])}/{regime(values['Re_o'])}"
        fields = ", ".join(f'{{"{k}", "{v}"}}' for k, v in c["fields"].items())
        print(f'    {{"{c["name"]}", // {regimes}')
        print(f'     {c["configuration"]}, "{c["model"]}", "{c["inner"]["text"]}", "{c["inner_flow"]}", '
              f'"{c["annulus"]["text"]}", "{c["annulus_flow"]}",')
        print(f"     {{{fields}}},")
        print("     {" + ", ".join(cxx(values[k]) for k in VALUES) + f"}}, {values['steps']}}},")
    print("};")
    print(f"// The stopping rule moves no value by more than {float(worst):.1e} relative.")


if __name__ == "__main__":
    main()
