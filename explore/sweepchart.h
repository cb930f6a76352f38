#pragma once
// The sweep chart of Explore U: Ui and Uo on the left axis and each stream's pressure drop on a
// logarithmic right axis against the swept input, broken where points fail; the regime lines;
// the input as typed.

#include "charts/curve.h"
#include "charts/greying.h"
#include "thermal/sweep.h"

#include <QtCharts/QChartView>

#include <optional>
#include <vector>

class QGraphicsSimpleTextItem;
class QLogValueAxis;
class QScatterSeries;
class QValueAxis;

namespace explore {

// A summary of the sweep for a screen reader: its model where it is not Classic, its range, Ui
// and Uo at both ends and its regime changes.
// `s` is in `units` (thermal::shownIn).
QString sweepDescription(const thermal::Sweep& s, int configuration, thermal::UnitSystem units = thermal::UnitSystem::SI);

// What the pointer readout says of a point: "v_i = 1.427 m/s: Ui 27.71, Uo 22.17 W/(m²·K); ΔP
// inner tube 5.3 Pa, annulus 40.06 Pa; Re inner tube 1.659e+04, annulus 7265", every number to
// four digits, or the point's failure; with a refined model ", model: Refined" after it.
QString pointText(const thermal::SweepPoint& p, const thermal::Input& f, int configuration,
                  thermal::Model model = thermal::Model::Classic, thermal::UnitSystem units = thermal::UnitSystem::SI);

class SweepChart : public QChartView {
    Q_OBJECT

  public:
    explicit SweepChart(QWidget* parent);

    // Where the swept input stands as typed, and Ui and Uo there when the inputs as they stand
    // calculate.
    struct Current {
        double x;
        std::optional<double> Ui, Uo;
    };

    // Draws `sweep` of `configuration`, with the input as typed where it lies in the range.
    // `sweep` and `current` are in `units` (thermal::shownIn), which the axes name.
    void draw(const thermal::Sweep& sweep, int configuration, std::optional<Current> current,
              thermal::UnitSystem units = thermal::UnitSystem::SI);
    // The axes named in `units` before a sweep is drawn in them (a sweep that fails draws
    // nothing): Ui's and ΔP's, and x's for `field` where it has a title.
    void showUnits(thermal::UnitSystem units, int configuration, const thermal::Input& field);
    bool greyed() const { return greying_.greyed(); }
    void setGreyed(bool greyed) { greying_.setGreyed(greyed); }

    // The point of `sweep` (the one drawn last) nearest along x, as the axis draws it, to the
    // pointer at `viewPos` in the view's viewport; none for a sweep without points.
    const thermal::SweepPoint* nearest(const thermal::Sweep& sweep, QPoint viewPos) const;

  private:
    QAbstractAxis* xAxis() const;
    void useLogX(bool logX);
    void placeLineLabels();

    QChart* chart_;
    QValueAxis* xLinear_;
    QLogValueAxis* xLog_;
    bool xIsLog_ = false;
    QValueAxis* yU_;
    QLogValueAxis* yP_;
    std::vector<charts::Curve> curves_; // Ui, Uo, ΔP inner, ΔP annulus
    charts::Greying greying_;
    QLineSeries* currentLine_;
    QScatterSeries* currentPoints_;
    std::vector<QLineSeries*> regimeLines_;
    std::vector<QGraphicsSimpleTextItem*> regimeLabels_;
    std::vector<double> lineX_; // where the regime lines drawn stand
};

} // namespace explore
