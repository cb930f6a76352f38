// The program's own start-up, ended the moment its main window has been painted once, so that
// bench_startup can time start-up as a whole process. Built only with the benchmarks.
//
// With --phases it also writes to stderr how long main spent making the application, making
// the main window, and showing it up to the end of the first paint; what bench_startup measures
// beyond their sum is loading, linking and static set-up before main.
#include "app/host.h"
#include "app/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QElapsedTimer sinceMain;
qint64 madeAt = 0; // ms since main when the main window had been made
qint64 appAt = 0;  // ms since main when the application had been made
bool phases = false;

// On the main window's first paint, leaves as soon as that paint (and the flush of the window
// that follows it in the same round) is done. Leaving with _Exit keeps the destructors out of
// the measurement: start-up ends at the first picture, not at a tidy shutdown.
class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [] {
                if (phases)
                    std::fprintf(stderr, "application %lld ms, main window %lld ms, first paint %lld ms\n",
                                 static_cast<long long>(appAt),
                                 static_cast<long long>(madeAt - appAt),
                                 static_cast<long long>(sinceMain.elapsed() - madeAt));
                std::fflush(stdout);
                std::fflush(stderr);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    sinceMain.start();
    for (int i = 1; i < argc; ++i)
        phases = phases || std::strcmp(argv[i], "--phases") == 0;

    // As the program's main does, with the watcher added.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Double Pipe U"));
    QApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    appAt = sinceMain.elapsed();
    app::Host host;
    madeAt = sinceMain.elapsed();
    FirstPaint firstPaint;
    host.mainWindow()->installEventFilter(&firstPaint);
    host.show();
    return QApplication::exec();
}
