// Liquid water: all four properties at one state, the call a sweep makes for each point, and the
// saturation temperature that bounds the range at a pressure.
#include "thermal/fluids/water.h"

#include <benchmark/benchmark.h>

namespace {

// States across the liquid range, so that no single branch or cache line is favoured.
constexpr double states[][2]{
    {293.15, 101325}, {333.15, 2e5}, {363.15, 1e6}, {423.15, 5e6}, {573.15, 20e6}, {283.15, 80e6},
};

void BM_water(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& s = states[i];
        benchmark::DoNotOptimize(thermal::fluids::water::at(s[0], s[1]));
        i = i + 1 == std::size(states) ? 0 : i + 1;
    }
}
BENCHMARK(BM_water)->Unit(benchmark::kNanosecond);

void BM_waterSaturationTemperature(benchmark::State& state)
{
    double p = 101325;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(thermal::fluids::water::saturationTemperature(p));
    }
}
BENCHMARK(BM_waterSaturationTemperature)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
