#include "explore/sweepchart.h"

#include "charts/axes.h"
#include "charts/labels.h"
#include "charts/view.h"
#include "explore/names.h"

#include <QGraphicsSimpleTextItem>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>

namespace explore {
namespace {

using thermal::Input;

const QString title = QStringLiteral("Ui, Uo and the pressure drops");

QString regimeChange(const thermal::RegimeLine& line, int configuration, const Input& f, thermal::UnitSystem units) {
    return QString::fromUtf8(thermal::streamName(line.stream)) + QStringLiteral(" turns ") +
           QString::fromUtf8(thermal::regimeName(line.entered)) + QStringLiteral(" at ") +
           label(configuration, f) + QStringLiteral(" = ") + charts::brief(line.x, unit(f, units)) +
           QStringLiteral(" (Re = ") + QString::number(line.limit, 'f', 0) + QLatin1Char(')');
}

} // namespace

QString sweepDescription(const thermal::Sweep& s, int configuration, thermal::UnitSystem units) {
    if (s.points.empty()) return QStringLiteral("No sweep yet.");
    const Input f = s.field;
    const QString name = label(configuration, f);
    QString text =
        s.model == thermal::Model::Classic
            ? QString()
            : QStringLiteral("Model: %1. ").arg(QString::fromUtf8(thermal::text(s.model)));
    text +=
        QStringLiteral("Ui and Uo as %1 goes from %2 to %3, %4 points, %5.")
            .arg(name, charts::brief(s.points.front().x), charts::brief(s.points.back().x, unit(f, units)))
            .arg(s.points.size())
            .arg(s.spacing == thermal::Spacing::Linear ? QStringLiteral("linear")
                                                       : QStringLiteral("logarithmic"));
    for (const thermal::SweepPoint* p : {&s.points.front(), &s.points.back()}) {
        text += QStringLiteral(" At %1 = %2: ").arg(name, charts::brief(p->x, unit(f, units)));
        if (p->ok)
            text += QStringLiteral("Ui %1, Uo %2 %3.")
                        .arg(charts::brief(p->Ui), charts::brief(p->Uo), uUnitIn(units));
        else
            text +=
                QStringLiteral("fails: ") + QString::fromStdString(p->failure) + QLatin1Char('.');
    }
    if (s.lines.empty()) {
        text += QStringLiteral(" No regime changes.");
    } else {
        text += QStringLiteral(" Regime changes:");
        for (std::size_t i = 0; i < s.lines.size(); ++i)
            text += (i ? QStringLiteral("; ") : QStringLiteral(" ")) +
                    regimeChange(s.lines[i], configuration, f, units);
        text += QLatin1Char('.');
    }
    if (s.failures > 0)
        text += QStringLiteral(" %1 of %2 points fail.").arg(s.failures).arg(s.points.size());
    return text;
}

QString pointText(const thermal::SweepPoint& p, const Input& f, int configuration,
                  thermal::Model model, thermal::UnitSystem units) {
    QString text = label(configuration, f) + QStringLiteral(" = ") + charts::brief(p.x, unit(f, units)) +
                   QStringLiteral(": ");
    if (!p.ok) return text + QString::fromStdString(p.failure) + modelWords(model);
    const auto pa = [units](const thermal::Maybe& m) {
        return m ? charts::brief(*m, pUnitIn(units)) : QStringLiteral("—");
    };
    return text +
           QStringLiteral("Ui %1, Uo %2 %3; ΔP inner tube %4, annulus %5; Re inner tube "
                          "%6, annulus %7")
               .arg(charts::brief(p.Ui), charts::brief(p.Uo), uUnitIn(units), pa(p.dP_i), pa(p.dP_o),
                    charts::brief(p.rex), charts::brief(p.rex1)) +
           modelWords(model);
}

SweepChart::SweepChart(QWidget* parent) : QChartView(new QChart, parent), chart_(chart()) {
    chart_->setTitle(title);
    charts::prepare(this, "sweepChart", QStringLiteral("Sweep chart"));
    setMouseTracking(true);
    // Drawn whole at every repaint. A key press changes curves across the whole plot, and
    // Qt's default of repainting only the changed items' region cuts it into a dozen rectangles,
    // each clipping every antialiased line drawn (most of the repaint's time); and a stroke
    // clipped at the edge of such a region comes out a shade off the stroke drawn whole.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    viewport()->setMouseTracking(true);

    xLinear_ = new QValueAxis(chart_);
    xLinear_->setLabelFormat(QStringLiteral("%g"));
    xLog_ = new QLogValueAxis(chart_);
    xLog_->setBase(10);
    xLog_->setLabelFormat(QStringLiteral("%g"));
    xLog_->setMinorTickCount(8);
    yU_ = new QValueAxis(chart_);
    yU_->setTitleText(QStringLiteral("Ui, Uo (W/(m²·K))"));
    yU_->setLabelFormat(QStringLiteral("%g"));
    yP_ = new QLogValueAxis(chart_);
    yP_->setTitleText(QStringLiteral("ΔP (Pa)"));
    yP_->setLabelFormat(QStringLiteral("%g"));
    yP_->setBase(10);
    chart_->addAxis(xLinear_, Qt::AlignBottom);
    chart_->addAxis(yU_, Qt::AlignLeft);
    chart_->addAxis(yP_, Qt::AlignRight);
    // Last, so that its grid is drawn over the others' as the one axis that was added last.
    chart_->addAxis(xLog_, Qt::AlignBottom);
    xLog_->setVisible(false);

    curves_.reserve(4);
    curves_.emplace_back(chart_, QStringLiteral("Ui"), QColor(0, 90, 200), xLinear_, yU_);
    curves_.emplace_back(chart_, QStringLiteral("Uo"), QColor(210, 60, 30), xLinear_, yU_);
    curves_.emplace_back(chart_, QStringLiteral("ΔP inner tube"), QColor(20, 150, 70), xLinear_,
                         yP_);
    curves_.emplace_back(chart_, QStringLiteral("ΔP annulus"), QColor(150, 60, 170), xLinear_,
                         yP_);
    for (charts::Curve& c : curves_)
        greying_.add(&c);

    QPen dotted(QColor(90, 90, 90));
    dotted.setStyle(Qt::DotLine);
    dotted.setWidthF(1.5);
    currentLine_ = charts::addLine(chart_, xLinear_, yU_, dotted, QStringLiteral("as typed"));
    currentPoints_ = new QScatterSeries(chart_);
    currentPoints_->setMarkerSize(9);
    currentPoints_->setColor(QColor(90, 90, 90));
    chart_->addSeries(currentPoints_);
    currentPoints_->attachAxis(xLinear_);
    currentPoints_->attachAxis(yU_);
    chart_->legend()->markers(currentPoints_).front()->setVisible(false);

    connect(chart_, &QChart::plotAreaChanged, this, [this] { placeLineLabels(); });
}

QAbstractAxis* SweepChart::xAxis() const {
    return xIsLog_ ? static_cast<QAbstractAxis*>(xLog_) : xLinear_;
}

void SweepChart::useLogX(bool logX) {
    if (logX == xIsLog_) return;
    // Both kinds of x axis stay in the chart, the one not in use hidden: every series moves to
    // the other. (An axis removed from a chart and added again left its labels and grid drawn
    // beside the new one's.)
    QAbstractAxis* old = xAxis();
    xIsLog_ = logX;
    QAbstractAxis* now = xAxis();
    for (QAbstractSeries* s : chart_->series()) {
        s->detachAxis(old);
        if (!s->attachedAxes().contains(now)) s->attachAxis(now);
    }
    for (charts::Curve& c : curves_)
        c.setXAxis(now);
    old->setVisible(false);
    now->setVisible(true);
}

void SweepChart::showUnits(thermal::UnitSystem units, int configuration, const thermal::Input& field) {
    yU_->setTitleText(QStringLiteral("Ui, Uo (%1)").arg(uUnitIn(units)));
    yP_->setTitleText(QStringLiteral("ΔP (%1)").arg(pUnitIn(units)));
    if (QAbstractAxis* x = xAxis(); !x->titleText().isEmpty())
        x->setTitleText(label(configuration, field) + QStringLiteral(" (") + unit(field, units) + QLatin1Char(')'));
}

void SweepChart::draw(const thermal::Sweep& sweep, int configuration,
                      std::optional<Current> current, thermal::UnitSystem units) {
    if (const QString t = QStringLiteral("Ui, Uo (%1)").arg(uUnitIn(units)); yU_->titleText() != t)
        yU_->setTitleText(t);
    if (const QString t = QStringLiteral("ΔP (%1)").arg(pUnitIn(units)); yP_->titleText() != t)
        yP_->setTitleText(t);
    const auto& points = sweep.points;
    const double from = points.front().x, to = points.back().x;
    useLogX(sweep.spacing == thermal::Spacing::Logarithmic && from > 0);
    if (const QString t = title + modelWords(sweep.model); chart_->title() != t)
        chart_->setTitle(t);
    const QString xTitle = label(configuration, sweep.field) + QStringLiteral(" (") +
                           unit(sweep.field, units) + QLatin1Char(')');
    QAbstractAxis* x = xAxis();
    if (x->titleText() != xTitle) x->setTitleText(xTitle);
    const auto [lo, hi] = charts::spanOf(from, to);

    // Each curve in runs of points that calculate; a point that fails, or a pressure drop that
    // has no value or none a logarithmic axis can show, breaks the run.
    std::array<charts::Runs, 4> runs;
    for (int c = 0; c < 4; ++c) {
        charts::Runs& r = runs[static_cast<std::size_t>(c)];
        r.reserve(static_cast<qsizetype>(points.size()));
        for (const thermal::SweepPoint& p : points) {
            std::optional<double> y;
            if (p.ok) {
                const auto positive = [](const thermal::Maybe& m) {
                    return m && *m > 0 ? m : std::nullopt;
                };
                switch (c) {
                case 0:
                    y = p.Ui;
                    break;
                case 1:
                    y = p.Uo;
                    break;
                case 2:
                    y = positive(p.dP_i);
                    break;
                case 3:
                    y = positive(p.dP_o);
                    break;
                }
            }
            r.add(p.x, y);
        }
    }
    double uMin = std::min(runs[0].lowest(), runs[1].lowest());
    double uMax = std::max(runs[0].highest(), runs[1].highest());
    if (!(uMin <= uMax)) {
        uMin = 0;
        uMax = 1;
    }
    const charts::NiceRange u = charts::niceRange(std::min(0.0, uMin), uMax > 0 ? uMax * 1.05 : 1);
    const double pMin = std::min(runs[2].lowest(), runs[3].lowest());
    const double pMax = std::max(runs[2].highest(), runs[3].highest());
    const bool haveP = pMin <= pMax;
    const auto p = haveP ? charts::decades(pMin, pMax) : std::pair(yP_->min(), yP_->max());

    // An axis whose range changes lays every series attached to it out again, with the points it
    // has: a curve of such an axis is emptied first, so that only its new points are laid out.
    const bool xMoves = xIsLog_ ? lo != xLog_->min() || hi != xLog_->max()
                                : lo != xLinear_->min() || hi != xLinear_->max();
    const bool uMoves = u.lo != yU_->min() || u.hi != yU_->max();
    const bool pMoves = p.first != yP_->min() || p.second != yP_->max();
    for (int c = 0; c < 4; ++c)
        if (xMoves || (c < 2 ? uMoves : pMoves))
            curves_[static_cast<std::size_t>(c)].draw(std::vector<QList<QPointF>>{});
    if (xIsLog_)
        charts::setRange(xLog_, lo, hi);
    else
        charts::setRange(xLinear_, lo, hi);
    charts::setNiceRange(yU_, std::min(0.0, uMin), uMax > 0 ? uMax * 1.05 : 1);
    yP_->setVisible(haveP);
    charts::setRange(yP_, p.first, p.second);
    for (int c = 0; c < 4; ++c) {
        const charts::Runs& r = runs[static_cast<std::size_t>(c)];
        charts::Curve& curve = curves_[static_cast<std::size_t>(c)];
        curve.draw(r);
        // A pressure drop without a single value has no entry in the legend either.
        if (c >= 2) curve.setInLegend(!r.empty());
    }

    // The regime lines, each from the bottom to the top of the U axis.
    const double yLo = yU_->min(), yHi = yU_->max();
    while (regimeLines_.size() < sweep.lines.size()) {
        QPen pen(QColor(120, 120, 120));
        pen.setStyle(Qt::DashLine);
        regimeLines_.push_back(charts::addLine(chart_, x, yU_, pen));
        auto* text = new QGraphicsSimpleTextItem(chart_);
        text->setRotation(-90);
        text->setZValue(10);
        regimeLabels_.push_back(text);
    }
    lineX_.clear();
    for (std::size_t i = 0; i < regimeLines_.size(); ++i) {
        if (i < sweep.lines.size()) {
            const thermal::RegimeLine& line = sweep.lines[i];
            lineX_.push_back(line.x);
            charts::setPoints(regimeLines_[i], {QPointF(line.x, yLo), QPointF(line.x, yHi)});
            regimeLabels_[i]->setText(QString::fromUtf8(thermal::streamName(line.stream)) +
                                      QStringLiteral(" → ") +
                                      QString::fromUtf8(thermal::regimeName(line.entered)));
            regimeLabels_[i]->setVisible(true);
        } else {
            charts::setPoints(regimeLines_[i], {});
            regimeLabels_[i]->setVisible(false);
        }
    }

    // The swept input as it is typed in the main window, where it lies within the range; each
    // series replaced once, so that its two markers are moved rather than made anew.
    QList<QPointF> line, markers;
    if (current && current->x >= lo && current->x <= hi) {
        line = {QPointF(current->x, yLo), QPointF(current->x, yHi)};
        if (current->Ui && current->Uo)
            markers = {QPointF(current->x, *current->Ui), QPointF(current->x, *current->Uo)};
    }
    charts::setPoints(currentLine_, line);
    charts::setPoints(currentPoints_, markers);
    placeLineLabels();
    charts::describe(this, sweepDescription(sweep, configuration, units));
}

void SweepChart::placeLineLabels() {
    if (regimeLines_.empty()) return;
    // Each label written upwards along the left of its line, its end a little below the top;
    // labels of lines that stand too close for both are moved down their lines, apart.
    std::vector<QRectF> boxes;
    for (std::size_t i = 0; i < regimeLines_.size() && i < lineX_.size(); ++i) {
        const QPointF top = chart_->mapToPosition(QPointF(lineX_[i], yU_->max()), regimeLines_[i]);
        const QRectF box = regimeLabels_[i]->boundingRect();
        // Turned by −90°, the text runs up from its position, as wide as the text is high.
        boxes.emplace_back(top.x() - box.height() - 1, top.y() + 8, box.height(), box.width());
    }
    boxes = charts::separate(std::move(boxes));
    for (std::size_t i = 0; i < boxes.size(); ++i)
        regimeLabels_[i]->setPos(boxes[i].left(), boxes[i].bottom());
}

const thermal::SweepPoint* SweepChart::nearest(const thermal::Sweep& sweep,
                                               QPoint viewPos) const {
    if (sweep.points.empty()) return nullptr;
    const QPointF value =
        chart_->mapToValue(chart_->mapFromScene(mapToScene(viewPos)), curves_.front().first());
    // The nearest point along x, measured as the axis draws it.
    const bool logX = xIsLog_ && value.x() > 0;
    const auto distance = [&](double x) {
        return logX && x > 0 ? std::fabs(std::log(x) - std::log(value.x()))
                             : std::fabs(x - value.x());
    };
    const thermal::SweepPoint* nearest = &sweep.points.front();
    for (const thermal::SweepPoint& p : sweep.points)
        if (distance(p.x) < distance(nearest->x)) nearest = &p;
    return nearest;
}

} // namespace explore
