#pragma once
// Counts paint events, so that a benchmark can show that the widgets it times were really drawn
// and not merely made: install it on one widget's viewport, or on the whole application.

#include <QEvent>
#include <QObject>

namespace bench {

class PaintCounter : public QObject {
public:
    long long paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace bench
