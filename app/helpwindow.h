#pragma once
// The help window: the manual's pages of docs/, compiled into the program, shown one after
// the other as one Markdown text.

#include <QStringList>
#include <QTextBrowser>

namespace app {

class HelpWindow : public QTextBrowser {
    Q_OBJECT
  public:
    // A top-level window of `root`, closed with it or by Escape, that opens beside it.
    explicit HelpWindow(QWidget* root);

    // The pages of docs/ that the help is made of, in their order (app/CMakeLists.txt lists
    // them), as their file names.
    static QStringList pages();
    // The Markdown text the window shows: a heading, then every page in order, its headings one
    // level down, its links to other pages made links within the help, its links to files
    // outside the help left out (a link keeps its text). Of its pictures it keeps the program's
    // own (../pictures/NAME.gif), as "picture:NAME", which the window shows from the picture's
    // stored text; the screenshots, wider than the window, are left out.
    static QString text();
    // The anchor a heading's text has, as GitHub makes it, by which the pages link to each
    // other's headings: lower case, spaces as "-", every other mark but "-" and "_" left out.
    static QString anchorOf(const QString& heading);

    // Scrolls to the heading whose anchor is `anchor`; false where there is none.
    bool showHeading(const QString& anchor);

    // The help's pictures ("picture:NAME") from their stored texts; anything else as a browser.
    QVariant loadResource(int type, const QUrl& name) override;
};

} // namespace app
