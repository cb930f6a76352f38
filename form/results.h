#pragma once
// The results area of the main window: Ui and Uo with the formula picture of the configuration,
// or, after a failed press, one line that says what failed.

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
    // `fluid`, and that configuration's formula picture.
    void showValues(int configuration, const QString& fluid, double Ui, double Uo);
    // Replaces whatever is shown by one red line: the calculation stopped with `message`.
    void showFailure(const QString& message);
    void clear();

private:
    QWidget* root_;
    std::vector<QPointer<QWidget>> shown_;
};

} // namespace form
