#pragma once
// The results area of the main window: Ui and Uo with the formula picture of the configuration,
// the details and notes, or, after a failed press, one line that says what failed. It draws
// what the presenter decided and decides nothing itself.

#include "form/presenter.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QScrollArea;
class QWidget;

namespace form {

class Results : public QObject {
public:
    // `explore` is what the "Explore" button beside "Copy results" opens, `exchanger` what the
    // "Exchanger" button under it opens.
    Results(QWidget* root, std::function<void()> explore, std::function<void()> exchanger);
    ~Results() override; // takes what it shows off the window

    // Replaces whatever is shown by `shown`.
    void show(const Presentation& shown);
    void clear();

    // Puts the inputs and results of the calculation shown on the clipboard; false when none is
    // shown.
    bool copy() const;
    // What copy() puts on the clipboard; empty when no result is shown.
    QString copiedText() const;

    // Whether the inputs now differ from those the results shown were calculated with: a line at
    // the top of the details column and of the copied text says so. Nothing without results.
    void setStale(bool stale);
    bool stale() const { return staleLine_ != nullptr; }

    // The line, as the details column and the copied text show it.
    static QString staleText();

private:
    // Everything shown taken off the window but `kept`.
    void clearBut(const QWidget* kept);
    // Into the details area `area` of the values before, or a new one where there is none.
    void showValues(const Presentation& shown, QScrollArea* area);
    void showFailure(const Presentation& shown);
    // "Copy results", "Explore" and "Exchanger", after a failed press too; "Copy results" only
    // `withResults`.
    void placeButtons(bool withResults, thermal::UnitSystem units);

    QWidget* root_;
    std::function<void()> explore_;
    std::function<void()> exchanger_;
    std::vector<QPointer<QWidget>> shown_;
    QString copyText_; // empty unless a result is shown
    QScrollArea* details_ = nullptr;   // the details column while results are shown
    QPointer<QLabel> staleLine_;       // shown while the results are stale
};

} // namespace form
