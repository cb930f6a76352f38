// The "Explore U" window as a user meets it beside the main window: opening it, its defaults,
// following edits and failures live, new forms, the copied tables and image, and what a screen
// reader is told. Expected values come from whole calculations of the texts typed here.
#include "app/mainwindow.h"
#include "explore/decision.h"
#include "explore/explorewindow.h"
#include "streams/streamswindow.h"
#include "tests/roadfixture.h"
#include "tests/windowtexts.h"
#include "thermal/number.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QHorizontalBarSeries>
#include <QtCharts/QLineSeries>

#include <map>

using thermal::Field;

namespace {

using Texts = fixture::WindowTexts;
}
Q_DECLARE_METATYPE(fixture::WindowTexts)
namespace {
using fixture::airForm;
using fixture::airInputs;
using fixture::waterInputs;


// The texts of `a` and then `b`, as one set of field texts.
Texts merged(Texts a, const Texts& b) {
    for (const auto& [name, text] : b)
        a[name] = text;
    return a;
}

// Field texts by name as the calculation's fixture takes them.
fixture::Texts plain(const Texts& texts) {
    fixture::Texts out;
    for (const auto& [name, text] : texts)
        out[name.toStdString()] = text.toStdString();
    return out;
}

// A whole calculation of field texts by name, as a press would make it.
thermal::Road calculate(int configuration, const char* fluid, const Texts& texts) {
    return fixture::run(configuration, fluid, plain(texts));
}

QString roundTrip(double x) {
    return QString::fromStdString(thermal::roundTripText(x));
}

class Session {
  public:
    Session() {
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
    }

    QLineEdit* field(const QString& name) const {
        return root.findChild<QLineEdit*>(name, Qt::FindDirectChildrenOnly);
    }
    void type(const Texts& texts) {
        for (const auto& [name, text] : texts) {
            QLineEdit* f = field(name);
            if (!f) continue; // a form field the shown form lacks
            f->clear();
            QTest::keyClicks(f, text);
        }
    }
    void enter(int configuration) {
        root.findChild<QComboBox*>(QStringLiteral("popupMenu1"))
            ->setCurrentIndex(configuration - 1);
        QTest::mouseClick(root.findChild<QPushButton*>(QStringLiteral("b")), Qt::LeftButton);
    }
    // The air inputs in `configuration`, calculated once, and the window opened.
    void openOnAir(int configuration) {
        type(airInputs);
        enter(configuration);
        type(airForm);
        QTest::mouseClick(root.findChild<QPushButton*>(QStringLiteral("b2")), Qt::LeftButton);
        root.explore();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    QWidget* window() const { return root.findChild<QWidget*>(QStringLiteral("explore")); }
    explore::ExploreWindow* explorer() const {
        return static_cast<explore::ExploreWindow*>(window());
    }
    template <class T> T* in(const char* name) const {
        return window()->findChild<T*>(QLatin1String(name));
    }
    QString message() const { return in<QLabel>("message")->text(); }
    QStringList copied(const char* button) const {
        QApplication::clipboard()->clear();
        QTest::mouseClick(in<QPushButton>(button), Qt::LeftButton);
        QString text = QApplication::clipboard()->text();
        QStringList lines = text.split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
        return lines;
    }
    // The Ui curve of the sweep chart: its first unbroken run.
    QLineSeries* uiCurve() const {
        for (QAbstractSeries* s : in<QChartView>("sweepChart")->chart()->series())
            if (s->name() == QStringLiteral("Ui")) return static_cast<QLineSeries*>(s);
        return nullptr;
    }

    app::MainWindow root;
};

const QString sweepHeader = QStringLiteral("\tUi (W/(m²·K))\tUo (W/(m²·K))\thi (W/(m²·K))\tho "
                                           "(W/(m²·K))\trex\trex1\tdP_i (Pa)\tdP_o (Pa)");

} // namespace

class TestExplore : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void openedTwiceStaysOne();
    void defaults_data();
    void defaults();
    void defaultWithoutAVelocity_data();
    void defaultWithoutAVelocity();
    void startingRanges_data();
    void startingRanges();
    void decisions_data();
    void decisions();
    void followsAnEdit();
    void followsAFailure();
    void followsANewForm();
    void followsTheModelAndTheStreams();
    void openedBeforeAForm();
    void copiedSweepRoundTrips();
    void copiedSensitivities();
    void copiedImage();
    void sensitivityBarsWhenShown();
    void hoverShowsTheNearestPoint();
    void pointTexts();
    void regimeLabelsApart();
    void spacingChangedBackDrawsTheSame();
    void readableWithoutSight();
    void descriptions();
    void closesWithTheMainWindow();
};

void TestExplore::init() {
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible());
}

void TestExplore::openedTwiceStaysOne() {
    Session s;
    s.openOnAir(1);
    QWidget* first = s.window();
    QVERIFY(first && first->isVisible() && first->isWindow());
    QCOMPARE(first->windowTitle(), QStringLiteral("Explore U"));
    QVERIFY(!first->isModal());
    s.root.explore();
    QCOMPARE(s.root.findChildren<explore::ExploreWindow*>().size(), 1);
    QCOMPARE(s.window(), first);
    // Closed, the next call opens a new one.
    first->close();
    QTRY_VERIFY(!s.window());
    s.root.explore();
    QVERIFY(s.window() && s.window()->isVisible());
    QCOMPARE(s.root.findChildren<explore::ExploreWindow*>().size(), 1);
}

void TestExplore::defaults_data() {
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QStringList>("picker");
    QTest::newRow("thick wall with fouling")
        << 1 << QStringList{"L_i", "L_o",  "ε_i",  "ε_o",  "T_bi", "T_bo", "v_i",
                            "v_o", "D_i₁", "D_i₂", "D_o₁", "R_fi", "R_fo"};
    QTest::newRow("thick wall") << 2 << QStringList{"L_i", "L_o", "ε_i",  "ε_o",  "T_bi", "T_bo",
                                                    "v_i", "v_o", "D_i₁", "D_i₂", "D_o₁"};
    QTest::newRow("thin wall with fouling")
        << 3 << QStringList{"L_i", "L_o", "ε_i", "ε_o", "T_bi", "T_bo",
                            "v_i", "v_o", "D₁",  "D₂",  "R_fi", "R_fo"};
    QTest::newRow("thin wall") << 4 << QStringList{"L_i",  "L_o", "ε_i", "ε_o", "T_bi",
                                                   "T_bo", "v_i", "v_o", "D₁",  "D₂"};
}

void TestExplore::defaults() {
    QFETCH(int, configuration);
    QFETCH(QStringList, picker);
    Session s;
    s.openOnAir(configuration);
    auto* field = s.in<QComboBox>("field");
    QStringList items;
    for (int i = 0; i < field->count(); ++i)
        items << field->itemText(i);
    QCOMPARE(items, picker);
    // v_i = 10 m/s: from a tenth to ten times it, logarithmic, 200 points.
    QCOMPARE(field->currentText(), QStringLiteral("v_i"));
    QCOMPARE(s.in<QLineEdit>("from")->text(), QStringLiteral("1"));
    QCOMPARE(s.in<QLineEdit>("to")->text(), QStringLiteral("100"));
    QCOMPARE(s.in<QComboBox>("spacing")->currentText(), QStringLiteral("logarithmic"));
    QCOMPARE(s.in<QSpinBox>("points")->value(), 200);
    QCOMPARE(s.in<QSpinBox>("points")->minimum(), 2);
    QCOMPARE(s.in<QSpinBox>("points")->maximum(), 5000);
    QCOMPARE(s.uiCurve()->count(), 200);
    QCOMPARE(s.message(), QString());
    QVERIFY(!s.explorer()->greyed());

    // A range within a decade is linear by default; one of more again logarithmic.
    s.in<QLineEdit>("to")->setText(QStringLiteral("9"));
    QCOMPARE(s.in<QComboBox>("spacing")->currentText(), QStringLiteral("linear"));
    s.in<QLineEdit>("to")->setText(QStringLiteral("11"));
    QCOMPARE(s.in<QComboBox>("spacing")->currentText(), QStringLiteral("logarithmic"));
    // Once chosen by the user, the spacing stays.
    s.in<QComboBox>("spacing")->setCurrentIndex(0);
    s.in<QLineEdit>("to")->setText(QStringLiteral("1000"));
    QCOMPARE(s.in<QComboBox>("spacing")->currentText(), QStringLiteral("linear"));
}

void TestExplore::defaultWithoutAVelocity_data() {
    QTest::addColumn<QString>("v_i");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("failure"); // of the inputs as they stand
    QTest::newRow("empty") << "" << "v_i has no number yet: sweeping 0.1 to 10 m/s."
                           << "v_i: the field is empty";
    QTest::newRow("0") << "0" << "v_i is 0: sweeping 0.1 to 10 m/s."
                       << "a zero inner velocity v_i gives a Reynolds number of zero";
}

void TestExplore::defaultWithoutAVelocity() {
    QFETCH(QString, v_i);
    QFETCH(QString, note);
    QFETCH(QString, failure);
    Session s;
    s.type(merged(airInputs, {{"v_i", v_i}}));
    s.enter(4);
    s.type(airForm);
    s.root.explore();
    QCOMPARE(s.in<QLineEdit>("from")->text(), QStringLiteral("0.1"));
    QCOMPARE(s.in<QLineEdit>("to")->text(), QStringLiteral("10"));
    QCOMPARE(s.in<QComboBox>("spacing")->currentText(), QStringLiteral("logarithmic"));
    // The sweep does not read v_i's own text: it calculates, and it is drawn. The inputs as they
    // stand do not calculate, and the window says both.
    QCOMPARE(s.explorer()->currentSweep().failures, 0);
    QCOMPARE(s.explorer()->currentSweep().lines.size(), std::size_t(2));
    QVERIFY(!s.explorer()->greyed());
    QCOMPARE(s.uiCurve()->count(), 200);
    QCOMPARE(s.message(), note + " No sensitivities: " + failure + ".");
    QVERIFY(s.explorer()->currentSensitivities().rows.empty());
    // Another "to" draws the new range; the note is gone with the typical range.
    s.in<QLineEdit>("to")->setText(QStringLiteral("5"));
    QCOMPARE(s.explorer()->currentSweep().points.back().x, 5.0);
    QVERIFY(!s.explorer()->greyed());
    QCOMPARE(s.message(), "No sensitivities: " + failure + ".");
    s.in<QLineEdit>("to")->setText(QStringLiteral("10"));
    QCOMPARE(s.message(), note + " No sensitivities: " + failure + ".");
    // v_i now has a number: the note no longer holds, and the sensitivities are back.
    s.type({{"v_i", "3"}});
    QCOMPARE(s.message(), QString());
    QVERIFY(!s.explorer()->currentSensitivities().rows.empty());
}

void TestExplore::startingRanges_data() {
    QTest::addColumn<int>("configuration");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    const Texts air = merged(airInputs, airForm); // D_i₁ 20, D_i₂ 50, D_o₁ 25 mm
    QTest::newRow("v_i 10: a hundredfold") << 1 << air << "v_i" << 1.0 << 100.0;
    QTest::newRow("T_bi 60: ±20 K") << 1 << air << "T_bi" << 40.0 << 80.0;
    QTest::newRow("R_fi 0: typical") << 1 << merged(air, {{"e7", "0"}}) << "e7" << 0.0 << 0.001;
    QTest::newRow("v_o empty: typical") << 1 << merged(air, {{"v_o", ""}}) << "v_o" << 0.1 << 10.0;
    // Diameters where the geometry calculates, 1 % to spare.
    QTest::newRow("D_i2 above D_o1") << 1 << air << "e2" << 25.25 << 500.0;
    QTest::newRow("D_o1 between D_i1 and D_i2") << 1 << air << "e3" << 20.2 << 49.5;
    QTest::newRow("D_i1 below D_o1") << 1 << air << "e1" << 2.0 << 24.75;
    QTest::newRow("D2 above D1, thin wall") << 4 << air << "e2" << 20.2 << 500.0;
    QTest::newRow("D1 below D2, thin wall") << 4 << air << "e1" << 2.0 << 49.5;
    QTest::newRow("D2 empty: the typical range above D1")
        << 4 << merged(air, {{"e2", ""}}) << "e2" << 20.2 << 100.0;
    QTest::newRow("D1 not a number: D2 unbounded")
        << 4 << merged(air, {{"e1", "x"}}) << "e2" << 5.0 << 500.0;
    QTest::newRow("D2 below D1 as typed: no room, the plain range")
        << 4 << merged(air, {{"e2", "1"}}) << "e2" << 0.1 << 10.0;
    // 0.99·30.3 = 29.997, to four digits as a user would type it.
    QTest::newRow("D_o1 with D_i2 of 30.3: four digits")
        << 2 << merged(air, {{"e2", "30.3"}}) << "e3" << 20.2 << 30.0;
}

void TestExplore::startingRanges() {
    QFETCH(int, configuration);
    QFETCH(Texts, texts);
    QFETCH(QString, field);
    QFETCH(double, from);
    QFETCH(double, to);
    const explore::Range r = explore::startingRange(
        fixture::inputs(configuration, "Air", plain(texts)), fixture::fieldNamed(field.toStdString()));
    QCOMPARE(r.from, from);
    QCOMPARE(r.to, to);
}

void TestExplore::decisions_data() {
    QTest::addColumn<bool>("haveInputs");
    QTest::addColumn<QString>("v_i");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<QString>("sweepFailure");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("failure");
    QTest::addColumn<bool>("drawSweep");
    QTest::addColumn<bool>("drawSensitivities");
    const QString empty = "v_i: the field is empty";
    QTest::newRow("before the first form")
        << false << "10" << 1.0 << 100.0 << ""
        << "No inputs yet: press \"Enter inputs\" in the main window." << true << false << false;
    QTest::newRow("the window's own field first")
        << true << "" << 1.0 << 100.0 << "from: \"one\" is not a number"
        << "from: \"one\" is not a number" << true << false << false;
    QTest::newRow("all calculates") << true << "10" << 1.0 << 100.0 << "" << "" << false << true
                                    << true;
    QTest::newRow("v_i empty, the typical range")
        << true << "" << 0.1 << 10.0 << ""
        << "v_i has no number yet: sweeping 0.1 to 10 m/s. No sensitivities: " + empty + "."
        << false << true << false;
    QTest::newRow("v_i empty, a range of the user's")
        << true << "" << 0.1 << 5.0 << "" << "No sensitivities: " + empty + "." << false << true
        << false;
    QTest::newRow("v_i 3 in the typical range: no note")
        << true << "3" << 0.1 << 10.0 << "" << "" << false << true << true;
    QTest::newRow("v_i 0") << true << "0" << 0.1 << 10.0 << ""
                           << "v_i is 0: sweeping 0.1 to 10 m/s. No sensitivities: a zero inner "
                              "velocity v_i gives a Reynolds number of zero."
                           << false << true << false;
    QTest::newRow("points fail at and below 0")
        << true << "10" << -1.0 << 1.0 << ""
        << "2 of 3 points fail, leaving gaps; the first at v_i = -1: inner tube: the friction "
           "factor has no value: 6.9/Re + ((ε/D)/3.7)^1.11 is zero or negative"
        << false << true << true;
}

void TestExplore::decisions() {
    QFETCH(bool, haveInputs);
    QFETCH(QString, v_i);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(QString, sweepFailure);
    QFETCH(QString, message);
    QFETCH(bool, failure);
    QFETCH(bool, drawSweep);
    QFETCH(bool, drawSensitivities);
    // Configuration 1 in air, swept as the window sweeps, with v_i typed as given.
    const thermal::InputTexts in =
        fixture::inputs(1, "Air", plain(merged(merged(airInputs, airForm), {{"v_i", v_i}})));
    thermal::Sweep sweep;
    if (sweepFailure.isEmpty())
        sweep = thermal::sweep(in, Field::v_i, from, to, 3,
                               from > 0 ? thermal::Spacing::Logarithmic : thermal::Spacing::Linear);
    QString sensitivityFailure;
    try {
        thermal::sensitivities(in);
    } catch (const thermal::Failure& e) {
        sensitivityFailure = QString::fromUtf8(e.what());
    }
    const explore::Decision d =
        explore::decide(haveInputs ? std::optional(in) : std::nullopt, Field::v_i, sweep,
                        sweepFailure, sensitivityFailure);
    QCOMPARE(d.message, message);
    QCOMPARE(d.failure, failure);
    QCOMPARE(d.drawSweep, drawSweep);
    QCOMPARE(d.drawSensitivities, drawSensitivities);
    // The dotted line of the input as typed, where it is a number and the sweep is drawn.
    const std::optional<double> typed =
        v_i.isEmpty() || !drawSweep ? std::nullopt : std::optional(v_i.toDouble());
    QCOMPARE(d.current, typed);

    // A crossing that could not be placed is said, and counted.
    if (QTest::currentDataTag() == QLatin1String("all calculates")) {
        sweep.unlocated = 1;
        QCOMPARE(explore::decide(in, Field::v_i, sweep, {}, {}).message,
                 QStringLiteral("1 regime change could not be placed: every value tried between "
                                "the two points fails."));
    }
}

void TestExplore::followsAnEdit() {
    Session s;
    s.openOnAir(1);
    const QString shownUi = s.root.findChild<QLabel*>(QStringLiteral("Ui_value"))->text();
    // A new outer velocity, typed and not calculated: the window follows at once.
    s.type({{"v_o", "7.5"}});
    const QStringList lines = s.copied("copyTable");
    QCOMPARE(lines.size(), 201);
    const QStringList last = lines.back().split(QLatin1Char('\t'));
    QCOMPARE(last[0], QStringLiteral("100"));
    const thermal::Road r =
        calculate(1, "Air", merged(merged(airInputs, airForm), {{"v_o", "7.5"}, {"v_i", "100"}}));
    QCOMPARE(last[1], roundTrip(r.Ui));
    QCOMPARE(last[2], roundTrip(r.Uo));
    // The main window's results still wait for a press.
    QCOMPARE(s.root.findChild<QLabel*>(QStringLiteral("Ui_value"))->text(), shownUi);
    QCOMPARE(s.field(QStringLiteral("v_o"))->text(), QStringLiteral("7.5"));

    // The fluid too.
    s.root.findChild<QComboBox*>(QStringLiteral("popupMenu"))->setCurrentIndex(1);
    const QStringList water = s.copied("copyTable");
    const thermal::Road w =
        calculate(1, "Water", merged(merged(airInputs, airForm), {{"v_o", "7.5"}, {"v_i", "100"}}));
    QCOMPARE(water.back().split(QLatin1Char('\t'))[1], roundTrip(w.Ui));
}

void TestExplore::followsAFailure() {
    Session s;
    s.openOnAir(3);
    const QColor drawn = s.uiCurve()->pen().color();
    s.type({{"v_o", "5x"}});
    // The failure of a press, in the window; the last curves stay, greyed.
    QCOMPARE(s.message(), QStringLiteral("v_o: \"5x\" is not a number"));
    QVERIFY(s.explorer()->greyed());
    QCOMPARE(s.uiCurve()->count(), 200);
    QVERIFY(s.uiCurve()->pen().color() != drawn);
    const QStringList lines = s.copied("copyTable");
    QCOMPARE(lines.size(), 201);
    QCOMPARE(lines[1], QStringLiteral("1\tv_o: \"5x\" is not a number"));

    // A range that cannot be swept logarithmically.
    s.type({{"v_o", "5"}});
    QVERIFY(!s.explorer()->greyed());
    QCOMPARE(s.uiCurve()->pen().color(), drawn);
    s.in<QLineEdit>("from")->setText(QStringLiteral("0"));
    s.in<QComboBox>("spacing")->setCurrentIndex(1);
    QVERIFY(s.explorer()->greyed());
    QVERIFY2(s.message().contains(QStringLiteral("logarithmic")), qPrintable(s.message()));
    s.in<QLineEdit>("from")->setText(QStringLiteral("one"));
    QCOMPARE(s.message(), QStringLiteral("from: \"one\" is not a number"));

    // Some points fail: they leave a gap, and the window says how many.
    s.in<QLineEdit>("from")->setText(QStringLiteral("-1"));
    s.in<QLineEdit>("to")->setText(QStringLiteral("1"));
    s.in<QComboBox>("spacing")->setCurrentIndex(0);
    s.in<QSpinBox>("points")->setValue(5);
    QVERIFY(!s.explorer()->greyed());
    QVERIFY2(s.message().startsWith(QStringLiteral("3 of 5 points fail")), qPrintable(s.message()));
    QCOMPARE(s.uiCurve()->count(), 2); // 0.5 and 1 m/s

    // A point that fails in the middle splits the curve: L_i = 0 leaves A_i without area, while
    // a negative length calculates (to what the formulas give).
    auto* field = s.in<QComboBox>("field");
    field->setCurrentIndex(field->findText(QStringLiteral("L_i")));
    s.in<QLineEdit>("from")->setText(QStringLiteral("-1"));
    s.in<QLineEdit>("to")->setText(QStringLiteral("1"));
    s.in<QComboBox>("spacing")->setCurrentIndex(0);
    s.in<QSpinBox>("points")->setValue(5);
    QVERIFY2(s.message().startsWith(QStringLiteral("1 of 5 points fail")), qPrintable(s.message()));
    QList<int> pieces;
    for (QAbstractSeries* series : s.in<QChartView>("sweepChart")->chart()->series())
        if (series->name() == QLatin1String("Ui") && static_cast<QLineSeries*>(series)->count() > 0)
            pieces << static_cast<QLineSeries*>(series)->count();
    QCOMPARE(pieces, (QList<int>{2, 2}));
}

void TestExplore::followsANewForm() {
    Session s;
    s.openOnAir(1);
    auto* field = s.in<QComboBox>("field");
    // Sweeping D_o₁, which the thin-wall forms do not read: between D_i₁ and D_i₂, where the
    // tube has a wall and the annulus a width.
    field->setCurrentIndex(field->findText(QStringLiteral("D_o₁")));
    QCOMPARE(s.in<QLineEdit>("from")->text(), QStringLiteral("20.2"));
    QCOMPARE(s.in<QLineEdit>("to")->text(), QStringLiteral("49.5"));
    QCOMPARE(s.in<QComboBox>("spacing")->currentText(), QStringLiteral("linear"));
    QCOMPARE(s.explorer()->currentSweep().failures, 0);
    QCOMPARE(s.copied("copyTable").front(), QStringLiteral("e3 (mm)") + sweepHeader);
    s.enter(3);
    QCOMPARE(field->currentText(), QStringLiteral("v_i"));
    QCOMPARE(field->count(), 12);
    QCOMPARE(s.in<QLineEdit>("from")->text(), QStringLiteral("1"));
    // The new form's fields are empty: its failure is shown until they are filled.
    QCOMPARE(s.message(), QStringLiteral("D₁: the field is empty"));
    s.type(airForm);
    QCOMPARE(s.message(), QString());
    const QStringList lines = s.copied("copyTable");
    const thermal::Road r = calculate(3, "Air", merged(merged(airInputs, airForm), {{"v_i", "1"}}));
    QCOMPARE(lines[1].split(QLatin1Char('\t'))[1], roundTrip(r.Ui));

    // A swept input the new form reads too stays swept.
    field->setCurrentIndex(field->findText(QStringLiteral("T_bo")));
    QCOMPARE(s.in<QLineEdit>("from")->text(), QStringLiteral("0"));
    QCOMPARE(s.in<QLineEdit>("to")->text(), QStringLiteral("40"));
    QCOMPARE(s.in<QComboBox>("spacing")->currentText(), QStringLiteral("linear"));
    s.enter(2);
    QCOMPARE(field->currentText(), QStringLiteral("T_bo"));
    QCOMPARE(field->count(), 11);
}

void TestExplore::followsTheModelAndTheStreams() {
    Session s;
    s.openOnAir(1);
    auto* field = s.in<QComboBox>("field");
    auto* view = s.in<QChartView>("sweepChart");
    const auto items = [&] {
        QStringList out;
        for (int i = 0; i < field->count(); ++i)
            out << field->itemText(i);
        return out;
    };
    // The picker lists what the model reads, and the copied tables are the calculation's own of
    // the inputs as they stand: the sweep drawn, made again, and the sensitivities.
    const auto showsTheCalculation = [&] {
        const thermal::InputTexts in = *s.root.inputs();
        QStringList listed;
        for (const thermal::Input& i : thermal::sweptInputs(in))
            listed << QString::fromUtf8(thermal::fieldLabel(in.configuration, i));
        QCOMPARE(items(), listed);
        const thermal::Sweep& shown = s.explorer()->currentSweep();
        QCOMPARE(shown.model, in.model);
        const thermal::Sweep again =
            thermal::sweep(in, shown.field, shown.points.front().x, shown.points.back().x,
                           int(shown.points.size()), shown.spacing);
        QCOMPARE(s.copied("copyTable").join(QLatin1Char('\n')) + QLatin1Char('\n'),
                 QString::fromStdString(thermal::sweepTable(again)));
        QCOMPARE(s.copied("copySensitivities").join(QLatin1Char('\n')) + QLatin1Char('\n'),
                 QString::fromStdString(thermal::sensitivityTable(thermal::sensitivities(in))));
    };
    const QStringList classicItems = items();
    const QString classicTitle = view->chart()->title();
    const QString classicTable = s.copied("copyTable").join(QLatin1Char('\n'));

    // "Refined": air in both streams at the velocities, each at its own temperature and pressure.
    s.root.setModel(thermal::Model::Refined);
    showsTheCalculation();
    QCOMPARE(items(), classicItems + QStringList({QStringLiteral("p_i"), QStringLiteral("p_o")}));
    QCOMPARE(field->currentText(), QStringLiteral("v_i"));
    QVERIFY(s.copied("copyTable").join(QLatin1Char('\n')) != classicTable);
    QCOMPARE(view->chart()->title(), classicTitle + QStringLiteral(", model: Refined"));
    QVERIFY(view->accessibleDescription().startsWith(
        QStringLiteral("Model: Refined. Ui and Uo as v_i goes from 1 to 100 m/s")));
    QVERIFY(s.in<QChartView>("sensitivityChart")
                ->chart()
                ->title()
                .endsWith(QStringLiteral(", model: Refined")));

    // The inner stream given by its mass flow in the Streams window: v_i is no longer read, and
    // the sweep moves to the mass flow, over its typical range while it has no number.
    s.root.openStreams();
    streams::StreamsWindow* streams = s.root.streamsWindow();
    QVERIFY(streams);
    static_cast<QComboBox*>(streams->control(thermal::Stream::Inner, thermal::StreamInput::Flow))
        ->setCurrentText(QStringLiteral("Mass flow"));
    QCOMPARE(field->currentText(), QStringLiteral("ṁ_i"));
    QVERIFY(!items().contains(QStringLiteral("v_i")));
    QCOMPARE(s.in<QLineEdit>("from")->text(), QStringLiteral("0.01"));
    QCOMPARE(s.in<QLineEdit>("to")->text(), QStringLiteral("1"));
    QVERIFY2(s.message().startsWith(
                 QStringLiteral("ṁ_i has no number yet: sweeping 0.01 to 1 kg/s. No sensitivities: "
                                "Inner mass flow (kg/s): ")),
             qPrintable(s.message()));
    auto* massFlow = static_cast<QLineEdit*>(
        streams->control(thermal::Stream::Inner, thermal::StreamInput::MassFlow));
    massFlow->clear();
    QTest::keyClicks(massFlow, QStringLiteral("0.002"));
    QCOMPARE(s.message(), QString());
    showsTheCalculation();
    QCOMPARE(s.copied("copyTable").front(), QStringLiteral("m_dot_i (kg/s)") + sweepHeader);
    const QString readout =
        explore::pointText(s.explorer()->currentSweep().points[3],
                           s.explorer()->currentSweep().field, 1, thermal::Model::Refined);
    QVERIFY2(readout.startsWith(QStringLiteral("ṁ_i = ")) &&
                 readout.endsWith(QStringLiteral(", model: Refined")),
             qPrintable(readout));

    // A stream's pressure swept, around its value; then entrance effects.
    field->setCurrentIndex(field->findText(QStringLiteral("p_o")));
    QCOMPARE(s.in<QLineEdit>("from")->text(), QStringLiteral("0.101325"));
    QCOMPARE(s.in<QLineEdit>("to")->text(), QStringLiteral("10.1325"));
    showsTheCalculation();
    s.root.setModel(thermal::Model::RefinedWithEntrance);
    QCOMPARE(field->currentText(), QStringLiteral("p_o"));
    showsTheCalculation();
    QCOMPARE(view->chart()->title(),
             classicTitle + QStringLiteral(", model: Refined with entrance effects"));

    // Back to Classic: its inputs, v_i again, and its charts as they were.
    s.root.setModel(thermal::Model::Classic);
    QCOMPARE(items(), classicItems);
    QCOMPARE(field->currentText(), QStringLiteral("v_i"));
    QCOMPARE(view->chart()->title(), classicTitle);
    QCOMPARE(s.copied("copyTable").join(QLatin1Char('\n')), classicTable);
}

void TestExplore::openedBeforeAForm() {
    Session s;
    s.type(airInputs);
    s.root.explore();
    QCOMPARE(s.message(),
             QStringLiteral("No inputs yet: press \"Enter inputs\" in the main window."));
    QVERIFY(s.explorer()->greyed());
    QCOMPARE(s.in<QComboBox>("field")->count(), 0);
    s.enter(4);
    s.type(airForm);
    QVERIFY(!s.explorer()->greyed());
    QCOMPARE(s.in<QComboBox>("field")->currentText(), QStringLiteral("v_i"));
    QCOMPARE(s.in<QLineEdit>("from")->text(), QStringLiteral("1"));
    QCOMPARE(s.uiCurve()->count(), 200);
}

void TestExplore::copiedSweepRoundTrips() {
    Session s;
    s.openOnAir(2);
    const QStringList lines = s.copied("copyTable");
    QCOMPARE(lines.front(), QStringLiteral("v_i (m/s)") + sweepHeader);
    QCOMPARE(lines.size(), 201);
    // Row 37's first cell typed into v_i and read as a press reads it: the same row, to the bit.
    const QStringList row = lines[37].split(QLatin1Char('\t'));
    QCOMPARE(row.size(), 9);
    s.type({{"v_i", row[0]}});
    const thermal::Road r = thermal::calculate(s.root.inputs()->view());
    const double values[] = {r.Ui, r.Uo, r.hi, r.ho, r.rex, r.rex1};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(row[i + 1], roundTrip(values[i]));
    // A logarithmic sweep's inner point has all the digits its value needs: 1·100^(36/199).
    QCOMPARE(row[0], QStringLiteral("2.3004301197729182"));
}

void TestExplore::copiedSensitivities() {
    Session s;
    s.openOnAir(4);
    const QStringList lines = s.copied("copySensitivities");
    QCOMPARE(lines.front(),
             QStringLiteral("input\tlow\thigh\tUi at low\tUi at high\tUo at low\tUo at "
                            "high\tchange at low (%)\tchange at high (%)"));
    QCOMPARE(lines.size(), 1 + 10);
    QStringList names;
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        QCOMPARE(cells.size(), 9);
        names << cells[0];
        if (cells[0] == QStringLiteral("v_o")) {
            QCOMPARE(cells[1], QStringLiteral("4.5"));
            QCOMPARE(cells[2], QStringLiteral("5.5"));
            const thermal::Road r =
                calculate(4, "Air", merged(merged(airInputs, airForm), {{"v_o", "5.5"}}));
            QCOMPARE(cells[4], roundTrip(r.Ui));
            QCOMPARE(cells[6], roundTrip(r.Uo));
        }
    }
    names.sort();
    QCOMPARE(names,
             (QStringList{"L_i", "L_o", "T_bi", "T_bo", "e1", "e2", "e_i", "e_o", "v_i", "v_o"}));
}

void TestExplore::copiedImage() {
    Session s;
    s.openOnAir(1);
    for (int tab = 0; tab < 2; ++tab) {
        s.in<QTabWidget>("tabs")->setCurrentIndex(tab);
        QApplication::clipboard()->clear();
        QTest::mouseClick(s.in<QPushButton>("copyImage"), Qt::LeftButton);
        const QImage image = QApplication::clipboard()->image();
        QCOMPARE(image.size() / image.devicePixelRatio(),
                 s.in<QTabWidget>("tabs")->currentWidget()->size());
        // A chart, not a blank: its background and its curves or bars differ.
        QVERIFY(image.pixelColor(5, 5) != image.pixelColor(image.width() / 2, image.height() / 2) ||
                image.pixelColor(image.width() / 3, image.height() / 3) != image.pixelColor(5, 5));
    }
}

void TestExplore::sensitivityBarsWhenShown() {
    // Typed while the sweep's tab is in front: the sensitivity chart shows the bars of the inputs
    // as typed the moment its tab comes to the front, laid out as they stay, and follows while
    // it is in front.
    Session s;
    s.openOnAir(1);
    auto* tabs = s.in<QTabWidget>("tabs");
    auto* view = s.in<QChartView>("sensitivityChart");
    QCOMPARE(tabs->currentIndex(), 0);
    // Each bar's pair of changes after the text its name shows, from the bottom up.
    const auto bars = [&] {
        QStringList shown;
        const auto* series = static_cast<QHorizontalBarSeries*>(view->chart()->series().front());
        const auto* axis = static_cast<QBarCategoryAxis*>(view->chart()->axes(Qt::Vertical).front());
        for (int i = 0; i < axis->count(); ++i)
            shown << axis->at(i).section(QLatin1Char(' '), 2, 2) + QLatin1Char(' ') +
                         roundTrip(series->barSets()[0]->at(i)) + QLatin1Char(' ') +
                         roundTrip(series->barSets()[1]->at(i));
        return shown;
    };
    // The same from the sensitivities the window holds and the fields' texts.
    const auto expected = [&] {
        QStringList rows;
        const thermal::Sensitivities& sens = s.explorer()->currentSensitivities();
        for (auto row = sens.rows.rbegin(); row != sens.rows.rend(); ++row)
            rows << s.field(QString::fromUtf8(thermal::fieldName(row->field)))->text() +
                        QLatin1Char(' ') + roundTrip(row->atZero ? 0 : row->low.change) +
                        QLatin1Char(' ') + roundTrip(row->atZero ? 0 : row->high.change);
        return rows;
    };
    s.type({{"v_o", "6"}});
    const QStringList typed = expected();
    tabs->setCurrentIndex(1);
    QCOMPARE(bars(), typed);
    const QImage atOnce = view->grab().toImage();
    QCoreApplication::processEvents();
    QCOMPARE(view->grab().toImage(), atOnce);

    s.type({{"v_o", "7"}});
    QCOMPARE(bars(), expected());
    QVERIFY(bars() != typed);
}

void TestExplore::hoverShowsTheNearestPoint() {
    Session s;
    s.openOnAir(1);
    auto* view = s.in<QChartView>("sweepChart");
    QLineSeries* ui = s.uiCurve();
    // The pointer over the point at 10 m/s on the logarithmic axis (point 100 of 200).
    const thermal::SweepPoint& p = s.explorer()->currentSweep().points[100];
    const QPointF at = view->chart()->mapToPosition(QPointF(10.2, p.Ui), ui);
    const QPoint inViewport = view->mapFromScene(view->chart()->mapToScene(at));
    QTest::mouseMove(s.window()->windowHandle(), view->viewport()->mapTo(s.window(), inViewport));
    const QString readout = s.in<QLabel>("readout")->text();
    // Four significant digits throughout: 1·100^(100/199) = 10.116..., not its 17 digits.
    QVERIFY(std::fabs(p.x / 10 - 1) < 0.03);
    QCOMPARE(readout.section(QLatin1Char(':'), 0, 0), QStringLiteral("v_i = 10.12 m/s"));
    QCOMPARE(readout, explore::pointText(p, Field::v_i, 1));
    const auto digits = [](const QString& number) {
        return number.left(number.indexOf(QLatin1Char('e'))).remove(QLatin1Char('.')).size();
    };
    QVERIFY2(readout.startsWith(QStringLiteral("v_i = 10.12 m/s: Ui %1, Uo %2 W/(m²·K); ΔP inner "
                                               "tube %3 Pa, annulus %4 Pa; Re inner tube %5, ")
                                    .arg(QString::number(p.Ui, 'g', 4), QString::number(p.Uo, 'g', 4),
                                         QString::number(*p.dP_i, 'g', 4),
                                         QString::number(*p.dP_o, 'g', 4),
                                         QString::number(p.rex, 'g', 4))),
             qPrintable(readout));
    for (const double v : {p.Ui, p.Uo, *p.dP_i, *p.dP_o, p.rex, p.rex1})
        QVERIFY(digits(QString::number(v, 'g', 4)) <= 4);

    // An edit in the main window: the readout is of the new sweep at the same place (the plot
    // area may have moved with the new axis labels, and the nearest point with it).
    s.type({{"v_o", "7.5"}});
    const auto underPointer = [&] {
        return explore::pointText(*s.in<explore::SweepChart>("sweepChart")
                                       ->nearest(s.explorer()->currentSweep(), inViewport),
                                  Field::v_i, 1);
    };
    QCOMPARE(s.in<QLabel>("readout")->text(), underPointer());
    QVERIFY(s.in<QLabel>("readout")->text() != readout);
    // Inputs that fail: nothing drawn anew, and no values to read.
    s.type({{"v_o", "7.5x"}});
    QCOMPARE(s.in<QLabel>("readout")->text(), QString());
    s.type({{"v_o", "7.5"}});
    QCOMPARE(s.in<QLabel>("readout")->text(), underPointer());
    // The pointer gone from the chart: the readout clears with the next change.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view->viewport(), &leave);
    s.type({{"v_o", "5"}});
    QCOMPARE(s.in<QLabel>("readout")->text(), QString());
}

void TestExplore::pointTexts() {
    thermal::SweepPoint p;
    p.x = 0.00123456;
    p.ok = true;
    p.Ui = 1234.5678;
    p.Uo = 987.654321;
    p.rex = 16594.7;
    p.rex1 = 7264.53;
    p.dP_i = 5.30123;
    QCOMPARE(explore::pointText(p, Field::e7, 3),
             QStringLiteral("R_fi = 0.001235 m²K/W: Ui 1235, Uo 987.7 W/(m²·K); ΔP inner tube "
                            "5.301 Pa, annulus —; Re inner tube 1.659e+04, annulus 7265"));
    p.ok = false;
    p.x = 25.123456;
    p.failure = "the annulus width D_i₂ − D_o₁ is zero or negative";
    QCOMPARE(explore::pointText(p, Field::e2, 1),
             QStringLiteral("D_i₂ = 25.12 mm: the annulus width D_i₂ − D_o₁ is zero or negative"));
}

void TestExplore::regimeLabelsApart() {
    // Water's inner tube over 200 decades of v_i: its two crossings, a factor 4.3 apart, stand
    // a few pixels from each other; their labels do not overlap, and each stays beside its line.
    Session s;
    s.type(waterInputs);
    s.enter(4);
    s.type({{"e1", "20"}, {"e2", "50"}});
    s.root.explore();
    QVERIFY(QTest::qWaitForWindowExposed(s.window()));
    s.in<QLineEdit>("from")->setText(QStringLiteral("1e-100"));
    s.in<QLineEdit>("to")->setText(QStringLiteral("1e100"));
    QCOMPARE(s.in<QComboBox>("spacing")->currentText(), QStringLiteral("logarithmic"));
    const auto& lines = s.explorer()->currentSweep().lines;
    QCOMPARE(lines.size(), std::size_t(2));
    QChart* chart = s.in<QChartView>("sweepChart")->chart();
    std::vector<QRectF> boxes;
    for (QGraphicsItem* item : chart->childItems())
        if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item); text && text->isVisible())
            boxes.push_back(text->sceneBoundingRect());
    QCOMPARE(boxes.size(), std::size_t(2));
    QVERIFY(!boxes[0].intersects(boxes[1]));
    QLineSeries* ui = s.uiCurve();
    const double x0 = chart->mapToScene(chart->mapToPosition(QPointF(lines[0].x, 1), ui)).x();
    const double x1 = chart->mapToScene(chart->mapToPosition(QPointF(lines[1].x, 1), ui)).x();
    QVERIFY2(std::fabs(x1 - x0) < boxes[0].width(), "the lines stand apart anyway");
    for (std::size_t i = 0; i < 2; ++i) {
        const double x = i == 0 ? x0 : x1;
        QVERIFY(boxes[i].right() <= x + 0.5 && boxes[i].right() >= x - 3);
    }
}

void TestExplore::spacingChangedBackDrawsTheSame() {
    // The chart of a state is the same however the window came to it: a logarithmic axis taken
    // away leaves nothing of itself behind: one title along x, whichever kind of axis it is.
    Session s;
    s.openOnAir(1);
    auto* view = s.in<QChartView>("sweepChart");
    const auto labelled = [&](const QString& text) {
        QCoreApplication::processEvents();
        int n = 0;
        for (QGraphicsItem* item : view->scene()->items())
            if (auto* t = dynamic_cast<QGraphicsTextItem*>(item))
                n += t->isVisible() && t->toPlainText() == text;
        return n;
    };
    const QString title = QStringLiteral("v_i (m/s)");
    QCOMPARE(s.in<QComboBox>("spacing")->currentText(), QStringLiteral("logarithmic"));
    QCOMPARE(labelled(title), 1);
    const QImage log = view->grab().toImage();
    s.in<QLineEdit>("to")->setText(QStringLiteral("9"));
    QCOMPARE(s.in<QComboBox>("spacing")->currentText(), QStringLiteral("linear"));
    QCOMPARE(labelled(title), 1);
    const QImage linear = view->grab().toImage();
    s.in<QLineEdit>("to")->setText(QStringLiteral("100"));
    QCOMPARE(labelled(title), 1);
    QCOMPARE(view->grab().toImage(), log);
    s.in<QLineEdit>("to")->setText(QStringLiteral("9"));
    QCOMPARE(view->grab().toImage(), linear);
}

void TestExplore::readableWithoutSight() {
    Session s;
    s.openOnAir(1);
    for (QWidget* w : s.window()->findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
            qobject_cast<QSpinBox*>(w) || qobject_cast<QPushButton*>(w) ||
            qobject_cast<QChartView*>(w)) {
            if (w->parent() && qobject_cast<QSpinBox*>(w->parent()))
                continue; // the spin box's own line edit
            if (w->parent() && qobject_cast<QComboBox*>(w->parent())) continue;
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
            QVERIFY2(!w->objectName().isEmpty(), qPrintable(w->accessibleName()));
        }
    }
    const QString sweep = s.in<QChartView>("sweepChart")->accessibleDescription();
    QVERIFY2(sweep.startsWith(QStringLiteral(
                 "Ui and Uo as v_i goes from 1 to 100 m/s, 200 points, logarithmic.")),
             qPrintable(sweep));
    const QString sensitivity = s.in<QChartView>("sensitivityChart")->accessibleDescription();
    QVERIFY2(sensitivity.contains(QStringLiteral("Largest:")), qPrintable(sensitivity));
}

void TestExplore::descriptions() {
    // Made by hand: two points, one regime change, and three sensitivities over one at 0.
    thermal::Sweep s;
    s.field = Field::v_i;
    s.spacing = thermal::Spacing::Linear;
    s.points.resize(3);
    const double xs[] = {0.5, 1, 2};
    for (int k = 0; k < 3; ++k) {
        thermal::SweepPoint& p = s.points[static_cast<std::size_t>(k)];
        p.x = xs[k];
        p.ok = k != 1;
        p.Ui = 100 * (k + 1);
        p.Uo = 80 * (k + 1);
    }
    s.points[1].failure = "something failed";
    s.failures = 1;
    s.lines = {{0.75, thermal::Stream::Inner, 10000, thermal::Regime::Turbulent}};
    QCOMPARE(explore::sweepDescription(s, 3),
             QStringLiteral("Ui and Uo as v_i goes from 0.5 to 2 m/s, 3 points, linear. "
                            "At v_i = 0.5 m/s: Ui 100, Uo 80 W/(m²·K). At v_i = 2 m/s: Ui 300, Uo "
                            "240 W/(m²·K). Regime changes: inner tube turns turbulent at v_i = "
                            "0.75 m/s (Re = 10000). 1 of 3 points fail."));

    thermal::Sensitivities t;
    t.Ui = 1234.5678;
    const auto row = [](Field f, double low, double high, bool atZero = false) {
        thermal::SensitivityRow r;
        r.field = f;
        r.atZero = atZero;
        r.low.ok = r.high.ok = true;
        r.low.change = low;
        r.high.change = high;
        r.low.text = "lo";
        r.high.text = "hi";
        return r;
    };
    t.rows = {row(Field::e1, -12.3456, 10), row(Field::T_bi, 3, -2), row(Field::v_i, 1, 1),
              row(Field::L_o, 0.5, 0.5), row(Field::e_i, 0, 0, true)};
    t.rows[1].high.ok = false;
    QCOMPARE(explore::sensitivityDescription(t, 1),
             QStringLiteral("Change of Ui (now 1235 W/(m²·K)) with each input 10 % lower and "
                            "higher, temperatures 5 K. Largest: D_i₁ -12.35 % at lo, +10.00 % at "
                            "hi; T_bi +3.00 % at lo, fails at hi; v_i +1.00 % at lo, +1.00 % at "
                            "hi. No bar, at 0: ε_i."));
}

void TestExplore::closesWithTheMainWindow() {
    QPointer<QWidget> window;
    {
        Session s;
        s.openOnAir(1);
        window = s.window();
        QVERIFY(window && window->isVisible());
        s.root.close();
        QVERIFY(!window || !window->isVisible());
    }
    QTRY_VERIFY(window.isNull());
}

QTEST_MAIN(TestExplore)
#include "tst_explore.moc"
