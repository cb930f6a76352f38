// One whole press of "Calculate Properties" from the field texts, and reading one number.
#include "thermal/number.h"
#include "thermal/overall.h"

#include <benchmark/benchmark.h>

namespace {

thermal::Inputs example(int configuration)
{
    using F = thermal::Field;
    thermal::Inputs in;
    in.configuration = configuration;
    in.fluid = "Air";
    in[F::L_i] = "2";
    in[F::L_o] = "2";
    in[F::e_i] = "0.05";
    in[F::e_o] = "0.05";
    in[F::T_bi] = "60";
    in[F::T_bo] = "20";
    in[F::v_i] = "10";
    in[F::v_o] = "5";
    in[F::e1] = "20";
    in[F::e2] = "50";
    in[F::e3] = "25";
    in[F::e7] = "0.0001";
    in[F::e8] = "0.0002";
    return in;
}

void wholePress(benchmark::State& state)
{
    const thermal::Inputs in = example(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(thermal::calculate(in));
}
BENCHMARK(wholePress)->DenseRange(1, 4)->Unit(benchmark::kNanosecond);

void readOneNumber(benchmark::State& state)
{
    const std::string text = "1753.5719";
    for (auto _ : state)
        benchmark::DoNotOptimize(thermal::readNumber(text));
}
BENCHMARK(readOneNumber);

void showOneValue(benchmark::State& state)
{
    double value = 1753.5719;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(thermal::shownText(value));
    }
}
BENCHMARK(showOneValue);

} // namespace

BENCHMARK_MAIN();
