#!/usr/bin/python3
"""How far the program's fluid-property fits stray from the reference formulations.

Evaluates the fits of thermal/properties.cpp (re-written here term by term) at 0, 20, 40, 60
and 80 degC and compares them with IAPWS-95 for water and with the Lemmon et al. (2000)
dry-air formulation for air, both at 1 atm, as computed by Debian's python3-iapws. Prints one
Markdown table per fluid of (fit - reference) / reference in percent.

Then the same for the fluids of thermal/fluids/ ("Water" from IAPWS-IF97 with R12-08 and
R15-11, "Air" from Lemmon et al. (2000) with Lemmon & Jacobsen (2004)), as the program computes
them through thermal::fluids::properties(), printed by the tool fluidvalues of a build: against
the same references, and water against python3-iapws's IAPWS-IF97 too, as relative deviations.
Water starts at 0.01 degC, where its range does.

Usage: python3 tools/accuracy.py [path/to/fluidvalues]   (default: build/tools/fluidvalues)
"""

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


def program(tool, fluid, celsius):
    """The program's properties of `fluid` at 1 atm and each temperature in degC."""
    lines = "".join(f"{fluid} {c!r} 101325\n" for c in celsius)
    out = subprocess.run([tool], input=lines, capture_output=True, text=True, check=True).stdout
    values = []
    for line in out.splitlines():
        if line.startswith("failure:"):
            sys.exit(f"fluidvalues: {line}")
        rho, mu, cp, k, pr = (float(x) for x in line.split())
        values.append({"density": rho, "viscosity": mu, "cp": cp, "conductivity": k, "Prandtl": pr})
    return values


def relative_table(got, celsius, reference_at):
    lines = [
        "| T (°C) | " + " | ".join(title for _, title in COLUMNS) + " |",
        "|---:|" + "---:|" * len(COLUMNS),
    ]
    for c, g in zip(celsius, got):
        ref = reference_at(c + 273.15)
        cells = [f"{(g[key] - ref[key]) / ref[key]:+.1e}" for key, _ in COLUMNS]
        lines.append(f"| {c:g} | " + " | ".join(cells) + " |")
    return "\n".join(lines)


def main():
    print(f"Water against IAPWS-95 (iapws {iapws.__version__}) at 1 atm, deviation in %:\n")
    print(table(water_fit, lambda T: reference(iapws.IAPWS95(T=T, P=ATM_MPA))))
    print(f"\nDry air against Lemmon et al. (2000) (iapws {iapws.__version__}) at 1 atm,"
          " deviation in %:\n")
    print(table(air_fit, lambda T: reference(Air(T=T, P=ATM_MPA))))

    tool = sys.argv[1] if len(sys.argv) > 1 else os.path.join("build", "tools", "fluidvalues")
    if not os.access(tool, os.X_OK):
        sys.exit(f"\n{tool} not found: build the target fluidvalues, or give its path")
    water_celsius = [0.01] + CELSIUS[1:]
    water = program(tool, "Water", water_celsius)
    air = program(tool, "Air", CELSIUS)
    print("\nThe program's \"Water\" (IAPWS-IF97, R12-08, R15-11) against IAPWS-95 at 1 atm,"
          " relative deviation:\n")
    print(relative_table(water, water_celsius, lambda T: reference(iapws.IAPWS95(T=T, P=ATM_MPA))))
    print("\nThe program's \"Water\" against python3-iapws's IAPWS-IF97 at 1 atm,"
          " relative deviation:\n")
    print(relative_table(water, water_celsius, lambda T: reference(iapws.IAPWS97(T=T, P=ATM_MPA))))
    print("\nThe program's \"Air\" against python3-iapws's Lemmon et al. (2000) at 1 atm, as"
          " shipped, relative deviation:\n")
    print(relative_table(air, CELSIUS, lambda T: reference(Air(T=T, P=ATM_MPA))))
    # tools/air_values.py's reference: iapws's air with the papers' molar mass and critical
    # pressure. Importing it puts that class in place of iapws's own, so it comes last.
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import air_values

    def papers(T):
        _, _, rho, mu, cp, k = air_values.row(T, ATM_MPA * 1e6)
        return with_prandtl({"density": rho, "viscosity": mu, "cp": cp, "conductivity": k})

    print("\nThe program's \"Air\" against the same with the papers' molar mass and critical"
          " pressure (tools/air_values.py) at 1 atm, relative deviation:\n")
    print(relative_table(air, CELSIUS, papers))


if __name__ == "__main__":
    main()
