// "Propylene glycol–water": aqueous propylene glycol. Å. Melinder, Properties of Secondary
// Working Fluids for Indirect Systems, 2nd ed., IIR 2010, as tabulated by SecCool 1.33
// (M. J. Skovrup, 2013); −45 to 40 °C in 1 K steps × 15, 17, 22, …, 57 % glycol by mass, each
// column from its freezing point up, and the freezing point at 15, 20, …, 55 and 57 %
// (data/melinder-propylene-glycol-*.tsv).
#include "thermal/fluids/data/fluiddata.h"
#include "thermal/fluids/table.h"

namespace thermal::fluids {

const SolutionTable& propyleneGlycolWater() {
    static const SolutionTable table({
        .density = data::melinderPropyleneGlycolDensity,
        .specificHeat = data::melinderPropyleneGlycolSpecificHeat,
        .conductivity = data::melinderPropyleneGlycolConductivity,
        .viscosity = data::melinderPropyleneGlycolViscosity,
        .viscosityUnit = 1e-5, // the file's viscosity is in 0.01 mPa·s
        .freezing = data::melinderPropyleneGlycolFreezing,
    });
    return table;
}

} // namespace thermal::fluids
