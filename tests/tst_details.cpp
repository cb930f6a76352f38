// What the details panel, the validity notes and "Copy results" say about a calculation.
#include "form/details.h"
#include "form/presenter.h"
#include "tests/roadfixture.h"
#include "thermal/refined.h"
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
    void negativeWall_data();
    void negativeWall();
    void panelListsTheRoad();
    void sharesAddUpToTheWhole();
    void copyText();
    void present_data();
    void present();
    void presentFailure();
    void heatFlowsOneWay_data();
    void heatFlowsOneWay();
};

// Each row pins one output of form::significant. It keeps four significant digits, trailing zeros
// included, and writes the power of ten with superscripts. Taken together, the rows put plain
// notation between 0.001 (still plain, as "0.001000") and 10⁴ (11620.4 turns scientific). Rounding
// happens before the notation is chosen: 9999.6 rounds to 10000 and so comes out as "1.000·10⁴",
// not "10000". Zero and NaN get their own fixed texts.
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

// Runs once per row of significant_data, fetched by column name.
void TestDetails::significant()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(form::significant(value), text);
}

// Each row gives a configuration number, a fluid name, the input texts and the NoteKinds that
// validityNotes is expected to return, in order. A kind appears once per stream or field that
// raises it, so it can be listed twice.
void TestDetails::notes_data()
{
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QString>("fluid");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<QList<int>>("kinds");
    // The unaltered inputs must stay quiet, so any extra note here means a rule fires on ordinary
    // data.
    QTest::newRow("worked example: none") << 4 << "Water" << water << QList<int>{};
    QTest::newRow("air, fouled: none") << 1 << "Air" << air << QList<int>{};
    QTest::newRow("hot water") << 4 << "Water" << with(water, {{"T_bi", "130"}, {"T_bo", "110"}})
                               << QList<int>{int(NoteKind::WaterTemperature)};
    // At 40 and 20 m/s both streams are turbulent, and each stream with Pr above 160 adds its own
    // Dittus–Boelter note, hence two.
    QTest::newRow("freezing water, turbulent at Pr > 160")
        << 4 << "Water" << with(water, {{"T_bi", "-60"}, {"T_bo", "-60"}, {"v_i", "40"}, {"v_o", "20"}})
        << QList<int>{int(NoteKind::WaterTemperature), int(NoteKind::DittusBoelterPr), int(NoteKind::DittusBoelterPr)};
    // "VI" and "VO" are markers, not velocities: notes() replaces them before running.
    QTest::newRow("very cold water, transitional at Pr > 2000")
        << 4 << "Water" << with(water, {{"T_bi", "-100"}, {"T_bo", "-100"}, {"v_i", "VI"}, {"v_o", "VO"}})
        << QList<int>{int(NoteKind::WaterTemperature), int(NoteKind::GnielinskiPr), int(NoteKind::GnielinskiPr)};
    QTest::newRow("negative velocity") << 2 << "Air" << with(air, {{"v_i", "-100"}})
                                       << QList<int>{int(NoteKind::NegativeVelocity)};
    // Both fouling fields are negative, so one NegativeFouling note comes from each.
    QTest::newRow("negative fouling") << 3 << "Water" << with(water, {{"e7", "-0.0001"}, {"e8", "-0.0001"}})
                                      << QList<int>{int(NoteKind::NegativeFouling), int(NoteKind::NegativeFouling)};
    // Below Re = 2300 in the annulus (about 0.06 m/s here), and only there.
    QTest::newRow("laminar annulus") << 4 << "Water" << with(water, {{"v_o", "0.02"}})
                                     << QList<int>{int(NoteKind::LaminarAnnulus)};
    // A laminar inner tube raises no note; only the annulus has a laminar note.
    QTest::newRow("laminar tube, turbulent annulus") << 4 << "Water" << with(water, {{"v_i", "0.02"}})
                                                     << QList<int>{};
    QTest::newRow("laminar annulus, air") << 2 << "Air" << with(air, {{"v_o", "0.4"}})
                                          << QList<int>{int(NoteKind::LaminarAnnulus)};
    // The wall term goes negative when D_o₁ (e3) is below D_i₁ (e1): here 18 < 20.9.
    QTest::newRow("negative wall, fouled") << 1 << "Air" << with(air, {{"e3", "18"}, {"e1", "20.9"}})
                                           << QList<int>{int(NoteKind::NegativeWall)};
    QTest::newRow("negative wall") << 2 << "Water" << with(water, {{"e3", "24"}})
                                   << QList<int>{int(NoteKind::NegativeWall)};
    // With e3 equal to e1 (both 20) the wall term is zero rather than negative, so no note.
    QTest::newRow("no wall where D_o₁ = D_i₁") << 2 << "Air" << with(air, {{"e3", "20"}}) << QList<int>{};
    // The thin-wall forms have no wall term: their D_o₁ = D_i₁ field is not read.
    QTest::newRow("thin walls: D_o₁ unread") << 3 << "Air" << with(air, {{"e3", "1"}}) << QList<int>{};
    // Without fouling in the configuration, e7 and e8 are not read, whatever they hold.
    QTest::newRow("fouling fields unread") << 4 << "Water" << with(water, {{"e7", "-1"}}) << QList<int>{};
}

// Builds the inputs, resolving the velocity markers first, and compares the kinds of the returned
// notes with the expected list, order included.
void TestDetails::notes()
{
    QFETCH(int, configuration);
    QFETCH(QString, fluid);
    QFETCH(Texts, texts);
    QFETCH(QList<int>, kinds);
    // The probe runs both streams at 1 m/s. Dividing 5000 by its rex and rex1 then gives the
    // velocity that puts each stream at Re = 5000, assuming Re scales with v as ρvD/μ does. For
    // example, rex = 2000 gives v_i = 2.5 m/s.
    if (texts["v_i"] == "VI") {
        // A velocity that puts both streams in the transitional range at this viscosity.
        const auto probe = run(configuration, fluid.toUtf8().constData(), with(texts, {{"v_i", "1"}, {"v_o", "1"}}));
        // std::to_string writes six decimals, which the fixture parses as ordinary input text.
        texts["v_i"] = std::to_string(5000 / probe.rex);
        texts["v_o"] = std::to_string(5000 / probe.rex1);
    }
    const auto road = run(configuration, fluid.toUtf8().constData(), texts);
    QList<int> found;
    for (const thermal::Note& note : thermal::validityNotes(road, configuration, fluid.toStdString())) {
        found << int(note.kind);
        // Every note must carry text as well as a kind.
        QVERIFY(!note.text.empty());
    }
    // QList equality compares order as well, so the sequence validityNotes emits is part of what
    // is tested.
    QCOMPARE(found, kinds);
}

// The rows show how the note writes the two diameters. A value is kept as typed when short, and
// otherwise cut to four digits unless that would make the two look equal, in which case more
// digits are kept (up to six in the last close row). Large values use e+04 notation with trailing
// zeros dropped, unlike form::significant.
void TestDetails::negativeWall_data()
{
    QTest::addColumn<QString>("outside");
    QTest::addColumn<QString>("inside");
    QTest::addColumn<QString>("text");
    QTest::newRow("as typed") << "18" << "20.9"
                              << "D_o₁ = 18 mm is smaller than D_i₁ = 20.9 mm: the wall term comes out negative";
    QTest::newRow("four digits") << "12.3456" << "20.9"
                                 << "D_o₁ = 12.35 mm is smaller than D_i₁ = 20.9 mm: the wall term comes out negative";
    // Four digits would write both as 20.93, or as 21.
    QTest::newRow("apart at the fifth digit") << "20.93" << "20.935"
                                              << "D_o₁ = 20.93 mm is smaller than D_i₁ = 20.935 mm: the wall term comes out negative";
    QTest::newRow("apart at the sixth digit") << "20.9999" << "21"
                                              << "D_o₁ = 20.9999 mm is smaller than D_i₁ = 21 mm: the wall term comes out negative";
    QTest::newRow("large") << "12346" << "25000"
                           << "D_o₁ = 1.235e+04 mm is smaller than D_i₁ = 2.5e+04 mm: the wall term comes out negative";
}

void TestDetails::negativeWall()
{
    // The note's text, and the press that shows it under Ui and Uo; the result stays.
    QFETCH(QString, outside);
    QFETCH(QString, inside);
    QFETCH(QString, text);
    // e2 = 60000 keeps the outer pipe wider than e3 in every row, up to 12346 and 25000 mm, so the
    // annulus width stays positive and the calculation runs.
    const Texts texts = with(air, {{"e3", outside.toStdString()}, {"e1", inside.toStdString()}, {"e2", "60000"}});
    const auto road = run(1, "Air", texts);
    // The calculation still returns a result with a negative R_wall instead of failing.
    QVERIFY(road.R_wall < 0);
    const std::vector<thermal::Note> notes = thermal::validityNotes(road, 1, "Air");
    // The other inputs raise nothing, so exactly one note, the wall note, is expected.
    QCOMPARE(notes.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(notes[0].text), text);
}

// Each detail row becomes its cells joined by '|' after trailing empty cells are dropped. For
// example, {"R", "0.4066 K/W", ""} becomes "R|0.4066 K/W", while a leading empty cell stays, as in
// "|inner tube|annulus".
void TestDetails::panelListsTheRoad()
{
    const auto road = run(1, "Air", air);
    QStringList lines;
    for (const form::DetailRow& row : form::detailsRows(road, 1)) {
        QStringList cells{row.cells[0], row.cells[1], row.cells[2]};
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        lines << cells.join(QLatin1Char('|'));
    }
    // Worked out by hand from the fits and correlations (air at 40 °C; the inner stream
    // turbulent, the annulus transitional), to four significant digits.
    for (const char* line : {"T_film|40.00 °C", "ρ|1.111 kg/m³", "μ|1.912·10⁻⁵ Pa·s", "Pr|0.7057",
                             "|inner tube|annulus", "v (m/s)|10.00|5.000", "D (m)|0.02000|0.02500",
                             "Re|1.162·10⁴|7265", "f|0.03323|0.03605", "Nu|35.76|24.20",
                             "h (W/(m²·K))|48.80|26.42", "inner: turbulent (Dittus–Boelter)",
                             "annulus: transitional (Gnielinski)", "1/(h_i·A_i)|0.1631 K/W|40.12 %",
                             "wall|2.961·10⁻⁴ K/W|0.07283 %", "|k = 60 W/(m·K)", "R_fi/A_i|7.962·10⁻⁴ K/W|0.1958 %",
                             "R|0.4066 K/W", "Ui|19.58 W/(m²·K)", "Uo|15.67 W/(m²·K)",
                             // Flow with the exact π: A_c = π/4·D², π/4·(D_i₂² − D_o₁²); ΔP = f·L/D·ρv²/2.
                             "A_c (m²)|3.142·10⁻⁴|0.001473", "Q (m³/s)|0.003142|0.007363",
                             "ṁ (kg/s)|0.003491|0.008182", "f_ΔP|0.03323|0.03605", "ΔP (Pa)|184.6|40.06",
                             "P_pump (W)|0.5801|0.2950", "UA|2.460 W/K", "Ui clean|19.68 W/(m²·K)",
                             "Uo clean|15.75 W/(m²·K)", "Ui/Ui clean|0.9949 (99.49 %)"})
        QVERIFY2(lines.contains(QString::fromUtf8(line)), line);
    // Configuration 4 has neither wall nor fouling terms.
    QStringList names;
    // roadTable lists the resistance terms the configuration uses; for configuration 4 only the
    // two convective terms remain.
    for (const form::Quantity& q : form::roadTable(run(4, "Water", water), 4).resistances)
        names << q.symbol;
    QCOMPARE(names, (QStringList{"1/(h_i·A_i)", "1/(h_o·A_o)"}));
}

// Adds up every third cell that ends in " %" in the configuration 1 panel. These are the shares of
// the five resistance terms, such as 40.12 for the inner film and 0.07283 for the wall.
void TestDetails::sharesAddUpToTheWhole()
{
    const auto road = run(1, "Air", air);
    double total = 0;
    for (const form::DetailRow& row : form::detailsRows(road, 1))
        if (row.cells[2].endsWith(QLatin1String(" %")))
            total += row.cells[2].chopped(2).toDouble();
    // Five shares to four digits each: within their rounding of 100 %.
    QVERIFY2(std::abs(total - 100) < 0.01, qPrintable(QString::number(total)));
}

// Configuration 2 leaves out fouling, so no R_fi line and no "clean" values may appear. The copy
// gives Ui and Uo to three decimals, where the panel uses four significant digits.
void TestDetails::copyText()
{
    const auto road = run(2, "Air", air);
    // SkipEmptyParts drops blank separator lines, so index 0 is the first real line.
    const QStringList lines = form::copyText(road, 2, QStringLiteral("Air")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One "name = value unit" a line, inputs first, Ui and Uo as the results show them.
    for (const QString& line : lines)
        QVERIFY2(line.count(QStringLiteral(" = ")) == 1, qPrintable(line));
    // The fluid and configuration lines open the copy, ahead of all inputs.
    QCOMPARE(lines.value(0), QStringLiteral("fluid = Air"));
    QCOMPARE(lines.value(1), QStringLiteral("configuration = Do not consider wall fouling factor"));
    QVERIFY(lines.contains(QStringLiteral("L_i = 2 m")));
    QVERIFY(lines.contains(QStringLiteral("ε_i = 0.05 mm")));
    QVERIFY(lines.contains(QStringLiteral("T_bo = 20 °C")));
    QVERIFY(lines.contains(QStringLiteral("D_o₁ = 25 mm")));
    QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("R_fi")));
    QVERIFY(lines.contains(QStringLiteral("inner tube regime = turbulent (Dittus–Boelter)")));
    // These Ui and Uo match the "2 air" row of present_data, because both build the same inputs.
    QVERIFY(lines.contains(QStringLiteral("Ui = 19.683 W/(m²·K)")));
    QVERIFY(lines.contains(QStringLiteral("Uo = 15.746 W/(m²·K)")));
    // The flow quantities of each stream, and which π each kind of area uses.
    QVERIFY(lines.contains(QStringLiteral("inner tube ΔP = 184.6 Pa")));
    QVERIFY(lines.contains(QStringLiteral("annulus ΔP = 40.06 Pa")));
    QVERIFY(lines.contains(QStringLiteral("annulus A_c = 0.001473 m²")));
    QVERIFY(lines.contains(QStringLiteral("UA = 2.472 W/K")));
    QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("clean"))); // no fouling here
    // The last two lines state which π value each kind of quantity used. Heat-transfer areas use
    // 3.14, while the flow quantities use the full double value.
    QCOMPARE(lines.mid(lines.size() - 2), (QStringList{"π in A_i, A_o = 3.14", "π in A_c, Q, ṁ, ΔP = 3.141592653589793"}));
    // Where a flow quantity has no value the copy says so, and the calculation still stands: an
    // outer pipe of diameter 0 with a negative roughness gives a negative annulus width, a
    // laminar annulus, and a κ without a logarithm, while Ui and Uo are shown.
    const QString none = form::copyText(run(2, "Air", with(air, {{"e2", "0"}, {"e_o", "-5"}})), 2,
                                        QStringLiteral("Air"));
    // The leading newline makes the match start at the beginning of a line, so the result line is
    // found rather than some other line ending in "Ui = ".
    QVERIFY(none.contains(QStringLiteral("\nUi = ")));
    // An em dash stands in for the missing annulus pressure drop, and the unit is still written.
    QVERIFY2(none.contains(QStringLiteral("annulus ΔP = — Pa")), qPrintable(none));
}

// Each row gives a configuration and fluid, the Ui caption, the positions of the Ui value and of
// the Uo caption and value, the expected texts and the formula picture. Only "1 air" uses the long
// caption with a value at x = 150, and only "4 water" moves the Uo line down to y = 540.
void TestDetails::present_data()
{
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QString>("fluid");
    QTest::addColumn<QString>("uiCaption");
    QTest::addColumn<QPoint>("uiValueAt");
    QTest::addColumn<QPoint>("uoCaptionAt");
    QTest::addColumn<QPoint>("uoValueAt");
    QTest::addColumn<QString>("ui");
    QTest::addColumn<QString>("uo");
    QTest::addColumn<int>("formula");
    // Ui and Uo worked out independently with the same inputs (v 10 and 5 m/s for air, 1 and
    // 0.5 m/s for water; diameters 20, 50, 25 mm; R_fi 0.0001, R_fo 0.0002 where read).
    const QPoint at100(100, 510), at150(150, 510), uo20(20, 530), uo100(100, 530);
    using P = pictures::Picture;
    QTest::newRow("1 air") << 1 << "Air" << "Ui(W/m²k) =" << at150 << uo20 << QPoint(150, 530) << "19.583" << "15.666" << int(P::Formula1);
    QTest::newRow("1 water") << 1 << "Water" << "Ui =" << at100 << uo20 << uo100 << "1272.378" << "1017.902" << int(P::Formula1);
    QTest::newRow("2 air") << 2 << "Air" << "Ui =" << at100 << uo20 << uo100 << "19.683" << "15.746" << int(P::Formula2);
    QTest::newRow("2 water") << 2 << "Water" << "Ui =" << at100 << uo20 << uo100 << "1901.393" << "1521.114" << int(P::Formula2);
    // Configurations 3 and 4 are expected to give Ui equal to Uo.
    QTest::newRow("3 air") << 3 << "Air" << "Ui =" << at100 << uo20 << uo100 << "16.681" << "16.681" << int(P::Formula3);
    QTest::newRow("3 water") << 3 << "Water" << "Ui =" << at100 << uo20 << uo100 << "1143.333" << "1143.333" << int(P::Formula3);
    QTest::newRow("4 air") << 4 << "Air" << "Ui =" << at100 << uo20 << uo100 << "16.765" << "16.765" << int(P::Formula4);
    QTest::newRow("4 water") << 4 << "Water" << "Ui =" << at100 << QPoint(20, 540) << QPoint(100, 540) << "1740.232" << "1740.232" << int(P::Formula4);
}

void TestDetails::present()
{
    QFETCH(int, configuration);
    QFETCH(QString, fluid);
    QFETCH(QString, uiCaption);
    QFETCH(QPoint, uiValueAt);
    QFETCH(QPoint, uoCaptionAt);
    QFETCH(QPoint, uoValueAt);
    QFETCH(QString, ui);
    QFETCH(QString, uo);
    QFETCH(int, formula);
    // Overriding the diameters and fouling makes both fluids use the same geometry. It also sets
    // e1 = 20 and supplies e3 for water, whose fixture has 25 and no e3.
    const Texts texts = with(fluid == QLatin1String("Air") ? air : water,
                             {{"v_i", fluid == QLatin1String("Air") ? "10" : "1"}, {"e1", "20"}, {"e2", "50"},
                              {"e3", "25"}, {"e7", "0.0001"}, {"e8", "0.0002"}});
    const form::Presentation shown = form::present(fixture::inputs(configuration, fluid.toUtf8().constData(), texts));
    QVERIFY(!shown.failed);
    // The Uo caption follows the style of the Ui caption: short with short, long with long.
    const QString uoCaption = uiCaption == QLatin1String("Ui =") ? QStringLiteral("Uo =") : QStringLiteral("Uo(W/m²k) =");
    const QStringList names{"Ui_caption", "Ui_value", "Uo_caption", "Uo_value"};
    const QStringList textsShown{uiCaption, ui, uoCaption, uo};
    // The Ui caption sits at (20, 510) in every row.
    const QList<QPoint> places{QPoint(20, 510), uiValueAt, uoCaptionAt, uoValueAt};
    // results holds the four labels in the order Ui caption, Ui value, Uo caption, Uo value.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(shown.results[i].objectName, names[i]);
        QCOMPARE(shown.results[i].text, textsShown[i]);
        QCOMPARE(shown.results[i].at, places[i]);
    }
    QCOMPARE(int(shown.formula), formula);
    QCOMPARE(shown.details.front().cells[0], QStringLiteral("Calculation details"));
    QVERIFY(shown.copyText.startsWith(QStringLiteral("fluid = ") + fluid + QLatin1Char('\n')));
    // The copy writes Ui and Uo on consecutive lines, with the same number texts as the labels.
    QVERIFY(shown.copyText.contains(QStringLiteral("\nUi = %1 W/(m²·K)\nUo = %2 W/(m²·K)\n").arg(ui, uo)));
    QVERIFY(shown.notes.isEmpty());
    // A successful press leaves every failure field empty and marks no input.
    QVERIFY(shown.failureLine.isEmpty() && shown.report.isEmpty() && shown.marked == 0);
}

// Water in configuration 3 with e2 = 25 equal to e1 = 25 leaves an annulus of zero width, which
// makes the press fail.
void TestDetails::presentFailure()
{
    // No annulus: D₂ = D₁.
    const form::Presentation shown = form::present(fixture::inputs(3, "Water", with(water, {{"e2", "25"}})));
    QVERIFY(shown.failed);
    QCOMPARE(shown.failureLine, QStringLiteral("Cannot calculate: the annulus width D₂ − D₁ is zero or negative"));
    QCOMPARE(shown.report, QStringLiteral("double-pipe-u: cannot calculate: the annulus width D₂ − D₁ is zero or negative"));
    // marked is a bit mask over Field values; both diameters that set the annulus width are
    // flagged.
    QCOMPARE(shown.marked, thermal::bit(Field::e1) | thermal::bit(Field::e2));
    // On failure, nothing from a partial result is shown or copied.
    QVERIFY(shown.copyText.isEmpty() && shown.details.empty() && shown.results[0].text.isEmpty());
}

// Each row sets the two bulk temperatures and gives the direction wording expected in the panel
// and the copy.
void TestDetails::heatFlowsOneWay_data()
{
    QTest::addColumn<QString>("T_bi");
    QTest::addColumn<QString>("T_bo");
    QTest::addColumn<QString>("direction");
    QTest::newRow("the tube hotter") << "60" << "20" << "from the tube to the annulus";
    QTest::newRow("the annulus hotter") << "20" << "60" << "from the annulus to the tube";
    QTest::newRow("equal bulk temperatures") << "40" << "40" << "none: equal bulk temperatures";
}

void TestDetails::heatFlowsOneWay()
{
    // A refined press shows the heat flow as a magnitude and says which way it flows, in the
    // panel and in the copied text alike.
    QFETCH(QString, T_bi);
    QFETCH(QString, T_bo);
    QFETCH(QString, direction);
    // Configuration 2 reads the wall diameter, which the water fixture lacks, so e3 is given here
    // along with e1.
    thermal::InputTexts in = fixture::inputs(2, "Water", with(water, {{"T_bi", T_bi.toStdString()},
                                                                      {"T_bo", T_bo.toStdString()},
                                                                      {"e1", "20"}, {"e3", "25"}}));
    // The refined model is selected explicitly, and its streams are seeded from startingStreams
    // for the same fluid.
    in.model = thermal::Model::Refined;
    in.streams = thermal::startingStreams("Water");
    std::optional<thermal::Calculation> calculation;
    // A thrown Failure becomes a test failure carrying its message, instead of an exception
    // escaping the test function.
    try {
        calculation = thermal::calculateWhole(in);
    } catch (const thermal::Failure& failure) {
        QFAIL(failure.what());
    }
    // refined() must yield a refined part before its q is read.
    QVERIFY(calculation->refined());
    const double q = calculation->refined()->q;
    // q is signed: positive exactly when the tube is hotter. With equal temperatures both sides of
    // the comparison are false.
    QCOMPARE(q > 0, T_bi.toDouble() > T_bo.toDouble());
    const QString magnitude = form::significant(std::abs(q)) + QStringLiteral(" W");
    const form::Presentation shown = form::present(in);
    QVERIFY(!shown.failed);
    QStringList lines;
    for (const form::DetailRow& row : shown.details)
        lines << QStringList{row.cells[0], row.cells[1], row.cells[2]}.join(QLatin1Char('|'));
    // Here the rows are joined without dropping empty cells. The q row therefore ends in '|', and
    // the direction row follows it with empty first and third cells.
    const qsizetype at = lines.indexOf(QStringLiteral("q|") + magnitude + QLatin1Char('|'));
    QVERIFY2(at >= 0, qPrintable(lines.join(QLatin1Char('\n'))));
    QCOMPARE(lines.value(at + 1), QStringLiteral("|") + direction + QLatin1Char('|'));
    // With q = 0 the copy leaves the direction phrase out, because "none: equal bulk temperatures"
    // has no place in that sentence.
    const QString copied = q != 0 ? QStringLiteral("\nheat flow %1, q = |T_bi − T_bo|/R = %2\n").arg(direction, magnitude)
                                  : QStringLiteral("\nheat flow q = |T_bi − T_bo|/R = %1\n").arg(magnitude);
    QVERIFY2(shown.copyText.contains(copied), qPrintable(shown.copyText));
    // The magnitude is written without sign, so no "= −" may appear anywhere in the copy.
    QVERIFY(!shown.copyText.contains(QStringLiteral("= −")));
}

// QTEST_APPLESS_MAIN runs the slots without creating a QApplication. The moc include supplies the
// meta-object code that Q_OBJECT needs for a class declared in this .cpp.
QTEST_APPLESS_MAIN(TestDetails)
#include "tst_details.moc"
