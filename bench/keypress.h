#pragma once
// A key press in a field, timed with everything it leaves queued, and the paints of a chart it
// redraws counted so that the benchmark shows the chart was really drawn.

#include "bench/paintcounter.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace bench {

// Each iteration types the other of `texts` into `field` and handles the events that follow;
// the counter "chart paints" is the paints of `chart`'s viewport per iteration.
inline void typeInTurn(benchmark::State& state, QLineEdit* field, const QString (&texts)[2],
                       QAbstractScrollArea* chart) {
    PaintCounter counter;
    chart->viewport()->installEventFilter(&counter);
    QCoreApplication::processEvents();
    const long long paintsBefore = counter.paints;
    int k = 0;
    for (auto _ : state) {
        field->setText(texts[k ^= 1]);
        QCoreApplication::processEvents();
    }
    state.counters["chart paints"] = benchmark::Counter(
        static_cast<double>(counter.paints - paintsBefore), benchmark::Counter::kAvgIterations);
    chart->viewport()->removeEventFilter(&counter);
}

} // namespace bench
