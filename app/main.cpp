// Double Pipe U: the overall heat-transfer coefficient of a double-pipe heat exchanger.
#include "app/casecontrol.h"
#include "app/commandline.h"
#include "app/host.h"
#include "app/mainwindow.h"
#include "app/reportcontrol.h"

#include <QApplication>
#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Double Pipe U"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    // --calculate, --help and --version run without a display and load no fonts.
    if (app::needsNoWindow(argc, argv)) {
        QCoreApplication core(argc, argv);
        return app::runWithoutWindow(app::interpret(QCoreApplication::arguments()));
    }
    // --report shows no window, but its sheet needs fonts and charts: a QApplication on a
    // platform that needs no display.
    if (app::needsOffscreen(argc, argv))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication gui(argc, argv);
    // Parsed once QApplication has taken its own arguments (-platform, -style …) away.
    const app::Command command = app::interpret(QCoreApplication::arguments());
    if (command.action == app::Command::Action::Report)
        return app::report(command.output, command.files.first());
    if (command.action != app::Command::Action::Window)
        return app::runWithoutWindow(command);
    // Ties the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("double-pipe-u"));
    // The main window inside a host that fits it to a screen too small for it.
    app::Host host;
    host.show();
    if (!command.files.isEmpty())
        host.mainWindow()->cases()->open(command.files.first());
    return QApplication::exec();
}
