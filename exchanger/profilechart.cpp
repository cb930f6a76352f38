#include "exchanger/profilechart.h"

#include "charts/axes.h"
#include "charts/view.h"
#include "thermal/hairpins.h"

#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>
#include <optional>

namespace exchanger {
namespace {

const QColor innerColour(200, 80, 20);
const QColor annulusColour(0, 110, 160);
const QColor targetColour(90, 90, 90);

QString utf(std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); }

// A quantity of the exchange as the description says it, in `units`.
QString brief(double x, thermal::Quantity q, thermal::UnitSystem units) {
    return charts::brief(thermal::fromSI(q, units, x), utf(thermal::unitText(q, units)));
}

// The axes' titles.
QString xTitle(thermal::UnitSystem units) {
    return QStringLiteral("x (%1), from the inner tube's inlet").arg(utf(thermal::unitText(thermal::Quantity::Length, units)));
}
QString yTitle(thermal::UnitSystem units) {
    return QStringLiteral("T (%1)").arg(utf(thermal::unitText(thermal::Quantity::Temperature, units)));
}

bool counterflow(const thermal::ExchangerResult& r) {
    return r.arrangement == thermal::Arrangement::Counterflow;
}

// Where along the tube the arrows stand, as a fraction of its length.
constexpr double arrowPlace = 0.3;

} // namespace

QString profileDescription(const thermal::ExchangerResult& r, thermal::UnitSystem units) {
    using thermal::Quantity;
    const auto celsius = [units](double T) { return brief(T, Quantity::Temperature, units); };
    QString text = counterflow(r) ? QStringLiteral("Counterflow") : QStringLiteral("Parallel flow");
    text +=
        QStringLiteral(", over %1 of inner tube. Inner stream from %2 at x = 0 to %3; "
                       "annulus stream from %4 at x = %5 to %6. Q = %7.")
            .arg(brief(r.L_i, Quantity::Length, units), celsius(r.T_i_in), celsius(r.T_i_out),
                 celsius(r.T_o_in),
                 counterflow(r) ? brief(r.L_i, Quantity::Length, units) : QStringLiteral("0"),
                 celsius(r.T_o_out), brief(r.Q, Quantity::Power, units));
    if (r.hot)
        text += r.hot == thermal::Stream::Inner
                    ? QStringLiteral(" The inner stream is the hot one.")
                    : QStringLiteral(" The annulus stream is the hot one.");
    return text;
}

ProfileChart::ProfileChart(QWidget* parent) : QChartView(new QChart, parent), chart_(chart()) {
    chart_->setTitle(QStringLiteral("Temperature profile"));
    charts::prepare(this, "profileChart", QStringLiteral("Temperature profile chart"));
    // Under the results in a narrow window: the plot takes what height there is.
    chart_->setMargins(QMargins(4, 0, 8, 0));
    chart_->layout()->setContentsMargins(0, 0, 0, 0);
    x_ = new QValueAxis(chart_);
    x_->setTitleText(xTitle(thermal::UnitSystem::SI));
    x_->setLabelFormat(QStringLiteral("%g"));
    y_ = new QValueAxis(chart_);
    y_->setTitleText(yTitle(thermal::UnitSystem::SI));
    y_->setLabelFormat(QStringLiteral("%g"));
    chart_->addAxis(x_, Qt::AlignBottom);
    chart_->addAxis(y_, Qt::AlignLeft);
    curves_.reserve(2);
    curves_.emplace_back(chart_, QStringLiteral("T_i, inner tube →"), innerColour, x_, y_);
    curves_.emplace_back(chart_, QStringLiteral("T_o, annulus ←"), annulusColour, x_, y_);
    for (charts::Curve& c : curves_)
        greying_.add(&c);
    QPen dashed(targetColour);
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

void ProfileChart::draw(const thermal::ExchangerResult& r, thermal::UnitSystem units) {
    setUnits(units);
    const auto X = [units](double x) { return thermal::fromSI(thermal::Quantity::Length, units, x); };
    const auto Y = [units](double T) { return thermal::fromSI(thermal::Quantity::Temperature, units, T); };
    charts::Runs inner, annulus;
    inner.reserve(thermal::profileRows);
    annulus.reserve(thermal::profileRows);
    for (int k = 0; k < thermal::profileRows; ++k) {
        const double x = thermal::profileRowX(r.profile.length, k);
        const thermal::Profile::Point p = r.profile.at(x);
        inner.add(X(x), Y(p.T_i));
        annulus.add(X(x), Y(p.T_o));
    }
    curves_[0].draw(inner);
    curves_[1].draw(annulus);
    const QString annulusName =
        counterflow(r) ? QStringLiteral("T_o, annulus ←") : QStringLiteral("T_o, annulus →");
    if (curves_[1].first()->name() != annulusName) curves_[1].first()->setName(annulusName);

    double lo = Y(std::min(r.T_i_in, r.T_o_in)), hi = Y(std::max(r.T_i_in, r.T_o_in));
    const bool outletTarget =
        r.asked == thermal::Asked::InnerOutlet || r.asked == thermal::Asked::AnnulusOutlet;
    // Round steps along x from the inlet: the curves end at the length, short of the axis's end.
    // An exchange of no length (a duty of 0) still has its axis from 0.
    charts::setNiceRange(x_, 0, r.L_i > 0 ? X(r.L_i) : 1);
    if (outletTarget) {
        const double T = Y(r.asked == thermal::Asked::InnerOutlet ? r.T_i_out : r.T_o_out);
        target_->replace({QPointF(x_->min(), T), QPointF(x_->max(), T)});
        lo = std::min(lo, T);
        hi = std::max(hi, T);
    }
    target_->setVisible(outletTarget);
    charts::setNiceRange(y_, lo, hi);

    profile_ = r.profile;
    arrows_[0]->setText(QStringLiteral("→ inner"));
    arrows_[1]->setText(counterflow(r) ? QStringLiteral("annulus ←") : QStringLiteral("→ annulus"));
    placeArrows();
    charts::describe(this, profileDescription(r, units));
}

void ProfileChart::setUnits(thermal::UnitSystem units) {
    if (units == units_) return;
    units_ = units;
    x_->setTitleText(xTitle(units));
    y_->setTitleText(yTitle(units));
}

void ProfileChart::drawBank(const thermal::ExchangerResult& r, thermal::UnitSystem units) {
    setUnits(units);
    const auto X = [units](double x) { return thermal::fromSI(thermal::Quantity::Length, units, x); };
    const auto Y = [units](double T) { return thermal::fromSI(thermal::Quantity::Temperature, units, T); };
    const thermal::BankResult& b = *r.bank;
    const double hairpin = 2 * b.leg_length;
    // A line a branch: its hairpins' ends, in the order the bank numbers them.
    std::vector<QList<QPointF>> inner, annulus;
    int lastInner = 0, lastAnnulus = 0;
    for (const thermal::HairpinRow& row : b.rows) {
        const double x0 = (row.hairpin - 1) * hairpin, x1 = row.hairpin * hairpin;
        if (row.inner_branch != lastInner) inner.push_back({QPointF(X(x0), Y(row.T_i_in))});
        if (row.annulus_branch != lastAnnulus)
            annulus.push_back({QPointF(X(x0), Y(counterflow(r) ? row.T_o_out : row.T_o_in))});
        lastInner = row.inner_branch;
        lastAnnulus = row.annulus_branch;
        inner.back().append(QPointF(X(x1), Y(row.T_i_out)));
        annulus.back().append(QPointF(X(x1), Y(counterflow(r) ? row.T_o_in : row.T_o_out)));
    }
    curves_[0].draw(inner);
    curves_[1].draw(annulus);
    const QString annulusName =
        counterflow(r) ? QStringLiteral("T_o, annulus ←") : QStringLiteral("T_o, annulus →");
    if (curves_[1].first()->name() != annulusName) curves_[1].first()->setName(annulusName);
    charts::setNiceRange(x_, 0, b.hairpins > 0 ? X(b.hairpins * hairpin) : 1);
    double lo = Y(std::min(r.T_i_in, r.T_o_in)), hi = Y(std::max(r.T_i_in, r.T_o_in));
    target_->setVisible(false);
    charts::setNiceRange(y_, lo, hi);
    // The arrows follow a straight profile; the bank's lines say their direction by the legend.
    profile_ = {};
    for (QGraphicsSimpleTextItem* arrow : arrows_)
        arrow->setVisible(false);
    charts::describe(this, profileDescription(r, units) +
                               QStringLiteral(" A bank of %1 hairpins, %2 inner and %3 annulus branches.")
                                   .arg(b.hairpins)
                                   .arg(b.inner_branches)
                                   .arg(b.annulus_branches));
}

void ProfileChart::clear() {
    for (charts::Curve& curve : curves_)
        curve.draw(std::vector<QList<QPointF>>{});
    target_->setVisible(false);
    for (QGraphicsSimpleTextItem* arrow : arrows_)
        arrow->setText(QString());
    charts::describe(this, QString());
}

void ProfileChart::setGreyed(bool greyed) {
    greying_.setGreyed(greyed);
    arrows_[0]->setBrush(greyed ? charts::grey : innerColour);
    arrows_[1]->setBrush(greyed ? charts::grey : annulusColour);
    QPen pen = target_->pen();
    pen.setColor(greyed ? charts::grey : targetColour);
    target_->setPen(pen);
}

void ProfileChart::placeArrows() {
    // In the axes' units: x along the tube, the temperatures.
    const double L = thermal::fromSI(thermal::Quantity::Length, units_, profile_.length);
    // An exchange of no length has no direction to show along it.
    const bool shown = curves_[0].first()->count() > 0 && L > 0;
    for (QGraphicsSimpleTextItem* arrow : arrows_)
        arrow->setVisible(shown);
    if (!shown) return;
    const QRectF plot = chart_->plotArea();
    QLineSeries* mapped = curves_[0].first();
    const auto position = [&](double x, int stream) {
        const thermal::Profile::Point p =
            profile_.at(std::clamp(thermal::toSI(thermal::Quantity::Length, units_, x), 0.0, profile_.length));
        return chart_->mapToPosition(
            QPointF(x, thermal::fromSI(thermal::Quantity::Temperature, units_, stream == 0 ? p.T_i : p.T_o)), mapped);
    };
    // The rows a curve takes over the columns from `left` to `right`: each curve runs one way
    // along the whole tube, so its ends over that span (within the tube) bound it.
    const auto rows = [&](double left, double right, int stream) {
        const auto along = [&](double column) {
            return std::clamp(chart_->mapToValue(QPointF(column, plot.top()), mapped).x(), 0.0, L);
        };
        const double a = position(along(left), stream).y(), b = position(along(right), stream).y();
        return std::pair{std::min(a, b), std::max(a, b)};
    };
    const auto clear = [&](const QRectF& box) {
        if (!plot.contains(box)) return false; // the title and the axes are outside the plot
        for (int stream = 0; stream < 2; ++stream) {
            const auto [top, bottom] = rows(box.left(), box.right(), stream);
            if (bottom >= box.top() && top <= box.bottom()) return false;
        }
        if (target_->isVisible() && target_->count() > 0) {
            const double y = chart_->mapToPosition(target_->at(0), mapped).y();
            if (y >= box.top() && y <= box.bottom()) return false;
        }
        return true;
    };
    const thermal::Profile::Point middle = profile_.at(arrowPlace * profile_.length);
    QRectF placed;
    for (int i = 0; i < 2; ++i) {
        // The upper stream is written above its curve and the lower one below, where that
        // leaves it inside the plot and clear of both curves; else further along, or on the
        // other side. A label with no such place is left out: the legend names the directions.
        const bool upper = (i == 0) == (middle.T_i >= middle.T_o);
        const QSizeF size = arrows_[i]->boundingRect().size();
        std::optional<QRectF> found;
        for (const double along : {arrowPlace, 0.5, 0.7, 0.15, 0.85})
            for (const bool above : {upper, !upper}) {
                const double left = position(along * L, i).x() - size.width() / 2;
                const auto [top, bottom] = rows(left, left + size.width(), i);
                const QRectF box(QPointF(left, above ? top - size.height() - 4 : bottom + 4), size);
                if (!found && clear(box) && !box.intersects(placed)) found = box;
            }
        arrows_[i]->setVisible(found.has_value());
        if (!found) continue;
        arrows_[i]->setPos(found->topLeft());
        placed = *found;
    }
}

} // namespace exchanger
