// The program's own start-up, ended the moment its main window has been painted once, so that
// bench_startup can time start-up as a whole process. Built only with the benchmarks.
//
// It runs app::run, the program's main, with a watch that leaves at the first paint; any
// arguments other than --phases go to the program as a user's would.
//
// With --phases it also writes to stderr how long main spent making the application, making
// the main window, and showing it up to the end of the first paint; what bench_startup measures
// beyond their sum is loading, linking and static set-up before main.
#include "app/host.h"
#include "app/mainwindow.h"
#include "app/program.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

QElapsedTimer sinceMain;
bool phases = false;

// On the main window's first paint, leaves as soon as that paint (and the flush of the window
// that follows it in the same round) is done. Leaving with _Exit keeps the destructors out of
// the measurement: start-up ends at the first picture, not at a tidy shutdown.
class FirstPaint : public QObject, public app::StartupWatch {
public:
    void applicationMade() override { appAt_ = sinceMain.elapsed(); }
    void windowMade(app::Host& host) override
    {
        madeAt_ = sinceMain.elapsed();
        host.mainWindow()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [this] {
                if (phases)
                    std::fprintf(stderr, "application %lld ms, main window %lld ms, first paint %lld ms\n",
                                 static_cast<long long>(appAt_),
                                 static_cast<long long>(madeAt_ - appAt_),
                                 static_cast<long long>(sinceMain.elapsed() - madeAt_));
                std::fflush(stdout);
                std::fflush(stderr);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
    qint64 appAt_ = 0;  // ms since main when the application had been made
    qint64 madeAt_ = 0; // ms since main when the main window had been made
};

} // namespace

int main(int argc, char** argv)
{
    sinceMain.start();
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--phases") == 0)
            phases = true;
        else
            arguments.push_back(argv[i]);
    }
    arguments.push_back(nullptr);
    FirstPaint firstPaint;
    return app::run(static_cast<int>(arguments.size()) - 1, arguments.data(), &firstPaint);
}
