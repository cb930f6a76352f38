// "Glycerin": pure glycerin, saturated liquid. F. P. Incropera, D. P. DeWitt, T. L. Bergman,
// A. S. Lavine, Fundamentals of Heat and Mass Transfer, Table A.5; 273 to 320 K (−0.15 to
// 46.85 °C) in 6 rows (data/incropera-glycerin.tsv).
#include "thermal/fluids/data/fluiddata.h"
#include "thermal/fluids/table.h"

namespace thermal::fluids {

const TemperatureTable& glycerin() {
    static const TemperatureTable table(data::incroperaGlycerin);
    return table;
}

} // namespace thermal::fluids
