#include "app/helpwindow.h"

#include "windowfit/windowfit.h"

#include <QFile>
#include <QShortcut>

namespace app {

QString HelpWindow::text()
{
    QFile file(QStringLiteral(":/docs/help.md"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

HelpWindow::HelpWindow(QWidget* root) : QTextBrowser(root)
{
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("help"));
    setWindowTitle(QStringLiteral("Double Pipe U: Help"));
    setAccessibleName(QStringLiteral("Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    setOpenExternalLinks(true);
    setMarkdown(text());
    resize(760, 860);
    windowfit::fit(this, root);
    // A window to read and put away: Escape closes it, as it does a dialog.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

} // namespace app
