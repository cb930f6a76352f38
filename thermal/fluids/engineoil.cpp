// "Engine oil": unused engine oil, saturated liquid. F. P. Incropera, D. P. DeWitt,
// T. L. Bergman, A. S. Lavine, Fundamentals of Heat and Mass Transfer, Table A.5; 273 to 430 K
// (−0.15 to 156.85 °C) in 17 rows (data/incropera-engine-oil.tsv).
#include "thermal/fluids/data/fluiddata.h"
#include "thermal/fluids/table.h"

namespace thermal::fluids {

const TemperatureTable& engineOil() {
    static const TemperatureTable table(data::incroperaEngineOil);
    return table;
}

} // namespace thermal::fluids
