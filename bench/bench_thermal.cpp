// One whole press of "Calculate Properties" from the field texts, in SI and typed in US customary
// units, and reading one number.
#include "thermal/inputs.h"
#include "thermal/number.h"
#include "thermal/overall.h"
#include "thermal/refined.h"
#include "thermal/unittexts.h"

#include <benchmark/benchmark.h>

#include <string>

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

// The same press as the window makes it (calculateWhole of the owned texts), in SI and typed in
// US customary units: the example's numbers converted and typed to four digits, as a user types
// them ("6.562" ft, "140" °F), so that the texts are as long as the SI ones.
thermal::InputTexts exampleTexts(int configuration, thermal::UnitSystem units)
{
    const thermal::Inputs view = example(configuration);
    thermal::InputTexts in;
    in.configuration = configuration;
    in.fluid = std::string(view.fluid);
    for (int i = 0; i < thermal::fieldCount; ++i) {
        std::string& text = in.text[static_cast<std::size_t>(i)];
        text = std::string(view.text[static_cast<std::size_t>(i)]);
        if (units != thermal::UnitSystem::SI && !text.empty()) {
            const thermal::Quantity q = thermal::quantityOf(thermal::inputId(thermal::Field(i)));
            text = thermal::roundTripText(std::stod(thermal::significantText(
                thermal::fromSI(q, units, thermal::readNumber(text)), 4)));
        }
    }
    in.streams = thermal::startingStreams("Air");
    return in;
}

void wholePressSi(benchmark::State& state)
{
    const thermal::InputTexts in = exampleTexts(static_cast<int>(state.range(0)), thermal::UnitSystem::SI);
    for (auto _ : state)
        benchmark::DoNotOptimize(thermal::calculateWhole(in));
}
BENCHMARK(wholePressSi)->DenseRange(1, 4)->Unit(benchmark::kNanosecond);

// Each number read in the units typed and taken to SI once read.
void wholePressUs(benchmark::State& state)
{
    const thermal::InputTexts in = exampleTexts(static_cast<int>(state.range(0)), thermal::UnitSystem::US);
    for (auto _ : state)
        benchmark::DoNotOptimize(thermal::calculateWhole(in, thermal::UnitSystem::US));
}
BENCHMARK(wholePressUs)->DenseRange(1, 4)->Unit(benchmark::kNanosecond);

// As the press read US customary texts before: converted to SI texts, then read.
void wholePressUsViaTexts(benchmark::State& state)
{
    const thermal::InputTexts in = exampleTexts(static_cast<int>(state.range(0)), thermal::UnitSystem::US);
    for (auto _ : state)
        benchmark::DoNotOptimize(thermal::calculateWhole(thermal::inSI(in, thermal::UnitSystem::US)));
}
BENCHMARK(wholePressUsViaTexts)->DenseRange(1, 4)->Unit(benchmark::kNanosecond);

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
