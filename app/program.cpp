#include "app/program.h"

#include "app/casecontrol.h"
#include "app/commandline.h"
#include "app/host.h"
#include "app/mainwindow.h"
#include "app/reportcontrol.h"

#include <QApplication>
#include <QCoreApplication>

namespace app {

int run(int argc, char** argv, StartupWatch* watch)
{
    QCoreApplication::setApplicationName(QStringLiteral("Double Pipe U"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    // --calculate, --design, --help and --version run without a display and load no fonts.
    if (needsNoWindow(argc, argv)) {
        QCoreApplication core(argc, argv);
        return runWithoutWindow(interpret(QCoreApplication::arguments()));
    }
    // --report shows no window, but its sheet needs fonts and charts: a QApplication on a
    // platform that needs no display.
    if (needsOffscreen(argc, argv))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication gui(argc, argv);
    // Parsed once QApplication has taken its own arguments (-platform, -style …) away.
    const Command command = interpret(QCoreApplication::arguments());
    if (command.action == Command::Action::Report)
        return report(command.output, command.files.first());
    if (command.action != Command::Action::Window)
        return runWithoutWindow(command);
    if (watch)
        watch->applicationMade();
    // Ties the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("double-pipe-u"));
    // The main window inside a host that fits it to a screen too small for it.
    Host host;
    if (watch)
        watch->windowMade(host);
    host.show();
    if (!command.files.isEmpty())
        host.mainWindow()->cases()->open(command.files.first());
    return QApplication::exec();
}

} // namespace app
