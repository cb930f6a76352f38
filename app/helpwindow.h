#pragma once
// The help window: docs/help.md, compiled into the program, rendered as Markdown.

#include <QTextBrowser>

namespace app {

class HelpWindow : public QTextBrowser {
    Q_OBJECT
  public:
    // A top-level window of `root`, closed with it or by Escape, that opens beside it.
    explicit HelpWindow(QWidget* root);

    // The Markdown text the window shows.
    static QString text();
};

} // namespace app
