// Several tubes and longitudinal fins in one shell (thermal/bundle.h): the annulus's areas and
// perimeters against hand values, the fins' efficiency at its limits, every refusal, and Kern's
// weighted fin efficiency (Process Heat Transfer, Example 16.1).

#include "thermal/bundle.h"
#include "thermal/exchanger.h"
#include "thermal/jsonresults.h"
#include "thermal/number.h"
#include "thermal/refined.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <numbers>

using thermal::BundleInput;

namespace {

constexpr double pi = std::numbers::pi;
constexpr double inch = 0.0254;

thermal::BundleDiameters diameters(double D_i1_mm, double D_o1_mm, double D_i2_mm)
{
    thermal::BundleDiameters d;
    d.D_i1 = D_i1_mm / 1000;
    d.D_o1 = D_o1_mm / 1000;
    d.D_i2 = D_i2_mm / 1000;
    d.innerLabel = "D_i₁";
    d.outerLabel = "D_o₁";
    d.shellLabel = "D_i₂";
    d.outer = thermal::bit(thermal::Field::e3);
    d.shell = thermal::bit(thermal::Field::e2);
    return d;
}

thermal::Bundle bundle(int tubes, int fins, double height_mm = 0, double thickness_mm = 0)
{
    thermal::Bundle b;
    b.tubes = tubes;
    b.fins = fins;
    b.height = height_mm / 1000;
    b.thickness = thickness_mm / 1000;
    return b;
}

bool near(double a, double b, double relative) { return std::fabs(a - b) <= relative * std::fabs(b); }

// The window's texts from a table's: tubes, fins, height, thickness.
thermal::BundleTexts bundleTexts(const QStringList& texts)
{
    return {texts[0].toStdString(), texts[1].toStdString(), texts[2].toStdString(), texts[3].toStdString()};
}

// Three 20/25 mm tubes in a 110 mm shell, 3 m long, fouled: a water-like stream of constant
// properties inside, 0.6 kg/s over the tubes, and an oil-like one outside, laminar past the fins.
constexpr double rho_i = 1000, mu_i = 0.001, cp_i = 4180, k_i = 0.6;
constexpr double rho_o = 870, mu_o = 0.05, cp_o = 2000, k_o = 0.14;

thermal::InputTexts finnedCase(thermal::Model model, const thermal::BundleTexts& bundle)
{
    thermal::InputTexts in;
    in.configuration = 1;
    in.fluid = "Water";
    in.model = model;
    const std::pair<thermal::Field, const char*> fields[] = {
        {thermal::Field::L_i, "3"},     {thermal::Field::L_o, "3"},    {thermal::Field::e_i, "0.05"},
        {thermal::Field::e_o, "0.05"},  {thermal::Field::T_bi, "60"},  {thermal::Field::T_bo, "20"},
        {thermal::Field::v_i, "1"},     {thermal::Field::v_o, "1"},    {thermal::Field::e1, "20"},
        {thermal::Field::e2, "110"},    {thermal::Field::e3, "25"},    {thermal::Field::e4, "115"},
        {thermal::Field::e5, "2.5"},    {thermal::Field::e6, "2.5"},   {thermal::Field::e7, "0.0001"},
        {thermal::Field::e8, "0.0002"},
    };
    for (const auto& [field, text] : fields)
        in[field] = text;
    for (const thermal::Stream s : {thermal::Stream::Inner, thermal::Stream::Annulus}) {
        thermal::StreamTexts& t = in.streams[s];
        const bool inner = s == thermal::Stream::Inner;
        t.fluid = "Fluid of your own";
        t.flow = "Mass flow";
        t.mass_flow = inner ? "0.6" : "1";
        t.density = std::to_string(inner ? rho_i : rho_o);
        t.viscosity = inner ? "0.001" : "0.05";
        t.specific_heat = std::to_string(inner ? cp_i : cp_o);
        t.conductivity = inner ? "0.6" : "0.14";
    }
    in.bundle = bundle;
    return in;
}

const thermal::RefinedRoad& refined(const thermal::Calculation& c)
{
    if (!c.refined())
        throw std::logic_error("not a refined road");
    return *c.refined();
}

} // namespace

Q_DECLARE_METATYPE(thermal::Bundle)
Q_DECLARE_METATYPE(thermal::BundleDiameters)
Q_DECLARE_METATYPE(thermal::Marks)
Q_DECLARE_METATYPE(thermal::Model)

class TestBundle : public QObject {
    Q_OBJECT

private slots:
    void geometry_data();
    void geometry();
    void finEfficiency();
    void refusals_data();
    void refusals();
    void reading_data();
    void reading();
    void summary_data();
    void summary();
    void packing();
    void kernWeightedEfficiency();
    void finnedRoad_data();
    void finnedRoad();
    void bareUnread();
    void roadRefuses_data();
    void roadRefuses();
    void json();
    void oilExampleFinned();
};

// One finned tube and seven bare ones, each quantity worked by hand from its formula.
void TestBundle::geometry_data()
{
    QTest::addColumn<thermal::Bundle>("b");
    QTest::addColumn<thermal::BundleDiameters>("d");
    QTest::addColumn<double>("A_c");
    QTest::addColumn<double>("P_wetted");
    QTest::addColumn<double>("P_heated");
    QTest::addColumn<double>("D_h");
    QTest::addColumn<double>("D_e");
    QTest::addColumn<double>("fins");
    QTest::addColumn<double>("bores");
    // 20 fins 12 × 1 mm on a 20/25 mm tube in an 80 mm shell: A_c = π/4·(0.08² − 0.025²) −
    // 20·0.001·0.012, P_w = π·(0.08 + 0.025) + 2·20·0.012, P_h = π·0.025 + 0.48, A_f = 20·0.025.
    QTest::newRow("1 tube, 20 fins") << bundle(1, 20, 12, 1) << diameters(20, 25, 80) << 0.004295674393620264
                                     << 0.8098672286269283 << 0.5585398163397448 << 0.02121668462077801
                                     << 0.030763603724947842 << 0.5 << 0.06283185307179587;
    // Seven bare 20/25 mm tubes in a 100 mm shell: 4·A_c = π·(0.01 − 7·0.025²) = π·0.005625,
    // P_w = π·0.275 and P_h = π·0.175, so D_h = 0.005625/0.275 and D_e = 0.005625/0.175.
    QTest::newRow("7 bare tubes") << bundle(7, 0) << diameters(20, 25, 100) << pi / 4 * 0.005625 << pi * 0.275
                                  << pi * 0.175 << 0.005625 / 0.275 << 0.005625 / 0.175 << 0.0 << 7 * pi * 0.02;
}

void TestBundle::geometry()
{
    QFETCH(thermal::Bundle, b);
    QFETCH(thermal::BundleDiameters, d);
    const thermal::BundleGeometry g = thermal::bundleGeometry(b, d);
    QFETCH(double, A_c);
    QFETCH(double, P_wetted);
    QFETCH(double, P_heated);
    QFETCH(double, D_h);
    QFETCH(double, D_e);
    QFETCH(double, fins);
    QFETCH(double, bores);
    QVERIFY2(near(g.A_c, A_c, 1e-13), qPrintable(QString::number(g.A_c, 'g', 17)));
    QVERIFY2(near(g.P_wetted, P_wetted, 1e-13), qPrintable(QString::number(g.P_wetted, 'g', 17)));
    QVERIFY2(near(g.P_heated, P_heated, 1e-13), qPrintable(QString::number(g.P_heated, 'g', 17)));
    QVERIFY2(near(g.D_h, D_h, 1e-13), qPrintable(QString::number(g.D_h, 'g', 17)));
    QVERIFY2(near(g.D_e, D_e, 1e-13), qPrintable(QString::number(g.D_e, 'g', 17)));
    QVERIFY2(near(g.fins_per_metre, fins, 1e-13) || (fins == 0 && g.fins_per_metre == 0),
             qPrintable(QString::number(g.fins_per_metre, 'g', 17)));
    QVERIFY2(near(g.bore_per_metre, bores, 1e-13), qPrintable(QString::number(g.bore_per_metre, 'g', 17)));
}

// η_f = tanh(m·L_c)/(m·L_c): 1 as h → 0, 1/(m·L_c) for a long fin, tanh(1) at m·L_c = 1.
void TestBundle::finEfficiency()
{
    const double k = 60, delta = 0.001, H = 0.012, L_c = H + delta / 2;
    QCOMPARE(thermal::finEfficiency(0, k, delta, H), 1.0);
    for (const double h : {1e-6, 1e-3, 1e-1}) {
        const double eta = thermal::finEfficiency(h, k, delta, H);
        QVERIFY2(eta < 1 && 1 - eta < 2 * h / (k * delta) * L_c * L_c, qPrintable(QString::number(eta, 'g', 17)));
    }
    // h such that m·L_c = 1, then 30: tanh(30) is 1 to the last bit.
    const auto hAt = [&](double mL) { return mL * mL / (L_c * L_c) * k * delta / 2; };
    QVERIFY(near(thermal::finEfficiency(hAt(1), k, delta, H), std::tanh(1.0), 1e-14));
    QVERIFY(near(thermal::finEfficiency(hAt(30), k, delta, H), 1.0 / 30, 1e-14));
    QVERIFY(near(thermal::finEfficiency(hAt(2), k, delta, H), std::tanh(2.0) / 2, 1e-14));
}

// What does not fit, named and marked; what just fits passes.
void TestBundle::refusals_data()
{
    QTest::addColumn<thermal::Bundle>("b");
    QTest::addColumn<thermal::BundleDiameters>("d");
    QTest::addColumn<QString>("message"); // empty: it fits
    QTest::addColumn<thermal::Marks>("marks");
    using thermal::bit;
    const thermal::Marks outer = bit(thermal::Field::e3), shell = bit(thermal::Field::e2);
    const thermal::Marks fins = bit(BundleInput::Fins) | bit(BundleInput::FinThickness);
    // π·25 = 78.54 mm of circumference.
    QTest::newRow("roots overlap") << bundle(1, 60, 5, 1.5) << diameters(20, 25, 80)
                                   << "60 fins of 1.5 mm do not fit around the tube: their roots take N·δ = 90 mm, "
                                      "the tube's circumference π·D_o₁ is 78.5398 mm"
                                   << (fins | outer);
    QTest::newRow("roots just fit") << bundle(1, 52, 5, 1.5) << diameters(20, 25, 80) << QString() << thermal::Marks{};
    QTest::newRow("fins reach the shell") << bundle(1, 20, 27.5, 1) << diameters(20, 25, 80)
                                          << "the fins reach the shell: D_o₁ + 2·H = 80 mm is not less than D_i₂ = 80 mm"
                                          << (bit(BundleInput::FinHeight) | outer | shell);
    QTest::newRow("fins just clear the shell") << bundle(1, 20, 27.4, 1) << diameters(20, 25, 80) << QString()
                                               << thermal::Marks{};
    // Seven equal circles take a circle three times their diameter.
    QTest::newRow("7 bare tubes touch") << bundle(7, 0) << diameters(20, 25, 75)
                                        << "7 tubes of 25 mm do not fit in the shell's D_i₂ = 75 mm: the densest "
                                           "packing of 7 equal circles in a circle takes a circle 3 times their "
                                           "diameter, 75 mm"
                                        << (bit(BundleInput::Tubes) | outer | shell);
    QTest::newRow("7 bare tubes fit") << bundle(7, 0) << diameters(20, 25, 75.01) << QString() << thermal::Marks{};
    QTest::newRow("7 finned tubes") << bundle(7, 16, 5, 1) << diameters(20, 25, 100)
                                    << "7 tubes of 35 mm across their fins do not fit in the shell's D_i₂ = 100 mm: the "
                                       "densest packing of 7 equal circles in a circle takes a circle 3 times their "
                                       "diameter, 105 mm"
                                    << (bit(BundleInput::Tubes) | bit(BundleInput::FinHeight) | outer | shell);
    QTest::newRow("19 tubes") << bundle(19, 0) << diameters(10, 12, 58)
                              << "19 tubes of 12 mm do not fit in the shell's D_i₂ = 58 mm: the densest packing of 19 "
                                 "equal circles in a circle takes a circle 4.8637 times their diameter, 58.3644 mm"
                              << (bit(BundleInput::Tubes) | outer | shell);
    QTest::newRow("19 tubes fit") << bundle(19, 0) << diameters(10, 12, 58.5) << QString() << thermal::Marks{};
}

void TestBundle::refusals()
{
    QFETCH(thermal::Bundle, b);
    QFETCH(thermal::BundleDiameters, d);
    QFETCH(QString, message);
    QFETCH(thermal::Marks, marks);
    try {
        const thermal::BundleGeometry g = thermal::bundleGeometry(b, d);
        QVERIFY2(message.isEmpty(), "it fits, and should not");
        QVERIFY(g.A_c > 0 && g.D_h > 0 && g.D_e > g.D_h);
    } catch (const thermal::Failure& failure) {
        QCOMPARE(QString::fromUtf8(failure.what()), message);
        QCOMPARE(failure.fields, marks);
    }
}

// The window's texts read: whole counts in their ranges, the fins' sizes positive, and nothing
// of the fins read without fins.
void TestBundle::reading_data()
{
    QTest::addColumn<QStringList>("texts"); // tubes, fins, height, thickness
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("marked");
    const int none = -1;
    QTest::newRow("bare, fins' texts unread") << QStringList{"1", "0", "", "x"} << QString() << none;
    QTest::newRow("finned") << QStringList{"7", "20", "12.7", "0.9"} << QString() << none;
    QTest::newRow("no tubes") << QStringList{"0", "0", "", ""}
                              << "Tubes: must be a whole number from 1 to 19, here \"0\"" << int(BundleInput::Tubes);
    QTest::newRow("20 tubes") << QStringList{"20", "0", "", ""}
                              << "Tubes: must be a whole number from 1 to 19, here \"20\"" << int(BundleInput::Tubes);
    QTest::newRow("half a tube") << QStringList{"2.5", "0", "", ""}
                                 << "Tubes: must be a whole number from 1 to 19, here \"2.5\"" << int(BundleInput::Tubes);
    QTest::newRow("61 fins") << QStringList{"1", "61", "12.7", "0.9"}
                             << "Fins per tube: must be a whole number from 0 to 60, here \"61\"" << int(BundleInput::Fins);
    QTest::newRow("fins not a number") << QStringList{"1", "x", "12.7", "0.9"}
                                       << "Fins per tube: \"x\" is not a number" << int(BundleInput::Fins);
    QTest::newRow("zero height") << QStringList{"1", "20", "0", "0.9"}
                                 << "Fin height (mm): must be a positive finite number, here \"0\""
                                 << int(BundleInput::FinHeight);
    QTest::newRow("negative thickness") << QStringList{"1", "20", "12.7", "-1"}
                                        << "Fin thickness (mm): must be a positive finite number, here \"-1\""
                                        << int(BundleInput::FinThickness);
    QTest::newRow("infinite thickness") << QStringList{"1", "20", "12.7", "inf"}
                                        << "Fin thickness (mm): must be a positive finite number, here \"inf\""
                                        << int(BundleInput::FinThickness);
}

void TestBundle::reading()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, message);
    QFETCH(int, marked);
    const thermal::BundleTexts t = bundleTexts(texts);
    try {
        const thermal::Bundle b = thermal::readBundle(t);
        QVERIFY2(message.isEmpty(), "read, and should not be");
        QCOMPARE(b.tubes, texts[0].toInt());
        QCOMPARE(b.fins, texts[1].toInt());
        QCOMPARE(b.height, b.fins ? texts[2].toDouble() / 1000 : 0.0);
        QCOMPARE(b.thickness, b.fins ? texts[3].toDouble() / 1000 : 0.0);
    } catch (const thermal::Failure& failure) {
        QCOMPARE(QString::fromUtf8(failure.what()), message);
        QCOMPARE(failure.fields, thermal::bit(BundleInput(marked)));
    }
}

void TestBundle::summary_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<bool>("bare");
    QTest::newRow("starting") << QStringList{"1", "0", "12.7", "0.9"} << "1 bare tube" << true;
    QTest::newRow("bare tubes") << QStringList{"3", "0", "12.7", "0.9"} << "3 bare tubes" << false;
    QTest::newRow("finned tube") << QStringList{"1", "20", "12.7", "0.9"} << "1 tube, 20 fins, 12.7 × 0.9 mm" << false;
    QTest::newRow("finned tubes") << QStringList{"7", "20", "12.7", "0.9"} << "7 tubes, 20 fins each, 12.7 × 0.9 mm"
                                  << false;
}

void TestBundle::summary()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, summary);
    QFETCH(bool, bare);
    const thermal::BundleTexts t = bundleTexts(texts);
    QCOMPARE(QString::fromStdString(thermal::summary(t)), summary);
    QCOMPARE(thermal::isBare(t), bare);
}

// The table is the densest packings': it never falls as n grows, and its closed forms hold.
void TestBundle::packing()
{
    const auto& r = thermal::packingRatios;
    for (std::size_t n = 1; n < r.size(); ++n)
        QVERIFY2(r[n] >= r[n - 1], qPrintable(QString::number(n + 1)));
    QCOMPARE(r[2], 1 + 2 / std::sqrt(3.0));
    QCOMPARE(r[4], 1 + std::sqrt(2 * (1 + 1 / std::sqrt(5.0))));
    QCOMPARE(r[7], 1 + 1 / std::sin(pi / 7));
    QCOMPARE(r[10], 1 + 1 / std::sin(pi / 9));
    QCOMPARE(r[12], 2 + std::sqrt(5.0));
    QCOMPARE(r[18], 1 + std::sqrt(2.0) + std::sqrt(6.0));
    // The densities n/ratio² of the entries without a closed form, as the table of best packings
    // lists them (0.6878, 0.7392, 0.7474, 0.7512, 0.7403).
    const std::pair<std::size_t, double> densities[] = {{10, 0.6878}, {12, 0.7392}, {14, 0.7474}, {16, 0.7512},
                                                        {17, 0.7403}};
    for (const auto& [n, density] : densities)
        QVERIFY2(near(double(n) / (r[n - 1] * r[n - 1]), density, 3e-4), qPrintable(QString::number(n)));
}

// Kern, Process Heat Transfer, Example 16.1: a 1.25 in (1.06 in bore) tube with 20 fins 0.75 in
// high and 0.035 in thick of steel with m = 5.24·√h_f ft⁻¹ (k = 25 Btu/(h·ft·°F)). Kern takes
// L_c = H and the fins' faces alone; his weighted coefficients h_fi = (η_f·A_f + A_o)·h_f/A_i,
// referred to the tube's bore, for h_f = 4 … 900 Btu/(h·ft²·°F), are read off his table. This
// program's own form, with each fin's tip (L_c = H + δ/2), gives 1.9 % more at h_f = 4 (where
// the tip's area counts most and its efficiency is high) and within 0.6 % from h_f = 16 on; Kern's
// form of it reproduces his table within 0.5 %, his own rounding.
void TestBundle::kernWeightedEfficiency()
{
    const double k = 25 * 1.730735; // Btu/(h·ft·°F) → W/(m·K)
    const double toSI = 5.678263;    // Btu/(h·ft²·°F) → W/(m²·K)
    thermal::BundleDiameters d = diameters(1.06 * inch * 1000, 1.25 * inch * 1000, 3.068 * inch * 1000);
    const thermal::Bundle b = bundle(1, 20, 0.75 * inch * 1000, 0.035 * inch * 1000);
    const thermal::BundleGeometry g = thermal::bundleGeometry(b, d);
    // Per foot, as Kern has them: A_f = 2.5 ft² without the tips, A_o = 0.269 ft² between the
    // roots, A_i = 0.277 ft² (his π = 3.14).
    const double foot = 0.3048, ft2 = foot * foot;
    const double A_f_kern = 2 * 20 * b.height * foot, A_o = (pi * d.D_o1 - 20 * b.thickness) * foot;
    QVERIFY(near(A_f_kern / ft2, 2.5, 1e-12));
    QVERIFY(near(A_o / ft2, 0.2689, 1e-3));
    QVERIFY(near(g.bore_per_metre * foot / ft2, 0.2774, 1e-3));
    QVERIFY(near(g.fins_per_metre * foot + A_o, g.P_heated * foot, 1e-13));

    const double h_f[] = {4, 16, 36, 100, 400, 625, 900};
    const double h_fi[] = {35.4, 110.8, 193.5, 370, 935, 1295, 1700};
    for (std::size_t i = 0; i < std::size(h_f); ++i) {
        const double h = h_f[i] * toSI;
        // Kern's: η_f at L_c = H, faces alone.
        const double kern = (thermal::finEfficiency(h, k, b.thickness, b.height - b.thickness / 2) * A_f_kern + A_o)
                            * h / (3.14 * d.D_i1 * foot) / toSI;
        QVERIFY2(near(kern, h_fi[i], 0.005), qPrintable(QStringLiteral("h_f %1: %2").arg(h_f[i]).arg(kern)));
        // The program's: η_o·h·A_t over the bore.
        const double A_f = g.fins_per_metre, A_t = g.P_heated;
        const double eta_o =
            thermal::surfaceEfficiency(thermal::finEfficiency(h, k, b.thickness, b.height), A_f, A_t);
        const double own = eta_o * h * A_t / g.bore_per_metre / toSI;
        QVERIFY2(near(own, h_fi[i], i == 0 ? 0.02 : 0.006),
                 qPrintable(QStringLiteral("h_f %1: %2").arg(h_f[i]).arg(own)));
    }
}

void TestBundle::finnedRoad_data()
{
    QTest::addColumn<thermal::Model>("model");
    QTest::addColumn<int>("fins");
    QTest::newRow("refined, 16 fins") << thermal::Model::Refined << 16;
    QTest::newRow("textbook, 16 fins") << thermal::Model::Textbook << 16;
    QTest::newRow("refined, bare tubes") << thermal::Model::Refined << 0;
}

// The road of three finned tubes against the same steps worked here: the inner stream split over
// the tubes (each tube's h that of one tube with a third of the flow), the annulus's Re at D_h and
// its laminar Nu = 3.66 at D_e, the fins' η_f and η_o, the five resistances on A_i and A_t, Uo on
// A_t and Ui on the bores, and the annulus's wall temperature at the fins' root.
void TestBundle::finnedRoad()
{
    QFETCH(thermal::Model, model);
    QFETCH(int, fins);
    const thermal::BundleTexts bundle{"3", std::to_string(fins), "10", "1"};
    const thermal::Calculation c = thermal::calculateWhole(finnedCase(model, bundle));
    const thermal::RefinedRoad& r = refined(c);
    const double L = 3, D_i1 = 0.020, D_o1 = 0.025, D_i2 = 0.110, H = fins ? 0.010 : 0, delta = fins ? 0.001 : 0;
    const double N_t = 3, N_f = fins;

    // The inner stream, a third in each tube, as one bare tube with 0.2 kg/s has it.
    thermal::InputTexts one = finnedCase(model, {});
    one.streams.inner.mass_flow = "0.2";
    const thermal::Calculation singleCalculation = thermal::calculateWhole(one);
    const thermal::RefinedRoad& single = refined(singleCalculation);
    QVERIFY(near(r.inner.velocity, 0.6 / (rho_i * N_t * pi / 4 * D_i1 * D_i1), 1e-14));
    QVERIFY(near(r.inner.Re, single.inner.Re, 1e-13));
    QVERIFY(near(r.inner.h, single.inner.h, 1e-12));
    QVERIFY(near(r.inner.hydraulics.dP.value(), single.inner.hydraulics.dP.value(), 1e-12));
    QVERIFY(near(r.inner.hydraulics.m_dot.value(), 0.6, 1e-14));

    // The annulus.
    const double A_c = pi / 4 * (D_i2 * D_i2 - N_t * D_o1 * D_o1) - N_t * N_f * delta * H;
    const double P_w = pi * (D_i2 + N_t * D_o1) + 2 * N_t * N_f * H, P_h = N_t * (pi * D_o1 + 2 * N_f * H);
    const double D_h = 4 * A_c / P_w, D_e = 4 * A_c / P_h;
    QVERIFY(near(r.annulus.D, D_h, 1e-13));
    QVERIFY(near(r.D_e, D_e, 1e-13));
    QVERIFY(near(r.annulus.velocity, 1 / (rho_o * A_c), 1e-13));
    QVERIFY(near(r.annulus.Re, 1 / A_c * D_h / mu_o, 1e-13));
    QCOMPARE(r.annulus.regime, thermal::Regime::Laminar);
    QCOMPARE(r.annulus.Nu, 3.66);
    const double h_o = 3.66 * k_o / D_e;
    QVERIFY(near(r.annulus.h, h_o, 1e-14));
    QVERIFY(near(r.annulus.hydraulics.dP.value(), 64 / r.annulus.Re * L / D_h * rho_o * std::pow(r.annulus.velocity, 2) / 2,
                 1e-12));

    // The fins and the resistances.
    const double A_i = N_t * pi * D_i1 * L, A_f = N_t * N_f * (2 * H + delta) * L, A_t = N_t * (pi * D_o1 + 2 * N_f * H) * L;
    double eta_f = 1, eta_o = 1;
    if (fins) {
        const double mL = std::sqrt(2 * h_o / (60 * delta)) * (H + delta / 2);
        eta_f = std::tanh(mL) / mL;
        eta_o = 1 - A_f / A_t * (1 - eta_f);
    }
    QVERIFY(near(r.fin_efficiency, eta_f, 1e-13));
    QVERIFY(near(r.surface_efficiency, eta_o, 1e-13));
    QVERIFY(near(r.A_total, A_t, 1e-14));
    QVERIFY(near(r.A_o, A_t, 1e-14));
    QVERIFY(near(r.A_i, A_i, 1e-14));
    if (fins)
        QVERIFY(near(r.A_fins, A_f, 1e-14));
    else
        QCOMPARE(r.A_fins, 0.0);
    QVERIFY(near(r.R_hi.R, 1 / (r.inner.h * A_i), 1e-14));
    QVERIFY(near(r.R_fi.R, 0.0001 / A_i, 1e-14));
    QVERIFY(near(r.R_wall.R, std::log(D_o1 / D_i1) / (2 * pi * 60 * L * N_t), 1e-14));
    QVERIFY(near(r.R_fo.R, 0.0002 / (eta_o * A_t), 1e-14));
    QVERIFY(near(r.R_ho.R, 1 / (eta_o * h_o * A_t), 1e-14));
    const double R = r.R_hi.R + r.R_fi.R + r.R_wall.R + r.R_fo.R + r.R_ho.R;
    QVERIFY(near(r.R, R, 1e-14));
    QVERIFY(near(r.Uo, 1 / (A_t * R), 1e-14));
    QVERIFY(near(r.Ui, 1 / (A_i * R), 1e-14));
    // The wall the annulus touches is the fins' root: T_bo + q·R_ho.
    QVERIFY(near(r.annulus.T_w, 20 + (60 - 20) / R * r.R_ho.R, 1e-13));
    QVERIFY(std::any_of(r.notes.begin(), r.notes.end(),
                        [](const thermal::Note& n) { return n.kind == thermal::NoteKind::BundleAnnulus; }));
}

// One bare tube reads nothing of the fins' texts and goes the double pipe's road to the bit.
void TestBundle::bareUnread()
{
    for (const thermal::Model model : {thermal::Model::Refined, thermal::Model::RefinedWithEntrance, thermal::Model::Textbook}) {
        const thermal::Calculation plainCalculation = thermal::calculateWhole(finnedCase(model, {}));
        const thermal::Calculation oddCalculation = thermal::calculateWhole(finnedCase(model, {"1", "0", "x", "-3"}));
        const thermal::RefinedRoad& plain = refined(plainCalculation);
        const thermal::RefinedRoad& odd = refined(oddCalculation);
        QCOMPARE(odd.R, plain.R);
        QCOMPARE(odd.Uo, plain.Uo);
        QCOMPARE(odd.annulus.h, plain.annulus.h);
        QCOMPARE(plain.A_o, pi * 0.025 * 3);
        QCOMPARE(plain.D_e, 0.0);
        QCOMPARE(plain.fin_efficiency, 1.0);
        QCOMPARE(std::string(plain.annulus.correlation).find("round tube"), std::string::npos);
        QVERIFY(thermal::sameCalculation(finnedCase(model, {}), finnedCase(model, {"1", "0", "x", "-3"})));
        QVERIFY(!thermal::sameCalculation(finnedCase(model, {}), finnedCase(model, {"1", "4", "x", "-3"})));
    }
}

// The road refuses what does not fit, naming the input and marking it and the form's diameters.
void TestBundle::roadRefuses_data()
{
    QTest::addColumn<QStringList>("bundle");
    QTest::addColumn<QString>("message");
    QTest::addColumn<thermal::Marks>("marks");
    using thermal::bit;
    const thermal::Marks diameters = bit(thermal::Field::e3) | bit(thermal::Field::e2);
    QTest::newRow("19 tubes") << QStringList{"19", "0", "10", "1"}
                              << "19 tubes of 25 mm do not fit in the shell's D_i₂ = 110 mm: the densest packing of "
                                 "19 equal circles in a circle takes a circle 4.8637 times their diameter, 121.593 mm"
                              << (bit(BundleInput::Tubes) | diameters);
    QTest::newRow("fins to the shell") << QStringList{"1", "8", "42.5", "1"}
                                       << "the fins reach the shell: D_o₁ + 2·H = 110 mm is not less than D_i₂ = 110 mm"
                                       << (bit(BundleInput::FinHeight) | diameters);
    QTest::newRow("fin height") << QStringList{"1", "8", "0", "1"}
                                << "Fin height (mm): must be a positive finite number, here \"0\""
                                << bit(BundleInput::FinHeight);
}

void TestBundle::roadRefuses()
{
    QFETCH(QStringList, bundle);
    QFETCH(QString, message);
    QFETCH(thermal::Marks, marks);
    const thermal::BundleTexts b = bundleTexts(bundle);
    for (const thermal::Model model : {thermal::Model::Refined, thermal::Model::Textbook}) {
        try {
            thermal::calculateWhole(finnedCase(model, b));
            QFAIL("calculated");
        } catch (const thermal::Failure& failure) {
            QCOMPARE(QString::fromUtf8(failure.what()), message);
            QCOMPARE(failure.fields, marks);
        }
    }
}

// The annulus's line in the JSON gains the bundle's keys; one bare tube's has none of them.
void TestBundle::json()
{
    const thermal::InputTexts finned = finnedCase(thermal::Model::Refined, {"3", "16", "10", "1"});
    const std::string line = thermal::resultsJson("x.dpu", finned, thermal::calculateWhole(finned));
    const std::size_t annulus = line.find("\"annulus\"");
    QVERIFY(annulus != std::string::npos);
    for (const char* key : {"D_e", "fins", "tubes", "fin_efficiency", "surface_efficiency", "A_fins", "A_total"})
        QVERIFY2(line.find("\"" + std::string(key) + "\": ", annulus) != std::string::npos, key);
    QVERIFY(line.find("\"fins\": 16, \"tubes\": 3") != std::string::npos);
    const thermal::InputTexts bare = finnedCase(thermal::Model::Refined, {});
    const std::string plain = thermal::resultsJson("x.dpu", bare, thermal::calculateWhole(bare));
    QCOMPARE(plain.find("fin_efficiency"), std::string::npos);
    QCOMPARE(plain.find("D_e"), std::string::npos);
}

// The help's oil example (docs/bundle.md): Incropera's oil and water with 16 fins 8 × 1 mm on the
// thin 25 mm tube in the 45 mm shell, and the Exchanger's length to an oil outlet of 60 °C.
void TestBundle::oilExampleFinned()
{
    thermal::InputTexts in;
    in.configuration = 4;
    in.fluid = "Water";
    in.model = thermal::Model::Refined;
    const std::pair<thermal::Field, const char*> fields[] = {
        {thermal::Field::L_i, "65.9"}, {thermal::Field::L_o, "65.9"}, {thermal::Field::e_i, "0"},
        {thermal::Field::e_o, "0"},    {thermal::Field::T_bi, "35"},  {thermal::Field::T_bo, "80"},
        {thermal::Field::v_i, "1"},    {thermal::Field::v_o, "1"},    {thermal::Field::e1, "25"},
        {thermal::Field::e2, "45"},
    };
    for (const auto& [field, text] : fields)
        in[field] = text;
    in.streams = thermal::startingStreams("Water");
    in.streams.inner.flow = "Mass flow";
    in.streams.inner.mass_flow = "0.2";
    in.streams.annulus.fluid = "Engine oil";
    in.streams.annulus.flow = "Mass flow";
    in.streams.annulus.mass_flow = "0.1";
    const thermal::ExchangerTexts to60{"Counterflow", "30", "100", "Length for an annulus outlet", "60"};
    QCOMPARE(thermal::significantText(thermal::exchange(in, to60).L_i, 4), std::string("82.45"));
    in.bundle = {"1", "16", "8", "1"};
    const thermal::Calculation calculation = thermal::calculateWhole(in);
    const thermal::RefinedRoad& r = refined(calculation);
    QCOMPARE(thermal::shownText(r.Ui), std::string("138.404"));
    QCOMPARE(thermal::shownText(r.Uo), std::string("32.493"));
    QCOMPARE(thermal::significantText(r.annulus.Re, 4), std::string("26.32"));
    QCOMPARE(thermal::significantText(r.annulus.h, 4), std::string("35.33"));
    QCOMPARE(thermal::significantText(r.fin_efficiency, 4), std::string("0.9726"));
    QCOMPARE(thermal::significantText(r.surface_efficiency, 4), std::string("0.9777"));
    QCOMPARE(thermal::significantText(r.A_total, 4), std::string("22.05"));
    QCOMPARE(thermal::significantText(100 * r.R_ho.share, 4), std::string("94.07"));
    const thermal::ExchangerResult x = thermal::exchange(in, to60);
    QCOMPARE(thermal::significantText(x.L_i, 4), std::string("18.15"));
}

QTEST_APPLESS_MAIN(TestBundle)
#include "tst_bundle.moc"
