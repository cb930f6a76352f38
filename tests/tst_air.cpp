// Dry air (thermal/fluids/air.cpp): the check values printed by Lemmon & Jacobsen (2004), an
// independent implementation of the same formulations over the program's whole range
// (python3-iapws, through tools/air_values.py), and the states where the density has no root.
#include "tests/marks.h"
#include "thermal/failure.h"
#include "thermal/fluids/air.h"

#include <QFile>
#include <QTest>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

namespace air = thermal::fluids::air;

namespace {

// `value` rounds to `printed` at its number of decimals.
bool roundsTo(double value, const QString& printed)
{
    const auto decimals = printed.size() - printed.indexOf('.') - 1;
    return std::abs(value - printed.toDouble()) <= 0.5 * std::pow(10.0, -decimals);
}

} // namespace

class TestAir : public QObject {
    Q_OBJECT
private slots:
    void checkValues_data();
    void checkValues();
    void secondVirialCoefficient();
    void reference_data();
    void reference();
    void noConvergence_data();
    void noConvergence();
    void cleanupTestCase();

private:
    std::array<double, 4> worst{}; // against the reference, in Properties' order
};

void TestAir::checkValues_data()
{
    QTest::addColumn<double>("T");       // K
    QTest::addColumn<double>("density"); // mol/dm³
    QTest::addColumn<QString>("viscosity");    // μPa·s, as printed
    QTest::addColumn<QString>("conductivity"); // mW/(m·K), as printed
    // Lemmon & Jacobsen (2004), the table of check values, air. They are given at temperature
    // and density, so they test the transport equations at a state; only the critical
    // enhancement uses the equation of state there (c_p, c_v and ∂ρ/∂p at T and at T_ref), which
    // the point near the critical point tests hardest. The points at 100 K lie outside the
    // program's range but are where the dilute gas's terms and the high powers of δ show.
    QTest::newRow("100 K, dilute") << 100.0 << 1e-14 << "7.09559" << "9.35902";
    QTest::newRow("300 K, dilute") << 300.0 << 1e-14 << "18.5230" << "26.3529";
    QTest::newRow("100 K, liquid") << 100.0 << 28.0 << "107.923" << "119.221";
    QTest::newRow("200 K, 10 mol/dm³") << 200.0 << 10.0 << "21.1392" << "35.3185";
    QTest::newRow("300 K, 5 mol/dm³") << 300.0 << 5.0 << "21.3241" << "32.6062";
    QTest::newRow("near critical") << 132.64 << 10.4 << "17.7623" << "75.6231";
}

void TestAir::checkValues()
{
    QFETCH(double, T);
    QFETCH(double, density);
    QFETCH(QString, viscosity);
    QFETCH(QString, conductivity);
    const air::Properties p = air::atDensity(T, density * air::molarMass);
    QVERIFY2(roundsTo(p.viscosity * 1e6, viscosity),
             qPrintable(QString::number(p.viscosity * 1e6, 'g', 10)));
    QVERIFY2(roundsTo(p.conductivity * 1e3, conductivity),
             qPrintable(QString::number(p.conductivity * 1e3, 'g', 10)));
}

// The equation of state in the dilute gas, where the program mostly uses it: its second virial
// coefficient B = lim (Z − 1)/ρ at 200 K is a check value of the IAPWS guideline on the virial
// equation for H₂O in humid air (2015), B_aa = −3.92722567e-5 m³/mol, worked out there from
// Lemmon et al.'s equation (python3-iapws quotes it). Here it comes through at() from two low
// pressures, (Z − 1)/ρ = B + Cρ + … extrapolated to ρ = 0.
void TestAir::secondVirialCoefficient()
{
    constexpr double R = 8.31451, T = 200; // the equation's gas constant, J/(mol·K)
    const auto molar = [](double p) { return air::at(T, p).density / (air::molarMass / 1000); };
    const double p1 = 100, p2 = 200, rho1 = molar(p1), rho2 = molar(p2);
    const double b1 = (p1 / (rho1 * R * T) - 1) / rho1, b2 = (p2 / (rho2 * R * T) - 1) / rho2;
    const double B = (rho2 * b1 - rho1 * b2) / (rho2 - rho1);
    QVERIFY2(roundsTo(B * 1e5, "-3.92722567"), qPrintable(QString::number(B, 'g', 12)));
}

void TestAir::reference_data()
{
    QTest::addColumn<double>("T"); // K
    QTest::addColumn<double>("p"); // Pa
    QTest::addColumn<double>("density");
    QTest::addColumn<double>("viscosity");
    QTest::addColumn<double>("specific_heat");
    QTest::addColumn<double>("conductivity");
    QFile file(AIR_REFERENCE);
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), AIR_REFERENCE);
    bool header = true;
    int rows = 0;
    while (!file.atEnd()) {
        const std::string line = file.readLine().toStdString();
        if (line.starts_with('#')) continue;
        if (header) { // the column names
            header = false;
            continue;
        }
        std::array<double, 6> x{};
        const char* at = line.c_str();
        for (double& v : x) {
            char* end = nullptr;
            v = std::strtod(at, &end);
            QVERIFY2(end != at, line.c_str());
            at = end;
        }
        QTest::addRow("%.17g K, %.17g Pa", x[0], x[1])
            << x[0] << x[1] << x[2] << x[3] << x[4] << x[5];
        ++rows;
    }
    QVERIFY2(rows > 0, "the reference table has no values");
}

void TestAir::reference()
{
    QFETCH(double, T);
    QFETCH(double, p);
    QFETCH(double, density);
    QFETCH(double, viscosity);
    QFETCH(double, specific_heat);
    QFETCH(double, conductivity);
    const air::Properties got = air::at(T, p);
    const std::array<double, 4> values{got.density, got.viscosity, got.specific_heat,
                                       got.conductivity};
    const std::array<double, 4> expected{density, viscosity, specific_heat, conductivity};
    constexpr std::array<const char*, 4> names{"density", "viscosity", "specific heat",
                                               "conductivity"};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double difference = std::abs(values[i] - expected[i]) / expected[i];
        worst[i] = std::max(worst[i], difference);
        // The program agrees with python3-iapws to about 4e-15 in c_p and 6e-16 in the rest: a
        // coefficient off in its fourth digit moves them by far more than this.
        QVERIFY2(difference <= 1e-12, qPrintable(QString("%1 %2, expected %3")
                                                     .arg(names[i])
                                                     .arg(values[i], 0, 'g', 17)
                                                     .arg(expected[i], 0, 'g', 17)));
    }
}

void TestAir::noConvergence_data()
{
    QTest::addColumn<double>("T");
    QTest::addColumn<double>("p");
    QTest::addColumn<QString>("message");
    // Below the critical temperature and above the dew pressure the gas has no state: Newton's
    // method from the ideal gas runs into the isotherm's unstable part.
    QTest::newRow("liquid") << 100.0 << 1e7
                            << "the density does not converge to 1e-13 at 100 K and 1e+07 Pa";
    QTest::newRow("just below critical")
        << 130.0 << 3.7e6 << "the density does not converge to 1e-13 at 130 K and 3700000 Pa";
    // What is not a state at all does not pass as one.
    QTest::newRow("zero pressure") << 300.0 << 0.0
                                   << "the density does not converge to 1e-13 at 300 K and 0 Pa";
    QTest::newRow("negative temperature")
        << -5.0 << 1e5 << "the density does not converge to 1e-13 at -5 K and 1e+05 Pa";
    QTest::newRow("no temperature")
        << std::nan("") << 1e5 << "the density does not converge to 1e-13 at nan K and 1e+05 Pa";
    QTest::newRow("infinite pressure")
        << 300.0 << HUGE_VAL << "the density does not converge to 1e-13 at 300 K and inf Pa";
}

void TestAir::noConvergence()
{
    QFETCH(double, T);
    QFETCH(double, p);
    QFETCH(QString, message);
    try {
        const air::Properties got = air::at(T, p);
        QFAIL(qPrintable(QString("no failure: density %1").arg(got.density)));
    } catch (const thermal::Failure& f) {
        QCOMPARE(QString::fromStdString(f.what()), message);
        QCOMPARE(f.fields, thermal::Marks{});
    }
}

void TestAir::cleanupTestCase()
{
    qInfo("worst relative difference from python3-iapws: density %.2g, viscosity %.2g, "
          "specific heat %.2g, conductivity %.2g",
          worst[0], worst[1], worst[2], worst[3]);
}

QTEST_APPLESS_MAIN(TestAir)
#include "tst_air.moc"
