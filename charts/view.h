#pragma once
// A chart as the user handles it: in a view of its own, copied as an image, and described to a
// screen reader.
//
//     QChartView* view = charts::newView(chart, parent, "profileChart", "Profile chart");
//     charts::describe(view, "T_i falls from " + charts::brief(80) + " to ...");
//     charts::copyImage(view);                    // onto the clipboard, as shown

#include <QString>

class QChart;
class QChartView;
class QWidget;

namespace charts {

// A view of `chart` (which it then owns) in `parent`, set up as prepare() does.
QChartView* newView(QChart* chart, QWidget* parent, const char* objectName,
                    const QString& accessibleName);
// Sets up a view made elsewhere (a class of its own that is a QChartView): antialiased, its
// chart's legend at the bottom, its object name and its accessible name set.
void prepare(QChartView* view, const char* objectName, const QString& accessibleName);

// Four significant digits: enough to read a chart by, short enough to listen to ("1.427",
// "1.5e+04").
QString brief(double x);
// brief(x), a space and `unit`.
QString brief(double x, const QString& unit);

// `text` as the view's accessible description, what a screen reader says of the chart; left
// alone when it says that already.
void describe(QWidget* view, const QString& text);

// The widget as it is drawn now, onto the clipboard.
void copyImage(QWidget* shown);

} // namespace charts
