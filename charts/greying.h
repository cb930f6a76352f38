#pragma once
// The greyed state of a chart whose inputs fail: what was drawn last stays, in grey, so that the
// user keeps the picture while mending a field, and a label above says why in red.
//
//     charts::Greying greying;
//     greying.add(&uiCurve);                         // curves (charts/curve.h)
//     greying.add(bars, QColor(0, 90, 200));         // and bar sets, with their own colours
//     ...
//     greying.setGreyed(true);                       // on a failure
//     charts::showMessage(message, why, true);       // red
//
// Greying only changes colours: the data of the series stay as they were.

#include <QColor>

#include <vector>

class QBarSet;
class QLabel;
class QString;

namespace charts {

class Curve;

// The colour of whatever is greyed.
inline const QColor grey(170, 170, 170);

class Greying {
  public:
    void add(Curve* curve);
    // A bar set drawn in `colour`, and in `greyed` while greyed.
    void add(QBarSet* bars, const QColor& colour, const QColor& greyed = grey);

    bool greyed() const { return greyed_; }
    // Colours every curve and bar set added, when the state changes.
    void setGreyed(bool greyed);

  private:
    struct Bars {
        QBarSet* set;
        QColor colour, greyed;
    };
    std::vector<Curve*> curves_;
    std::vector<Bars> bars_;
    bool greyed_ = false;
};

// `text` in `label`, red when it says why something fails; also the label's accessible
// description, so that a screen reader reads the message when it changes.
void showMessage(QLabel* label, const QString& text, bool failure);

} // namespace charts
