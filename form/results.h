#pragma once
// The results area of the main window: Ui and Uo with the formula picture of the configuration,
// or, after a failed press, one line that says what failed.

#include "thermal/overall.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QWidget;

namespace form {

class Results : public QObject {
public:
    explicit Results(QWidget* root);
    ~Results() override; // takes what it shows off the window

    // Replaces whatever is shown by the coefficients of a calculation in `configuration` with
    // `fluid`, that configuration's formula picture, and in the right-hand column the details of
    // the calculation with notes on where a correlation is used outside its known range.
    void showValues(int configuration, const QString& fluid, const thermal::Road& road);
    // Replaces whatever is shown by one red line: the calculation stopped with `message`.
    void showFailure(const QString& message);
    void clear();

    // Puts the inputs and results of the calculation shown on the clipboard; false when none is
    // shown.
    bool copy() const;

private:
    QWidget* root_;
    std::vector<QPointer<QWidget>> shown_;
    QString copyText_; // empty unless a result is shown
};

} // namespace form
