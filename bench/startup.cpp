// Start-up as the user waits for it: from starting the program to its main window's first
// paint, timed as a whole process (loading Qt and the program included) by running
// startup_probe again and again, off screen.
#include "bench/processruns.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

double milliseconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

// One start of the probe, from the spawn to the reaped exit; `cpuMs` gets the CPU time the probe
// used. Returns false if the probe did not end cleanly, which would make its time meaningless.
bool startOnce(const char* probe, double& cpuMs)
{
    char* argv[] = {const_cast<char*>(probe), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, probe, nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    cpuMs = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The wall time is what the user waits; the probe's own CPU time is reported beside it, as it
// does not grow when other work on the machine delays the start.
void startup(benchmark::State& state)
{
    double cpuMs = 0;
    for (auto _ : state) {
        if (!startOnce(STARTUP_PROBE, cpuMs)) {
            state.SkipWithError("startup_probe did not exit cleanly");
            break;
        }
    }
    state.counters["probe_cpu_ms"] = cpuMs;
}

// One start per repetition.
BENCHMARK(startup)->Apply(bench::oneRunPerRepetition)->Repetitions(20);

} // namespace

int main(int argc, char** argv)
{
    // Off screen unless told otherwise; the probe inherits this environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // One start before timing, so that the first repetition does not pay for a cold disk cache.
    double cpuMs = 0;
    startOnce(STARTUP_PROBE, cpuMs);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
