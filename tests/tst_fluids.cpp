// The fluids through properties() and range(): every point of every table the program carries,
// read back from the TSV files with Qt's own number reading; points between them worked out by
// hand; every refusal with its message; the ranges and their ends; the fluid of one's own; water
// and air handed through to their formulations (whose accuracy tst_water and tst_air check).
#include "thermal/failure.h"
#include "thermal/fluids/air.h"
#include "thermal/fluids/data/fluiddata.h"
#include "thermal/fluids/fluid.h"
#include "thermal/fluids/table.h"
#include "thermal/fluids/water.h"

#include "thermal/number.h"
#include "thermal/refined.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>

using thermal::Failure;
using thermal::fluids::Fluid;
using thermal::fluids::Kind;
using thermal::fluids::Range;
using thermal::fluids::State;

// Q_DECLARE_METATYPE lets Fluid, Kind and Range::End serve as columns of the QTest data tables, so
// the _data slots can add them and the test slots can QFETCH them back.
Q_DECLARE_METATYPE(thermal::fluids::Fluid)
Q_DECLARE_METATYPE(thermal::fluids::Kind)
Q_DECLARE_METATYPE(thermal::fluids::Range::End)

namespace {

// An infinite and a quiet-NaN value, fed in as temperatures, pressures and own properties to check
// that each non-finite input is refused with its own message.
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Copies exactly s.size() bytes, so the compiled tables compare whole even though a string_view
// need not end in a null; the size is cast because QByteArray counts in qsizetype.
QByteArray bytes(std::string_view s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

// The default 101325 Pa is the "1.01325 bar" the water and air messages show; the default fraction
// of 30 % is the one the glycol–water rows rely on when none is given.
Fluid fluid(Kind kind, double fraction = 30, double pressure = 101325) {
    Fluid f;
    f.kind = kind;
    f.fraction = fraction;
    f.pressure = pressure;
    return f;
}
// The four values go in as density, viscosity, specific heat and conductivity, the order ownFluid
// reads them back in, e.g. own(850, 0.04, 2000, 0.13) gives a density of 850 and a viscosity of
// 0.04.
Fluid own(double rho, double mu, double cp, double k) {
    Fluid f = fluid(Kind::Own);
    f.own = {rho, mu, cp, k};
    return f;
}

// A TSV file of thermal/fluids/data/: its text, and its rows after the comment block.
struct Tsv {
    // The file's bytes untouched, comment block included, for the byte-for-byte comparison with
    // the compiled copy.
    QByteArray text;
    // Each data row split at tabs into its cells; comment lines and empty lines are left out, so
    // index 0 is always the header.
    QList<QStringList> rows; // the header row first
};
// FLUID_DATA names the source data directory; a file that cannot be opened ends the whole run
// through qFatal, since no later check means anything without it.
Tsv readTsv(const QString& name) {
    QFile file(QStringLiteral(FLUID_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(file.fileName()));
    Tsv tsv{file.readAll(), {}};
    for (const QByteArray& line : tsv.text.split('\n'))
        if (!line.isEmpty() && !line.startsWith('#'))
            tsv.rows.append(QString::fromUtf8(line).split(u'\t'));
    return tsv;
}
// Reads one cell as a double, e.g. "-1" as −1.0 and "0.9e-3" as 0.0009; text that does not read
// ends the run rather than turning into 0 and passing a comparison by chance.
double cell(const QString& text) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok) qFatal("not a number: %s", qPrintable(text));
    return v;
}

// A relative tolerance: e.g. near(1000.001, 1000, 1e-6) holds, since 0.001 ≤ 1e-6 × 1000. With
// expected equal to 0 only an exact 0 passes.
bool near(double value, double expected, double relative) {
    return std::abs(value - expected) <= relative * std::abs(expected);
}

// Runs properties() and turns the outcome into text: empty when the fluid takes T, the Failure's
// message when it refuses. Exceptions of other types propagate and fail the test.
QString failureOf(const Fluid& f, double T, std::string_view stream) {
    try {
        thermal::fluids::properties(f, T, stream);
    } catch (const Failure& e) {
        // A Failure that marks input fields yields a fixed text instead of its message, so it can
        // never match an expected refusal.
        if (e.fields != 0) return QStringLiteral("marks fields");
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

// QTest runs the private slots in the order they are declared, and fills each X_data table before
// running X once per row. The shared helpers above never keep state between rows, so each row can
// fail alone.
class TestFluids : public QObject {
    Q_OBJECT

private slots:
    void kinds();
    void compiledWhole_data();
    void compiledWhole();
    void temperatureTables_data();
    void temperatureTables();
    void solutionTables_data();
    void solutionTables();
    void between_data();
    void between();
    void refusals_data();
    void refusals();
    void ranges_data();
    void ranges();
    void shownEnds_data();
    void shownEnds();
    void ownFluid();
    void waterAndAir_data();
    void waterAndAir();
    void malformedTables_data();
    void malformedTables();
    void smallSolution();
};

// Each kind's display text must read back as that kind, for every index from 0 to kindCount − 1.
void TestFluids::kinds() {
    for (int i = 0; i < thermal::fluids::kindCount; ++i) {
        const auto k = static_cast<Kind>(i);
        QCOMPARE(thermal::fluids::kindOf(thermal::fluids::text(k)), k);
    }
    QVERIFY(!thermal::fluids::kindOf("water"));
    // Names are matched exactly: lower-case "water" and an ASCII hyphen in place of the en dash
    // both yield no kind.
    QVERIFY(!thermal::fluids::kindOf("Ethylene glycol-water")); // a hyphen for the en dash
}

void TestFluids::compiledWhole_data() {
    QTest::addColumn<QByteArray>("compiled");
    QTest::addColumn<QString>("file");
    namespace data = thermal::fluids::data;
    // Each compiled table of the data namespace is paired with the file it was made from; the row
    // is named after the file.
    const std::pair<std::string_view, const char*> files[]{
        {data::incroperaEngineOil, "incropera-engine-oil.tsv"},
        {data::incroperaEthyleneGlycol, "incropera-ethylene-glycol.tsv"},
        {data::incroperaGlycerin, "incropera-glycerin.tsv"},
        {data::melinderEthyleneGlycolDensity, "melinder-ethylene-glycol-density.tsv"},
        {data::melinderEthyleneGlycolSpecificHeat, "melinder-ethylene-glycol-specific-heat.tsv"},
        {data::melinderEthyleneGlycolConductivity, "melinder-ethylene-glycol-conductivity.tsv"},
        {data::melinderEthyleneGlycolViscosity, "melinder-ethylene-glycol-viscosity.tsv"},
        {data::melinderEthyleneGlycolFreezing, "melinder-ethylene-glycol-freezing.tsv"},
        {data::melinderPropyleneGlycolDensity, "melinder-propylene-glycol-density.tsv"},
        {data::melinderPropyleneGlycolSpecificHeat, "melinder-propylene-glycol-specific-heat.tsv"},
        {data::melinderPropyleneGlycolConductivity, "melinder-propylene-glycol-conductivity.tsv"},
        {data::melinderPropyleneGlycolViscosity, "melinder-propylene-glycol-viscosity.tsv"},
        {data::melinderPropyleneGlycolFreezing, "melinder-propylene-glycol-freezing.tsv"},
    };
    // Structured binding over the pairs; bytes() turns each view into a QByteArray for QCOMPARE.
    for (const auto& [compiled, file] : files)
        QTest::newRow(file) << bytes(compiled) << QString::fromLatin1(file);
}

// The program carries each file whole, byte for byte, its comment block with the source in it.
void TestFluids::compiledWhole() {
    QFETCH(QByteArray, compiled);
    QFETCH(QString, file);
    QCOMPARE(compiled, readTsv(file).text);
}

void TestFluids::temperatureTables_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("file");
    QTest::newRow("engine oil") << Kind::EngineOil << "incropera-engine-oil.tsv";
    QTest::newRow("ethylene glycol") << Kind::EthyleneGlycol << "incropera-ethylene-glycol.tsv";
    QTest::newRow("glycerin") << Kind::Glycerin << "incropera-glycerin.tsv";
}

// At each row of the table, T = T_K − 273.15, the values are the table's to the bit.
void TestFluids::temperatureTables() {
    QFETCH(Kind, kind);
    QFETCH(QString, file);
    const Tsv tsv = readTsv(file);
    const QStringList header = tsv.rows.front();
    const auto column = [&](const char* name) { return header.indexOf(QLatin1String(name)); };
    const qsizetype T_K = column("T_K"), rho = column("rho_kg_m3"), cp = column("cp_J_kgK"),
                    mu = column("mu_Pa_s"), k = column("k_W_mK");
    QVERIFY(T_K >= 0 && rho >= 0 && cp >= 0 && mu >= 0 && k >= 0);
    // Starts at 1 to skip the header row. Each row's kelvin value becomes °C, e.g. T_K = 300 gives
    // T = 26.85.
    for (qsizetype r = 1; r < tsv.rows.size(); ++r) {
        const QStringList& row = tsv.rows[r];
        const double T = cell(row[T_K]) - 273.15;
        const State s = thermal::fluids::properties(fluid(kind), T);
        QCOMPARE(s.T, T);
        QCOMPARE(s.density, cell(row[rho]));
        QCOMPARE(s.specific_heat, cell(row[cp]));
        QCOMPARE(s.viscosity, cell(row[mu]));
        QCOMPARE(s.conductivity, cell(row[k]));
        // The Prandtl number must be μ·cp/k from the State's own values.
        QCOMPARE(s.Pr, s.viscosity * s.specific_heat / s.conductivity);
    }
}

void TestFluids::solutionTables_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("glycol");
    QTest::newRow("ethylene glycol") << Kind::EthyleneGlycolWater << "ethylene";
    QTest::newRow("propylene glycol") << Kind::PropyleneGlycolWater << "propylene";
}

// At every cell with data the values are the table's (the viscosity's 1e-5 Pa·s made Pa·s);
// every cell without data (-1, below the freezing point) is refused, as freezing or as outside
// the data.
void TestFluids::solutionTables() {
    // The four files share one grid: row 0 holds the fractions from column 1 on, column 0 holds
    // the temperatures. Only the density file's −1 decides whether a cell is missing; the other
    // three files are read at the same row and column.
    QFETCH(Kind, kind);
    QFETCH(QString, glycol);
    const QString stem = QStringLiteral("melinder-%1-glycol-").arg(glycol);
    const Tsv rho = readTsv(stem + "density.tsv"), cp = readTsv(stem + "specific-heat.tsv"),
              k = readTsv(stem + "conductivity.tsv"), mu = readTsv(stem + "viscosity.tsv");
    int cells = 0, refused = 0;
    for (qsizetype r = 1; r < rho.rows.size(); ++r) {
        for (qsizetype c = 1; c < rho.rows[0].size(); ++c) {
            const double x = cell(rho.rows[0][c]), T = cell(rho.rows[r][0]);
            const Fluid f = fluid(kind, x);
            if (rho.rows[r][c] == QLatin1String("-1")) {
                const QString failure = failureOf(f, T, "the stream");
                // Either refusal is accepted, because a missing cell may lie below the freezing
                // line or only outside the data the neighbouring columns give.
                QVERIFY2(failure.contains(QLatin1String(" freezes at ")) ||
                             failure.contains(QLatin1String(": the data run from ")),
                         qPrintable(failure));
                ++refused;
                continue;
            }
            const State s = thermal::fluids::properties(f, T);
            QCOMPARE(s.density, cell(rho.rows[r][c]));
            QCOMPARE(s.specific_heat, cell(cp.rows[r][c]));
            QCOMPARE(s.conductivity, cell(k.rows[r][c]));
            // The viscosity files hold units of 1e-5 Pa·s, e.g. a cell of 194.7030895 is
            // 1.947030895e-3 Pa·s.
            QCOMPARE(s.viscosity, cell(mu.rows[r][c]) * 1e-5);
            ++cells;
        }
    }
    // The counts the files' headers state.
    QCOMPARE(cells, kind == Kind::EthyleneGlycolWater ? 730 : 602);
    // The counts cover each grid exactly: 730 + 375 = 1105 cells for ethylene glycol and 602 + 258
    // = 860 for propylene glycol.
    QCOMPARE(refused, kind == Kind::EthyleneGlycolWater ? 375 : 258);
}

void TestFluids::between_data() {
    QTest::addColumn<Fluid>("f");
    QTest::addColumn<double>("T");
    QTest::addColumn<double>("rho");
    QTest::addColumn<double>("mu");
    QTest::addColumn<double>("cp");
    QTest::addColumn<double>("k");
    // Table A.5's engine oil at 25 °C = 298.15 K, between 290 and 300 K: t = 0.815. A straight
    // line in μ would give 0.5809 Pa·s; the line in ln μ gives 0.5415.
    const double t = 0.815;
    // Straight-line interpolation, a + t(b − a); for example 890 and 884.1 at t = 0.815 give
    // 885.1915 kg/m³.
    const auto line = [](double a, double b, double t) { return a + t * (b - a); };
    // Interpolation in ln μ, which equals a^(1−t)·b^t; for example 0.999^0.185 × 0.486^0.815 ≈
    // 0.5415 Pa·s.
    const auto logLine = [](double a, double b, double t) {
        return std::exp(std::log(a) + t * (std::log(b) - std::log(a)));
    };
    QTest::newRow("engine oil, 25 °C")
        << fluid(Kind::EngineOil) << 25.0 << line(890.0, 884.1, t) << logLine(99.9e-2, 48.6e-2, t)
        << line(1.868e3, 1.909e3, t) << line(145e-3, 145e-3, t);
    // Glycerin at 45 °C = 318.15 K, between 310 and 320 K.
    QTest::newRow("glycerin, 45 °C")
        << fluid(Kind::Glycerin) << 45.0 << line(1253.9, 1247.2, 0.815)
        << logLine(35.2e-2, 21.0e-2, 0.815) << line(2.490e3, 2.564e3, 0.815)
        << line(286e-3, 287e-3, 0.815);
    // Melinder's ethylene glycol at 30 %, between the columns 26 and 31 % (s = 0.8), at 20.5 °C,
    // between the rows 20 and 21 °C (t = 0.5).
    const auto plane = [&](double a20, double b20, double a21, double b21) {
        // Interpolates along the fraction at each of the two rows (s = (30 − 26)/5 = 0.8), then
        // between the rows at t = 0.5.
        return line(line(a20, b20, 0.8), line(a21, b21, 0.8), 0.5);
    };
    const auto logPlane = [&](double a20, double b20, double a21, double b21) {
        // The same plane built on the logarithms of the four viscosities, then taken back with
        // exp.
        return std::exp(plane(std::log(a20), std::log(b20), std::log(a21), std::log(b21)));
    };
    // With equal ends the line keeps the value, so the conductivity needs no special case; the
    // same holds for engine oil's 145e-3 above.
    QTest::newRow("ethylene glycol–water at 30 %, 20.5 °C")
        << fluid(Kind::EthyleneGlycolWater, 30) << 20.5
        << plane(1033.272569, 1040.083952, 1032.893571, 1039.661839)
        << logPlane(194.7030895e-5, 222.078902e-5, 189.2113939e-5, 215.6856969e-5)
        << plane(3820.041373, 3715.759517, 3822.665608, 3718.941096)
        << plane(0.482410891, 0.461092013, 0.483402731, 0.461992252);
    // At the column 31 % itself, halfway between its two lowest rows (the column 26 % has no
    // cells there): the column alone.
    QTest::newRow("ethylene glycol–water at 31 %, −14.5 °C")
        << fluid(Kind::EthyleneGlycolWater, 31) << -14.5 << line(1050.432771, 1050.271555, 0.5)
        << logLine(864.7845744e-5, 823.8220625e-5, 0.5) << line(3604.972192, 3608.051226, 0.5)
        << line(0.428524228, 0.429444627, 0.5);
    // At the last column, 57 %, between its first two rows.
    QTest::newRow("propylene glycol–water at 57 %, −44.75 °C")
        << fluid(Kind::PropyleneGlycolWater, 57) << -44.75 << line(1073.749765, 1073.564383, 0.25)
        << logLine(195268.8439e-5, 172461.539e-5, 0.25) << line(3253.31787, 3255.72147, 0.25)
        << line(0.306228422, 0.306636154, 0.25);
}

// Checks the interpolated values against the hand-worked ones from between_data.
void TestFluids::between() {
    QFETCH(Fluid, f);
    QFETCH(double, T);
    QFETCH(double, rho);
    QFETCH(double, mu);
    QFETCH(double, cp);
    QFETCH(double, k);
    const State s = thermal::fluids::properties(f, T);
    QCOMPARE(s.T, T);
    // Prints with 17 significant digits on failure so every bit of the value shows.
    QVERIFY2(near(s.density, rho, 1e-14), qPrintable(QString::number(s.density, 'g', 17)));
    // Viscosity gets a looser 1e-13 because it passes through log and exp on both sides, and each
    // adds rounding.
    QVERIFY2(near(s.viscosity, mu, 1e-13), qPrintable(QString::number(s.viscosity, 'g', 17)));
    QVERIFY(near(s.specific_heat, cp, 1e-14));
    QVERIFY(near(s.conductivity, k, 1e-14));
    QCOMPARE(s.Pr, s.viscosity * s.specific_heat / s.conductivity);
}

// Each row gives the fluid, T in °C, the stream's name woven into the message, and the exact
// message. Negative numbers in messages are printed with the minus sign U+2212, e.g. −5 and
// −1e−05.
void TestFluids::refusals_data() {
    QTest::addColumn<Fluid>("f");
    QTest::addColumn<double>("T");
    QTest::addColumn<QString>("stream");
    QTest::addColumn<QString>("message");
    const Fluid water = fluid(Kind::Water);
    QTest::newRow("water boils")
        << water << 142.0 << "the annulus stream"
        << "\"Water\" boils at 100.0 °C at 1.01325 bar: the annulus stream is at 142 °C; raise its "
           "pressure or lower its temperature";
    // T_sat(1 atm) = 99.974 °C: "100.0" would not show why 99.98 boils.
    QTest::newRow("water boils just above T_sat")
        << water << 99.98 << "the inner stream"
        << "\"Water\" boils at 99.97 °C at 1.01325 bar: the inner stream is at 99.98 °C; raise its "
           "pressure or lower its temperature";
    // The saturation temperature itself must already count as boiling, so the row feeds that exact
    // double and expects it back in its shortest round-trip form.
    const double boiling = thermal::fluids::water::saturationTemperature(101325) - 273.15;
    QTest::newRow("water at T_sat")
        << water << boiling << "the inner stream"
        << "\"Water\" boils at 99.97 °C at 1.01325 bar: the inner stream is at " +
               QString::number(boiling, 'g', QLocale::FloatingPointShortest) +
               " °C; raise its pressure or lower its temperature";
    // 2e5 Pa is 2 bar, where water boils at 120.2 °C, so 130 °C is refused.
    QTest::newRow("water boils at 2 bar")
        << fluid(Kind::Water, 30, 2e5) << 130.0 << "the inner stream"
        << "\"Water\" boils at 120.2 °C at 2 bar: the inner stream is at 130 °C; raise its "
           "pressure or lower its temperature";
    QTest::newRow("water freezes") << water << -5.0 << "the inner stream"
                                   << "\"Water\" freezes at 0.01 °C; the inner stream is at −5 °C";
    // 0.005 °C lies below the 0.01 °C the formulation starts at, so the value is refused though it
    // is above 0 °C.
    QTest::newRow("water just below 0.01 °C")
        << water << 0.005 << "the inner stream"
        << "\"Water\" freezes at 0.01 °C; the inner stream is at 0.005 °C";
    // At 200 bar water does not boil below 350 °C, so 360 °C is refused as outside the formulation
    // and not as boiling.
    QTest::newRow("water beyond region 1")
        << fluid(Kind::Water, 30, 200e5) << 360.0 << "the annulus stream"
        << "\"Water\" at 200 bar: the formulation runs from 0.01 to 350 °C; the annulus stream is "
           "at 360 °C";
    QTest::newRow("water at nan °C")
        << water << notANumber << "the inner stream"
        << "\"Water\": the inner stream is at nan °C; its temperature must be a finite number";
    QTest::newRow("engine oil at −inf °C")
        << fluid(Kind::EngineOil) << -inf << "the inner stream"
        << "\"Engine oil\": the inner stream is at −inf °C; its temperature must be a finite number";
    // Pressures are shown in bar as Pa / 1e5: 150e6 Pa is 1500 bar and 500 Pa is 0.005 bar, both
    // outside 0.01 to 1000 bar.
    QTest::newRow("water above 100 MPa")
        << fluid(Kind::Water, 30, 150e6) << 20.0 << "the inner stream"
        << "\"Water\": the formulation runs from 0.01 to 1000 bar; the pressure is 1500 bar";
    QTest::newRow("water below 0.001 MPa")
        << fluid(Kind::Water, 30, 500) << 2.0 << "the inner stream"
        << "\"Water\": the formulation runs from 0.01 to 1000 bar; the pressure is 0.005 bar";
    QTest::newRow("air too hot")
        << fluid(Kind::Air) << 1200.0 << "the inner stream"
        << "\"Air\": the formulation runs from −100 to 1000 °C; the inner stream is at 1200 °C";
    QTest::newRow("air too cold")
        << fluid(Kind::Air) << -120.5 << "the annulus stream"
        << "\"Air\": the formulation runs from −100 to 1000 °C; the annulus stream is at −120.5 °C";
    QTest::newRow("air above 10 MPa")
        << fluid(Kind::Air, 30, 20e6) << 20.0 << "the inner stream"
        << "\"Air\": the formulation runs from 0.01 to 100 bar; the pressure is 200 bar";
    // A NaN pressure fails the range test and is reported as "nan bar".
    QTest::newRow("air at nan bar")
        << fluid(Kind::Air, 30, notANumber) << 20.0 << "the inner stream"
        << "\"Air\": the formulation runs from 0.01 to 100 bar; the pressure is nan bar";
    const Fluid eg30 = fluid(Kind::EthyleneGlycolWater, 30);
    QTest::newRow("glycol freezes")
        << eg30 << -20.0 << "the inner stream"
        << "\"Ethylene glycol–water\" at 30 % freezes at −14.6 °C; the inner stream is at −20 °C";
    // Liquid, but the 26 % column below has no cells under −11 °C.
    QTest::newRow("glycol between freezing and the data")
        << eg30 << -13.0 << "the inner stream"
        << "\"Ethylene glycol–water\" at 30 %: the data run from −11 to 40 °C; the inner stream is "
           "at −13 °C";
    QTest::newRow("glycol above the data")
        << fluid(Kind::PropyleneGlycolWater, 42.5) << 40.5 << "the annulus stream"
        << "\"Propylene glycol–water\" at 42.5 %: the data run from −22 to 40 °C; the annulus "
           "stream is at 40.5 °C";
    QTest::newRow("propylene glycol too dilute")
        << fluid(Kind::PropyleneGlycolWater, 10) << 20.0 << "the inner stream"
        << "\"Propylene glycol–water\": the data run from 15 to 57 % glycol; the fraction is 10 %";
    QTest::newRow("ethylene glycol too rich")
        << fluid(Kind::EthyleneGlycolWater, 60) << 20.0 << "the inner stream"
        << "\"Ethylene glycol–water\": the data run from 0 to 56 % glycol; the fraction is 60 %";
    QTest::newRow("negative fraction")
        << fluid(Kind::EthyleneGlycolWater, -1) << 20.0 << "the inner stream"
        << "\"Ethylene glycol–water\": the data run from 0 to 56 % glycol; the fraction is −1 %";
    QTest::newRow("engine oil too hot")
        << fluid(Kind::EngineOil) << 180.0 << "the inner stream"
        << "\"Engine oil\": the data run from −0.15 to 156.85 °C; the inner stream is at 180 °C";
    QTest::newRow("glycerin too hot")
        << fluid(Kind::Glycerin) << 50.0 << "the annulus stream"
        << "\"Glycerin\": the data run from −0.15 to 46.85 °C; the annulus stream is at 50 °C";
    QTest::newRow("ethylene glycol too cold")
        << fluid(Kind::EthyleneGlycol) << -0.2 << "the inner stream"
        << "\"Ethylene glycol\": the data run from −0.15 to 99.85 °C; the inner stream is at −0.2 °C";
    // Each own property must be positive and finite; the message quotes the value as given, in the
    // same minus-sign format.
    QTest::newRow("own density")
        << own(-3, 1e-3, 4180, 0.6) << 20.0 << "the inner stream"
        << "\"Fluid of your own\": the density must be a positive number, here \"−3\"";
    QTest::newRow("own viscosity")
        << own(1000, 0, 4180, 0.6) << 20.0 << "the inner stream"
        << "\"Fluid of your own\": the viscosity must be a positive number, here \"0\"";
    QTest::newRow("own specific heat")
        << own(1000, 1e-3, inf, 0.6) << 20.0 << "the inner stream"
        << "\"Fluid of your own\": the specific heat must be a positive number, here \"inf\"";
    QTest::newRow("own conductivity")
        << own(1000, 1e-3, 4180, -1e-5) << 20.0 << "the inner stream"
        << "\"Fluid of your own\": the conductivity must be a positive number, here \"−1e−05\"";
    // A fluid of one's own has no range, but its temperature must still be finite.
    QTest::newRow("own at inf °C")
        << own(1000, 1e-3, 4180, 0.6) << inf << "the annulus stream"
        << "\"Fluid of your own\": the annulus stream is at inf °C; its temperature must be a "
           "finite number";
}

void TestFluids::refusals() {
    QFETCH(Fluid, f);
    QFETCH(double, T);
    QFETCH(QString, stream);
    QFETCH(QString, message);
    QCOMPARE(failureOf(f, T, stream.toStdString()), message);
}

// Each row gives the expected ends, what closes each end (freezing, boiling or the data's edge)
// and the text rangeText() must give.
void TestFluids::ranges_data() {
    QTest::addColumn<Fluid>("f");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<Range::End>("lowEnd");
    QTest::addColumn<Range::End>("highEnd");
    QTest::addColumn<QString>("text");
    using End = Range::End;
    const double boiling = thermal::fluids::water::saturationTemperature(101325) - 273.15;
    // At 1 atm the top is the saturation temperature, 99.974 °C, shown rounded as 99.97.
    QTest::newRow("water at 1 atm")
        << fluid(Kind::Water) << 0.01 << boiling << End::Freezing << End::Boiling
        << "liquid from 0.01 to 99.97 °C at 1.01325 bar";
    // Above p_sat(350 °C) = 165.29 bar the liquid runs to region 1's edge.
    QTest::newRow("water at 200 bar") << fluid(Kind::Water, 30, 200e5) << 0.01 << 350.0
                                      << End::Freezing << End::Data
                                      << "liquid from 0.01 to 350 °C at 200 bar";
    // 165 bar lies just under p_sat(350 °C) = 165.29 bar, so here boiling, at 349.856 °C, ends the
    // range before region 1 does.
    QTest::newRow("water at 165 bar")
        << fluid(Kind::Water, 30, 165e5) << 0.01
        << thermal::fluids::water::saturationTemperature(165e5) - 273.15 << End::Freezing
        << End::Boiling << "liquid from 0.01 to 349.856 °C at 165 bar";
    QTest::newRow("water at 0.01 bar")
        << fluid(Kind::Water, 30, 1e3) << 0.01
        << thermal::fluids::water::saturationTemperature(1e3) - 273.15 << End::Freezing
        << End::Boiling << "liquid from 0.01 to 6.9696 °C at 0.01 bar";
    QTest::newRow("air") << fluid(Kind::Air) << -100.0 << 1000.0 << End::Data << End::Data
                         << "gas from −100 to 1000 °C at 1.01325 bar";
    QTest::newRow("air at 100 bar") << fluid(Kind::Air, 30, 10e6) << -100.0 << 1000.0 << End::Data
                                    << End::Data << "gas from −100 to 1000 °C at 100 bar";
    // The table ends in kelvins, 273 and 430 K, become −0.15 and 156.85 °C.
    QTest::newRow("engine oil") << fluid(Kind::EngineOil) << -0.15 << 430 - 273.15 << End::Data
                                << End::Data << "liquid from −0.15 to 156.85 °C";
    QTest::newRow("glycerin") << fluid(Kind::Glycerin) << -0.15 << 320 - 273.15 << End::Data
                              << End::Data << "liquid from −0.15 to 46.85 °C";
    QTest::newRow("ethylene glycol") << fluid(Kind::EthyleneGlycol) << -0.15 << 373 - 273.15
                                     << End::Data << End::Data << "liquid from −0.15 to 99.85 °C";
    QTest::newRow("ethylene glycol–water at 30 %")
        << fluid(Kind::EthyleneGlycolWater, 30) << -11.0 << 40.0 << End::Data << End::Data
        << "liquid from −11 to 40 °C at 30 %";
    // At 0 % the range starts at 0 °C and at 56 % at −44 °C: the low end moves with the fraction.
    QTest::newRow("ethylene glycol–water at 0 %")
        << fluid(Kind::EthyleneGlycolWater, 0) << 0.0 << 40.0 << End::Data << End::Data
        << "liquid from 0 to 40 °C at 0 %";
    QTest::newRow("ethylene glycol–water at 56 %")
        << fluid(Kind::EthyleneGlycolWater, 56) << -44.0 << 40.0 << End::Data << End::Data
        << "liquid from −44 to 40 °C at 56 %";
    QTest::newRow("propylene glycol–water at 15 %")
        << fluid(Kind::PropyleneGlycolWater, 15) << -5.0 << 40.0 << End::Data << End::Data
        << "liquid from −5 to 40 °C at 15 %";
    QTest::newRow("propylene glycol–water at 54.5 %")
        << fluid(Kind::PropyleneGlycolWater, 54.5) << -36.0 << 40.0 << End::Data << End::Data
        << "liquid from −36 to 40 °C at 54.5 %";
    // A fluid of one's own spans all of −inf to inf and is described as "any temperature".
    QTest::newRow("own") << own(1000, 1e-3, 4180, 0.6) << -inf << inf << End::Data << End::Data
                         << "any temperature";
}

// The range and its text; each end is taken, and the next double beyond it refused (at a
// boiling point the end itself boils).
void TestFluids::ranges() {
    QFETCH(Fluid, f);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(Range::End, lowEnd);
    QFETCH(Range::End, highEnd);
    QFETCH(QString, text);
    const Range r = thermal::fluids::range(f);
    QCOMPARE(r.low, low);
    QCOMPARE(r.high, high);
    QCOMPARE(r.lowEnd, lowEnd);
    QCOMPARE(r.highEnd, highEnd);
    QCOMPARE(QString::fromStdString(thermal::fluids::rangeText(f)), text);
    // An infinite low end has no next double below it to test, so the own fluid stops after the
    // text check.
    if (std::isinf(low)) return;
    // True when properties() takes T at all.
    const auto takes = [&](double T) { return failureOf(f, T, "the stream").isEmpty(); };
    QVERIFY(takes(low));
    // std::nextafter gives the adjacent double, so the range is checked to one unit in the last
    // place.
    QVERIFY(!takes(std::nextafter(low, -inf)));
    QVERIFY(takes((low + high) / 2));
    // A boiling end is refused at itself but taken one double below; any other high end is taken
    // at itself.
    QCOMPARE(takes(high), highEnd != Range::End::Boiling);
    if (highEnd == Range::End::Boiling) QVERIFY(takes(std::nextafter(high, -inf)));
    QVERIFY(!takes(std::nextafter(high, inf)));
}

void TestFluids::shownEnds_data() {
    QTest::addColumn<Fluid>("f");
    // addRow formats the row name, e.g. "water at 1.01325 bar"; the pressure goes in as bar × 1e5
    // Pa.
    for (const double bar : {1.01325, 0.01, 165.0, 200.0})
        QTest::addRow("water at %g bar", bar) << fluid(Kind::Water, 30, bar * 1e5);
    for (const double bar : {1.01325, 100.0})
        QTest::addRow("air at %g bar", bar) << fluid(Kind::Air, 30, bar * 1e5);
    // Fractions on the tables' columns and between them.
    for (const double x : {0.0, 4.6, 10.0, 12.3, 30.0, 56.0})
        QTest::addRow("ethylene glycol–water at %g %%", x) << fluid(Kind::EthyleneGlycolWater, x);
    for (const double x : {15.0, 25.7, 40.0, 57.0})
        QTest::addRow("propylene glycol–water at %g %%", x) << fluid(Kind::PropyleneGlycolWater, x);
    QTest::newRow("ethylene glycol") << fluid(Kind::EthyleneGlycol);
    QTest::newRow("glycerin") << fluid(Kind::Glycerin);
    QTest::newRow("engine oil") << fluid(Kind::EngineOil);
}

// Each end the Holds line shows is taken as typed, and one step of its last decimal beyond it is
// refused; each end the refusal then shows, in the fluid's message and in the road's
// (checkRange), is taken as typed too, but for a boiling point, which boils.
void TestFluids::shownEnds() {
    QFETCH(Fluid, f);
    // Reads a shown number as a user would type it: the U+2212 minus becomes an ASCII hyphen
    // before readNumber.
    const auto typed = [](QString text) {
        return thermal::readNumber(text.replace(QChar(0x2212), u'-').toStdString());
    };
    // Every number the pattern captures from a message must be a temperature the fluid takes.
    const auto allTaken = [&](const QString& message, const QRegularExpression& ends) {
        for (const QRegularExpressionMatch& m : ends.globalMatch(message))
            QVERIFY2(failureOf(f, typed(m.captured(1)), "the stream").isEmpty(),
                     qPrintable(message));
    };
    // A freezing point below the data's start is no end of the range: typed, the data refuse it.
    const bool freezingEnds = thermal::fluids::range(f).lowEnd == Range::End::Freezing;
    // Where freezing closes the range, the "freezes at" figure is an end too; otherwise it lies
    // below the data and would rightly be refused, so it is not matched.
    const QRegularExpression fluidEnds(
        freezingEnds ? QStringLiteral("(?:from|to|freezes at) (−?[0-9]+(?:\\.[0-9]+)?) °C")
                     : QStringLiteral("(?:from|to) (−?[0-9]+(?:\\.[0-9]+)?) °C"));
    // Captures the figure in parentheses after the freezing point or data in checkRange's message.
    const QRegularExpression roadEnd(
        QStringLiteral("(?:freezing point|data) of .*\\((−?[0-9.]+) °C\\)"));
    thermal::StreamNumbers numbers;
    numbers.fluid = f;
    // StreamNumbers holds the pressure in bar, so Pa are divided by 1e5.
    numbers.pressure_bar = f.pressure / 1e5;
    const thermal::Medium medium = thermal::refinedStream(thermal::Stream::Inner, numbers).medium;

    const QString holds = QString::fromStdString(thermal::fluids::rangeText(f));
    const QRegularExpressionMatch ends =
        QRegularExpression(QStringLiteral("from (−?[0-9.]+) to (−?[0-9.]+) °C")).match(holds);
    QVERIFY2(ends.hasMatch(), qPrintable(holds));
    // Side 1 is the low end, side 2 the high end of the "from … to …" text.
    for (const int side : {1, 2}) {
        const QString shown = ends.captured(side);
        const double T = typed(shown);
        QVERIFY2(failureOf(f, T, "the stream").isEmpty(),
                 qPrintable(holds + ": " + failureOf(f, T, "the stream")));
        const qsizetype point = shown.indexOf(u'.');
        // Counts the shown decimals, e.g. "99.97" has 2, so one step is 0.01.
        const int decimals = point < 0 ? 0 : int(shown.size() - point - 1);
        // Steps one last decimal outward: below the low end, above the high end, e.g. −0.15
        // becomes −0.16 and 99.97 becomes 99.98.
        const double beyond = T + (side == 1 ? -1 : 1) * std::pow(10.0, -decimals);
        const QString message = failureOf(f, beyond, "the stream");
        QVERIFY2(!message.isEmpty(),
                 qPrintable(holds + QStringLiteral(": %1 is taken").arg(beyond)));
        allTaken(message, fluidEnds);
        // checkRange must refuse the stepped value too; if it returns, the test fails through
        // QFAIL, and the numbers in its message must be taken as typed.
        try {
            thermal::checkRange(thermal::Stream::Inner, medium, beyond,
                                "the inner stream leaves at", 0);
            QFAIL(qPrintable(QStringLiteral("the road takes %1 °C").arg(beyond)));
        } catch (const Failure& e) {
            allTaken(QString::fromUtf8(e.what()), roadEnd);
        }
    }
}

// An own fluid returns its four given values at any finite temperature, from −273.15 °C to 1e6 °C,
// with Pr = 0.04 × 2000 / 0.13 ≈ 615.4.
void TestFluids::ownFluid() {
    const Fluid f = own(850, 0.04, 2000, 0.13);
    for (const double T : {-273.15, -50.0, 0.0, 1e6}) {
        const State s = thermal::fluids::properties(f, T);
        QCOMPARE(s.T, T);
        QCOMPARE(s.density, 850.0);
        QCOMPARE(s.viscosity, 0.04);
        QCOMPARE(s.specific_heat, 2000.0);
        QCOMPARE(s.conductivity, 0.13);
        QCOMPARE(s.Pr, 0.04 * 2000 / 0.13);
    }
    // range() and rangeText() refuse what properties() refuses.
    const Fluid bad = own(850, notANumber, 2000, 0.13);
    const QString message = "\"Fluid of your own\": the viscosity must be a positive number, here \"nan\"";
    QCOMPARE(failureOf(bad, 20, "the stream"), message);
    QVERIFY_THROWS_EXCEPTION(Failure, thermal::fluids::range(bad));
    QVERIFY_THROWS_EXCEPTION(Failure, thermal::fluids::rangeText(bad));
}

// The densities are round reference values, e.g. 998.2 kg/m³ for water at 20 °C; they only need to
// hold within 0.2 %.
void TestFluids::waterAndAir_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<double>("T");
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("rho");
    QTest::newRow("water, 20 °C, 1 atm") << Kind::Water << 20.0 << 101325.0 << 998.2;
    QTest::newRow("water, 300 °C, 100 bar") << Kind::Water << 300.0 << 100e5 << 715.3;
    QTest::newRow("air, 20 °C, 1 atm") << Kind::Air << 20.0 << 101325.0 << 1.2045;
    QTest::newRow("air, −100 °C, 100 bar") << Kind::Air << -100.0 << 10e6 << 305.5;
}

// properties() hands °C and Pa to the formulations in kelvins (T + 273.15) and pascals, and
// gives their values unchanged.
void TestFluids::waterAndAir() {
    QFETCH(Kind, kind);
    QFETCH(double, T);
    QFETCH(double, p);
    QFETCH(double, rho);
    const State s = thermal::fluids::properties(fluid(kind, 30, p), T);
    // A generic lambda, so one check serves both formulations' result types, which only need the
    // four named members.
    const auto check = [&](const auto& expected) {
        QCOMPARE(s.density, expected.density);
        QCOMPARE(s.viscosity, expected.viscosity);
        QCOMPARE(s.specific_heat, expected.specific_heat);
        QCOMPARE(s.conductivity, expected.conductivity);
    };
    // The formulation is called directly in kelvins and pascals; properties() must give exactly
    // its values.
    if (kind == Kind::Water)
        check(thermal::fluids::water::at(T + 273.15, p));
    else
        check(thermal::fluids::air::at(T + 273.15, p));
    QCOMPARE(s.Pr, s.viscosity * s.specific_heat / s.conductivity);
    // A rough check of the units alone.
    QVERIFY2(near(s.density, rho, 2e-3), qPrintable(QString::number(s.density)));
}

// A table that does not read is refused whole, with the file's name, on first use.
void TestFluids::malformedTables_data() {
    // Each row is a table's text and the exact failure message; an empty message means the table
    // must read.
    QTest::addColumn<QString>("tsv");
    QTest::addColumn<QString>("message");
    // Two comment lines, then the header with the five column names TemperatureTable looks for.
    const QString head = "# broken.tsv\n# a comment\nT_K\trho_kg_m3\tcp_J_kgK\tmu_Pa_s\tk_W_mK\n";
    const QString prefix = "the fluid table \"broken.tsv\" does not read: ";
    QTest::newRow("good") << head + "273\t1000\t4e3\t1e-3\t0.6\n280\t999\t4e3\t0.9e-3\t0.6\n" << "";
    QTest::newRow("no rows") << head << prefix + "no rows";
    // Four cells under a five-column header.
    QTest::newRow("a short row") << head + "273\t1000\t4e3\t1e-3\n" << prefix + "a row of another length";
    // A decimal comma does not read as a number and is quoted back in the message.
    QTest::newRow("a comma") << head + "273\t1000\t4e3\t1,5e-3\t0.6\n"
                             << prefix + "\"1,5e-3\" is not a number";
    // In a temperature table −1 is no gap marker: it is refused as a value that is not positive.
    QTest::newRow("a missing cell") << head + "273\t1000\t4e3\t-1\t0.6\n"
                                    << prefix + "a value that is not positive";
    QTest::newRow("descending") << head + "280\t1000\t4e3\t1e-3\t0.6\n273\t999\t4e3\t1e-3\t0.6\n"
                                << prefix + "an axis that does not ascend";
    // The header names the conductivity "k", so the required k_W_mK is missing.
    QTest::newRow("no conductivity")
        << "# broken.tsv\nT_K\trho_kg_m3\tcp_J_kgK\tmu_Pa_s\tk\n273\t1\t1\t1\t1\n"
        << prefix + "no column k_W_mK";
}

// A constructor that throws is compared by message; one that reads must be the "good" row, whose
// empty message equals QString().
void TestFluids::malformedTables() {
    QFETCH(QString, tsv);
    QFETCH(QString, message);
    const std::string text = tsv.toStdString();
    try {
        const thermal::fluids::TemperatureTable table(text);
        QCOMPARE(QString(), message);
        // low() is the first row in °C, 273 − 273.15 = −0.15; at(high()) reads the last row, whose
        // viscosity is 0.9e-3.
        QCOMPARE(table.low(), 273 - 273.15);
        QCOMPARE(table.at(table.high()).viscosity, 0.9e-3);
    } catch (const Failure& e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
}

// A solution's table in small: two columns, the richer liquid lower down; interpolation reads no
// missing cell, and a gap in a column or unlike grids are refused.
void TestFluids::smallSolution() {
    const auto grid = [](const char* rows) { return std::string("# s.tsv\nT\\X\t10\t20\n") + rows; };
    const std::string good = grid("-10\t-1\t4\n-5\t-1\t5\n0\t2\t6\n5\t3\t7\n");
    const std::string freezing = "# f.tsv\nX\tTf\n10\t-3\n20\t-12\n";
    // The four identical grids, a scale of 1e-5 for the viscosity, and the freezing table.
    thermal::fluids::SolutionTable::Files files{good, good, good, good, 1e-5, freezing};
    const thermal::fluids::SolutionTable table(files);
    // Reads the properties of the mixture at x % at T °C.
    const auto at = [&](double x, double T) { return table.at(table.mixture(x), T); };
    // Linear in the fraction between −3 and −12: at 15 % it is −7.5 °C.
    QCOMPARE(table.mixture(15).freezing, -7.5);
    QCOMPARE(table.mixture(10).low, 0.0);
    // A mixture between two columns starts where both have cells, at the later of their starts, 0
    // °C here.
    QCOMPARE(table.mixture(15).low, 0.0); // the 10 % column starts at 0 °C
    QCOMPARE(table.mixture(20).low, -10.0);
    QCOMPARE(table.high(), 5.0);
    // At 20 % and −7.5 °C: halfway between 4 and 5 gives 4.5.
    QCOMPARE(at(20, -7.5).density, 4.5);   // along the last column alone
    QCOMPARE(at(15, 0).density, 4.0);      // along the row 0 °C alone
    // At 15 % the 0 °C row gives (2 + 6)/2 = 4 and the 5 °C row (3 + 7)/2 = 5; halfway between
    // them is 4.5.
    QCOMPARE(at(15, 2.5).density, 4.5);    // between four cells
    QCOMPARE(at(20, 5).density, 7.0);      // the last cell
    QCOMPARE(at(20, -10).viscosity, 4e-5); // a cell: the table's, made Pa·s
    // Between 2 and 3 at the midpoint in ln μ gives the geometric mean √6, times 1e-5.
    QVERIFY(near(at(10, 2.5).viscosity, std::sqrt(2.0 * 3.0) * 1e-5, 1e-14)); // in ln μ

    // Building a table from these files must throw, with exactly the given message.
    const auto refused = [&](const thermal::fluids::SolutionTable::Files& f, const QString& message) {
        try {
            thermal::fluids::SolutionTable t(f);
            QFAIL("a malformed table was read");
        } catch (const Failure& e) {
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
    };
    // In the 10 % column a missing cell at 0 °C follows a cell at −5 °C, so the column's data do
    // not run unbroken.
    const std::string gap = grid("-10\t-1\t4\n-5\t1\t5\n0\t-1\t6\n5\t3\t7\n");
    refused({gap, gap, gap, gap, 1, freezing},
            "the fluid table \"s.tsv\" does not read: a gap among the cells");
    // The third file starts at −9 °C instead of −10 °C, so its grid does not match the first's.
    const std::string shifted = grid("-9\t-1\t4\n-5\t-1\t5\n0\t2\t6\n5\t3\t7\n");
    refused({good, good, shifted, good, 1, freezing},
            "the fluid table \"s.tsv\" does not read: a grid unlike the density's");
    // The freezing table's fractions, 10 and 15, differ from the property columns, 10 and 20.
    refused({good, good, good, good, 1, "# f.tsv\nX\tTf\n10\t-3\n15\t-7\n"},
            "the fluid table \"f.tsv\" does not read: fractions unlike the properties'");
}

// Builds main() without creating an application object and runs every slot of TestFluids.
QTEST_APPLESS_MAIN(TestFluids)
#include "tst_fluids.moc"
