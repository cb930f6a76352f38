// One evaluation of each fluid through properties(), as a stream's calculation asks for it: what
// a sweep of a thousand points calls several thousand times.
#include "thermal/fluids/fluid.h"

#include <benchmark/benchmark.h>

namespace {

using thermal::fluids::Fluid;
using thermal::fluids::Kind;

Fluid fluid(Kind kind, double fraction = 30, double pressure = 101325) {
    Fluid f;
    f.kind = kind;
    f.fraction = fraction;
    f.pressure = pressure;
    f.own = {850, 0.04, 2000, 0.13};
    return f;
}

// The temperature moves a little from one call to the next, so that nothing is computed once.
void evaluate(benchmark::State& state, const Fluid& f, double T) {
    double dT = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(thermal::fluids::properties(f, T + dT));
        dT = dT == 0 ? 1e-6 : 0;
    }
}

BENCHMARK_CAPTURE(evaluate, water, fluid(Kind::Water), 60.0);
BENCHMARK_CAPTURE(evaluate, water_200_bar_300_C, fluid(Kind::Water, 30, 200e5), 300.0);
BENCHMARK_CAPTURE(evaluate, air, fluid(Kind::Air), 60.0);
BENCHMARK_CAPTURE(evaluate, air_100_bar_minus_100_C, fluid(Kind::Air, 30, 10e6), -100.0);
BENCHMARK_CAPTURE(evaluate, ethylene_glycol_water, fluid(Kind::EthyleneGlycolWater, 30), 20.5);
BENCHMARK_CAPTURE(evaluate, propylene_glycol_water, fluid(Kind::PropyleneGlycolWater, 42.5), 10.5);
BENCHMARK_CAPTURE(evaluate, ethylene_glycol, fluid(Kind::EthyleneGlycol), 45.5);
BENCHMARK_CAPTURE(evaluate, glycerin, fluid(Kind::Glycerin), 25.5);
BENCHMARK_CAPTURE(evaluate, engine_oil, fluid(Kind::EngineOil), 80.5);
BENCHMARK_CAPTURE(evaluate, own, fluid(Kind::Own), 20.0);

} // namespace

BENCHMARK_MAIN();
