#!/usr/bin/python3
"""How far the program's fluid-property fits stray from the reference formulations.

Evaluates the fits of thermal/properties.cpp (re-written here term by term) at 0, 20, 40, 60
and 80 degC and compares them with IAPWS-95 for water and with the Lemmon et al. (2000)
dry-air formulation for air, both at 1 atm, as computed by Debian's python3-iapws. Prints one
Markdown table per fluid of (fit - reference) / reference in percent.

Usage: python3 tools/accuracy.py
"""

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
        sys.exit("accuracy.py needs the iapws module: apt-get install python3-iapws")
from iapws.humidAir import Air

ATM_MPA = 0.101325
CELSIUS = [0, 20, 40, 60, 80]


def air_fit(T):
    """The program's air fit; T in K with the program's 273 offset."""
    s = T ** 0.5
    return {
        "density": 6.81368 - 0.51573 * s + 0.0109321 * T,
        "viscosity": (0.00625687 + 0.00153069 * s - 2.10769e-05 * T) ** 3,
        "cp": 297.303 + 126.386 * s + (-7.54029 * T + 0.150637 * T ** 1.5),
        "conductivity": -0.00719331 + 0.00118869 * s + 4.2988e-05 * T,
    }


def water_fit(T):
    """The program's water fit; T in K with the program's 273 offset."""
    s = T ** 0.5
    return {
        "density": -342.584 + 164.103 * s - 5.01225 * T,
        "viscosity": (31.6371 - 6.37804 * s + 0.485827 * T - 0.016519 * T ** 1.5
                      + 0.000211278 * T ** 2) ** 3,
        "cp": 3805070 - 1028080 * s + 111160 * T - 6005.26 * T ** 1.5
              + 162.081 * T ** 2 - 1.7482 * T ** 2.5,
        "conductivity": -2.76131 + 0.340118 * s - 0.00838245 * T,
    }


def with_prandtl(p):
    p["Prandtl"] = p["viscosity"] * p["cp"] / p["conductivity"]
    return p


def reference(state):
    # iapws gives cp in kJ/(kg K); the fits are in J/(kg K).
    return with_prandtl({
        "density": state.rho,
        "viscosity": state.mu,
        "cp": state.cp * 1000,
        "conductivity": state.k,
    })


COLUMNS = [
    ("density", "density ρ"),
    ("viscosity", "viscosity μ"),
    ("cp", "specific heat cp"),
    ("conductivity", "conductivity k"),
    ("Prandtl", "Prandtl number Pr"),
]


def table(fit, reference_at):
    lines = [
        "| T (°C) | " + " | ".join(title for _, title in COLUMNS) + " |",
        "|---:|" + "---:|" * len(COLUMNS),
    ]
    for c in CELSIUS:
        got = with_prandtl(fit(c + 273))  # the program's own kelvin offset
        ref = reference_at(c + 273.15)
        cells = []
        for key, _ in COLUMNS:
            cells.append(f"{(got[key] - ref[key]) / ref[key] * 100:+.2f}")
        lines.append(f"| {c} | " + " | ".join(cells) + " |")
    return "\n".join(lines)


def main():
    print(f"Water against IAPWS-95 (iapws {iapws.__version__}) at 1 atm, deviation in %:\n")
    print(table(water_fit, lambda T: reference(iapws.IAPWS95(T=T, P=ATM_MPA))))
    print(f"\nDry air against Lemmon et al. (2000) (iapws {iapws.__version__}) at 1 atm,"
          " deviation in %:\n")
    print(table(air_fit, lambda T: reference(Air(T=T, P=ATM_MPA))))


if __name__ == "__main__":
    main()
