#pragma once
// Whole processes timed from outside, one run per repetition, so that the median, the best and
// the worst are of single runs. The runs' work is not this process's CPU time, so the time taken
// is the wall clock's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace bench {

inline double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
inline double maximum(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// For BENCHMARK(...)->Apply(oneRunPerRepetition)->Repetitions(N).
inline void oneRunPerRepetition(benchmark::internal::Benchmark* b)
{
    b->Iterations(1)
        ->UseRealTime()
        ->ComputeStatistics("min", minimum)
        ->ComputeStatistics("max", maximum)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

} // namespace bench
