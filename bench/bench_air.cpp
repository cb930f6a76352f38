// Dry air: one evaluation of all four properties at T and p, the density solved by Newton's
// method each time, at a usual state and at the range's corners (most Newton steps at −100 °C
// and 10 MPa).
#include "thermal/fluids/air.h"

#include <array>
#include <benchmark/benchmark.h>

namespace {

struct Point {
    double T, p; // K, Pa
};
constexpr std::array<Point, 4> points{{
    {293.15, 101325},
    {173.15, 1e7},
    {1273.15, 1e3},
    {1273.15, 1e7},
}};

void BM_air(benchmark::State& state)
{
    const Point at = points[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state)
        benchmark::DoNotOptimize(thermal::fluids::air::at(at.T, at.p));
}
BENCHMARK(BM_air)->DenseRange(0, points.size() - 1)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
