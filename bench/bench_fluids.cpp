// One evaluation of each fluid through properties(), as a stream's calculation asks for it: what
// a sweep of a thousand points calls several thousand times. Then water's and air's formulations
// alone, without the dispatcher's checks: water at states across its liquid range and its
// saturation temperature, which bounds the range at a pressure; air at a usual state and at the
// range's corners (most Newton steps at −100 °C and 10 MPa).
#include "thermal/fluids/air.h"
#include "thermal/fluids/fluid.h"
#include "thermal/fluids/water.h"

#include <array>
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
void BM_fluid(benchmark::State& state, const Fluid& f, double T) {
    double dT = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(thermal::fluids::properties(f, T + dT));
        dT = dT == 0 ? 1e-6 : 0;
    }
}

BENCHMARK_CAPTURE(BM_fluid, water, fluid(Kind::Water), 60.0);
BENCHMARK_CAPTURE(BM_fluid, water_200_bar_300_C, fluid(Kind::Water, 30, 200e5), 300.0);
BENCHMARK_CAPTURE(BM_fluid, air, fluid(Kind::Air), 60.0);
BENCHMARK_CAPTURE(BM_fluid, air_100_bar_minus_100_C, fluid(Kind::Air, 30, 10e6), -100.0);
BENCHMARK_CAPTURE(BM_fluid, ethylene_glycol_water, fluid(Kind::EthyleneGlycolWater, 30), 20.5);
BENCHMARK_CAPTURE(BM_fluid, propylene_glycol_water, fluid(Kind::PropyleneGlycolWater, 42.5), 10.5);
BENCHMARK_CAPTURE(BM_fluid, ethylene_glycol, fluid(Kind::EthyleneGlycol), 45.5);
BENCHMARK_CAPTURE(BM_fluid, glycerin, fluid(Kind::Glycerin), 25.5);
BENCHMARK_CAPTURE(BM_fluid, engine_oil, fluid(Kind::EngineOil), 80.5);
BENCHMARK_CAPTURE(BM_fluid, own, fluid(Kind::Own), 20.0);

// States across the liquid range, so that no single branch or cache line is favoured.
constexpr double waterStates[][2]{
    {293.15, 101325}, {333.15, 2e5}, {363.15, 1e6}, {423.15, 5e6}, {573.15, 20e6}, {283.15, 80e6},
};

void BM_water(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& s = waterStates[i];
        benchmark::DoNotOptimize(thermal::fluids::water::at(s[0], s[1]));
        i = i + 1 == std::size(waterStates) ? 0 : i + 1;
    }
}
BENCHMARK(BM_water)->Unit(benchmark::kNanosecond);

void BM_waterSaturationTemperature(benchmark::State& state) {
    double p = 101325;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(thermal::fluids::water::saturationTemperature(p));
    }
}
BENCHMARK(BM_waterSaturationTemperature)->Unit(benchmark::kNanosecond);

struct AirPoint {
    double T, p; // K, Pa
};
constexpr std::array<AirPoint, 4> airPoints{{
    {293.15, 101325},
    {173.15, 1e7},
    {1273.15, 1e3},
    {1273.15, 1e7},
}};

void BM_air(benchmark::State& state) {
    const AirPoint at = airPoints[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state)
        benchmark::DoNotOptimize(thermal::fluids::air::at(at.T, at.p));
}
BENCHMARK(BM_air)->DenseRange(0, airPoints.size() - 1)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
