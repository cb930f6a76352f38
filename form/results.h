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

private:
    void showValues(const Presentation& shown);
    void showFailure(const Presentation& shown);

    QWidget* root_;
    std::function<void()> explore_;
    std::function<void()> exchanger_;
    std::vector<QPointer<QWidget>> shown_;
    QString copyText_; // empty unless a result is shown
};

} // namespace form
