#include "charts/view.h"

#include <QApplication>
#include <QClipboard>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>

namespace charts {

QChartView* newView(QChart* chart, QWidget* parent, const char* objectName,
                    const QString& accessibleName) {
    auto* view = new QChartView(chart, parent);
    prepare(view, objectName, accessibleName);
    return view;
}

void prepare(QChartView* view, const char* objectName, const QString& accessibleName) {
    view->chart()->legend()->setAlignment(Qt::AlignBottom);
    view->setObjectName(QLatin1String(objectName));
    view->setAccessibleName(accessibleName);
    view->setRenderHint(QPainter::Antialiasing);
}

QString brief(double x) {
    return QString::number(x, 'g', 4);
}

QString brief(double x, const QString& unit) {
    return brief(x) + QLatin1Char(' ') + unit;
}

void describe(QWidget* view, const QString& text) {
    if (view->accessibleDescription() != text) view->setAccessibleDescription(text);
}

void copyImage(QWidget* shown) {
    QApplication::clipboard()->setImage(shown->grab().toImage());
}

} // namespace charts
