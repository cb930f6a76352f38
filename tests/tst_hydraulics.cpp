// What follows from a calculation beyond Ui and Uo: each stream's flows, friction factor and
// pressure drop, the exchanger's UA and clean coefficients, quantities without a value, and the
// note on the Reynolds numbers where no friction factor is reliable.
//
// The expected values were worked out from the formulas by tools/hydraulics_values.py, which
// re-writes the road and the hydraulics in Python without the program's code.
#include "tests/roadfixture.h"
#include "thermal/hydraulics.h"
#include "thermal/validity.h"

#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

using thermal::Field;
using thermal::Maybe;
using thermal::NoteKind;
using thermal::Regime;
using thermal::Road;

namespace {

using fixture::run;
using fixture::Texts;
using fixture::with;

// Unequal lengths and roughness heights, so that a stream that takes the other's shows.
const Texts water{{"L_i", "2"},   {"L_o", "3"},   {"e_i", "0.05"}, {"e_o", "0.02"},
                  {"T_bi", "60"}, {"T_bo", "20"}, {"v_i", "1"},    {"v_o", "0.5"},
                  {"e1", "25"},   {"e2", "50"},   {"e7", "0"},     {"e8", "0"}};
const Texts air{{"L_i", "2"},   {"L_o", "2"},     {"e_i", "0.05"}, {"e_o", "0.05"}, {"T_bi", "60"},
                {"T_bo", "20"}, {"v_i", "10"},    {"v_o", "5"},    {"e1", "20"},    {"e2", "50"},
                {"e3", "25"},   {"e7", "0.0001"}, {"e8", "0.0002"}};

constexpr double none = std::numeric_limits<double>::quiet_NaN(); // "no value expected"

// Agreement with a value worked out in Python: the same formulas in another order of operations
// differ in the last few bits at most.
bool near(double value, double expected) {
    return std::abs(value - expected) <= 1e-12 * std::abs(expected);
}

// `quantity` holds `expected`, or has no value where `expected` is `none`.
QString mismatch(const char* name, Maybe quantity, double expected) {
    if (std::isnan(expected))
        return quantity
                   ? QStringLiteral("%1 = %2, expected none").arg(name).arg(*quantity, 0, 'g', 17)
                   : QString();
    if (!quantity)
        return QStringLiteral("%1 has no value, expected %2").arg(name).arg(expected, 0, 'g', 17);
    return near(*quantity, expected) ? QString()
                                     : QStringLiteral("%1 = %2, expected %3")
                                           .arg(name)
                                           .arg(*quantity, 0, 'g', 17)
                                           .arg(expected, 0, 'g', 17);
}

#define CHECK_QUANTITY(name, quantity, expected)                                                   \
    do {                                                                                           \
        const QString problem = mismatch(name, quantity, expected);                                \
        QVERIFY2(problem.isEmpty(), qPrintable(problem));                                          \
    } while (false)

struct Flow {
    double A_c, Q, m_dot, f, dP, power;
};

// Every quantity of `h` by name, for the tables of quantities without a value.
std::vector<std::pair<QString, Maybe>> byName(const thermal::Hydraulics& h) {
    std::vector<std::pair<QString, Maybe>> all;
    for (const auto& [prefix, s] :
         {std::pair{"inner.", &h.inner}, std::pair{"annulus.", &h.annulus}}) {
        const QString p = QString::fromLatin1(prefix);
        all.insert(all.end(), {{p + "A_c", s->A_c},
                               {p + "Q", s->Q},
                               {p + "m_dot", s->m_dot},
                               {p + "f", s->f},
                               {p + "dP", s->dP},
                               {p + "power", s->power}});
    }
    all.insert(all.end(), {{"UA", h.UA},
                           {"Ui_clean", h.Ui_clean},
                           {"Uo_clean", h.Uo_clean},
                           {"cleanliness", h.cleanliness}});
    return all;
}

void checkMissing(const thermal::Hydraulics& h, const QStringList& missing) {
    for (const auto& [name, quantity] : byName(h))
        QVERIFY2(quantity.has_value() != missing.contains(name),
                 qPrintable(name + (quantity ? QStringLiteral(" has a value")
                                             : QStringLiteral(" has none"))));
}

const QStringList noClean{"Ui_clean", "Uo_clean", "cleanliness"};
const QStringList noAnnulusFriction{"annulus.f", "annulus.dP", "annulus.power"};

// A road of configuration 4 as a calculation leaves it: D₁ = 25 mm, D₂ = 50 mm, both streams
// laminar at Re = 1000.
Road laminarRoad() {
    Road r{};
    const auto set = [&](Field f, double value) { r.number[static_cast<std::size_t>(f)] = value; };
    set(Field::L_i, 2);
    set(Field::L_o, 3);
    set(Field::v_i, 0.05);
    set(Field::v_o, 0.04);
    set(Field::e1, 25);
    set(Field::e2, 50);
    r.s = 0.025;
    r.props.density = 1000;
    r.rex = r.rex1 = 1000;
    r.regime = r.regime1 = Regime::Laminar;
    r.f = r.f1 = 0.05;
    r.Ai = r.Ao = 3.14 * 25 / 1000 * 2;
    r.R_hi = r.R_ho = 0.005;
    r.R = 0.01;
    r.Ui = r.Uo = 1 / (r.R * r.Ai);
    return r;
}

Road changed(const std::function<void(Road&)>& change) {
    Road r = laminarRoad();
    change(r);
    return r;
}

// A road with the two given Reynolds numbers and their regimes, air at 40 °C (Pr within every
// correlation's range) and nothing else that draws a note.
Road reynolds(double rex, double rex1) {
    Road r{};
    r.props.T_film = 40;
    r.props.prno = 0.7;
    r.rex = rex;
    r.rex1 = rex1;
    r.regime = thermal::regime(rex);
    r.regime1 = thermal::regime(rex1);
    return r;
}

QString friction(const char* stream, const char* Re) {
    return QStringLiteral(
               "%1: Re = %2 lies between 2300 and 4000, where no friction correlation is "
               "reliable.")
        .arg(QLatin1String(stream), QLatin1String(Re));
}

} // namespace

Q_DECLARE_METATYPE(Texts)
Q_DECLARE_METATYPE(Flow)
Q_DECLARE_METATYPE(Road)

class TestHydraulics : public QObject {
    Q_OBJECT
  private slots:
    void streams_data();
    void streams();
    void eitherDirection_data();
    void eitherDirection();
    void exchanger_data();
    void exchanger();
    void zeroFoulingIsClean_data();
    void zeroFoulingIsClean();
    void withoutValueFromInputs_data();
    void withoutValueFromInputs();
    void withoutValueByHand_data();
    void withoutValueByHand();
    void nanReynoldsKeepsTheRoadsFactor();
    void transitionalFrictionNote_data();
    void transitionalFrictionNote();
    void notesKeepTheirOrder();
    void temperatureNote_data();
    void temperatureNote();
};

void TestHydraulics::streams_data() {
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QString>("fluid");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<bool>("inner");
    QTest::addColumn<int>("regime");
    QTest::addColumn<Flow>("expected");
    const int laminar = int(Regime::Laminar), transitional = int(Regime::Transitional),
              turbulent = int(Regime::Turbulent);
    const Texts slow = with(water, {{"v_i", "0.05"}, {"v_o", "0.04"}});
    const Texts between = with(water, {{"v_i", "0.08"}, {"v_o", "0.2"}});
    // Configuration 4, water at 40 °C in a 25 mm tube inside a 50 mm pipe.
    QTest::newRow("tube turbulent, Re 38912")
        << 4 << "Water" << water << true << turbulent
        << Flow{0.0004908738521234052, 0.0004908738521234052, 0.4868782332854939,
                0.02696162505166748,   1069.6865041702529,    0.525081134866471};
    QTest::newRow("annulus turbulent, Re 19456")
        << 4 << "Water" << water << false << turbulent
        << Flow{0.0014726215563702159, 0.0007363107781851079, 0.7303173499282409,
                0.02739648900610761,   407.6023027449559,     0.30012196872418045};
    // Laminar: 64/Re in the tube; in the annulus (64/Re)·1.48829 at κ = 0.5 (f·Re = 95.25).
    QTest::newRow("tube laminar, Re 1946")
        << 4 << "Water" << slow << true << laminar
        << Flow{0.0004908738521234052, 2.4543692606170264e-05, 0.024343911664274697,
                0.032894793096984634,  3.2627035801706126,     8.007879373675871e-05};
    QTest::newRow("annulus laminar, Re 1556")
        << 4 << "Water" << slow << false << laminar
        << Flow{0.0014726215563702159, 5.8904862254808634e-05, 0.05842538799425928,
                0.061195982941222846,  5.826994502257031,      0.0003432383085149776};
    // From Re = 2300 on, the Haaland factor of the road.
    QTest::newRow("tube transitional, Re 3113")
        << 4 << "Water" << between << true << transitional
        << Flow{0.0004908738521234052, 3.926990816987242e-05, 0.038950258662839514,
                0.04529636349737555,   11.501480909292255,    0.00045166209912544757};
    QTest::newRow("annulus transitional, Re 7782")
        << 4 << "Water" << between << false << transitional
        << Flow{0.0014726215563702159, 0.0002945243112740432, 0.29212693997129646,
                0.034014012224443925,  80.96914728124545,     0.023847382337455387};
    // Thick walls: the tube's own diameter is D_i₁, the annulus lies between D_o₁ and D_i₂.
    QTest::newRow("configuration 1: tube of D_i1 = 20 mm")
        << 1 << "Water"
        << with(water, {{"e1", "20"}, {"e3", "25"}, {"e7", "0.0002"}, {"e8", "0.0001"}}) << true
        << turbulent << Flow{0.0003141592653589793, 0.0003141592653589793, 0.31160206930271606,
                             0.02868187419821053,   1422.4204626640872,    0.44686656758212906};
    QTest::newRow("configuration 1: annulus outside D_o1 = 25 mm")
        << 1 << "Air" << air << false << transitional
        << Flow{0.0014726215563702159, 0.007363107781851079, 0.008182122348368948,
                0.03605314179109019,   40.06341152643469,    0.29499121717779353};
    QTest::newRow("configuration 2: laminar annulus, κ = D_o1/D_i2")
        << 2 << "Air" << with(air, {{"v_o", "0.4"}}) << false << laminar
        << Flow{0.0014726215563702159, 0.0005890486225480864, 0.0006545697878695159,
                0.16389588715221656,   1.1656088626092835,    0.0006866002949498402};
    // Reversed flow: Q and ṁ from |v|, and the friction factor from |Re| and its regime. The road
    // calls Re = -116233 laminar; the pressure drop is Haaland's at 116233, as forwards.
    QTest::newRow("configuration 1: tube reversed, Re -116233")
        << 1 << "Air" << with(air, {{"v_i", "-100"}}) << true << laminar
        << Flow{0.0003141592653589793, 0.031415926535897934, 0.03491038868637417,
                0.026063382265716115,  14481.234611018208,   454.94140268885053};
    // Rough enough (2 mm) for the road to calculate at Re = -1556; White's laminar factor at 1556.
    QTest::newRow("configuration 4: annulus reversed, Re -1556")
        << 4 << "Water"
        << with(water, {{"v_i", "-0.05"}, {"v_o", "-0.04"}, {"e_i", "2"}, {"e_o", "2"}}) << false
        << laminar
        << Flow{0.0014726215563702159, 5.8904862254808634e-05, 0.05842538799425928,
                0.061195982941222846,  5.826994502257031,      0.0003432383085149776};
    // Thin walls: the annulus lies between D₁ and D₂; e3 is not read.
    QTest::newRow("configuration 3: annulus outside D1")
        << 3 << "Water" << with(water, {{"e3", "30"}, {"e7", "0.0002"}, {"e8", "0.0001"}}) << false
        << turbulent << Flow{0.0014726215563702159, 0.0007363107781851079, 0.7303173499282409,
                             0.02739648900610761,   407.6023027449559,     0.30012196872418045};
    QTest::newRow("configuration 4: air, annulus outside D1 = 20 mm")
        << 4 << "Air" << air << false << transitional
        << Flow{0.0016493361431346417, 0.008246680715673207, 0.00916397703017322,
                0.03413910100393687,   31.61372316705302,    0.26070828119236744};
}

void TestHydraulics::streams() {
    QFETCH(int, configuration);
    QFETCH(QString, fluid);
    QFETCH(Texts, texts);
    QFETCH(bool, inner);
    QFETCH(int, regime);
    QFETCH(Flow, expected);
    const Road road = run(configuration, fluid.toUtf8().constData(), texts);
    QCOMPARE(int(inner ? road.regime : road.regime1), regime);
    const thermal::Hydraulics h = thermal::hydraulics(road, configuration);
    const thermal::StreamHydraulics& s = inner ? h.inner : h.annulus;
    CHECK_QUANTITY("A_c", s.A_c, expected.A_c);
    CHECK_QUANTITY("Q", s.Q, expected.Q);
    CHECK_QUANTITY("m_dot", s.m_dot, expected.m_dot);
    CHECK_QUANTITY("f", s.f, expected.f);
    CHECK_QUANTITY("dP", s.dP, expected.dP);
    CHECK_QUANTITY("power", s.power, expected.power);
    // Above the laminar range the pressure drop uses the very factor the convection used.
    const double Re = inner ? road.rex : road.rex1;
    if (thermal::regime(std::fabs(Re)) != Regime::Laminar && Re > 0)
        QCOMPARE(*s.f, inner ? road.f : road.f1);
}

void TestHydraulics::eitherDirection_data() {
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QString>("fluid");
    QTest::addColumn<Texts>("texts"); // flowing forwards in both streams
    // Each regime in each stream, forwards and reversed: water 1 and 0.5 m/s turbulent, 0.08 and
    // 0.2 transitional, 0.05 and 0.04 laminar. Walls 2 mm rough: the road's Haaland factor at a
    // negative Re has a logarithm only where the roughness outweighs 6.9/Re.
    const Texts rough{{"e_i", "2"}, {"e_o", "2"}};
    QTest::newRow("water, turbulent") << 4 << "Water" << with(water, rough);
    QTest::newRow("water, transitional")
        << 4 << "Water" << with(with(water, rough), {{"v_i", "0.08"}, {"v_o", "0.2"}});
    QTest::newRow("water, laminar")
        << 4 << "Water" << with(with(water, rough), {{"v_i", "0.05"}, {"v_o", "0.04"}});
    QTest::newRow("air, thick wall, fast tube")
        << 1 << "Air" << with(with(air, rough), {{"v_i", "100"}});
}

void TestHydraulics::eitherDirection() {
    // The same loss of pressure and pumping power, to the bit, whichever way the fluid flows.
    QFETCH(int, configuration);
    QFETCH(QString, fluid);
    QFETCH(Texts, texts);
    const std::string name = fluid.toStdString();
    const Road forwards = run(configuration, name.c_str(), texts);
    const Road reversed = run(configuration, name.c_str(),
                              with(texts, {{"v_i", "-" + texts.at("v_i")},
                                           {"v_o", "-" + texts.at("v_o")}}));
    QVERIFY(reversed.rex < 0 && reversed.rex1 < 0);
    const thermal::Hydraulics a = thermal::hydraulics(forwards, configuration);
    const thermal::Hydraulics b = thermal::hydraulics(reversed, configuration);
    for (const auto& [s, t] : {std::pair{&a.inner, &b.inner}, std::pair{&a.annulus, &b.annulus}}) {
        QVERIFY(s->f && s->dP && s->power && t->f && t->dP && t->power);
        QVERIFY(*s->dP > 0 && *s->power > 0);
        QCOMPARE(*t->f, *s->f);
        QCOMPARE(*t->dP, *s->dP);
        QCOMPARE(*t->power, *s->power);
    }
}

void TestHydraulics::exchanger_data() {
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QString>("fluid");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<double>("UA");
    QTest::addColumn<double>("Ui_clean");
    QTest::addColumn<double>("Uo_clean");
    QTest::addColumn<double>("cleanliness");
    // Clean, configuration 1 has the Ui and Uo of configuration 2 (19.683 and 15.746).
    QTest::newRow("1: air, fouled") << 1 << "Air" << air << 2.4595750631555333 << 19.682818625158653
                                    << 15.746254900126921 << 0.9949085229584359;
    QTest::newRow("1: water, fouled")
        << 1 << "Water"
        << with(water, {{"e1", "20"}, {"e3", "25"}, {"e7", "0.0002"}, {"e8", "0.0001"}})
        << 183.98324226748343 << 2329.1697450360175 << 1242.2238640192093 << 0.6289085347046514;
    QTest::newRow("2: air") << 2 << "Air" << with(air, {{"v_o", "0.4"}}) << 0.5689692676917295
                            << none << none << none;
    QTest::newRow("3: water, fouled")
        << 3 << "Water" << with(water, {{"e7", "0.0002"}, {"e8", "0.0001"}}) << 219.2154313771622
        << 2224.5763656914714 << 1483.0509104609805 << 0.6276595645398519;
    QTest::newRow("4: water") << 4 << "Water" << water << 349.258489413561 << none << none << none;
}

void TestHydraulics::exchanger() {
    QFETCH(int, configuration);
    QFETCH(QString, fluid);
    QFETCH(Texts, texts);
    QFETCH(double, UA);
    QFETCH(double, Ui_clean);
    QFETCH(double, Uo_clean);
    QFETCH(double, cleanliness);
    const Road road = run(configuration, fluid.toUtf8().constData(), texts);
    const thermal::Hydraulics h = thermal::hydraulics(road, configuration);
    CHECK_QUANTITY("UA", h.UA, UA);
    CHECK_QUANTITY("Ui_clean", h.Ui_clean, Ui_clean);
    CHECK_QUANTITY("Uo_clean", h.Uo_clean, Uo_clean);
    CHECK_QUANTITY("cleanliness", h.cleanliness, cleanliness);
    // UA is the heat flow per kelvin on either side: Ui·Ai = Uo·Ao = 1/R.
    QVERIFY(std::abs(*h.UA * road.R - 1) < 1e-15);
    QVERIFY(std::abs(road.Ui * road.Ai / *h.UA - 1) < 1e-14);
    QVERIFY(std::abs(road.Uo * road.Ao / *h.UA - 1) < 1e-14);
    if (h.cleanliness) QVERIFY(*h.cleanliness < 1); // fouling only adds resistance here
}

void TestHydraulics::zeroFoulingIsClean_data() {
    QTest::addColumn<int>("configuration");
    QTest::addColumn<int>("unfouled"); // the same exchanger without fouling terms
    QTest::addColumn<QString>("fluid");
    QTest::addColumn<Texts>("texts");
    QTest::newRow("1, thick wall") << 1 << 2 << "Air" << with(air, {{"e7", "0"}, {"e8", "0"}});
    QTest::newRow("3, thin wall") << 3 << 4 << "Water" << water;
    QTest::newRow("3, fouling typed as -0")
        << 3 << 4 << "Water" << with(water, {{"e7", "-0"}, {"e8", "-0"}});
}

void TestHydraulics::zeroFoulingIsClean() {
    QFETCH(int, configuration);
    QFETCH(int, unfouled);
    QFETCH(QString, fluid);
    QFETCH(Texts, texts);
    const Road road = run(configuration, fluid.toUtf8().constData(), texts);
    const thermal::Hydraulics h = thermal::hydraulics(road, configuration);
    QVERIFY(h.Ui_clean && h.Uo_clean && h.cleanliness);
    // Bit for bit: the clean sum is the road's sum without two zero terms.
    QVERIFY(*h.Ui_clean == road.Ui);
    QVERIFY(*h.Uo_clean == road.Uo);
    QVERIFY(*h.cleanliness == 1.0);
    QVERIFY(*h.Ui_clean == run(unfouled, fluid.toUtf8().constData(), texts).Ui);
}

void TestHydraulics::withoutValueFromInputs_data() {
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QString>("fluid");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<QStringList>("missing");
    // A negative annulus width with a negative roughness is a calculation that succeeds, with a
    // negative, hence laminar, annulus Reynolds number. Only the annulus's laminar factor meets κ.
    QTest::newRow("D2 = 0: κ = D1/0")
        << 4 << "Water" << with(water, {{"e2", "0"}, {"e_o", "-5"}}) << noAnnulusFriction + noClean;
    QTest::newRow("D2 < 0: ln of κ < 0")
        << 4 << "Water" << with(water, {{"e2", "-25"}, {"e_o", "-5"}})
        << noAnnulusFriction + noClean;
    QTest::newRow("D_i2 = 0 in a thick wall: κ = D_o1/0")
        << 2 << "Air" << with(air, {{"e2", "0"}, {"e_o", "-5"}}) << noAnnulusFriction + noClean;
    // Unphysical or not-a-number inputs carry on through the arithmetic, with values.
    QTest::newRow("negative inner velocity: laminar at Re < 0")
        << 1 << "Air" << with(air, {{"v_i", "-100"}}) << QStringList{};
    QTest::newRow("typed nan") << 4 << "Water" << with(water, {{"v_i", "nan"}, {"v_o", "nan"}})
                               << noClean;
    QTest::newRow("typed inf") << 3 << "Water" << with(water, {{"v_o", "inf"}}) << QStringList{};
}

void TestHydraulics::withoutValueFromInputs() {
    QFETCH(int, configuration);
    QFETCH(QString, fluid);
    QFETCH(Texts, texts);
    QFETCH(QStringList, missing);
    const Road road = run(configuration, fluid.toUtf8().constData(), texts);
    checkMissing(thermal::hydraulics(road, configuration), missing);
}

void TestHydraulics::withoutValueByHand_data() {
    QTest::addColumn<int>("configuration");
    QTest::addColumn<Road>("road");
    QTest::addColumn<QStringList>("missing");
    QTest::newRow("every quantity") << 4 << laminarRoad() << noClean;
    // D_in = D_out: ln κ = 0 in the laminar annulus. A calculation would stop at its zero width
    // first; the road keeps s here so that only the friction factor meets κ.
    QTest::newRow("κ = 1") << 4 << changed([](Road& r) { r.number[size_t(Field::e2)] = 25; })
                           << noAnnulusFriction + noClean;
    // D_in = 0: ln 0 in the annulus; the tube of zero diameter has no L/D.
    QTest::newRow("κ = 0") << 4 << changed([](Road& r) {
        r.number[size_t(Field::e1)] = 0;
        r.s = 0.05;
    }) << noAnnulusFriction + noClean + QStringList{"inner.dP", "inner.power"};
    QTest::newRow("D_out = 0") << 4 << changed([](Road& r) { r.number[size_t(Field::e2)] = 0; })
                               << noAnnulusFriction + noClean;
    QTest::newRow("laminar tube at Re = 0")
        << 4 << changed([](Road& r) { r.rex = 0; })
        << noClean + QStringList{"inner.f", "inner.dP", "inner.power"};
    QTest::newRow("laminar annulus at Re = -0")
        << 4 << changed([](Road& r) { r.rex1 = -0.0; }) << noAnnulusFriction + noClean;
    // Not laminar, the road's factor is used whatever Re and κ are.
    QTest::newRow("turbulent annulus at κ = 0") << 4 << changed([](Road& r) {
        r.number[size_t(Field::e1)] = 0;
        r.rex1 = 5000;
        r.regime1 = Regime::Transitional;
        r.s = 0.05;
    }) << noClean + QStringList{"inner.dP", "inner.power"};
    QTest::newRow("R = 0") << 4 << changed([](Road& r) { r.R = 0; }) << noClean + QStringList{"UA"};
    // Configuration 1: the clean sum R_hi + R_ho + R_wall cancels, the fouled R does not.
    QTest::newRow("clean R = 0") << 1 << changed([](Road& r) {
        r.number[size_t(Field::e3)] = 25;
        r.R_hi = 0.5;
        r.R_ho = -0.25;
        r.R_wall = -0.25;
        r.R_fi = 0.1;
        r.R = 0.1;
    }) << noClean;
    QTest::newRow("configuration 1, every quantity")
        << 1 << changed([](Road& r) { r.number[size_t(Field::e3)] = 25; }) << QStringList{};
}

void TestHydraulics::withoutValueByHand() {
    QFETCH(int, configuration);
    QFETCH(Road, road);
    QFETCH(QStringList, missing);
    checkMissing(thermal::hydraulics(road, configuration), missing);
}

void TestHydraulics::nanReynoldsKeepsTheRoadsFactor() {
    // The road calls a nan Re turbulent (no comparison holds), and so does the pressure drop.
    Road r = laminarRoad();
    r.rex = r.rex1 = std::nan("");
    r.regime = r.regime1 = thermal::regime(r.rex);
    r.f = 0.03;
    r.f1 = 0.04;
    const thermal::Hydraulics h = thermal::hydraulics(r, 4);
    QCOMPARE(*h.inner.f, 0.03);
    QCOMPARE(*h.annulus.f, 0.04);
    // 0.03·(2/0.025)·1000·0.05²/2 and 0.04·(3/0.025)·1000·0.04²/2.
    CHECK_QUANTITY("inner dP", h.inner.dP, 3.0);
    CHECK_QUANTITY("annulus dP", h.annulus.dP, 3.84);
}

void TestHydraulics::transitionalFrictionNote_data() {
    QTest::addColumn<double>("rex");
    QTest::addColumn<double>("rex1");
    QTest::addColumn<QStringList>("texts");
    const double turbulent = 5e4;
    QTest::newRow("inner at 2300")
        << 2300.0 << turbulent << QStringList{friction("Inner tube", "2300")};
    QTest::newRow("inner at 3999.9")
        << 3999.9 << turbulent << QStringList{friction("Inner tube", "3999.9")};
    QTest::newRow("inner at 4000") << 4000.0 << turbulent << QStringList{};
    QTest::newRow("inner at 2299.9") << 2299.9 << turbulent << QStringList{};
    QTest::newRow("annulus at 2300")
        << turbulent << 2300.0 << QStringList{friction("Annulus", "2300")};
    QTest::newRow("annulus at 3999.9")
        << turbulent << 3999.9 << QStringList{friction("Annulus", "3999.9")};
    QTest::newRow("annulus at 4000") << turbulent << 4000.0 << QStringList{};
    QTest::newRow("annulus at 2299.9") << turbulent << 2299.9 << QStringList{};
    QTest::newRow("both, inner first")
        << 3000.0 << 2512.345
        << QStringList{friction("Inner tube", "3000"), friction("Annulus", "2512")};
    // Four digits would show 4000; as many as it takes to stay below it.
    QTest::newRow("one step below 4000")
        << std::nextafter(4000.0, 0.0) << turbulent
        << QStringList{friction("Inner tube", "3999.9999999999995")};
    QTest::newRow("nan") << std::nan("") << std::nan("") << QStringList{};
    QTest::newRow("negative") << -3000.0 << turbulent << QStringList{};
}

void TestHydraulics::transitionalFrictionNote() {
    QFETCH(double, rex);
    QFETCH(double, rex1);
    QFETCH(QStringList, texts);
    QStringList found;
    for (const thermal::Note& note : thermal::validityNotes(reynolds(rex, rex1), 4, "Air")) {
        // A laminar annulus has its own note on Nu (tst_details), a Re of nan its own on what is
        // not finite (tst_calculate); only the friction notes here.
        if (note.kind == NoteKind::LaminarAnnulus || note.kind == NoteKind::NotFinite)
            continue;
        QCOMPARE(int(note.kind), int(NoteKind::TransitionalFriction));
        found << QString::fromStdString(note.text);
    }
    QCOMPARE(found, texts);
}

void TestHydraulics::notesKeepTheirOrder() {
    // Hot water (its Prandtl number set to 3000 by hand), both streams between 2300 and 4000, a
    // negative velocity and a negative fouling resistance: fluid, inner stream, annulus, inputs.
    Road r = reynolds(3000, 3500);
    r.props.T_film = 120;
    r.props.prno = 3000;
    r.number[size_t(Field::v_o)] = -1;
    r.number[size_t(Field::e8)] = -0.0001;
    QList<int> kinds;
    for (const thermal::Note& note : thermal::validityNotes(r, 3, "Water"))
        kinds << int(note.kind);
    QCOMPARE(kinds, (QList<int>{int(NoteKind::WaterTemperature), int(NoteKind::GnielinskiPr),
                                int(NoteKind::TransitionalFriction), int(NoteKind::GnielinskiPr),
                                int(NoteKind::TransitionalFriction),
                                int(NoteKind::NegativeVelocity), int(NoteKind::NegativeFouling)}));
    // A calculation whose tube flows at Re = 3112.95 (worked out in Python).
    const Road between = run(4, "Water", with(water, {{"v_i", "0.08"}, {"v_o", "0.2"}}));
    QStringList texts;
    for (const thermal::Note& note : thermal::validityNotes(between, 4, "Water"))
        texts << QString::fromStdString(note.text);
    QCOMPARE(texts, QStringList{friction("Inner tube", "3113")});
}

void TestHydraulics::temperatureNote_data() {
    QTest::addColumn<QString>("fluid");
    QTest::addColumn<QString>("T_bi");
    QTest::addColumn<QString>("T_bo");
    QTest::addColumn<QString>("text"); // of the fluid's note; empty: none
    QTest::newRow("hot water") << "Water" << "150" << "130"
                               << "The water properties are fitted for 0 to 100 °C, here T_film = 140 °C. T_bi "
                                  "= 150 °C and T_bo = 130 °C are above water's boiling point at 1 atm.";
    // T_film within the fit, the annulus not.
    QTest::newRow("an annulus boiling") << "Water" << "20" << "142"
                                        << "The water properties are fitted for 0 to 100 °C. T_bo = 142 °C is "
                                           "above water's boiling point at 1 atm.";
    QTest::newRow("just above boiling, in as many digits as it takes")
        << "Water" << "100.04" << "20"
        << "The water properties are fitted for 0 to 100 °C. T_bi = 100.04 °C is above water's boiling point "
           "at 1 atm.";
    QTest::newRow("water below freezing") << "Water" << "-5" << "40"
                                          << "The water properties are fitted for 0 to 100 °C. T_bi = -5 °C is "
                                             "below that range.";
    QTest::newRow("air at -250 °C") << "Air" << "-250" << "20"
                                    << "The air properties are fitted for about −20 to 200 °C, here T_film = "
                                       "-115 °C. T_bi = -250 °C is below that range.";
    QTest::newRow("hot air") << "Air" << "250" << "20"
                             << "The air properties are fitted for about −20 to 200 °C. T_bi = 250 °C is above "
                                "that range.";
    QTest::newRow("air within its fit") << "Air" << "-20" << "200" << "";
    QTest::newRow("water at the ends of its fit") << "Water" << "0" << "100" << "";
}

void TestHydraulics::temperatureNote() {
    // Each stream's own temperature is noted where the fit does not hold it, not only T_film.
    QFETCH(QString, fluid);
    QFETCH(QString, T_bi);
    QFETCH(QString, T_bo);
    QFETCH(QString, text);
    const Texts texts =
        with(fluid == QLatin1String("Air") ? air : water, {{"T_bi", T_bi.toStdString()}, {"T_bo", T_bo.toStdString()}});
    const std::string name = fluid.toStdString();
    QStringList found;
    for (const thermal::Note& note : thermal::validityNotes(run(4, name.c_str(), texts), 4, name))
        if (note.kind == NoteKind::FluidTemperature)
            found << QString::fromStdString(note.text);
    QCOMPARE(found, text.isEmpty() ? QStringList{} : QStringList{text});
}

QTEST_APPLESS_MAIN(TestHydraulics)
#include "tst_hydraulics.moc"
