// "Ethylene glycol": pure ethylene glycol, saturated liquid. F. P. Incropera, D. P. DeWitt,
// T. L. Bergman, A. S. Lavine, Fundamentals of Heat and Mass Transfer, Table A.5; 273 to 373 K
// (−0.15 to 99.85 °C) in 12 rows (data/incropera-ethylene-glycol.tsv).
#include "thermal/fluids/data/fluiddata.h"
#include "thermal/fluids/table.h"

namespace thermal::fluids {

const TemperatureTable& ethyleneGlycol() {
    static const TemperatureTable table(data::incroperaEthyleneGlycol);
    return table;
}

} // namespace thermal::fluids
