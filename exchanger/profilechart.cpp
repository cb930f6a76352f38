#include "exchanger/profilechart.h"

#include "charts/axes.h"
#include "charts/view.h"

#include <QGraphicsSimpleTextItem>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

namespace exchanger {
namespace {

const QColor innerColour(200, 80, 20);
const QColor annulusColour(0, 110, 160);

QString celsius(double T) { return charts::brief(T, QStringLiteral("°C")); }

bool counterflow(const thermal::ExchangerResult& r)
{
    return r.arrangement == thermal::Arrangement::Counterflow;
}

// Where along the tube the arrows stand, as a fraction of its length.
constexpr double arrowPlace = 0.3;

} // namespace

QString profileDescription(const thermal::ExchangerResult& r)
{
    QString text = counterflow(r) ? QStringLiteral("Counterflow") : QStringLiteral("Parallel flow");
    text += QStringLiteral(", over %1 of inner tube. Inner stream from %2 at x = 0 to %3; "
                           "annulus stream from %4 at x = %5 to %6. Q = %7.")
                .arg(charts::brief(r.L_i, QStringLiteral("m")), celsius(r.T_i_in), celsius(r.T_i_out),
                     celsius(r.T_o_in), counterflow(r) ? charts::brief(r.L_i, QStringLiteral("m")) : QStringLiteral("0"),
                     celsius(r.T_o_out), charts::brief(r.Q, QStringLiteral("W")));
    if (r.hot)
        text += r.hot == thermal::Stream::Inner ? QStringLiteral(" The inner stream is the hot one.")
                                                : QStringLiteral(" The annulus stream is the hot one.");
    return text;
}

ProfileChart::ProfileChart(QWidget* parent) : QChartView(new QChart, parent), chart_(chart())
{
    chart_->setTitle(QStringLiteral("Temperature profile"));
    charts::prepare(this, "profileChart", QStringLiteral("Temperature profile chart"));
    x_ = new QValueAxis(chart_);
    x_->setTitleText(QStringLiteral("x (m), from the inner tube's inlet"));
    x_->setLabelFormat(QStringLiteral("%g"));
    y_ = new QValueAxis(chart_);
    y_->setTitleText(QStringLiteral("T (°C)"));
    y_->setLabelFormat(QStringLiteral("%g"));
    chart_->addAxis(x_, Qt::AlignBottom);
    chart_->addAxis(y_, Qt::AlignLeft);
    curves_.reserve(2);
    curves_.emplace_back(chart_, QStringLiteral("T_i, inner tube →"), innerColour, x_, y_);
    curves_.emplace_back(chart_, QStringLiteral("T_o, annulus ←"), annulusColour, x_, y_);
    for (charts::Curve& c : curves_)
        greying_.add(&c);
    QPen dashed(QColor(90, 90, 90));
    dashed.setStyle(Qt::DashLine);
    dashed.setWidthF(1.5);
    target_ = charts::addLine(chart_, x_, y_, dashed, QStringLiteral("target"));
    target_->setVisible(false);
    for (int i = 0; i < 2; ++i) {
        arrows_[i] = new QGraphicsSimpleTextItem(chart_);
        QFont font = arrows_[i]->font();
        font.setPointSizeF(font.pointSizeF() * 1.8);
        arrows_[i]->setFont(font);
        arrows_[i]->setBrush(i == 0 ? innerColour : annulusColour);
        arrows_[i]->setZValue(10);
        arrows_[i]->setVisible(false);
    }
    connect(chart_, &QChart::plotAreaChanged, this, [this] { placeArrows(); });
}

void ProfileChart::draw(const thermal::ExchangerResult& r)
{
    charts::Runs inner, annulus;
    inner.reserve(thermal::profileRows);
    annulus.reserve(thermal::profileRows);
    for (int k = 0; k < thermal::profileRows; ++k) {
        const double x = thermal::profileRowX(r.profile.length, k);
        const thermal::Profile::Point p = r.profile.at(x);
        inner.add(x, p.T_i);
        annulus.add(x, p.T_o);
    }
    curves_[0].draw(inner);
    curves_[1].draw(annulus);
    arrowRight_[1] = !counterflow(r);
    const QString annulusName = arrowRight_[1] ? QStringLiteral("T_o, annulus →") : QStringLiteral("T_o, annulus ←");
    if (curves_[1].first()->name() != annulusName)
        curves_[1].first()->setName(annulusName);

    double lo = std::min(r.T_i_in, r.T_o_in), hi = std::max(r.T_i_in, r.T_o_in);
    const bool outletTarget = r.asked == thermal::Asked::InnerOutlet || r.asked == thermal::Asked::AnnulusOutlet;
    const auto [x0, x1] = charts::spanOf(0, r.L_i);
    if (outletTarget) {
        const double T = r.asked == thermal::Asked::InnerOutlet ? r.T_i_out : r.T_o_out;
        target_->replace({QPointF(x0, T), QPointF(x1, T)});
        lo = std::min(lo, T);
        hi = std::max(hi, T);
    }
    target_->setVisible(outletTarget);
    charts::setRange(x_, x0, x1);
    charts::setNiceRange(y_, lo, hi);

    const auto at = [&](double x) { return r.profile.at(x); };
    const thermal::Profile::Point p = at(arrowPlace * r.L_i);
    arrowAt_[0] = QPointF(x0 + arrowPlace * (x1 - x0), p.T_i);
    arrowAt_[1] = QPointF(x0 + arrowPlace * (x1 - x0), p.T_o);
    // The stream above the other is written above its curve, the lower one below.
    arrows_[0]->setData(0, p.T_i >= p.T_o);
    arrows_[1]->setData(0, p.T_o > p.T_i);
    arrows_[0]->setText(QStringLiteral("→ inner"));
    arrows_[1]->setText(arrowRight_[1] ? QStringLiteral("→ annulus") : QStringLiteral("annulus ←"));
    placeArrows();
    charts::describe(this, profileDescription(r));
}

void ProfileChart::setGreyed(bool greyed)
{
    greying_.setGreyed(greyed);
    arrows_[0]->setBrush(greyed ? charts::grey : innerColour);
    arrows_[1]->setBrush(greyed ? charts::grey : annulusColour);
}

void ProfileChart::placeArrows()
{
    if (curves_[0].first()->count() == 0)
        return;
    for (int i = 0; i < 2; ++i) {
        const QPointF at = chart_->mapToPosition(arrowAt_[i], curves_[0].first());
        const QRectF box = arrows_[i]->boundingRect();
        const bool above = arrows_[i]->data(0).toBool();
        arrows_[i]->setPos(at.x() - box.width() / 2, above ? at.y() - box.height() - 2 : at.y() + 2);
        arrows_[i]->setVisible(true);
    }
}

} // namespace exchanger
