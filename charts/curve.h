#pragma once
// Curves broken at failures: a curve of a calculation has no value where the calculation fails,
// and a line drawn across such a gap would show values that do not exist.
//
//     charts::Runs runs;                      // gather the points, in order
//     for (const Point& p : points)
//         runs.add(p.x, p.ok ? std::optional(p.y) : std::nullopt);
//     curve.draw(runs);                       // one line series per unbroken run
//
// A Curve is one entry in the legend however many pieces it is drawn in, and draws in grey while
// greyed (see charts/greying.h).

#include <QColor>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QString>

#include <cmath>
#include <optional>
#include <vector>

class QAbstractAxis;
class QChart;
class QLineSeries;
class QXYSeries;

namespace charts {

// A line series added to `chart` with `pen`, attached to `x` and `y`. It has an entry in the
// legend only when it has a name.
QLineSeries* addLine(QChart* chart, QAbstractAxis* x, QAbstractAxis* y, const QPen& pen,
                     const QString& name = {});

// Gives `series` the points `points`, unless it has them already, every coordinate the same:
// Qt Charts lays a series' whole path out again (and strokes it) at each replace, so a curve a
// key press leaves as it was is left alone.
void setPoints(QXYSeries* series, const QList<QPointF>& points);

// Points gathered in order into unbroken runs. A point without a value, or with one that is not
// finite, ends the run it falls in.
class Runs {
  public:
    void clear();
    void add(double x, std::optional<double> y);
    // Room for `count` points in the run being gathered.
    void reserve(qsizetype count) { reserve_ = count; }

    const std::vector<QList<QPointF>>& runs() const { return runs_; }
    bool empty() const { return runs_.empty(); }
    // The smallest and largest y gathered; lowest() > highest() while there is none.
    double lowest() const { return lowest_; }
    double highest() const { return highest_; }

  private:
    std::vector<QList<QPointF>> runs_;
    bool open_ = false;
    qsizetype reserve_ = 0;
    double lowest_ = INFINITY, highest_ = -INFINITY;
};

class Curve {
  public:
    // A curve of `chart` against the axes `x` and `y`, drawn with a solid line of `width`.
    Curve(QChart* chart, const QString& name, const QColor& colour, QAbstractAxis* x,
          QAbstractAxis* y, qreal width = 2);

    void draw(const Runs& runs) { draw(runs.runs()); }
    void draw(const std::vector<QList<QPointF>>& runs);

    // The axis the curve's pieces are drawn against along x, for a chart that changes its kind
    // of x axis: pieces made from now on attach to it, and the pieces there are attach to it too.
    void setXAxis(QAbstractAxis* x);
    void setGreyed(bool greyed);
    // Whether the curve has its entry in the legend (a curve without a single value need not).
    void setInLegend(bool shown);

    const QString& name() const { return name_; }
    // The first piece, which always exists: the series to map positions with.
    QLineSeries* first() const { return pieces_.front(); }
    const std::vector<QLineSeries*>& pieces() const { return pieces_; }

  private:
    QPen pen() const;

    QChart* chart_;
    QString name_;
    QColor colour_;
    QAbstractAxis* x_;
    QAbstractAxis* y_;
    qreal width_;
    bool greyed_ = false;
    std::vector<QLineSeries*> pieces_; // one per unbroken run
};

} // namespace charts
