// The calculation without windows: properties, flow regimes, the worked examples, the relations
// between configurations, and every way a press can fail.
#include "tests/roadfixture.h"
#include "thermal/convection.h"
#include "thermal/number.h"
#include "thermal/overall.h"
#include "thermal/properties.h"

#include <QTest>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

using thermal::Field;

namespace {

using fixture::run;
using fixture::Texts;
using fixture::with;

// Configuration 4 in water with the tube at 25 and the pipe at 50 gives both streams a 25 mm
// passage. The 40 °C film makes the annulus Reynolds number half the tube's (1.95e4 against
// 3.89e4), since only the velocity differs, 0.5 against 1.
const Texts waterExample{{"L_i", "2"},   {"L_o", "2"},   {"e_i", "0.05"}, {"e_o", "0.05"},
                         {"T_bi", "60"}, {"T_bo", "20"}, {"v_i", "1"},    {"v_o", "0.5"},
                         {"e1", "25"},   {"e2", "50"}};
// Air at the same film temperature, 10 m/s in the 20 mm bore (Re ≈ 1.16e4, turbulent) and 5 m/s in
// a 50 − 25 = 25 mm annulus (Re ≈ 7.26e3, transitional). It puts the two streams on either side of
// 10⁴, and e3 = 25 against e1 = 20 gives the thick wall its term.
const Texts airExample{{"L_i", "2"},   {"L_o", "2"},   {"e_i", "0.05"}, {"e_o", "0.05"},
                       {"T_bi", "60"}, {"T_bo", "20"}, {"v_i", "10"},   {"v_o", "5"},
                       {"e1", "20"},   {"e2", "50"},   {"e3", "25"}};

// Relative closeness for the rounded figures quoted with the worked examples.
bool near(double value, double expected, double tolerance)
{
    // Relative to the expected value, so an expected zero passes only an exact zero. Example:
    // 4.81e3 with tolerance 0.002 accepts 4800.4 to 4819.6.
    return std::abs(value - expected) <= tolerance * std::abs(expected);
}

} // namespace

// Needed so that QTest columns and QFETCH can carry the map of field texts by value.
Q_DECLARE_METATYPE(Texts)

class TestThermal : public QObject {
    Q_OBJECT
private slots:
    void properties_data();
    void properties();
    void propertiesAreSymmetric();
    void regimeBoundaries_data();
    void regimeBoundaries();
    void smoothWall();
    void roughnessStaysWithItsStream();
    void workedExampleWater();
    void workedExampleAir();
    void wallTermUsesTheInnerLength_data();
    void wallTermUsesTheInnerLength();
    void laminarInsideTurbulentAround();
    void foulingAddsItsTerms();
    void relations_data();
    void relations();
    void unreadFieldsMayHoldAnything();
    void failures_data();
    void failures();
    void zeroTotalResistance();
    void unphysicalValuesCarryOn();
};

void TestThermal::properties_data()
{
    QTest::addColumn<QString>("fluid");
    QTest::addColumn<double>("T_film");
    QTest::addColumn<double>("density");
    QTest::addColumn<double>("dynamic_vis");
    QTest::addColumn<double>("Sp_heat");
    QTest::addColumn<double>("th_cond");
    QTest::addColumn<double>("prno");
    // Zero stands for "not quoted" below.
    QTest::newRow("air 27 °C") << "Air" << 27.0 << 1.16 << 1.85e-5 << 1.01e3 << 2.63e-2 << 0.708;
    QTest::newRow("water 27 °C") << "Water" << 27.0 << 996.0 << 8.33e-4 << 4.07e3 << 0.615 << 5.51;
    QTest::newRow("water 40 °C") << "Water" << 40.0 << 992.0 << 6.37e-4 << 0.0 << 0.632 << 4.10;
    // Only the Prandtl number is quoted for this row, so the other four columns are skipped and
    // only the definition check below binds them.
    QTest::newRow("air 40 °C") << "Air" << 40.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.706;
    QTest::newRow("water 0 °C") << "Water" << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 12.3;
}

void TestThermal::properties()
{
    QFETCH(QString, fluid);
    QFETCH(double, T_film);
    // The bulk temperatures straddle T_film by 20 on each side, so their mean, the film
    // temperature, must come out as T_film itself. Example: 27 gives 7 and 47.
    const thermal::Properties p = thermal::properties(fluid.toStdString(), T_film - 20, T_film + 20);
    QCOMPARE(p.T_film, T_film);
    // qData reads the current row's column by name as QFETCH would, so the five expected values
    // can sit beside their computed ones and be looped over. Each column must really be double, as
    // declared above, for the cast to hold.
    const std::pair<const char*, std::pair<double, double>> checks[] = {
        {"density", {p.density, *static_cast<double*>(QTest::qData("density", qMetaTypeId<double>()))}},
        {"dynamic_vis", {p.dynamic_vis, *static_cast<double*>(QTest::qData("dynamic_vis", qMetaTypeId<double>()))}},
        {"Sp_heat", {p.Sp_heat, *static_cast<double*>(QTest::qData("Sp_heat", qMetaTypeId<double>()))}},
        {"th_cond", {p.th_cond, *static_cast<double*>(QTest::qData("th_cond", qMetaTypeId<double>()))}},
        {"prno", {p.prno, *static_cast<double*>(QTest::qData("prno", qMetaTypeId<double>()))}},
    };
    for (const auto& [name, pair] : checks) {
        // An expected zero marks a value the table does not quote; 0.006 allows the tables'
        // three-figure rounding.
        if (pair.second != 0.0)
            QVERIFY2(near(pair.first, pair.second, 0.006),
                     qPrintable(QStringLiteral("%1 = %2").arg(name).arg(pair.first)));
    }
    // Prandtl's definition holds exactly as evaluated.
    QCOMPARE(p.prno, p.dynamic_vis * p.Sp_heat / p.th_cond);
}

void TestThermal::propertiesAreSymmetric()
{
    // Swapping the bulk temperatures must change nothing: the film temperature is their mean, 40
    // here, whichever comes first.
    const auto a = thermal::properties("Water", 60, 20);
    const auto b = thermal::properties("Water", 20, 60);
    QCOMPARE(a.T_film, 40.0);
    QCOMPARE(a.density, b.density);
    QCOMPARE(a.prno, b.prno);
}

void TestThermal::regimeBoundaries_data()
{
    QTest::addColumn<double>("Re");
    QTest::addColumn<int>("regime");
    QTest::addColumn<double>("Nu");
    // Nu with f = 0.03 and Pr = 4.1, worked out independently: Gnielinski up to 10000, then
    // Dittus–Boelter; Nu jumps at both boundaries.
    QTest::newRow("just below 2300") << std::nextafter(2300.0, 0.0) << int(thermal::Regime::Laminar) << 3.66;
    // The boundary value itself belongs to the upper regime. Just below 2300 is laminar, while
    // 2300 is Gnielinski at 9.026, so Nu jumps there by design.
    QTest::newRow("exactly 2300") << 2300.0 << int(thermal::Regime::Transitional) << 9.02562431825417;
    QTest::newRow("just below 10000") << std::nextafter(10000.0, 0.0) << int(thermal::Regime::Transitional) << 62.485091434067336;
    // At 10⁴ the turbulent branch is Dittus–Boelter with n = 0.4: 0.023·10000^0.8·4.1^0.4 ≈
    // 36.45·1.758 ≈ 64.10. The transitional side just below gives 62.49.
    QTest::newRow("exactly 10000") << 10000.0 << int(thermal::Regime::Turbulent) << 64.09754245858794;
    // A negative Reynolds number falls to the laminar branch and its constant 3.66, with no
    // failure.
    QTest::newRow("negative") << -5000.0 << int(thermal::Regime::Laminar) << 3.66;
}

void TestThermal::regimeBoundaries()
{
    QFETCH(double, Re);
    QFETCH(int, regime);
    QFETCH(double, Nu);
    QCOMPARE(int(thermal::regime(Re)), regime);
    QVERIFY(near(thermal::nusselt(Re, 0.03, 4.1), Nu, 1e-14));
}

void TestThermal::smoothWall()
{
    const double Re = 5e4;
    // The smooth-wall value is pinned to 1e-14 relative, so any change to the zero-roughness
    // branch shows here.
    QVERIFY(near(thermal::friction(Re, 0.0, 0.025), 0.020713484921845646, 1e-14));
    // A rough wall raises the friction factor.
    QVERIFY(thermal::friction(Re, 0.05e-3, 0.025) > thermal::friction(Re, 0.0, 0.025));
}

void TestThermal::roughnessStaysWithItsStream()
{
    // Both streams transitional, where Nu depends on the friction factor.
    const Texts base = with(airExample, {{"v_i", "5"}});
    // Halving v_i brings the bore's Re to about 5.8e3, so both streams now lie between 2300 and
    // 10⁴.
    const auto r = run(2, "Air", base);
    QCOMPARE(int(r.regime), int(thermal::Regime::Transitional));
    QCOMPARE(int(r.regime1), int(thermal::Regime::Transitional));
    const auto roughOuter = run(2, "Air", with(base, {{"e_o", "0.5"}}));
    // Compared with == because QCOMPARE on doubles is fuzzy. Roughening one stream must leave the
    // other's h unchanged bit for bit.
    QVERIFY(roughOuter.hi == r.hi);
    QVERIFY(roughOuter.ho != r.ho);
    const auto roughInner = run(2, "Air", with(base, {{"e_i", "0.5"}}));
    QVERIFY(roughInner.ho == r.ho);
    QVERIFY(roughInner.hi != r.hi);
}

void TestThermal::workedExampleWater()
{
    const auto r = run(4, "Water", waterExample);
    QCOMPARE(r.props.T_film, 40.0);
    QVERIFY(near(r.props.prno, 4.10, 0.003));
    QVERIFY(near(r.rex, 3.89e4, 0.003));
    QVERIFY(near(r.rex1, 1.95e4, 0.003));
    QCOMPARE(int(r.regime), int(thermal::Regime::Turbulent));
    QCOMPARE(int(r.regime1), int(thermal::Regime::Turbulent));
    QVERIFY(near(r.hi, 4.81e3, 0.002));
    QVERIFY(near(r.ho, 2.76e3, 0.002));
    // This road takes π as 3.14, so the expected area is built the same way: 3.14·0.025·2 = 0.157.
    QCOMPARE(r.Ai, 3.14 * 25 / 1000 * 2);
    // Configuration 4's thin wall uses one diameter for both areas, so with equal lengths Ao
    // equals Ai.
    QCOMPARE(r.Ao, r.Ai);
    // 1/(4810·0.157) + 1/(2760·0.157) = 1.324e-3 + 2.308e-3 ≈ 3.63e-3, with no wall term.
    QVERIFY(near(r.R, 3.63e-3, 0.002));
    QCOMPARE(r.R_wall, 0.0);
    QCOMPARE(r.Ui, r.Uo);
    // 1/(R·Ai) ≈ 1/(3.632e-3·0.157) ≈ 1753.6, shown to three decimals.
    QCOMPARE(thermal::shownText(r.Ui), std::string("1753.572"));
}

void TestThermal::workedExampleAir()
{
    const auto r = run(2, "Air", airExample);
    QVERIFY(near(r.props.prno, 0.706, 0.002));
    QVERIFY(near(r.rex, 1.16e4, 0.005));
    QCOMPARE(int(r.regime), int(thermal::Regime::Turbulent));
    QVERIFY(near(r.rex1, 7.26e3, 0.002));
    QCOMPARE(int(r.regime1), int(thermal::Regime::Transitional));
    QVERIFY(near(r.hi, 48.8, 0.002));
    QVERIFY(near(r.ho, 26.4, 0.002));
    QVERIFY(near(r.Ai, 0.126, 0.005));
    QCOMPARE(r.Ao, 3.14 * 25 / 1000 * 2);
    // ln(25/20)/(376.8·2) = 0.22314/753.6 = 2.961e-4, the same value the wall-term test below
    // expects.
    QVERIFY(near(r.R_wall, 0.00029610343858042695, 1e-14));
    QVERIFY(near(r.R, 0.405, 0.002));
    QCOMPARE(r.R, r.R_hi + r.R_ho + r.R_wall);
    QCOMPARE(thermal::shownText(r.Ui), std::string("19.683"));
    // Ui·Ai = Uo·Ao and Ai/Ao = 20/25, so Uo = 0.8·Ui: 0.8·19.683 = 15.746.
    QCOMPARE(thermal::shownText(r.Uo), std::string("15.746"));
}

void TestThermal::wallTermUsesTheInnerLength_data()
{
    QTest::addColumn<int>("configuration");
    QTest::addColumn<double>("Ui");
    QTest::addColumn<double>("Uo");
    // L_i = 2 m, L_o = 3 m: the wall term is ln(25/20)/(376.8·2), worked out independently; with
    // L_o in its place it would be two thirds of that.
    QTest::newRow("1") << 1 << 24.438173356179675 << 13.033692456629163;
    QTest::newRow("2") << 2 << 24.56222625109486 << 13.099854000583928;
}

void TestThermal::wallTermUsesTheInnerLength()
{
    QFETCH(int, configuration);
    QFETCH(double, Ui);
    QFETCH(double, Uo);
    // One set of texts serves both rows: configuration 2 does not read e7 and e8, so its Ui and Uo
    // exceed configuration 1's only by the fouling terms. With L_o = 3, Ao grows while R_wall
    // stays at its 2 m value.
    const auto r = run(configuration, "Air", with(airExample, {{"L_o", "3"}, {"e7", "0.0001"}, {"e8", "0.0002"}}));
    QVERIFY(near(r.R_wall, 0.00029610343858042695, 1e-14));
    QVERIFY(near(r.Ui, Ui, 1e-14));
    QVERIFY(near(r.Uo, Uo, 1e-14));
}

void TestThermal::laminarInsideTurbulentAround()
{
    // Water at 40 °C, 0.05 m/s in the 25 mm tube (Re ≈ 1946) and 1 m/s in the annulus (Re ≈ 38912).
    const auto r = run(4, "Water", with(waterExample, {{"v_i", "0.05"}, {"v_o", "1"}}));
    QCOMPARE(int(r.regime), int(thermal::Regime::Laminar));
    QCOMPARE(int(r.regime1), int(thermal::Regime::Turbulent));
    // A laminar tube takes the constant 3.66, whatever Re and Pr are.
    QCOMPARE(r.Nu, 3.66);
    // h = 3.66·k/D ≈ 3.66·0.632/0.025 ≈ 92.5, with k at 40 °C.
    QVERIFY(near(r.hi, 92.56649874803976, 1e-14));
    QVERIFY(near(r.ho, 4806.717976688744, 1e-14));
    // The laminar side dominates: Ui stays just under h_i because the annulus h is fifty times
    // larger.
    QVERIFY(near(r.Ui, 90.81755831940565, 1e-14));
}

void TestThermal::foulingAddsItsTerms()
{
    const auto clean = run(2, "Air", airExample);
    // Clean configuration 2 against fouled configuration 1 on the same geometry isolates the two
    // fouling terms.
    const auto fouled = run(1, "Air", with(airExample, {{"e7", "0.0001"}, {"e8", "0.0002"}}));
    // R_fi = e7/Ai = 0.0001/(3.14·0.020·2) = 0.0001/0.1256.
    QVERIFY(near(fouled.R_fi, 0.0007961783439490445, 1e-14));
    QVERIFY(near(fouled.R_fo, 0.0012738853503184715, 1e-14));
    // 7.96e-4 + 1.274e-3 ≈ 2.07e-3, so fouling adds exactly its two terms to R.
    QVERIFY(near(fouled.R - clean.R, 2.07e-3, 0.005));
    QVERIFY(fouled.Ui < clean.Ui);
}

void TestThermal::relations_data()
{
    QTest::addColumn<int>("configuration");
    QTest::addColumn<int>("other");
    QTest::addColumn<QString>("fluid");
    QTest::addColumn<Texts>("texts");
    QTest::newRow("1 without fouling is 2") << 1 << 2 << "Air" << with(airExample, {{"e7", "0"}, {"e8", "0"}});
    QTest::newRow("3 without fouling is 4") << 3 << 4 << "Water" << with(waterExample, {{"e7", "0"}, {"e8", "0"}});
    // With D_o₁ = D_i₁ the thick wall has no wall term and is the thin wall of the same diameter.
    QTest::newRow("2 with no wall is 4") << 2 << 4 << "Water" << with(airExample, {{"e3", "20"}});
    QTest::newRow("3 without fouling is 4, unequal lengths") << 3 << 4 << "Water"
        << with(waterExample, {{"L_o", "3"}, {"e7", "0"}, {"e8", "0"}});
}

void TestThermal::relations()
{
    QFETCH(int, configuration);
    QFETCH(int, other);
    QFETCH(QString, fluid);
    QFETCH(Texts, texts);
    const auto a = run(configuration, fluid.toUtf8().constData(), texts);
    const auto b = run(other, fluid.toUtf8().constData(), texts);
    // Bit for bit: the missing terms add nothing.
    QVERIFY(a.Ui == b.Ui);
    QVERIFY(a.Uo == b.Uo);
    // Ui·Ai = Uo·Ao = 1/R, whatever the configuration.
    QVERIFY(near(a.Ui * a.Ai, a.Uo * a.Ao, 1e-15));
    // operator[] on the local copy may insert an empty entry for a missing key. It is harmless,
    // since the copy is read only here.
    if (configuration == 2 && texts["e3"] == texts["e1"])
        QCOMPARE(a.R_wall, 0.0);
    // Equal lengths and one shared diameter in configurations 3 and 4 give Ai = Ao, hence Ui = Uo.
    if (texts["L_i"] == texts["L_o"] && configuration >= 3)
        QCOMPARE(a.Ui, a.Uo);
}

void TestThermal::unreadFieldsMayHoldAnything()
{
    const auto r = run(2, "Air", airExample);
    // Each of these texts would fail if parsed, as the comma row in the failure table shows, so an
    // unchanged Ui proves configuration 2 never reads them.
    const auto junk = run(2, "Air", with(airExample, {{"e4", "junk"}, {"e5", ""}, {"e6", "1,5"}, {"e7", "x"}}));
    QVERIFY(junk.Ui == r.Ui);
    // With zero fouling, configuration 3 ignores e3 and e4 and gives configuration 4's Ui exactly.
    const auto thin = run(3, "Water", with(waterExample, {{"e3", "?"}, {"e4", "12"}, {"e7", "0"}, {"e8", "0"}}));
    QVERIFY(thin.Ui == run(4, "Water", waterExample).Ui);
}

void TestThermal::failures_data()
{
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QString>("fluid");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("marked");
    QTest::newRow("comma in a field") << 2 << "Air" << with(airExample, {{"L_i", "2,5"}})
                                      << "L_i: \"2,5\" is not a number" << QStringList{"L_i"};
    // airExample has no e8, so configuration 1 finds it empty; the message names R_fo and marks
    // e8.
    QTest::newRow("empty fouling field") << 1 << "Air" << with(airExample, {{"e7", "0.0001"}})
                                         << "R_fo: the field is empty" << QStringList{"e8"};
    QTest::newRow("unit typed after a diameter") << 4 << "Water" << with(waterExample, {{"e1", "25mm"}})
                                                 << "D₁: \"25mm\" is not a number" << QStringList{"e1"};
    // L_o is read before v_o, so only the first failure is reported and marked.
    QTest::newRow("first bad field wins") << 2 << "Air" << with(airExample, {{"v_o", "x"}, {"L_o", "y"}})
                                          << "L_o: \"y\" is not a number" << QStringList{"L_o"};
    // (−600 + 20)/2 = −290 °C, below −273; both temperatures are marked because their mean is at
    // fault.
    QTest::newRow("below absolute zero") << 4 << "Air" << with(waterExample, {{"T_bi", "-600"}})
                                         << "the mean temperature (T_bi + T_bo)/2 is below −273 °C"
                                         << QStringList{"T_bi", "T_bo"};
    QTest::newRow("zero inner velocity") << 2 << "Air" << with(airExample, {{"v_i", "0"}})
                                         << "a zero inner velocity v_i gives a Reynolds number of zero"
                                         << QStringList{"v_i"};
    QTest::newRow("zero outer velocity") << 4 << "Water" << with(waterExample, {{"v_o", "0"}})
                                         << "a zero outer velocity v_o gives a Reynolds number of zero"
                                         << QStringList{"v_o"};
    QTest::newRow("zero inner diameter") << 4 << "Water" << with(waterExample, {{"e1", "0"}})
                                         << "the inner diameter D₁ is zero or negative" << QStringList{"e1"};
    QTest::newRow("annulus width zero") << 2 << "Air" << with(airExample, {{"e2", "25"}})
                                        << "the annulus width D_i₂ − D_o₁ is zero or negative"
                                        << QStringList{"e2", "e3"};
    // Configuration 3's annulus runs from e1 to e2: 20 − 25 < 0.
    QTest::newRow("annulus width negative") << 3 << "Water" << with(waterExample, {{"e2", "20"}, {"e7", "0"}, {"e8", "0"}})
                                            << "the annulus width D₂ − D₁ is zero or negative"
                                            << QStringList{"e2", "e1"};
    QTest::newRow("zero inner length") << 2 << "Air" << with(airExample, {{"L_i", "0"}})
                                       << "the inner area A_i is zero: L_i is zero" << QStringList{"L_i"};
    QTest::newRow("zero outer length") << 4 << "Water" << with(waterExample, {{"L_o", "0"}})
                                       << "the outer area A_o is zero: L_o is zero" << QStringList{"L_o"};
    QTest::newRow("zero outer diameter of the inner tube") << 2 << "Air" << with(airExample, {{"e3", "0"}})
                                       << "the outer area A_o is zero: D_o₁ is zero" << QStringList{"e3"};
    // The width −1 − (−5) = 4 passes, so the failure falls on the wall term: −5/20 has no
    // logarithm.
    QTest::newRow("negative wall ratio") << 2 << "Air" << with(airExample, {{"e3", "-5"}, {"e2", "-1"}})
                                         << "the wall term ln(D_o₁/D_i₁) has no value: D_o₁/D_i₁ is zero or negative"
                                         << QStringList{"L_i", "e1", "e3"};
    QTest::newRow("negative roughness") << 2 << "Air" << with(airExample, {{"e_i", "-0.05"}})
                                        << "inner tube: the relative roughness ε/D is negative"
                                        << QStringList{"e_i", "v_i", "e1"};
    QTest::newRow("unknown fluid") << 2 << "Oil" << airExample << "unknown fluid \"Oil\""
                                   << QStringList{"T_bi", "T_bo"};
    // Lengths and diameters beyond the largest double, or nan: no pipe has them.
    QTest::newRow("a length beyond the largest double") << 2 << "Air" << with(airExample, {{"L_i", "1e309"}})
                                                        << "L_i = inf m: a length must be a finite number"
                                                        << QStringList{"L_i"};
    // A million nines parse to infinity, so the text is refused as not finite rather than as not a
    // number.
    QTest::newRow("a diameter of a million digits")
        << 4 << "Water" << with(waterExample, {{"e2", std::string(1000000, '9')}})
        << "D₂ = inf mm: a diameter must be a finite number" << QStringList{"e2"};
    QTest::newRow("an outer length of nan") << 4 << "Water" << with(waterExample, {{"L_o", "nan"}})
                                            << "L_o = nan m: a length must be a finite number" << QStringList{"L_o"};
    QTest::newRow("an infinite outer diameter of the inner tube")
        << 1 << "Air" << with(airExample, {{"e3", "-inf"}, {"e7", "0"}, {"e8", "0"}})
        << "D_o₁ = -inf mm: a diameter must be a finite number" << QStringList{"e3"};
    // Each value is finite alone, but 3.14·1e10/1000·1e305 ≈ 3.1e312 overflows, so both fields are
    // marked.
    QTest::newRow("an area beyond the largest double")
        << 4 << "Water" << with(waterExample, {{"L_i", "1e305"}, {"e1", "1e10"}})
        << "the inner area A_i = π·D₁·L_i is not finite" << QStringList{"L_i", "e1"};
}

void TestThermal::failures()
{
    QFETCH(int, configuration);
    QFETCH(QString, fluid);
    QFETCH(Texts, texts);
    QFETCH(QString, message);
    QFETCH(QStringList, marked);
    try {
        const auto r = run(configuration, fluid.toUtf8().constData(), texts);
        // Reaching here means no Failure was thrown, which is itself the test's failure.
        QFAIL(qPrintable(QStringLiteral("calculated Ui = %1 instead of failing").arg(r.Ui)));
    } catch (const thermal::Failure& e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
        QStringList names;
        // Each set bit in the failure's field mask becomes the name of its field. Sorting both
        // lists makes the comparison ignore the order in which fields were marked.
        for (int i = 0; i < thermal::fieldCount; ++i)
            if (e.fields & thermal::bit(Field(i)))
                names << QString::fromUtf8(thermal::fieldName(Field(i)).data());
        marked.sort();
        names.sort();
        QCOMPARE(names, marked);
    }
}

void TestThermal::zeroTotalResistance()
{
    // A negative fouling resistance that cancels the rest of R exactly leaves 1/(R·Ai) without a
    // value. Look for an inner velocity and an e7 whose term e7/Ai is exactly −R of the clean
    // tube (not every R has such an e7: the quotient can step over it).
    for (int tenths = 10; tenths < 30; ++tenths) {
        // Velocities "1.0" to "2.9" give twenty clean resistances to try.
        const std::string v_i = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
        const Texts texts = with(waterExample, {{"v_i", v_i}, {"e8", "0"}});
        const auto clean = run(4, "Water", texts);
        // e7/Ai = −R is the aim. Rounding in the division can step over it, so the guess is only a
        // start.
        const double guess = -clean.R * clean.Ai;
        double e7 = guess;
        // Each step restarts from the guess and moves |step| ulps down or up, trying −4 to +4. The
        // loop ends as soon as the quotient is exactly −R.
        for (int step = -4; step <= 4 && e7 / clean.Ai != -clean.R; ++step) {
            e7 = guess;
            for (int k = 0; k < std::abs(step); ++k)
                e7 = std::nextafter(e7, step < 0 ? -1.0 : 1.0);
        }
        if (e7 / clean.Ai != -clean.R)
            continue;
        char text[32];
        // %.17g prints enough digits for the text to parse back to the same double.
        std::snprintf(text, sizeof text, "%.17g", e7);
        try {
            // Configuration 3 adds e7/Ai to the clean R of configuration 4, which here makes R
            // exactly zero.
            run(3, "Water", with(texts, {{"e7", text}}));
            QFAIL("a zero total resistance gave a result");
        } catch (const thermal::Failure& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("the total resistance R is zero"));
            QCOMPARE(e.fields, thermal::bit(Field::e7) | thermal::bit(Field::e8));
        }
        // One exact cancellation is enough; the remaining velocities are not tried.
        return;
    }
    QFAIL("no fouling resistance cancels R exactly");
}

void TestThermal::unphysicalValuesCarryOn()
{
    // A negative fouling resistance and a negative velocity are shown as the formulas give them.
    const auto r = run(1, "Air", with(airExample, {{"e7", "-0.0001"}, {"e8", "0"}, {"v_i", "-100"}}));
    QCOMPARE(int(r.regime), int(thermal::Regime::Laminar));
    QVERIFY(std::isfinite(r.Ui));
    QCOMPARE(r.R_fi, -0.0001 / r.Ai);
    // Typed inf and nan travel through the arithmetic.
    const auto hot = run(4, "Water", with(waterExample, {{"v_i", "inf"}}));
    // An infinite velocity is not refused like a zero one: Re simply becomes infinite.
    QVERIFY(std::isinf(hot.rex));
    const auto unknown = run(4, "Water", with(waterExample, {{"T_bo", "nan"}}));
    QVERIFY(std::isnan(unknown.Ui));
}

// The tests need no QApplication; the moc include is required because the Q_OBJECT class is
// declared in this .cpp.
QTEST_APPLESS_MAIN(TestThermal)
#include "tst_thermal.moc"
