// The model "Textbook (fully developed, no wall correction)" without windows: its correlations
// against values worked out apart from the program, the heated and cooled streams' exponents, the
// laminar annulus's table and its ends, and the road with the textbooks' own properties typed as
// fluids of one's own, which gives the books' h and U to their rounding.
#include "tests/roadfixture.h"
#include "thermal/exchanger.h"
#include "thermal/refined.h"
#include "thermal/textbook.h"

#include <QTest>

#include <cmath>
#include <sstream>

using fixture::Texts;
using thermal::Field;
using thermal::Model;
using thermal::Regime;
using thermal::Stream;
namespace textbook = thermal::textbook;

Q_DECLARE_METATYPE(thermal::Stream)
Q_DECLARE_METATYPE(thermal::Regime)
Q_DECLARE_METATYPE(Texts)
Q_DECLARE_METATYPE(thermal::StreamsTexts)

namespace {

bool close(double value, double expected, double relative) {
    return std::fabs(value - expected) <= relative * std::fabs(expected);
}

// "Fluid of your own" with ρ μ c_p k, by its mass flow.
thermal::StreamTexts own(const char* properties, const char* mass_flow) {
    std::istringstream in(properties);
    thermal::StreamTexts t;
    t.fluid = "Fluid of your own";
    in >> t.density >> t.viscosity >> t.specific_heat >> t.conductivity;
    t.flow = "Mass flow";
    t.mass_flow = mass_flow;
    return t;
}

} // namespace

class TestTextbook : public QObject {
    Q_OBJECT

  private slots:
    void correlations_data();
    void correlations();
    void exponentByHeatedOrCooled_data();
    void exponentByHeatedOrCooled();
    void laminarAnnulusTable_data();
    void laminarAnnulusTable();
    void roadTakesTheTextbooksCorrelations_data();
    void roadTakesTheTextbooksCorrelations();
    void annulusBelowTheTable();
    void books_data();
    void books();
    void exchangerSizesAndRatesBack();
    void lowPrandtl_data();
    void lowPrandtl();
};

void TestTextbook::correlations_data() {
    // Computed apart (Python, the books' formulas as printed): Dittus–Boelter
    // 0.023·Re^0.8·Pr^n; Gnielinski (1976) with Petukhov's f = (0.790·ln Re − 1.64)^−2.
    QTest::addColumn<Regime>("regime");
    QTest::addColumn<double>("Re");
    QTest::addColumn<double>("Pr");
    QTest::addColumn<double>("n");
    QTest::addColumn<double>("Nu");
    QTest::newRow("Dittus–Boelter, heated")
        << Regime::Turbulent << 5e4 << 3.0 << 0.4 << 204.9992826660905;
    QTest::newRow("Dittus–Boelter, cooled")
        << Regime::Turbulent << 5e4 << 3.0 << 0.3 << 183.67084156597147;
    QTest::newRow("Dittus–Boelter, oil cooled")
        << Regime::Turbulent << 1.2e4 << 200.0 << 0.3 << 206.7196835808213;
    QTest::newRow("Gnielinski–Petukhov at 2300")
        << Regime::Transitional << 2300.0 << 0.7 << 0.4 << 7.211076096303457;
    QTest::newRow("Gnielinski–Petukhov at 5000")
        << Regime::Transitional << 5000.0 << 7.0 << 0.3 << 40.390275890064224;
    QTest::newRow("Gnielinski–Petukhov below 10⁴")
        << Regime::Transitional << 9999.0 << 50.0 << 0.4 << 160.73114993096067;
    QTest::newRow("tube laminar") << Regime::Laminar << 1000.0 << 7.0 << 0.4 << 3.66;
}

void TestTextbook::correlations() {
    QFETCH(Regime, regime);
    QFETCH(double, Re);
    QFETCH(double, Pr);
    QFETCH(double, n);
    QFETCH(double, Nu);
    const double value = textbook::nusselt(Stream::Inner, regime, Re, Pr, 0.5, n);
    QVERIFY2(close(value, Nu, 1e-13), qPrintable(QString::number(value, 'g', 17)));
    // The annulus takes the same turbulent and transitional forms, with its hydraulic diameter.
    if (regime != Regime::Laminar)
        QCOMPARE(textbook::nusselt(Stream::Annulus, regime, Re, Pr, 0.5, n), value);
    if (regime == Regime::Transitional) {
        const double f = std::pow(0.790 * std::log(Re) - 1.64, -2.0);
        QVERIFY(close(textbook::petukhovFriction(Re), f, 1e-14));
    }
}

void TestTextbook::exponentByHeatedOrCooled_data() {
    QTest::addColumn<double>("T_bi");
    QTest::addColumn<double>("T_bo");
    QTest::addColumn<double>("inner");
    QTest::addColumn<double>("annulus");
    QTest::newRow("hot inner: it is cooled") << 80.0 << 20.0 << 0.3 << 0.4;
    QTest::newRow("hot annulus: the inner heated") << 35.0 << 80.0 << 0.4 << 0.3;
    QTest::newRow("below zero") << -5.0 << -10.0 << 0.3 << 0.4;
    QTest::newRow("equal: neither, both 0.4") << 40.0 << 40.0 << 0.4 << 0.4;
}

void TestTextbook::exponentByHeatedOrCooled() {
    QFETCH(double, T_bi);
    QFETCH(double, T_bo);
    QFETCH(double, inner);
    QFETCH(double, annulus);
    QCOMPARE(textbook::exponent(Stream::Inner, T_bi, T_bo), inner);
    QCOMPARE(textbook::exponent(Stream::Annulus, T_bi, T_bo), annulus);
}

void TestTextbook::laminarAnnulusTable_data() {
    // Incropera, Table 8.2, and the straight line between its neighbouring rows.
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("Nu");
    QTest::newRow("0.05, the first finite row") << 0.05 << 17.46;
    QTest::newRow("between 0.05 and 0.10") << 0.075 << (17.46 + 11.56) / 2;
    QTest::newRow("0.10") << 0.10 << 11.56;
    QTest::newRow("a third of 0.10 to 0.25") << 0.15 << 11.56 + (7.37 - 11.56) / 3;
    QTest::newRow("0.25") << 0.25 << 7.37;
    QTest::newRow("between 0.25 and 0.50") << 0.375 << (7.37 + 5.74) / 2;
    QTest::newRow("0.50") << 0.50 << 5.74;
    QTest::newRow("Incropera 11.1, 25/45")
        << 25.0 / 45 << 5.74 + (4.86 - 5.74) * (25.0 / 45 - 0.5) / 0.5;
    QTest::newRow("Çengel 11-1, 2/3") << 2.0 / 3 << 5.74 + (4.86 - 5.74) * (2.0 / 3 - 0.5) / 0.5;
    QTest::newRow("1.00, parallel plates") << 1.0 << 4.86;
    QTest::newRow("below 0.05: none") << 0.0499 << double(NAN);
    QTest::newRow("0: none") << 0.0 << double(NAN);
    QTest::newRow("above 1: none") << 1.0001 << double(NAN);
}

void TestTextbook::laminarAnnulusTable() {
    QFETCH(double, a);
    QFETCH(double, Nu);
    const double value = textbook::annulusLaminar(a);
    QCOMPARE(textbook::annulusLaminarHolds(a), !std::isnan(Nu));
    if (std::isnan(Nu))
        QVERIFY(std::isnan(value));
    else
        QVERIFY2(close(value, Nu, 1e-14), qPrintable(QString::number(value, 'g', 17)));
    QCOMPARE(textbook::nusselt(Stream::Annulus, Regime::Laminar, 100, 7, a, 0.4), value);
}

void TestTextbook::roadTakesTheTextbooksCorrelations_data() {
    // A fluid of one's own (ρ 1000, μ 0.001, c_p 4180, k 0.6: Pr 6.9667) in each regime, in a
    // 25 mm tube inside a 50 mm pipe (a = 0.5, D_h = 25 mm); the inner stream hot or cold.
    QTest::addColumn<double>("v_i");
    QTest::addColumn<double>("v_o");
    QTest::addColumn<QString>("T_bi");
    QTest::addColumn<Regime>("regime");
    QTest::newRow("laminar, inner hot") << 0.05 << 0.05 << "60" << Regime::Laminar;
    QTest::newRow("transitional, inner cold") << 0.2 << 0.3 << "10" << Regime::Transitional;
    QTest::newRow("turbulent, inner hot") << 1.5 << 0.8 << "60" << Regime::Turbulent;
    QTest::newRow("turbulent, inner cold") << 1.5 << 0.8 << "10" << Regime::Turbulent;
}

void TestTextbook::roadTakesTheTextbooksCorrelations() {
    QFETCH(double, v_i);
    QFETCH(double, v_o);
    QFETCH(QString, T_bi);
    QFETCH(Regime, regime);
    const Texts fields{{"L_i", "2"},
                       {"L_o", "3"},
                       {"e_i", "0.05"},
                       {"e_o", "0.05"},
                       {"T_bi", T_bi.toStdString()},
                       {"T_bo", "40"},
                       {"v_i", QString::number(v_i).toStdString()},
                       {"v_o", QString::number(v_o).toStdString()},
                       {"e1", "25"},
                       {"e2", "50"},
                       {"e3", "30"}};
    thermal::InputTexts in = fixture::inputs(2, "Water", fields);
    thermal::StreamTexts fluid = own("1000 0.001 4180 0.6", "");
    fluid.flow = "Velocity (main window)";
    in.streams = {fluid, fluid};
    const thermal::RefinedRoad r =
        *thermal::calculate(Model::Textbook, in.view(), in.streams).refined();
    QCOMPARE(r.model, Model::Textbook);
    const double Pr = 0.001 * 4180 / 0.6;
    const bool innerHot = T_bi == QLatin1String("60");
    for (const Stream s : {Stream::Inner, Stream::Annulus}) {
        const thermal::StreamResult& x = r[s];
        const bool tube = s == Stream::Inner;
        const double D = tube ? 0.025 : 0.050 - 0.030;
        const double Re = 1000 * (tube ? v_i : v_o) * D / 0.001;
        QVERIFY(close(x.Re, Re, 1e-12));
        QCOMPARE(x.regime, regime);
        // The colder stream is heated: n = 0.4; the hotter cooled: 0.3.
        const double n = (tube == innerHot) ? 0.3 : 0.4;
        double Nu = 0;
        if (regime == Regime::Turbulent)
            Nu = 0.023 * std::pow(Re, 0.8) * std::pow(Pr, n);
        else if (regime == Regime::Transitional) {
            const double f = std::pow(0.790 * std::log(Re) - 1.64, -2.0);
            Nu = (f / 8) * (Re - 1000) * Pr /
                 (1 + 12.7 * std::sqrt(f / 8) * (std::pow(Pr, 2.0 / 3) - 1));
        } else
            Nu = tube ? 3.66 : 5.74 + (4.86 - 5.74) * (0.6 - 0.5) / 0.5; // a = 30/50
        QVERIFY2(close(x.Nu, Nu, 1e-12), qPrintable(QString::number(x.Nu, 'g', 17)));
        // No wall correction, no entrance effects.
        QCOMPARE(x.K, 1.0);
        QCOMPARE(x.Nu, x.Nu_correlation);
        QVERIFY(close(x.h, Nu * 0.6 / D, 1e-12));
        const std::string_view name = x.correlation;
        if (regime == Regime::Turbulent)
            QVERIFY2(name.find(n == 0.4 ? "n = 0.4, heated" : "n = 0.3, cooled") !=
                         std::string_view::npos,
                     name.data());
    }
    // Heated length min(L_i, L_o), π exact.
    QCOMPARE(r.L, 2.0);
    QVERIFY(close(r.A_i, M_PI * 0.025 * 2, 1e-15));
    // Between 2300 and 10⁴ Nu is the correlation's, not interpolated: no note says it is.
    for (const thermal::Note& note : r.notes)
        QVERIFY(note.kind != thermal::NoteKind::Interpolated);
}

void TestTextbook::annulusBelowTheTable() {
    // D_i/D_o = 2/45 < 0.05, laminar in the annulus: refused, naming the ratio; turbulent there,
    // the table is not read and the road goes on.
    const Texts fields{{"L_i", "2"},   {"L_o", "2"}, {"e_i", "0"},    {"e_o", "0"}, {"T_bi", "60"},
                       {"T_bo", "20"}, {"v_i", "1"}, {"v_o", "0.01"}, {"e1", "2"},  {"e2", "45"}};
    thermal::InputTexts in = fixture::inputs(4, "Water", fields);
    thermal::StreamTexts fluid = own("1000 0.001 4180 0.6", "");
    fluid.flow = "Velocity (main window)";
    in.streams = {fluid, fluid};
    try {
        thermal::calculate(Model::Textbook, in.view(), in.streams);
        QFAIL("no failure");
    } catch (const thermal::Failure& failure) {
        const QString message = QString::fromUtf8(failure.what());
        QVERIFY2(message.contains(QStringLiteral("D_i/D_o = 0.04444")), failure.what());
        QVERIFY2(message.contains(QStringLiteral("Table 8.2")), failure.what());
        QCOMPARE(failure.fields, thermal::bit(Field::e1) | thermal::bit(Field::e2));
    }
    in[Field::v_o] = "1";
    const thermal::RefinedRoad r =
        *thermal::calculate(Model::Textbook, in.view(), in.streams).refined();
    QCOMPARE(r.annulus.regime, Regime::Turbulent);
}

void TestTextbook::books_data() {
    // The books' own property values typed as fluids of one's own, so that only the correlations
    // are compared: the program's h and U against the books' to their rounding.
    QTest::addColumn<Texts>("fields");
    QTest::addColumn<thermal::StreamsTexts>("streams");
    QTest::addColumn<double>("h_i");
    QTest::addColumn<double>("h_o");
    QTest::addColumn<double>("U");
    // Incropera & DeWitt, 6th ed., Example 11.1: water (Table A.6, 35 °C) in the 25 mm tube,
    // engine oil (Table A.5, 80 °C) in the 45 mm annulus; h_i = 2250, h_o = 38.8 (Nu_i = 5.63 at
    // D_i/D_o = 0.56), U = 38.1 W/(m²·K).
    QTest::newRow("Incropera 11.1")
        << Texts{{"L_i", "65.9"}, {"L_o", "65.9"}, {"e_i", "0"}, {"e_o", "0"},
                 {"T_bi", "35"},  {"T_bo", "80"},  {"e1", "25"}, {"e2", "45"}}
        << thermal::StreamsTexts{own("994 725e-6 4178 0.625", "0.2"),
                                 own("852.1 3.25e-2 2131 0.138", "0.1")}
        << 2250.0 << 38.8 << 38.1;
    // Çengel & Ghajar, Example 11-1: water (45 °C, ν = 0.602e-6 m²/s) in the 2 cm tube, oil
    // (80 °C) in the 3 cm shell; h_i = 7663, h_o = 75.2 (Nu = 5.45 at 0.667), U = 74.5 W/(m²·K).
    QTest::newRow("Çengel 11-1") << Texts{{"L_i", "10"}, {"L_o", "10"},  {"e_i", "0"},
                                          {"e_o", "0"},  {"T_bi", "45"}, {"T_bo", "80"},
                                          {"e1", "20"},  {"e2", "30"}}
                                 << thermal::StreamsTexts{own("990.1 5.960402e-4 4180 0.637",
                                                              "0.5"),
                                                          own("852 0.03195 2131 0.138", "0.8")}
                                 << 7663.0 << 75.2 << 74.5;
}

void TestTextbook::books() {
    QFETCH(Texts, fields);
    QFETCH(thermal::StreamsTexts, streams);
    QFETCH(double, h_i);
    QFETCH(double, h_o);
    QFETCH(double, U);
    const thermal::InputTexts in = fixture::inputs(4, "Water", fields);
    const thermal::RefinedRoad r =
        *thermal::calculate(Model::Textbook, in.view(), streams).refined();
    QVERIFY2(close(r.inner.h, h_i, 0.002), qPrintable(QString::number(r.inner.h)));
    // Incropera reads its table at D_i/D_o rounded to 0.56 (Nu_i = 5.63); at 25/45 the line
    // gives 5.642, 0.2 % more.
    QVERIFY2(close(r.annulus.h, h_o, 0.004), qPrintable(QString::number(r.annulus.h)));
    QVERIFY2(close(r.Ui, U, 0.005), qPrintable(QString::number(r.Ui)));
}

void TestTextbook::exchangerSizesAndRatesBack() {
    // Incropera's Example 11.1 in the Exchanger: engine oil from 100 to 60 °C, water in at 30 °C,
    // counterflow. Without entrance effects UA grows with the length: the length it needs, typed,
    // gives the target back, and its Ui is the road's at the exchange's bulk means.
    const Texts fields{{"L_i", "1"},   {"L_o", "1"},   {"e_i", "0"}, {"e_o", "0"},
                       {"T_bi", "35"}, {"T_bo", "80"}, {"e1", "25"}, {"e2", "45"}};
    thermal::InputTexts in = fixture::inputs(4, "Water", fields);
    in.model = Model::Textbook;
    in.streams = thermal::startingStreams("Water");
    in.streams.inner.flow = in.streams.annulus.flow = "Mass flow";
    in.streams.inner.mass_flow = "0.2";
    in.streams.annulus.fluid = "Engine oil";
    in.streams.annulus.mass_flow = "0.1";
    const thermal::ExchangerResult sized =
        thermal::exchange(in, {"Counterflow", "30", "100", "Length for an annulus outlet", "60"});
    QCOMPARE(sized.model, Model::Textbook);
    QCOMPARE(sized.T_o_out, 60.0);
    QVERIFY(sized.L_i > 60 && sized.L_i < 70);
    QVERIFY(close(sized.UA * *sized.LMTD, sized.Q, 1e-12));
    in[Field::L_i] = in[Field::L_o] = thermal::roundTripText(sized.L_i);
    in[Field::T_bi] = thermal::roundTripText(sized.T_bi);
    in[Field::T_bo] = thermal::roundTripText(sized.T_bo);
    const thermal::ExchangerResult rated =
        thermal::exchange(in, {"Counterflow", "30", "100", "Outlets of the typed lengths", ""});
    QVERIFY2(std::fabs(rated.T_o_out - 60) < 1e-7, qPrintable(QString::number(rated.T_o_out - 60)));
    const thermal::RefinedRoad road = *thermal::calculateWhole(in).refined();
    QVERIFY(close(road.Ui, sized.Ui, 1e-12));
}

void TestTextbook::lowPrandtl_data() {
    // A fluid of Pr = 0.01: Gnielinski's form, which Textbook takes only below Re = 10⁴, has its
    // pole below Pr = 0.1 and is refused there, in the annulus as in the tube; Dittus–Boelter is
    // not. Each row's velocity is the tube's and the annulus's.
    QTest::addColumn<QString>("velocity");
    QTest::addColumn<QString>("refused"); // empty: calculated
    QTest::newRow("turbulent: Dittus–Boelter") << "2"
                                               << "";
    QTest::newRow("transitional: Gnielinski, refused")
        << "0.2"
        << "Inner tube: Gnielinski's correlation, which gives Nu at Re ≥ 2300, holds for 0.1 ≤ Pr "
           "≤ 1000";
    QTest::newRow("laminar") << "0.05"
                             << "";
}

void TestTextbook::lowPrandtl() {
    QFETCH(QString, velocity);
    QFETCH(QString, refused);
    const std::string v = velocity.toStdString();
    const Texts fields{{"L_i", "2"},   {"L_o", "2"}, {"e_i", "0"}, {"e_o", "0"}, {"T_bi", "60"},
                       {"T_bo", "20"}, {"v_i", v},   {"v_o", v},   {"e1", "25"}, {"e2", "50"}};
    thermal::InputTexts in = fixture::inputs(4, "Water", fields);
    thermal::StreamTexts fluid = own("1000 0.001 100 10", "");
    fluid.flow = "Velocity (main window)";
    in.streams = {fluid, fluid};
    try {
        const thermal::RefinedRoad r =
            *thermal::calculate(Model::Textbook, in.view(), in.streams).refined();
        QVERIFY2(refused.isEmpty(), qPrintable(refused));
        QVERIFY(r.inner.Nu > 0 && r.annulus.Nu > 0 && std::isfinite(r.Ui));
    } catch (const thermal::Failure& failure) {
        QVERIFY2(!refused.isEmpty() && QString::fromUtf8(failure.what()).startsWith(refused),
                 failure.what());
    }
}

QTEST_APPLESS_MAIN(TestTextbook)
#include "tst_textbook.moc"
