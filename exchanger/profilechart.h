#pragma once
// The temperature profile of an exchange: T_i and T_o against the distance x along the inner tube
// from its inlet, each marked with its stream's direction of flow, and the target of a sizing as a
// dashed line. Made and filled from a result alone, so that it can be drawn onto a page as well as
// shown in the exchanger window.

#include "charts/curve.h"
#include "charts/greying.h"
#include "thermal/exchanger.h"
#include "thermal/units.h"

#include <QtCharts/QChartView>

#include <vector>

class QGraphicsSimpleTextItem;
class QValueAxis;

namespace exchanger {

// A summary for a screen reader: the arrangement, the inlets and outlets, Q and the length.
QString profileDescription(const thermal::ExchangerResult& r, thermal::UnitSystem units = thermal::UnitSystem::SI);

class ProfileChart : public QChartView {
    Q_OBJECT

  public:
    explicit ProfileChart(QWidget* parent = nullptr);

    // Draws the profile of `r` at the rows "Copy profile" copies, and the target of a sizing
    // for an outlet temperature.
    // The axes in `units`.
    void draw(const thermal::ExchangerResult& r, thermal::UnitSystem units = thermal::UnitSystem::SI);
    // A bank of hairpins: both temperatures against the length along the bank, x = 2·leg a
    // hairpin from hairpin 1, each branch of each stream a line of its own from its inlet to its
    // outlet, straight across each hairpin. The axes in `units`.
    void drawBank(const thermal::ExchangerResult& r, thermal::UnitSystem units = thermal::UnitSystem::SI);
    // No profile: no curves, no target, no arrows.
    void clear();
    // The axes named in `units`, before anything is drawn in them.
    void setUnits(thermal::UnitSystem units);
    bool greyed() const { return greying_.greyed(); }
    void setGreyed(bool greyed);

    charts::Curve& innerCurve() { return curves_[0]; }
    charts::Curve& annulusCurve() { return curves_[1]; }
    QLineSeries* targetLine() const { return target_; }
    QValueAxis* xAxis() const { return x_; }
    // The direction of flow written beside the inner (0) and the annulus (1) curve.
    QGraphicsSimpleTextItem* arrow(int i) const { return arrows_[i]; }

  private:
    void placeArrows();

    QChart* chart_;
    QValueAxis* x_;
    QValueAxis* y_;
    std::vector<charts::Curve> curves_; // T_i, T_o
    charts::Greying greying_;
    QLineSeries* target_;
    // The direction of flow of each stream, written beside its curve.
    QGraphicsSimpleTextItem* arrows_[2];
    thermal::Profile profile_; // the one drawn, for placing the arrows clear of its curves
    thermal::UnitSystem units_ = thermal::UnitSystem::SI; // its axes'
    
};

} // namespace exchanger
