// Double Pipe U: the overall heat-transfer coefficient of a double-pipe heat exchanger.
#include "app/mainwindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Double Pipe U"));
    QApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    app::MainWindow root;
    root.show();
    return QApplication::exec();
}
