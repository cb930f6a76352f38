// Prints the program's fluid properties for tools/accuracy.py, which compares them with
// python3-iapws. Reads lines "FLUID T p" (the fluid's menu text with its spaces as "_", T in °C,
// p in Pa) and writes for each "rho mu cp k Pr" in SI units and 17 significant digits, or
// "failure: MESSAGE".
#include "thermal/failure.h"
#include "thermal/fluids/fluid.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string name;
        thermal::fluids::Fluid f;
        double T = 0;
        if (!(in >> name >> T >> f.pressure)) {
            std::cerr << "fluidvalues: expected FLUID T p, got \"" << line << "\"\n";
            return 2;
        }
        for (char& c : name)
            if (c == '_') c = ' ';
        const auto kind = thermal::fluids::kindOf(name);
        if (!kind) {
            std::cerr << "fluidvalues: no fluid \"" << name << "\"\n";
            return 2;
        }
        f.kind = *kind;
        try {
            const auto s = thermal::fluids::properties(f, T);
            std::printf("%.17g %.17g %.17g %.17g %.17g\n", s.density, s.viscosity, s.specific_heat,
                        s.conductivity, s.Pr);
        } catch (const thermal::Failure& e) {
            std::printf("failure: %s\n", e.what());
        }
    }
    return 0;
}
