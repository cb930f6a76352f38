#include "charts/greying.h"

#include "charts/curve.h"

#include <QLabel>
#include <QtCharts/QBarSet>

namespace charts {

void Greying::add(Curve* curve) {
    curves_.push_back(curve);
    curve->setGreyed(greyed_);
}

void Greying::add(QBarSet* bars, const QColor& colour, const QColor& greyed) {
    bars_.push_back({bars, colour, greyed});
    bars->setColor(greyed_ ? greyed : colour);
}

void Greying::setGreyed(bool greyed) {
    if (greyed == greyed_) return;
    greyed_ = greyed;
    for (Curve* c : curves_)
        c->setGreyed(greyed);
    for (const Bars& b : bars_)
        b.set->setColor(greyed ? b.greyed : b.colour);
}

void showMessage(QLabel* label, const QString& text, bool failure) {
    label->setText(text);
    label->setStyleSheet(failure ? QStringLiteral("color: #b00000") : QString());
    label->setAccessibleDescription(text);
}

} // namespace charts
