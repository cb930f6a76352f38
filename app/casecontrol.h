#pragma once
// Cases in files, for the main window: the row of "Open…", "Save", "Save as…" and "Recent files",
// the title bar with the case's file name and its modified mark, a .dpu file dropped on the
// window, and the question on closing with changes. The case file itself is cases/case.h.

#include "cases/case.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;
class QPushButton;

namespace app {

class MainWindow;

class CaseControl : public QObject {
    Q_OBJECT
public:
    // Places the buttons in `window` (which owns this) and watches it.
    explicit CaseControl(MainWindow* window);

    // What the window shows now, as a case: the fluid shown, the texts as they stand, the model
    // and the streams, the form shown (else the configuration menu's), the exchanger's inputs and
    // the design's.
    cases::Case shown() const;

    // Shows `c` as a user would enter it: the fluid, the first-stage texts and the configuration
    // menu, the model and the streams, then a new form as "Enter inputs" makes it, its texts, and
    // a press of "Calculate Properties"; the exchanger's inputs, then the design's, last. A case
    // without a form takes the form away.
    void show(const cases::Case& c);

    // Reads `path` and shows it once it is read whole; otherwise says why and changes nothing.
    // Asks first what to do with unsaved changes. False when nothing was opened.
    bool open(const QString& path);
    // "Save": to the case's file, or as "Save as…" when there is none yet.
    bool save();
    // "Save as…": asks for a file.
    bool saveAs();
    // Writes what is shown to `path`; a failure says why and changes nothing shown.
    bool saveTo(const QString& path);

    // The case's file; empty before one was opened or saved.
    QString filePath() const { return path_; }
    // Whether anything shown has changed since the case was opened or saved; never before.
    bool isModified() const;
    // The last files opened or saved, the latest first, as kept in the settings.
    QStringList recentFiles() const;

    // At most this many recent files are kept.
    static constexpr int recentCount = 8;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Save, Discard or Cancel, when there are changes: whether the caller may go on.
    bool mayLeave();
    void remember(const QString& path);
    void forget(const QString& path);
    void fillRecentMenu();
    void updateTitle();
    void refresh();
    bool dropOpens(QEvent* event);

    MainWindow* window_;
    QString baseTitle_;
    QMenu* recentMenu_;
    QString path_;
    cases::Case saved_; // what was opened or saved last
};

} // namespace app
