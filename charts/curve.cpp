#include "charts/curve.h"

#include "charts/greying.h"

#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>

#include <algorithm>
#include <cmath>

namespace charts {

QLineSeries* addLine(QChart* chart, QAbstractAxis* x, QAbstractAxis* y, const QPen& pen,
                     const QString& name) {
    auto* s = new QLineSeries(chart);
    s->setName(name);
    s->setPen(pen);
    chart->addSeries(s);
    s->attachAxis(x);
    s->attachAxis(y);
    if (name.isEmpty()) chart->legend()->markers(s).front()->setVisible(false);
    return s;
}

void setPoints(QXYSeries* series, const QList<QPointF>& points) {
    const QList<QPointF> now = series->points();
    // Exactly equal: QPointF's own == forgives small differences, which would leave a curve
    // drawn where its values no longer are.
    if (!std::equal(now.begin(), now.end(), points.begin(), points.end(),
                    [](const QPointF& a, const QPointF& b) {
                        return a.x() == b.x() && a.y() == b.y();
                    }))
        series->replace(points);
}

void Runs::clear() {
    runs_.clear();
    open_ = false;
    lowest_ = INFINITY;
    highest_ = -INFINITY;
}

void Runs::add(double x, std::optional<double> y) {
    if (!y || !std::isfinite(*y)) {
        open_ = false;
        return;
    }
    if (!open_) {
        runs_.emplace_back();
        runs_.back().reserve(reserve_);
        open_ = true;
    }
    runs_.back().append(QPointF(x, *y));
    lowest_ = std::min(lowest_, *y);
    highest_ = std::max(highest_, *y);
}

Curve::Curve(QChart* chart, const QString& name, const QColor& colour, QAbstractAxis* x,
             QAbstractAxis* y, qreal width)
    : chart_(chart), name_(name), colour_(colour), x_(x), y_(y), width_(width) {
    draw(std::vector<QList<QPointF>>{{}});
}

QPen Curve::pen() const {
    QPen pen(greyed_ ? grey : colour_);
    pen.setWidthF(width_);
    return pen;
}

void Curve::draw(const std::vector<QList<QPointF>>& runs) {
    while (pieces_.size() < runs.size()) {
        QLineSeries* s = addLine(chart_, x_, y_, pen(), name_);
        // One entry in the legend per curve, however many runs it is drawn in.
        if (!pieces_.empty()) chart_->legend()->markers(s).front()->setVisible(false);
        pieces_.push_back(s);
    }
    for (std::size_t i = 0; i < pieces_.size(); ++i)
        setPoints(pieces_[i], i < runs.size() ? runs[i] : QList<QPointF>());
}

void Curve::setXAxis(QAbstractAxis* x) {
    x_ = x;
    for (QLineSeries* s : pieces_)
        if (!s->attachedAxes().contains(x)) s->attachAxis(x);
}

void Curve::setGreyed(bool greyed) {
    if (greyed == greyed_) return;
    greyed_ = greyed;
    for (QLineSeries* s : pieces_) {
        QPen p = s->pen();
        p.setColor(greyed ? grey : colour_);
        s->setPen(p);
    }
}

void Curve::setInLegend(bool shown) {
    chart_->legend()->markers(pieces_.front()).front()->setVisible(shown);
}

} // namespace charts
