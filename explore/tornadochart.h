#pragma once
// The tornado chart of Explore U: the change of Ui, in percent, with each input a little lower
// and higher, largest on top.

#include "charts/greying.h"
#include "thermal/sweep.h"

#include <QtCharts/QChartView>

class QBarCategoryAxis;
class QBarSet;
class QHorizontalBarSeries;
class QValueAxis;

namespace explore {

// A summary for a screen reader: the model where it is not Classic, the three largest
// sensitivities and the inputs without a bar.
QString sensitivityDescription(const thermal::Sensitivities& s, int configuration);

class TornadoChart : public QChartView {
    Q_OBJECT

  public:
    explicit TornadoChart(QWidget* parent);

    // Draws `s`, calculated from `in`, whose texts name each bar.
    void draw(const thermal::Sensitivities& s, const thermal::InputTexts& in);
    bool greyed() const { return greying_.greyed(); }
    void setGreyed(bool greyed) { greying_.setGreyed(greyed); }

  private:
    QHorizontalBarSeries* bars_;
    QBarSet* lowBars_;
    QBarSet* highBars_;
    QBarCategoryAxis* inputsAxis_;
    QValueAxis* changeAxis_;
    charts::Greying greying_;
};

} // namespace explore
