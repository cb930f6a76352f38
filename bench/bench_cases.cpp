// Cases in files: reading and writing one, opening one in the main window until its results are
// painted, and `double-pipe-u --calculate FILE` as a whole process, as a script waits for it.
#include "app/casecontrol.h"
#include "app/mainwindow.h"
#include "bench/processruns.h"
#include "cases/case.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using thermal::Field;

QTemporaryDir* folder = nullptr;
long long paints = 0;

class PaintCounter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Water, thick walls with fouling, and the exchanger's inputs: a whole case.
cases::Case waterCase(int configuration)
{
    cases::Case c;
    c.inputs.fluid = "Water";
    c.inputs.configuration = configuration;
    c.formShown = true;
    const char* texts[] = {"2", "2", "0.05", "0.05", "60", "20", "1", "0.5",
                           "20", "50", "25", "", "", "", "0.0001", "0.0002"};
    for (int i = 0; i < thermal::fieldCount; ++i)
        if (cases::formHas(configuration, Field(i)))
            c.inputs.text[i] = texts[i];
    c.exchanger = thermal::ExchangerTexts{"Counterflow", "80", "15", "Length for an inner outlet", "60"};
    return c;
}

QString caseFile(int configuration)
{
    const QString path = folder->filePath(QStringLiteral("case%1.dpu").arg(configuration));
    if (!QFile::exists(path))
        cases::writeFile(path, waterCase(configuration));
    return path;
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void readCase(benchmark::State& state)
{
    const QByteArray bytes = cases::write(waterCase(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(cases::read(bytes));
}
BENCHMARK(readCase)->Unit(benchmark::kMicrosecond);

void writeCase(benchmark::State& state)
{
    const cases::Case c = waterCase(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(cases::write(c));
}
BENCHMARK(writeCase)->Unit(benchmark::kMicrosecond);

// "Open…" with the file chosen: read, the new form of the case's configuration, its texts, the
// press of "Calculate Properties", and the window repainted with the results. The cases go round
// the four configurations, so that every open makes a new form over another one.
void openCase(benchmark::State& state)
{
    app::MainWindow root;
    root.show();
    settle();
    QStringList files;
    for (int configuration = 1; configuration <= 4; ++configuration)
        files << caseFile(configuration);
    int next = 0;
    const long long before = paints;
    for (auto _ : state) {
        if (!root.cases()->open(files[next++ % 4])) {
            state.SkipWithError("the case was not opened");
            break;
        }
        settle();
    }
    if (!root.findChild<QLabel*>(QStringLiteral("Ui_value")))
        state.SkipWithError("no results shown");
    state.counters["paints"] =
        benchmark::Counter(static_cast<double>(paints - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(openCase)->Unit(benchmark::kMillisecond);

// One run of the program, from the spawn to the reaped exit, its output thrown away.
bool calculateOnce(const char* file)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(PROGRAM), const_cast<char*>("--calculate"), const_cast<char*>(file),
                    nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, PROGRAM, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// `double-pipe-u --calculate FILE` as a whole process: loading Qt, reading, calculating and
// printing.
void calculateProcess(benchmark::State& state)
{
    const QByteArray file = QFile::encodeName(caseFile(1));
    for (auto _ : state)
        if (!calculateOnce(file.constData())) {
            state.SkipWithError("double-pipe-u --calculate did not exit 0");
            break;
        }
}
BENCHMARK(calculateProcess)->Apply(bench::oneRunPerRepetition)->Repetitions(30);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    folder = &dir;
    // Opening remembers recent files: in settings of the benchmark's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    QApplication app(argc, argv);
    PaintCounter counter;
    app.installEventFilter(&counter);
    // One run before timing, so that the first repetition does not pay for a cold disk cache.
    calculateOnce(QFile::encodeName(caseFile(1)).constData());

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
