#include "app/helpwindow.h"

#include "pictures/stored.h"
#include "windowfit/windowfit.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>

namespace app {

namespace {

// The help's own pictures are named "picture:NAME".
const QString pictureScheme = QStringLiteral("picture:");

QString pageText(const QString& page)
{
    QFile file(QStringLiteral(":/docs/") + page);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

bool isFence(const QString& line)
{
    return line.startsWith(QStringLiteral("```"));
}

// The anchor of a page's first heading, which a link to the page as a whole leads to.
QString firstHeading(const QString& markdown)
{
    bool fenced = false;
    for (const QString& line : markdown.split(QLatin1Char('\n'))) {
        if (isFence(line))
            fenced = !fenced;
        else if (!fenced && line.startsWith(QLatin1Char('#')))
            return HelpWindow::anchorOf(line.mid(line.indexOf(QLatin1Char(' ')) + 1));
    }
    return {};
}

// One page as the help shows it; `anchors` holds each page's first heading's anchor.
QString helpPage(const QString& markdown, const QHash<QString, QString>& anchors)
{
    QStringList lines = markdown.split(QLatin1Char('\n'));
    bool fenced = false;
    for (QString& line : lines) {
        if (isFence(line))
            fenced = !fenced;
        else if (!fenced && line.startsWith(QLatin1Char('#')))
            line.prepend(QLatin1Char('#')); // under the help's own heading
    }
    QString text = lines.join(QLatin1Char('\n'));
    // [text](target) and ![alt](picture); the targets of these pages have no spaces or ")".
    static const QRegularExpression link(QStringLiteral(R"((!?)\[([^\]]*)\]\(([^)\s]*)\))"));
    QString out;
    qsizetype from = 0;
    for (auto it = link.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const QString label = m.captured(2);
        const QString target = m.captured(3);
        if (!m.captured(1).isEmpty()) {
            // The program's own pictures are drawn to fit the window; its screenshots are wider.
            static const QRegularExpression stored(QStringLiteral(R"(^\.\./pictures/(\w+)\.gif$)"));
            const QRegularExpressionMatch picture = stored.match(target);
            if (picture.hasMatch() && pictures::pictureNamed(picture.captured(1).toStdString()))
                out += QStringLiteral("![%1](%2%3)").arg(label, pictureScheme, picture.captured(1));
            continue;
        }
        const qsizetype hash = target.indexOf(QLatin1Char('#'));
        const QString file = target.left(hash < 0 ? target.size() : hash);
        if (target.contains(QStringLiteral("://")) || file.isEmpty()) {
            out += m.captured(0); // a web address, or a heading of the same page
        } else if (anchors.contains(file)) {
            const QString anchor = hash < 0 ? anchors.value(file) : target.mid(hash + 1);
            out += QStringLiteral("[%1](#%2)").arg(label, anchor);
        } else {
            out += label; // a file that is not in the help: the README, a tool, a test
        }
    }
    out += text.mid(from);
    return out;
}

} // namespace

QStringList HelpWindow::pages()
{
    return QStringLiteral(DPU_HELP_PAGES).split(QLatin1Char('|'));
}

QString HelpWindow::anchorOf(const QString& heading)
{
    QString anchor;
    for (const QChar c : heading.toLower()) {
        if (c == QLatin1Char(' '))
            anchor += QLatin1Char('-');
        else if (c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            anchor += c;
    }
    return anchor;
}

QString HelpWindow::text()
{
    QHash<QString, QString> anchors;
    QStringList texts;
    for (const QString& page : pages()) {
        texts += pageText(page);
        anchors.insert(page, firstHeading(texts.back()));
    }
    QString help = QStringLiteral("# Double Pipe U — help\n");
    for (const QString& page : std::as_const(texts))
        help += QLatin1Char('\n') + helpPage(page, anchors);
    return help;
}

QVariant HelpWindow::loadResource(int type, const QUrl& name)
{
    // A picture the help names, decoded from its stored text when the document first needs it.
    const QString url = name.toString();
    if (type == QTextDocument::ImageResource && url.startsWith(pictureScheme))
        if (const std::optional<pictures::Picture> p = pictures::pictureNamed(url.mid(pictureScheme.size()).toStdString()))
            return pictures::decode(pictures::storedText(*p));
    return QTextBrowser::loadResource(type, name);
}

bool HelpWindow::showHeading(const QString& anchor)
{
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0 || anchorOf(block.text()) != anchor)
            continue;
        QTextCursor cursor(block);
        setTextCursor(cursor);
        verticalScrollBar()->setValue(int(document()->documentLayout()->blockBoundingRect(block).top()));
        return true;
    }
    return false;
}

HelpWindow::HelpWindow(QWidget* root) : QTextBrowser(root)
{
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("help"));
    setWindowTitle(QStringLiteral("Double Pipe U: Help"));
    setAccessibleName(QStringLiteral("Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Links lead to the help's own headings, which the Markdown gives no anchors, or to the web.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme().isEmpty())
            showHeading(url.fragment());
        else
            QDesktopServices::openUrl(url);
    });
    setMarkdown(text());
    resize(760, 860);
    windowfit::fit(this, root);
    // A window to read and put away: Escape closes it, as it does a dialog.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

} // namespace app
