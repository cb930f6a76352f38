// What the details panel, the validity notes and "Copy results" say about a calculation.
#include "form/details.h"
#include "tests/roadfixture.h"
#include "thermal/validity.h"

#include <QTest>

#include <map>
#include <set>

using thermal::Field;
using thermal::NoteKind;

namespace {

using fixture::run;
using fixture::Texts;
using fixture::with;

const Texts air{{"L_i", "2"},   {"L_o", "2"},   {"e_i", "0.05"}, {"e_o", "0.05"}, {"T_bi", "60"},
                {"T_bo", "20"}, {"v_i", "10"},  {"v_o", "5"},    {"e1", "20"},    {"e2", "50"},
                {"e3", "25"},   {"e7", "0.0001"}, {"e8", "0.0002"}};
const Texts water{{"L_i", "2"},   {"L_o", "2"},  {"e_i", "0.05"}, {"e_o", "0.05"}, {"T_bi", "60"},
                  {"T_bo", "20"}, {"v_i", "1"},  {"v_o", "0.5"},  {"e1", "25"},    {"e2", "50"},
                  {"e7", "0"},    {"e8", "0"}};

} // namespace

Q_DECLARE_METATYPE(Texts)

class TestDetails : public QObject {
    Q_OBJECT
private slots:
    void significant_data();
    void significant();
    void notes_data();
    void notes();
    void panelListsTheRoad();
    void sharesAddUpToTheWhole();
    void copyText();
};

void TestDetails::significant_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("below one") << 0.70634 << "0.7063";
    QTest::newRow("keeps trailing zeros") << 48.8 << "48.80";
    QTest::newRow("four digits whole") << 1753.57 << "1754";
    QTest::newRow("large") << 11620.4 << "1.162·10⁴";
    QTest::newRow("small") << 0.00029607 << "2.961·10⁻⁴";
    QTest::newRow("rounds into the next power") << 9999.6 << "1.000·10⁴";
    QTest::newRow("smallest plain") << 0.001 << "0.001000";
    QTest::newRow("negative small") << -0.00079617 << "-7.962·10⁻⁴";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("viscosity") << 1.9118e-5 << "1.912·10⁻⁵";
    QTest::newRow("nan") << std::nan("") << "nan";
}

void TestDetails::significant()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(form::significant(value), text);
}

void TestDetails::notes_data()
{
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QString>("fluid");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<QList<int>>("kinds");
    QTest::newRow("worked example: none") << 4 << "Water" << water << QList<int>{};
    QTest::newRow("air, fouled: none") << 1 << "Air" << air << QList<int>{};
    QTest::newRow("hot water") << 4 << "Water" << with(water, {{"T_bi", "130"}, {"T_bo", "110"}})
                               << QList<int>{int(NoteKind::WaterTemperature)};
    QTest::newRow("freezing water, turbulent at Pr > 160")
        << 4 << "Water" << with(water, {{"T_bi", "-60"}, {"T_bo", "-60"}, {"v_i", "40"}, {"v_o", "20"}})
        << QList<int>{int(NoteKind::WaterTemperature), int(NoteKind::DittusBoelterPr), int(NoteKind::DittusBoelterPr)};
    QTest::newRow("very cold water, transitional at Pr > 2000")
        << 4 << "Water" << with(water, {{"T_bi", "-100"}, {"T_bo", "-100"}, {"v_i", "VI"}, {"v_o", "VO"}})
        << QList<int>{int(NoteKind::WaterTemperature), int(NoteKind::GnielinskiPr), int(NoteKind::GnielinskiPr)};
    QTest::newRow("negative velocity") << 2 << "Air" << with(air, {{"v_i", "-100"}})
                                       << QList<int>{int(NoteKind::NegativeVelocity)};
    QTest::newRow("negative fouling") << 3 << "Water" << with(water, {{"e7", "-0.0001"}, {"e8", "-0.0001"}})
                                      << QList<int>{int(NoteKind::NegativeFouling), int(NoteKind::NegativeFouling)};
    // Without fouling in the configuration, e7 and e8 are not read, whatever they hold.
    QTest::newRow("fouling fields unread") << 4 << "Water" << with(water, {{"e7", "-1"}}) << QList<int>{};
}

void TestDetails::notes()
{
    QFETCH(int, configuration);
    QFETCH(QString, fluid);
    QFETCH(Texts, texts);
    QFETCH(QList<int>, kinds);
    if (texts["v_i"] == "VI") {
        // A velocity that puts both streams in the transitional range at this viscosity.
        const auto probe = run(configuration, fluid.toUtf8().constData(), with(texts, {{"v_i", "1"}, {"v_o", "1"}}));
        texts["v_i"] = std::to_string(5000 / probe.rex);
        texts["v_o"] = std::to_string(5000 / probe.rex1);
    }
    const auto road = run(configuration, fluid.toUtf8().constData(), texts);
    QList<int> found;
    for (const thermal::Note& note : thermal::validityNotes(road, configuration, fluid.toStdString())) {
        found << int(note.kind);
        QVERIFY(!note.text.empty());
    }
    QCOMPARE(found, kinds);
}

void TestDetails::panelListsTheRoad()
{
    const auto road = run(1, "Air", air);
    QStringList cells;
    for (const form::DetailRow& row : form::detailsRows(road, 1))
        cells << row.cells[0] << row.cells[1] << row.cells[2];
    const auto shows = [&](double value, const QString& unit) {
        const QString text = form::significant(value);
        return cells.contains(text) || cells.contains(text + QLatin1Char(' ') + unit);
    };
    // Every quantity of the road stands in the panel, to four significant digits with its unit.
    for (const form::Quantity& q : form::roadQuantities(road, 1))
        QVERIFY2(shows(q.value, q.unit), qPrintable(q.name));
    QVERIFY(cells.contains(QStringLiteral("1.162·10⁴"))); // rex
    QVERIFY(cells.contains(QStringLiteral("48.80")));     // hi
    QVERIFY(cells.contains(QStringLiteral("0.7057")));    // prno
    QVERIFY(cells.contains(QStringLiteral("19.58 W/(m²·K)")));
    QVERIFY(cells.contains(QStringLiteral("inner: turbulent (Dittus–Boelter)")));
    QVERIFY(cells.contains(QStringLiteral("annulus: transitional (Gnielinski)")));
    // Configuration 4 has neither wall nor fouling terms.
    const auto thin = run(4, "Water", water);
    QStringList names;
    for (const form::Quantity& q : form::roadQuantities(thin, 4))
        if (q.group == QLatin1String("Resistances"))
            names << q.name;
    QCOMPARE(names, (QStringList{"1/(h_i·A_i)", "1/(h_o·A_o)"}));
}

void TestDetails::sharesAddUpToTheWhole()
{
    const auto road = run(1, "Air", air);
    double total = 0;
    for (const form::Quantity& q : form::roadQuantities(road, 1))
        if (q.group == QLatin1String("Resistances"))
            total += form::shareOfR(road, q.value);
    QVERIFY(std::abs(total - 100) < 1e-9);
}

void TestDetails::copyText()
{
    const auto road = run(2, "Air", air);
    const QStringList lines = form::copyText(road, 2, QStringLiteral("Air")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One "name = value unit" a line, inputs first, Ui and Uo as the results show them.
    for (const QString& line : lines)
        QVERIFY2(line.count(QStringLiteral(" = ")) == 1, qPrintable(line));
    QCOMPARE(lines.value(0), QStringLiteral("fluid = Air"));
    QCOMPARE(lines.value(1), QStringLiteral("configuration = Do not consider wall fouling factor"));
    QVERIFY(lines.contains(QStringLiteral("L_i = 2 m")));
    QVERIFY(lines.contains(QStringLiteral("ε_i = 0.05 mm")));
    QVERIFY(lines.contains(QStringLiteral("T_bo = 20 °C")));
    QVERIFY(lines.contains(QStringLiteral("D_o₁ = 25 mm")));
    QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("R_fi")));
    QVERIFY(lines.contains(QStringLiteral("inner tube regime = turbulent (Dittus–Boelter)")));
    QVERIFY(lines.contains(QStringLiteral("Ui = 19.683 W/(m²·K)")));
    QCOMPARE(lines.last(), QStringLiteral("Uo = 15.746 W/(m²·K)"));
}

QTEST_APPLESS_MAIN(TestDetails)
#include "tst_details.moc"
