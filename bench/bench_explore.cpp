// The Explore U window at the speed of typing: a sweep of N points calculated alone, and the
// whole response of the window to one key press in the main window (the sweep, the
// sensitivities, the series replaced and the window repainted offscreen).
#include "app/mainwindow.h"
#include "bench/offscreenmain.h"
#include "bench/keypress.h"
#include "explore/explorewindow.h"
#include "thermal/sweep.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtCharts/QChartView>

#include <benchmark/benchmark.h>

namespace {

using thermal::Field;

// Air in the thick-wall form with fouling: both streams turbulent, every quantity in play.
thermal::InputTexts airInputs() {
    thermal::InputTexts in;
    in.configuration = 1;
    in.fluid = "Air";
    const std::pair<Field, const char*> texts[] = {
        {Field::L_i, "2"},    {Field::L_o, "2"},   {Field::e_i, "0.05"}, {Field::e_o, "0.05"},
        {Field::T_bi, "60"},  {Field::T_bo, "20"}, {Field::v_i, "10"},   {Field::v_o, "5"},
        {Field::e1, "20"},    {Field::e2, "50"},   {Field::e3, "25"},    {Field::e7, "0.0001"},
        {Field::e8, "0.0002"}};
    for (const auto& [f, text] : texts)
        in[f] = text;
    return in;
}

// v_i from 1 to 100 m/s, logarithmic: the window's default for these inputs. The inner tube
// goes from laminar to turbulent, so both regime limits are located by bisection too.
void sweep(benchmark::State& state) {
    const thermal::InputTexts in = airInputs();
    thermal::Sweep s;
    for (auto _ : state) {
        thermal::sweep(in, Field::v_i, 1, 100, static_cast<int>(state.range(0)),
                       thermal::Spacing::Logarithmic, s);
        benchmark::DoNotOptimize(s.points.data());
    }
    state.counters["regime lines"] = static_cast<double>(s.lines.size());
    state.counters["points"] = benchmark::Counter(static_cast<double>(state.range(0)) *
                                                      static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(sweep)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Water in both streams with the refined model, its properties at each stream's own temperature
// and the wall temperatures iterated at every point: the dearest fluid the road takes.
thermal::InputTexts refinedInputs() {
    thermal::InputTexts in = airInputs();
    in.fluid = "Water";
    in[Field::v_i] = "0.1";
    in[Field::v_o] = "0.5";
    in.model = thermal::Model::Refined;
    in.streams = thermal::startingStreams("Water");
    return in;
}

// v_i from 0.01 to 1 m/s, logarithmic: the inner tube laminar, interpolated and turbulent, both
// limits located by bisection.
void refinedSweep(benchmark::State& state) {
    const thermal::InputTexts in = refinedInputs();
    thermal::Sweep s;
    for (auto _ : state) {
        thermal::sweep(in, Field::v_i, 0.01, 1, static_cast<int>(state.range(0)),
                       thermal::Spacing::Logarithmic, s);
        benchmark::DoNotOptimize(s.points.data());
    }
    state.counters["regime lines"] = static_cast<double>(s.lines.size());
    state.counters["failures"] = s.failures;
}
BENCHMARK(refinedSweep)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A stream's pressure swept: its fluid is made anew at each point.
void refinedPressureSweep(benchmark::State& state) {
    const thermal::InputTexts in = refinedInputs();
    thermal::Sweep s;
    for (auto _ : state) {
        thermal::sweep(in, thermal::Input(thermal::Stream::Annulus, thermal::StreamInput::Pressure),
                       1, 10, 1000, thermal::Spacing::Logarithmic, s);
        benchmark::DoNotOptimize(s.points.data());
    }
    state.counters["failures"] = s.failures;
}
BENCHMARK(refinedPressureSweep)->Unit(benchmark::kMicrosecond);

void sensitivities(benchmark::State& state) {
    const thermal::InputTexts in = airInputs();
    for (auto _ : state)
        benchmark::DoNotOptimize(thermal::sensitivities(in));
}
BENCHMARK(sensitivities)->Unit(benchmark::kMicrosecond);

void refinedSensitivities(benchmark::State& state) {
    const thermal::InputTexts in = refinedInputs();
    for (auto _ : state)
        benchmark::DoNotOptimize(thermal::sensitivities(in));
}
BENCHMARK(refinedSensitivities)->Unit(benchmark::kMicrosecond);

// The window opened beside a main window holding `in` (its model and streams with it), swept
// over `state.range(0)` points, and a key press: the field `typed` (the main window's, else the
// window's own) goes between `texts`.
void typeBeside(benchmark::State& state, const thermal::InputTexts& in, const QString (&texts)[2],
                const char* typed = "v_o") {
    app::MainWindow root;
    root.show();
    const auto fill = [&](const char* name, const std::string& text) {
        root.findChild<QLineEdit*>(QLatin1String(name))->setText(QString::fromStdString(text));
    };
    for (int i = 0; i < 8; ++i)
        fill(thermal::fieldName(Field(i)).data(), in.text[i]);
    root.findChild<QComboBox*>(QStringLiteral("popupMenu"))
        ->setCurrentText(QString::fromStdString(in.fluid));
    root.findChild<QComboBox*>(QStringLiteral("popupMenu1"))->setCurrentIndex(in.configuration - 1);
    root.findChild<QPushButton*>(QStringLiteral("b"))->click();
    for (int i = 8; i < thermal::fieldCount; ++i)
        if (!in.text[i].empty()) fill(thermal::fieldName(Field(i)).data(), in.text[i]);
    root.setModel(in.model);
    root.setStreams(in.streams);
    root.explore();
    auto* window = root.findChild<QWidget*>(QStringLiteral("explore"));
    window->findChild<QSpinBox*>(QStringLiteral("points"))
        ->setValue(static_cast<int>(state.range(0)));
    auto* view = window->findChild<QChartView*>(QStringLiteral("sweepChart"));
    auto* field = root.findChild<QLineEdit*>(QLatin1String(typed));
    if (!field) field = window->findChild<QLineEdit*>(QLatin1String(typed));
    bench::typeInTurn(state, field, texts, view);
}

// Air, Classic: the outer velocity goes between 5 and 5.5 m/s.
void sweepAndDraw(benchmark::State& state) {
    thermal::InputTexts in = airInputs();
    in.streams = thermal::startingStreams("Air");
    const QString texts[] = {QStringLiteral("5.5"), QStringLiteral("5")};
    typeBeside(state, in, texts);
}
BENCHMARK(sweepAndDraw)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Water in both streams, "Refined": v_i swept from 0.01 to 1 m/s, the outer velocity going
// between 0.5 and 0.55 m/s; every point and every bar of the sensitivities the refined road.
void refinedSweepAndDraw(benchmark::State& state) {
    const QString texts[] = {QStringLiteral("0.55"), QStringLiteral("0.5")};
    typeBeside(state, refinedInputs(), texts);
}
BENCHMARK(refinedSweepAndDraw)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same, the end of the sweep typed in the window itself, between 1 and 2 m/s: the x axis's
// range changes at every key press, and every curve is laid out anew under it.
void refinedRangeAndDraw(benchmark::State& state) {
    const QString texts[] = {QStringLiteral("2"), QStringLiteral("1")};
    typeBeside(state, refinedInputs(), texts, "to");
}
BENCHMARK(refinedRangeAndDraw)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::runOffscreen(argc, argv); }
