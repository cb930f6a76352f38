#pragma once
// The "Explore U" window: how Ui, Uo and the pressure drops respond to the inputs, following the
// main window's fields as they are typed. A sweep chart of one input over a range, a tornado
// chart of Ui's sensitivity to every input, and the tables behind both for the clipboard.

#include "thermal/sweep.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QChart;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
class QLogValueAxis;
class QBarSet;
class QBarCategoryAxis;
class QHorizontalBarSeries;
class QGraphicsSimpleTextItem;

namespace explore {

// What the main window would calculate with now; nothing before its first form.
using Source = std::function<std::optional<thermal::InputTexts>()>;

// Summaries of the charts for a screen reader: the sweep's range, Ui and Uo at both ends and
// its regime changes; the three largest sensitivities and the inputs without a bar.
QString sweepDescription(const thermal::Sweep& s, int configuration);
QString sensitivityDescription(const thermal::Sensitivities& s, int configuration);

class ExploreWindow : public QWidget {
    Q_OBJECT

  public:
    // A top-level window of `root`, closed with it; it reads its inputs from `source` only.
    ExploreWindow(QWidget* root, Source source);

    // Reads the inputs from the source now and redraws both charts: call it on every change of
    // the main window's fields, fluid or form.
    void follow();

    // What the charts show now, for the clipboard and for tests.
    const thermal::Sweep& currentSweep() const { return sweep_; }
    const thermal::Sensitivities& currentSensitivities() const { return sensitivities_; }
    bool greyed() const { return greyed_; }

    void copyTable() const;
    void copySensitivities() const;
    void copyImage() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Curve {
        QString name;
        QColor color;
        bool rightAxis = false;
        std::vector<QLineSeries*> pieces; // one per unbroken run of points
    };

    void buildSweepChart();
    void buildSensitivityChart();
    void fillPicker(int configuration);
    void pick(thermal::Field field, const thermal::InputTexts& in);
    void recompute(const thermal::InputTexts& in);
    void drawSweep(double current, bool haveCurrent);
    void drawSensitivities(const thermal::InputTexts& in);
    void setCurve(Curve& curve, const std::vector<QList<QPointF>>& runs);
    void placeLineLabels();
    void setGreyed(bool greyed);
    void showMessage(const QString& text, bool failure);
    void showReadout(QPoint viewPos);

    Source source_;
    int configuration_ = 0;
    thermal::Field field_ = thermal::Field::v_i;
    bool spacingChosen_ = false; // the user picked the spacing: the range no longer changes it
    bool settingUp_ = false;     // the window is filling its own fields: no recompute
    bool greyed_ = false;
    QString note_; // what the window chose for the user (a range for an input with no number)

    thermal::Sweep sweep_;
    thermal::Sensitivities sensitivities_;

    QComboBox* picker_;
    QLineEdit* from_;
    QLineEdit* to_;
    QSpinBox* points_;
    QComboBox* spacing_;
    QLabel* message_;
    QTabWidget* tabs_;
    QLabel* readout_;

    QChartView* sweepView_;
    QChart* sweepChart_;
    QValueAxis* xLinear_;
    QLogValueAxis* xLog_;
    bool xIsLog_ = false;
    QValueAxis* yU_;
    QLogValueAxis* yP_;
    std::vector<Curve> curves_; // Ui, Uo, ΔP inner, ΔP annulus
    QLineSeries* currentLine_;
    QScatterSeries* currentPoints_;
    std::vector<QLineSeries*> regimeLines_;
    std::vector<QGraphicsSimpleTextItem*> regimeLabels_;
    std::vector<double> lineX_; // where the regime lines drawn stand

    QChartView* sensitivityView_;
    QChart* sensitivityChart_;
    QHorizontalBarSeries* bars_;
    QBarSet* lowBars_;
    QBarSet* highBars_;
    QBarCategoryAxis* inputsAxis_;
    QValueAxis* changeAxis_;
};

} // namespace explore
