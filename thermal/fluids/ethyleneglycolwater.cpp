// "Ethylene glycol–water": aqueous ethylene glycol. Å. Melinder, Properties of Secondary Working
// Fluids for Indirect Systems, 2nd ed., IIR 2010, as tabulated by SecCool 1.33 (M. J. Skovrup,
// 2013); −44 to 40 °C in 1 K steps × 0, 1, 6, …, 56 % glycol by mass, each column from its
// freezing point up, and the freezing point at 0, 5, …, 55 and 56 % (data/melinder-ethylene-glycol-*.tsv).
#include "thermal/fluids/data/fluiddata.h"
#include "thermal/fluids/table.h"

namespace thermal::fluids {

const SolutionTable& ethyleneGlycolWater() {
    static const SolutionTable table({
        .density = data::melinderEthyleneGlycolDensity,
        .specificHeat = data::melinderEthyleneGlycolSpecificHeat,
        .conductivity = data::melinderEthyleneGlycolConductivity,
        .viscosity = data::melinderEthyleneGlycolViscosity,
        .viscosityUnit = 1e-5, // the file's viscosity is in 0.01 mPa·s
        .freezing = data::melinderEthyleneGlycolFreezing,
    });
    return table;
}

} // namespace thermal::fluids
