// A flow from the energy balance: Holman's given-U problem (water 68 kg/min heated 35 → 75 °C by
// an oil of c_p = 1.9 kJ/(kg·K) cooled 110 → 75 °C) against a hand calculation, with a typed U
// and with the refined one; the flow's iteration settled against a sizing at the flow found; and
// each refusal with the inputs it marks.
#include "tests/holman.h"
#include "tests/marks.h"
#include "thermal/balance.h"
#include "thermal/exchanger.h"
#include "thermal/refined.h"

#include <QTest>

#include <cmath>
#include <numbers>

using thermal::ExchangerInput;
using thermal::ExchangerResult;
using thermal::ExchangerTexts;
using thermal::Marks;
using thermal::Stream;
using thermal::StreamInput;

Q_DECLARE_METATYPE(thermal::InputTexts)
Q_DECLARE_METATYPE(thermal::ExchangerTexts)

namespace {

const std::string balanced{thermal::flowTexts[2]};

using fixture::holmanInputs;
using fixture::holmanQuestion;

bool close(double a, double b, double tolerance) {
    return std::abs(a - b) <= tolerance * std::max(std::abs(a), std::abs(b));
}

} // namespace

class TestBalance : public QObject {
    Q_OBJECT
  private slots:
    void balanceFlow();
    void holman_data();
    void holman();
    void settlesAtTheFlowFound_data();
    void settlesAtTheFlowFound();
    void refusals_data();
    void refusals();
    void mainPress();
};

void TestBalance::balanceFlow() {
    // ṁ = Q/(c_p·|ΔT|), whichever way the stream goes.
    QCOMPARE(thermal::balanceFlow(1900.0 * 35, 1900, 110, 75), 1.0);
    QCOMPARE(thermal::balanceFlow(4180.0 * 20, 4180, 20, 40), 1.0);
    QCOMPARE(thermal::balanceStream(thermal::Flow::Velocity, thermal::Flow::Balance),
             Stream::Annulus);
    QCOMPARE(thermal::balanceStream(thermal::Flow::Balance, thermal::Flow::MassFlow),
             Stream::Inner);
    QVERIFY(!thermal::balanceStream(thermal::Flow::MassFlow, std::nullopt));
}

void TestBalance::holman_data() {
    QTest::addColumn<QString>("typedUo");
    QTest::newRow("typed U = 320 W/(m²·K)") << "320";
    QTest::newRow("refined U") << "";
}

void TestBalance::holman() {
    QFETCH(QString, typedUo);
    const ExchangerResult r =
        thermal::exchange(holmanInputs(), holmanQuestion(typedUo.toStdString()));
    QCOMPARE(r.balance, Stream::Annulus);
    // By hand: Q = ṁ_w·c_p,w·(75 − 35) with water's c_p at its bulk mean, 55 °C (IAPWS-IF97:
    // 4180.89 J/(kg·K)); ṁ_oil = Q/(1900·(110 − 75)).
    QVERIFY2(close(r.c_p_i, 4180.89, 2e-4), qPrintable(QString::number(r.c_p_i, 'g', 17)));
    QCOMPARE(r.T_bi, 55.0);
    QCOMPARE(r.T_bo, 92.5);
    const double Q = 68.0 / 60 * r.c_p_i * 40;
    QVERIFY2(close(r.Q, Q, 1e-12), qPrintable(QString::number(r.Q, 'g', 17)));
    QCOMPARE(r.c_p_o, 1900.0);
    QVERIFY2(close(r.m_dot_o, Q / (1900 * 35), 1e-12),
             qPrintable(QString::number(r.m_dot_o, 'g', 17)));
    QCOMPARE(r.T_i_out, 75.0);
    QCOMPARE(r.T_o_out, 75.0);
    QVERIFY(close(r.C_o, r.m_dot_o * 1900, 1e-15));
    // Counterflow, ΔT = 110 − 75 = 35 K at one end and 75 − 35 = 40 K at the other.
    const double LMTD = 5 / std::log(40.0 / 35);
    QVERIFY(r.LMTD);
    QVERIFY(close(*r.LMTD, LMTD, 1e-9));
    if (!typedUo.isEmpty()) {
        QVERIFY(r.typedUo);
        QCOMPARE(r.Uo, 320.0);
        // A = Q/(U·LMTD): 15.8 m² for Holman's figures.
        QVERIFY2(close(r.A_o, Q / (320 * LMTD), 1e-9), qPrintable(QString::number(r.A_o, 'g', 17)));
        QVERIFY(close(r.A_o, std::numbers::pi * 0.025 * r.L_o, 1e-12));
    } else {
        // The refined U at the flow found, on the road at the length needed.
        QVERIFY(close(r.UA, r.refined->UA, 1e-11));
        QVERIFY(close(r.UA * LMTD, Q, 1e-9));
        QVERIFY(close(r.refined->annulus.mass_flow, r.m_dot_o, 1e-12));
    }
}

void TestBalance::settlesAtTheFlowFound_data() {
    holman_data();
}

void TestBalance::settlesAtTheFlowFound() {
    // The same exchanger with the oil's flow typed as the balance found it: the same length, the
    // same duty. An iteration stopped a step early would leave its road at another flow.
    QFETCH(QString, typedUo);
    const ExchangerTexts question = holmanQuestion(typedUo.toStdString());
    const ExchangerResult r = thermal::exchange(holmanInputs(), question);
    QVERIFY(r.steps > 1);
    thermal::InputTexts typed = holmanInputs();
    typed.streams.annulus.flow = thermal::flowTexts[1];
    typed.streams.annulus.mass_flow = QByteArray::number(r.m_dot_o, 'g', 17).toStdString();
    const ExchangerResult given = thermal::exchange(typed, question);
    QVERIFY(!given.balance);
    QVERIFY2(close(given.L_o, r.L_o, 1e-10),
             qPrintable(QString::number(given.L_o - r.L_o, 'g', 17)));
    QVERIFY(close(given.Q, r.Q, 1e-12));
    QVERIFY(std::abs(given.T_o_out - 75) < 1e-9);
}

void TestBalance::refusals_data() {
    QTest::addColumn<thermal::InputTexts>("in");
    QTest::addColumn<ExchangerTexts>("question");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Marks>("marks");
    const ExchangerTexts x = holmanQuestion("320");
    thermal::InputTexts both = holmanInputs();
    both.streams.inner.flow = balanced;
    QTest::newRow("both streams")
        << both << x
        << "Inner flow given as and Annulus flow given as: only one stream's flow can come "
           "from the energy balance; the other stream's flow is what it balances"
        << (thermal::bit(Stream::Inner, StreamInput::Flow) |
            thermal::bit(Stream::Annulus, StreamInput::Flow));
    ExchangerTexts rating = x;
    rating.mode = thermal::askedTexts[0];
    QTest::newRow("a rating")
        << holmanInputs() << rating
        << "Asked for: the energy balance finds the annulus stream's flow with the length: ask "
           "for a length"
        << (thermal::bit(ExchangerInput::Mode) | thermal::bit(Stream::Annulus, StreamInput::Flow));
    ExchangerTexts own = x;
    own.mode = thermal::askedTexts[2];
    QTest::newRow("its own outlet asked for")
        << holmanInputs() << own
        << "Asked for: the annulus stream's outlet is Target 2 where its flow comes from the "
           "energy balance: ask for "
           "the inner outlet or a duty"
        << (thermal::bit(ExchangerInput::Mode) | thermal::bit(Stream::Annulus, StreamInput::Flow));
    ExchangerTexts still = x;
    still.target_2 = "110";
    QTest::newRow("temperatures that do not move")
        << holmanInputs() << still
        << "Target 2: the annulus stream's temperatures do not move (its outlet is its inlet, 110 "
           "°C): no flow of it "
           "takes a duty"
        << (thermal::bit(ExchangerInput::Target2) | thermal::bit(ExchangerInput::T_o_in));
    ExchangerTexts wrong = x;
    wrong.target_2 = "120";
    QTest::newRow("outlet above a hot inlet") << holmanInputs() << wrong
                                              << "Target 2: the annulus stream is the hot one: its "
                                                 "outlet must lie below its inlet, 110 °C"
                                              << thermal::bit(ExchangerInput::Target2);
    ExchangerTexts wrongCold = x;
    wrongCold.T_o_in = "20";
    wrongCold.target = "25";
    wrongCold.target_2 = "10";
    QTest::newRow("outlet below a cold inlet") << holmanInputs() << wrongCold
                                               << "Target 2: the annulus stream is the cold one: "
                                                  "its outlet must lie above its inlet, 20 °C"
                                               << thermal::bit(ExchangerInput::Target2);
    ExchangerTexts empty = x;
    empty.target_2 = "";
    QTest::newRow("no second target") << holmanInputs() << empty << "Target 2: the field is empty"
                                      << thermal::bit(ExchangerInput::Target2);
    ExchangerTexts noDuty = x;
    noDuty.target = "35";
    QTest::newRow("the other stream does not move")
        << holmanInputs() << noDuty
        << "Target T_i,out: the inner stream's temperatures do not move: the energy balance finds "
           "no annulus flow "
           "without a duty"
        << thermal::bit(ExchangerInput::Target);
    ExchangerTexts zero = x;
    zero.mode = thermal::askedTexts[3];
    zero.target = "0";
    QTest::newRow("a duty of 0")
        << holmanInputs() << zero
        << "Target Q: a duty of 0 W: the energy balance finds no annulus flow without a duty"
        << thermal::bit(ExchangerInput::Target);
}

void TestBalance::refusals() {
    QFETCH(thermal::InputTexts, in);
    QFETCH(ExchangerTexts, question);
    QFETCH(QString, message);
    QFETCH(Marks, marks);
    try {
        thermal::exchange(in, question);
        QFAIL("no failure");
    } catch (const thermal::Failure& failure) {
        QCOMPARE(QString::fromUtf8(failure.what()), message);
        QCOMPARE(failure.fields, marks);
    }
}

void TestBalance::mainPress() {
    // The main window has no duty to balance: the stream needs a flow of its own there.
    try {
        thermal::InputTexts pressed = holmanInputs();
        pressed[thermal::Field::T_bi] = "55";
        pressed[thermal::Field::T_bo] = "92.5";
        thermal::calculateWhole(pressed);
        QFAIL("no failure");
    } catch (const thermal::Failure& failure) {
        QCOMPARE(
            QString::fromUtf8(failure.what()),
            QString::fromUtf8(
                "Annulus flow given as: \"From the energy balance\": the Exchanger window finds "
                "this flow; here the stream needs a velocity or a mass flow"));
        QCOMPARE(failure.fields, thermal::bit(Stream::Annulus, StreamInput::Flow));
    }
    // Classic reads no stream's flow: a flow from the balance does not concern it.
    thermal::InputTexts classicInputs = holmanInputs(thermal::Model::Classic);
    classicInputs[thermal::Field::v_i] = classicInputs[thermal::Field::v_o] = "0.5";
    const ExchangerResult classic = thermal::exchange(classicInputs, [] {
        ExchangerTexts x;
        x.T_i_in = "35";
        x.T_o_in = "110";
        return x;
    }());
    QVERIFY(!classic.balance);
}

QTEST_APPLESS_MAIN(TestBalance)
#include "tst_balance.moc"
