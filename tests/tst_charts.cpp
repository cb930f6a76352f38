// The chart plumbing the windows share: labels moved apart, curves broken where values are
// missing, and the greyed state.
#include "charts/curve.h"
#include "charts/greying.h"
#include "charts/labels.h"

#include <QApplication>
#include <QTest>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <cmath>

Q_DECLARE_METATYPE(std::vector<QRectF>)

class TestCharts : public QObject {
    Q_OBJECT
  private slots:
    void separate_data();
    void separate();
    void runsBreakAtMissingValues();
    void greying();
    void setPoints_data();
    void setPoints();
};

void TestCharts::separate_data() {
    // Labels 14 wide and 100 tall, as a line's label written upwards; the gap is 4.
    QTest::addColumn<std::vector<QRectF>>("boxes");
    QTest::addColumn<std::vector<QRectF>>("expected");
    const auto at = [](qreal x, qreal y) { return QRectF(x, y, 14, 100); };
    QTest::newRow("apart: unmoved") << std::vector{at(0, 10), at(30, 10), at(60, 10)}
                                    << std::vector{at(0, 10), at(30, 10), at(60, 10)};
    QTest::newRow("two overlapping: the second below the first")
        << std::vector{at(0, 10), at(5, 10)} << std::vector{at(0, 10), at(5, 114)};
    QTest::newRow("within the gap") << std::vector{at(0, 10), at(16, 10)}
                                    << std::vector{at(0, 10), at(16, 114)};
    QTest::newRow("just clear of the gap") << std::vector{at(0, 10), at(18, 10)}
                                           << std::vector{at(0, 10), at(18, 10)};
    QTest::newRow("three at one place: stacked")
        << std::vector{at(0, 10), at(2, 10), at(4, 10)}
        << std::vector{at(0, 10), at(2, 114), at(4, 218)};
    // The third meets only the first: it goes below it, where the second is not.
    QTest::newRow("a chain") << std::vector{at(0, 10), at(40, 10), at(8, 10)}
                             << std::vector{at(0, 10), at(40, 10), at(8, 114)};
    QTest::newRow("none") << std::vector<QRectF>{} << std::vector<QRectF>{};
}

void TestCharts::separate() {
    QFETCH(std::vector<QRectF>, boxes);
    QFETCH(std::vector<QRectF>, expected);
    const std::vector<QRectF> placed = charts::separate(boxes);
    QCOMPARE(placed.size(), expected.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        QCOMPARE(placed[i], expected[i]);
        for (std::size_t j = 0; j < i; ++j)
            QVERIFY(!placed[i].intersects(placed[j].adjusted(-3.9, -3.9, 3.9, 3.9)));
    }
}

void TestCharts::runsBreakAtMissingValues() {
    charts::Runs runs;
    QVERIFY(runs.empty() && runs.lowest() > runs.highest());
    const std::optional<double> ys[] = {1, 2, std::nullopt, 3, NAN, INFINITY, 5, -1};
    for (int i = 0; i < 8; ++i)
        runs.add(i, ys[i]);
    const std::vector<QList<QPointF>> expected{{{0, 1}, {1, 2}}, {{3, 3}}, {{6, 5}, {7, -1}}};
    QCOMPARE(runs.runs(), expected);
    QCOMPARE(runs.lowest(), -1.0);
    QCOMPARE(runs.highest(), 5.0);
    runs.clear();
    QVERIFY(runs.empty() && runs.lowest() > runs.highest());
}

void TestCharts::greying() {
    // A curve drawn in three pieces and a bar set, greyed and back; a piece made while greyed
    // is grey from the start. One legend entry for the curve, whatever its pieces.
    auto* c = new QChart;
    QChartView view(c);
    view.show();
    QChart& chart = *c;
    auto* x = new QValueAxis(&chart);
    auto* y = new QValueAxis(&chart);
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    const QColor blue(0, 90, 200), red(210, 60, 30);
    charts::Curve curve(&chart, QStringLiteral("Ui"), blue, x, y);
    QBarSet bars(QStringLiteral("bars"));
    charts::Greying greying;
    greying.add(&curve);
    greying.add(&bars, red, QColor(1, 2, 3));
    QCOMPARE(bars.color(), red);
    curve.draw({{{0, 1}}, {{2, 3}}});
    greying.setGreyed(true);
    QVERIFY(greying.greyed());
    curve.draw({{{0, 1}}, {{2, 3}}, {{4, 5}}});
    QCOMPARE(curve.pieces().size(), std::size_t(3));
    for (QLineSeries* s : curve.pieces())
        QCOMPARE(s->pen().color(), charts::grey);
    QCOMPARE(bars.color(), QColor(1, 2, 3));
    greying.setGreyed(false);
    for (QLineSeries* s : curve.pieces())
        QCOMPARE(s->pen().color(), blue);
    QCOMPARE(bars.color(), red);
    // Fewer runs: the pieces left over are emptied, not left with old points.
    curve.draw({{{0, 1}, {1, 1}}});
    QCOMPARE(curve.pieces()[0]->count(), 2);
    QCOMPARE(curve.pieces()[1]->count(), 0);
    QCOMPARE(curve.pieces()[2]->count(), 0);
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QStringList entries;
    for (QLegendMarker* m : chart.legend()->markers())
        if (m->isVisible()) entries << m->label();
    QCOMPARE(entries, QStringList{QStringLiteral("Ui")});
}

void TestCharts::setPoints_data() {
    QTest::addColumn<QList<QPointF>>("given");
    QTest::addColumn<bool>("replaced");
    const double y = 0.5;
    QTest::newRow("the same points") << QList<QPointF>{{0, 1}, {1, y}} << false;
    // QPointF's == takes these for equal; drawn, they would stand a whole bit apart.
    QTest::newRow("y one bit up")
        << QList<QPointF>{{0, 1}, {1, std::nextafter(y, 1.0)}} << true;
    QTest::newRow("x one bit down")
        << QList<QPointF>{{std::nextafter(0.0, -1.0), 1}, {1, y}} << true;
    QTest::newRow("a point fewer") << QList<QPointF>{{0, 1}} << true;
    QTest::newRow("a point more") << QList<QPointF>{{0, 1}, {1, y}, {2, 2}} << true;
    QTest::newRow("none") << QList<QPointF>{} << true;
}

void TestCharts::setPoints() {
    // A series given the points it has keeps them without a replace (which would lay its path
    // out again); any other points replace them, exactly as given.
    QFETCH(QList<QPointF>, given);
    QFETCH(bool, replaced);
    QLineSeries series;
    series.replace({{0, 1}, {1, 0.5}});
    int replaces = 0;
    connect(&series, &QXYSeries::pointsReplaced, &series, [&] { ++replaces; });
    charts::setPoints(&series, given);
    QCOMPARE(replaces, replaced ? 1 : 0);
    const QList<QPointF> now = series.points();
    QCOMPARE(now.size(), given.size());
    for (qsizetype i = 0; i < now.size(); ++i) {
        QVERIFY(now[i].x() == given[i].x());
        QVERIFY(now[i].y() == given[i].y());
    }
}

QTEST_MAIN(TestCharts)
#include "tst_charts.moc"
