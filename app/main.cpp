// Double Pipe U: the overall heat-transfer coefficient of a double-pipe heat exchanger.
#include "app/host.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Double Pipe U"));
    QApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    // Ties the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("double-pipe-u"));
    // The main window inside a host that fits it to a screen too small for it.
    app::Host host;
    host.show();
    return QApplication::exec();
}
