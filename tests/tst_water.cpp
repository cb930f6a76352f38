// Liquid water (thermal/fluids/water.h): the check values printed in the releases themselves, and
// the whole liquid range against Debian's python3-iapws (tests/data/water_reference.tsv, written
// by tools/water_values.py).
#include "thermal/fluids/water.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace water = thermal::fluids::water;

namespace {

// A release's printed value, as printed ("0.100215168e-2"): the code must give it to within one
// unit of its last printed digit (rounding to the printed digits may take up to half of that).
struct Printed {
    double value;
    double unit;
};

// Turns a printed value into the value and one unit of its last printed digit: "0.100215168e-2"
// has mantissa "0.100215168" with 9 decimals and exponent -2, so the unit is 10^(-2-9) = 1e-11.
// With no point the unit is 10^exponent, and with no "e" the exponent is 0.
Printed printed(const QString& text)
{
    const qsizetype e = text.indexOf(u'e');
    const QString mantissa = e < 0 ? text : text.left(e);
    const int exponent = e < 0 ? 0 : text.mid(e + 1).toInt();
    const qsizetype point = mantissa.indexOf(u'.');
    const qsizetype decimals = point < 0 ? 0 : mantissa.size() - point - 1;
    return {text.toDouble(), std::pow(10.0, exponent - static_cast<int>(decimals))};
}

// Passes when value lies within one last-digit unit of the printed text, either side; the failure
// message gives value to 15 significant digits beside the text.
void compareToPrinted(double value, const QString& text)
{
    const Printed p = printed(text);
    QVERIFY2(std::abs(value - p.value) <= p.unit,
             qPrintable(QStringLiteral("%1 where the release prints %2")
                            .arg(value, 0, 'g', 15)
                            .arg(text)));
}

// Picks which member of the region 1 result a row checks, so each release value becomes its own
// test row.
enum class Quantity { v, h, u, s, cp, w };

// Relative difference to the expected value, the measure behind every tolerance in againstIapws.
double relative(double value, double expected) { return std::abs(value / expected - 1); }

} // namespace

// Needed so Quantity can be a QTest column and be read back by QFETCH.
Q_DECLARE_METATYPE(Quantity)

class TestWater : public QObject {
    Q_OBJECT
private slots:
    void region1Verification_data();
    void region1Verification();
    void saturationVerification_data();
    void saturationVerification();
    void transportCheckValues_data();
    void transportCheckValues();
    void industrialConductivity_data();
    void industrialConductivity();
    void againstIapws();
};

void TestWater::region1Verification_data()
{
    // IAPWS-IF97 (Revised Release, 2007), Table 5: v in m³/kg, h and u in kJ/kg, s and cp in
    // kJ/(kg·K), w in m/s.
    QTest::addColumn<double>("T");
    QTest::addColumn<double>("p");
    QTest::addColumn<Quantity>("quantity");
    QTest::addColumn<QString>("expected");
    struct Row {
        double T, pMPa;
        const char* v;
        const char* h;
        const char* u;
        const char* s;
        const char* cp;
        const char* w;
    };
    // One row per state of the release's table, with the printed strings kept verbatim so their
    // digit counts set the tolerances.
    const Row rows[]{
        {300, 3, "0.100215168e-2", "0.115331273e3", "0.112324818e3", "0.392294792",
         "0.417301218e1", "0.150773921e4"},
        {300, 80, "0.971180894e-3", "0.184142828e3", "0.106448356e3", "0.368563852",
         "0.401008987e1", "0.163469054e4"},
        {500, 3, "0.120241800e-2", "0.975542239e3", "0.971934985e3", "0.258041912e1",
         "0.465580682e1", "0.124071337e4"},
    };
    for (const Row& r : rows) {
        const QByteArray state = QByteArray::number(r.T) + " K, " + QByteArray::number(r.pMPa) +
                                 " MPa: ";
        // Each state expands into six rows named like "300 K, 3 MPa: v"; the pressure goes in as
        // Pa.
        const auto add = [&](const char* name, Quantity q, const char* value) {
            QTest::newRow(state + name) << r.T << r.pMPa * 1e6 << q << QString::fromLatin1(value);
        };
        add("v", Quantity::v, r.v);
        add("h", Quantity::h, r.h);
        add("u", Quantity::u, r.u);
        add("s", Quantity::s, r.s);
        add("cp", Quantity::cp, r.cp);
        add("w", Quantity::w, r.w);
    }
}

void TestWater::region1Verification()
{
    QFETCH(double, T);
    QFETCH(double, p);
    QFETCH(Quantity, quantity);
    QFETCH(QString, expected);
    const water::Region1 r = water::region1(T, p);
    double value = 0;
    // h, u, s and cp are divided by 1e3 to reach the table's kJ units, while v and w are compared
    // unscaled.
    switch (quantity) {
    case Quantity::v: value = r.v; break;
    case Quantity::h: value = r.h / 1e3; break;
    case Quantity::u: value = r.u / 1e3; break;
    case Quantity::s: value = r.s / 1e3; break;
    case Quantity::cp: value = r.cp / 1e3; break;
    case Quantity::w: value = r.w; break;
    }
    compareToPrinted(value, expected);
}

void TestWater::saturationVerification_data()
{
    // IF97, Table 35 (p_sat(T), MPa) and Table 36 (T_sat(p), K).
    QTest::addColumn<bool>("pressure"); // p_sat of the given T, else T_sat of the given p
    QTest::addColumn<double>("given");
    QTest::addColumn<QString>("expected");
    // The saturation pressure rows give T in K; the saturation temperature rows give p in Pa,
    // while the expected pressures stay in MPa as printed.
    QTest::newRow("p_sat(300 K)") << true << 300.0 << "0.353658941e-2";
    QTest::newRow("p_sat(500 K)") << true << 500.0 << "0.263889776e1";
    QTest::newRow("p_sat(600 K)") << true << 600.0 << "0.123443146e2";
    QTest::newRow("T_sat(0.1 MPa)") << false << 0.1e6 << "0.372755919e3";
    QTest::newRow("T_sat(1 MPa)") << false << 1e6 << "0.453035632e3";
    QTest::newRow("T_sat(10 MPa)") << false << 10e6 << "0.584149488e3";
}

void TestWater::saturationVerification()
{
    QFETCH(bool, pressure);
    QFETCH(double, given);
    QFETCH(QString, expected);
    // The result of saturationPressure is divided by 1e6 to compare with the MPa text.
    compareToPrinted(pressure ? water::saturationPressure(given) / 1e6
                              : water::saturationTemperature(given),
                     expected);
}

void TestWater::transportCheckValues_data()
{
    // The correlating equations at T and ρ, without their critical terms: R12-08's Table 4
    // (μ2 = 1, μ in μPa·s), the whole table, whose gas states check μ0 alone and dense ones μ1;
    // R15-11's Table D1 (λ2 = 0, λ in mW/(m·K)).
    QTest::addColumn<bool>("viscosity"); // else the conductivity
    QTest::addColumn<double>("T");
    QTest::addColumn<double>("rho");
    QTest::addColumn<QString>("expected");
    const struct {
        bool viscosity;
        double T, rho;
        const char* value;
    } rows[]{
        {true, 298.15, 998, "889.735100"},  {true, 298.15, 1200, "1437.649467"},
        {true, 373.15, 1000, "307.883622"}, {true, 433.15, 1, "14.538324"},
        {true, 433.15, 1000, "217.685358"}, {true, 873.15, 1, "32.619287"},
        {true, 873.15, 100, "35.802262"},   {true, 873.15, 600, "77.430195"},
        {true, 1173.15, 1, "44.217245"},    {true, 1173.15, 100, "47.640433"},
        {true, 1173.15, 400, "64.154608"},  {false, 298.15, 0, "18.4341883"},
        {false, 298.15, 998, "607.712868"}, {false, 298.15, 1200, "799.038144"},
        {false, 873.15, 0, "79.1034659"},
    };
    // Names rows like "mu, 298.15 K, 998 kg/m³" through the printf-style format.
    for (const auto& r : rows)
        QTest::addRow("%s, %g K, %g kg/m³", r.viscosity ? "mu" : "lambda", r.T, r.rho)
            << r.viscosity << r.T << r.rho << QString::fromLatin1(r.value);
}

void TestWater::transportCheckValues()
{
    QFETCH(bool, viscosity);
    QFETCH(double, T);
    QFETCH(double, rho);
    QFETCH(QString, expected);
    // Scales Pa·s to μPa·s and W/(m·K) to mW/(m·K), the units of the printed tables.
    compareToPrinted(viscosity ? water::viscosity(T, rho) * 1e6
                               : water::backgroundConductivity(T, rho) * 1e3,
                     expected);
}

void TestWater::industrialConductivity_data()
{
    // R15-11's check value for industrial use in IF97 region 1, where the critical term is
    // 2.6 % of λ: the density from IF97 (kg/m³) and λ (mW/(m·K)) at T and p.
    QTest::addColumn<double>("T");
    QTest::addColumn<double>("p");
    QTest::addColumn<QString>("rho");
    QTest::addColumn<QString>("lambda");
    QTest::newRow("620 K, 20 MPa") << 620.0 << 20e6 << "613.227777" << "481.485195";
}

void TestWater::industrialConductivity()
{
    QFETCH(double, T);
    QFETCH(double, p);
    QFETCH(QString, rho);
    QFETCH(QString, lambda);
    // Both checks take one result of water::at, so the density is verified before the conductivity
    // that is computed with it.
    const water::Properties w = water::at(T, p);
    compareToPrinted(w.density, rho);
    compareToPrinted(w.conductivity * 1e3, lambda);
}

void TestWater::againstIapws()
{
    // WATER_REFERENCE is a string literal, since the message below joins it to another literal.
    std::ifstream in(WATER_REFERENCE);
    QVERIFY2(in, "cannot read " WATER_REFERENCE);

    // The worst relative difference of each column, and where it is.
    struct Worst {
        const char* name;
        double tolerance;
        double difference = 0;
        std::string where;
        void take(double value, double expected, const std::string& state)
        {
            const double d = relative(value, expected);
            // Written as !(d <= difference) so that a NaN difference is also recorded and then
            // fails its tolerance, which a plain d > difference would pass over; on ties the first
            // state is kept.
            if (!(d <= difference)) {
                difference = d;
                where = state;
            }
        }
    };
    // Relative tolerances per column; indexes 0 to 3 are filled from liquid lines, 4 from psat
    // lines and 5 from tsat lines, in this order.
    Worst worst[]{{"density", 1e-9},  {"specific heat", 1e-9},        {"viscosity", 1e-8},
                  {"conductivity", 1e-6}, {"saturation pressure", 1e-12},
                  {"saturation temperature", 1e-12}};
    int liquid = 0, saturation = 0;
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with '#' are skipped.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string kind;
        double T = 0, pMPa = 0;
        // Every line starts with its kind, T in K and p in MPa; the remaining fields depend on the
        // kind.
        fields >> kind >> T >> pMPa;
        std::ostringstream at;
        // Seventeen digits make the reported state the exact double that was read.
        at.precision(17);
        at << "T = " << T << " K, p = " << pMPa << " MPa";
        if (kind == "liquid") {
            double rho = 0, cp = 0, mu = 0, k = 0;
            fields >> rho >> cp >> mu >> k;
            // Fails on a liquid line with a missing or unreadable field, showing the line itself.
            QVERIFY2(fields, line.c_str());
            const water::Properties w = water::at(T, pMPa * 1e6);
            worst[0].take(w.density, rho, at.str());
            worst[1].take(w.specific_heat, cp, at.str());
            worst[2].take(w.viscosity, mu, at.str());
            worst[3].take(w.conductivity, k, at.str());
            ++liquid;
        } else if (kind == "psat") {
            // In psat lines T is the input and the pressure column is the reference; tsat lines
            // use them the other way round.
            worst[4].take(water::saturationPressure(T), pMPa * 1e6, at.str());
            ++saturation;
        } else if (kind == "tsat") {
            worst[5].take(water::saturationTemperature(pMPa * 1e6), T, at.str());
            ++saturation;
        } else {
            QFAIL(("a line of unknown kind: " + line).c_str());
        }
    }
    // Keeps an empty or comment-only table from passing with no comparisons made.
    QVERIFY2(liquid > 0 && saturation > 0, "the reference table holds no values");
    for (const Worst& w : worst) {
        char difference[32];
        // Two significant digits are enough for the report; a column whose values all match
        // exactly reports 0 with an empty state.
        std::snprintf(difference, sizeof difference, "%.2g", w.difference);
        const std::string report =
            std::string(w.name) + ": worst relative difference " + difference + " at " + w.where;
        // Each column's worst case is printed even when it passes, then checked against its
        // tolerance.
        qInfo("%s", report.c_str());
        QVERIFY2(w.difference <= w.tolerance, report.c_str());
    }
}

// Builds main without creating an application object.
QTEST_APPLESS_MAIN(TestWater)
#include "tst_water.moc"
