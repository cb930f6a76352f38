// The hairpin bank: with constant properties and one branch each it is the straight exchanger of
// its whole length; a series–parallel bank against the closed form of its hairpins; the energy
// balance and the chaining of the temperatures over random banks; each hairpin of a viscous oil's
// bank rated on its own at the bank's temperatures; the return losses against python3-fluids; the
// sizing's count; every refusal.
#include "tests/marks.h"
#include "tests/roadfixture.h"
#include "tests/streamfixture.h"
#include "thermal/exchanger.h"
#include "thermal/hairpins.h"
#include "thermal/jsonresults.h"
#include "thermal/number.h"
#include "thermal/unittexts.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <tuple>

using thermal::BankResult;
using thermal::ExchangerResult;
using thermal::ExchangerTexts;
using thermal::ExchangerInput;
using thermal::Field;
using thermal::Model;
using thermal::Stream;
using thermal::StreamInput;

Q_DECLARE_METATYPE(thermal::InputTexts)
Q_DECLARE_METATYPE(thermal::ExchangerTexts)

namespace {

using fixture::Texts;
using fixture::fluid;
using fixture::own;

// The thick-wall form with fouling; the lengths are the straight exchanger's, which a bank does
// not read.
const Texts thick{{"L_i", "4"},  {"L_o", "4"},  {"e_i", "0.045"}, {"e_o", "0.045"}, {"T_bi", "0"},
                  {"T_bo", "0"}, {"v_i", "1.2"}, {"v_o", "0.6"},  {"e1", "35.1"},   {"e2", "62.7"},
                  {"e3", "42.2"}, {"e7", "0.0001"}, {"e8", "0.0002"}};

thermal::InputTexts inputs(Model model, const thermal::StreamTexts& inner,
                           const thermal::StreamTexts& annulus, const Texts& fields = thick) {
    thermal::InputTexts in = fixture::inputs(1, "Water", fields);
    in.model = model;
    in.streams = {inner, annulus};
    return in;
}

ExchangerTexts bankTexts(const char* arrangement, const char* T_i, const char* T_o, int hairpins,
                         const char* leg, int inner = 1, int annulus = 1) {
    ExchangerTexts t{arrangement, T_i, T_o, std::string(thermal::askedTexts[0]), ""};
    t.construction = "Hairpins";
    t.leg_length = leg;
    t.hairpin_count = std::to_string(hairpins);
    t.inner_branches = std::to_string(inner);
    t.annulus_branches = std::to_string(annulus);
    return t;
}

bool close(double a, double b, double tolerance) {
    return std::abs(a - b) <= tolerance * std::max({std::abs(a), std::abs(b), 1e-300});
}

#define CLOSE(a, b, tolerance)                                                                     \
    QVERIFY2(close((a), (b), (tolerance)),                                                         \
             qPrintable(QStringLiteral(#a " = %1, " #b " = %2")                                    \
                            .arg(double(a), 0, 'g', 17)                                            \
                            .arg(double(b), 0, 'g', 17)))

} // namespace

class TestHairpins : public QObject {
    Q_OBJECT

private slots:
    void constantPropertiesAreTheStraightExchanger_data();
    void constantPropertiesAreTheStraightExchanger();
    void seriesParallelClosedForm_data();
    void seriesParallelClosedForm();
    void energyBalanceOverRandomBanks();
    void eachHairpinAtItsOwnTemperatures_data();
    void eachHairpinAtItsOwnTemperatures();
    void returnLosses_data();
    void returnLosses();
    void sizingFindsTheSmallestCount_data();
    void sizingFindsTheSmallestCount();
    void refusals_data();
    void refusals();
    void aFlowAtTheEndOfARegime_data();
    void aFlowAtTheEndOfARegime();
    void copiedAndJson();
    void kernInUsUnits_data();
    void kernInUsUnits();
};

// A bank of N hairpins of one leg each, one branch a stream, with a fluid of constant properties,
// is the straight exchanger of length 2·N·leg: the same outlets, duty, UA and friction.
void TestHairpins::constantPropertiesAreTheStraightExchanger_data() {
    QTest::addColumn<thermal::InputTexts>("in");
    QTest::addColumn<ExchangerTexts>("bank");
    const auto row = [](const char* name, Model model, const char* arrangement, int N, const char* leg,
                        const thermal::StreamTexts& inner, const thermal::StreamTexts& annulus) {
        QTest::newRow(name) << inputs(model, inner, annulus)
                            << bankTexts(arrangement, "80", "20", N, leg);
    };
    row("refined counterflow, 1 hairpin", Model::Refined, "Counterflow", 1, "3", own(), own());
    row("refined counterflow, 12 hairpins", Model::Refined, "Counterflow", 12, "6", own(), own("0.9"));
    row("refined parallel flow, 7 hairpins", Model::Refined, "Parallel flow", 7, "2.5", own("0.5"), own());
    row("textbook counterflow, 36 hairpins", Model::Textbook, "Counterflow", 36, "6", own(), own());
    row("refined counterflow, laminar annulus", Model::Refined, "Counterflow", 20, "4", own(),
        own("0.05"));
    // The annulus the hotter stream: the outlets, the duty and the LMTD (positive) as well.
    QTest::newRow("refined counterflow, annulus hot")
        << inputs(Model::Refined, own(), own("0.9")) << bankTexts("Counterflow", "20", "80", 12, "6");
    QTest::newRow("refined parallel flow, annulus hot")
        << inputs(Model::Refined, own("0.5"), own()) << bankTexts("Parallel flow", "20", "80", 7, "2.5");
    // Tubes and fins: the flows of the velocities over the bundle's areas, the fins' efficiency
    // and the tubes' walls in parallel, hairpin by hairpin as along the straight exchanger.
    thermal::InputTexts finned = inputs(Model::Refined, own(), own());
    finned.bundle = {"1", "12", "6", "1"};
    QTest::newRow("refined counterflow, 12 fins") << finned << bankTexts("Counterflow", "80", "20", 10, "6");
    Texts wide = thick;
    wide["e2"] = "102.3";
    thermal::InputTexts tubes = inputs(Model::Refined, own(), own(), wide);
    tubes.bundle = {"3", "0", "12.7", "0.9"};
    QTest::newRow("refined counterflow, 3 bare tubes") << tubes << bankTexts("Counterflow", "80", "20", 8, "5");
}

void TestHairpins::constantPropertiesAreTheStraightExchanger() {
    QFETCH(thermal::InputTexts, in);
    QFETCH(ExchangerTexts, bank);
    const BankResult b = thermal::bank(in, bank);
    const int N = std::stoi(bank.hairpin_count);
    const std::string length = thermal::roundTripText(2 * N * std::stod(bank.leg_length));
    thermal::InputTexts straight = in;
    straight[Field::L_i] = length;
    straight[Field::L_o] = length;
    ExchangerTexts texts = bank;
    texts.construction = "Straight pipes";
    const ExchangerResult s = thermal::exchange(straight, texts);
    const ExchangerResult& w = b.whole;
    QCOMPARE(b.hairpins, N);
    QCOMPARE(int(b.rows.size()), N);
    CLOSE(w.Q, s.Q, 1e-12);
    CLOSE(w.T_i_out, s.T_i_out, 1e-12);
    CLOSE(w.T_o_out, s.T_o_out, 1e-12);
    CLOSE(w.C_i, s.C_i, 1e-12);
    CLOSE(w.C_o, s.C_o, 1e-12);
    CLOSE(w.UA, s.UA, 1e-12);
    CLOSE(w.NTU, s.NTU, 1e-12);
    CLOSE(w.effectiveness, s.effectiveness, 1e-12);
    CLOSE(w.Ui, s.Ui, 1e-12);
    CLOSE(w.Uo, s.Uo, 1e-12);
    // The bank's LMTD is of its ends' differences, the straight exchanger's Q/UA of its profile:
    // the ends' differences lose the digits the temperatures share.
    CLOSE(*w.LMTD, *s.LMTD, 1e-10);
    CLOSE(*b.dP_i_friction, *s.dP_i, 1e-12);
    CLOSE(*b.dP_o_friction, *s.dP_o, 1e-12);
    // One set of properties is the same with constant ones.
    CLOSE(b.single.Q, s.Q, 1e-12);
}

// One stream in series through N hairpins, the other split over N parallel branches, one hairpin
// each (Kern, Process Heat Transfer, §6, series–parallel arrangements). With constant properties
// every hairpin has the same UA, C_s of the series stream and C_p = C/N of a branch, hence one
// ε; each hairpin takes the series stream's difference to the branches' inlet T_p down by the
// factor 1 − P, P = ε·C_min/C_s: T_s,out − T_p = (1 − P)^N·(T_s,in − T_p), and the branches mix
// to T_p + C_s·(T_s,in − T_s,out)/C.
void TestHairpins::seriesParallelClosedForm_data() {
    QTest::addColumn<thermal::InputTexts>("in");
    QTest::addColumn<ExchangerTexts>("bank");
    QTest::addColumn<bool>("innerInSeries");
    QTest::newRow("inner in series, annulus in 4 branches")
        << inputs(Model::Refined, own("0.8"), own("2.4"))
        << bankTexts("Counterflow", "90", "15", 4, "5", 1, 4) << true;
    QTest::newRow("annulus in series, inner in 6 branches")
        << inputs(Model::Refined, own("3"), own("0.7"))
        << bankTexts("Counterflow", "15", "90", 6, "4", 6, 1) << false;
    QTest::newRow("inner in series, annulus in 3 branches, parallel flow")
        << inputs(Model::Textbook, own("0.6"), own("1.5"))
        << bankTexts("Parallel flow", "70", "10", 3, "6", 1, 3) << true;
}

void TestHairpins::seriesParallelClosedForm() {
    QFETCH(thermal::InputTexts, in);
    QFETCH(ExchangerTexts, bank);
    QFETCH(bool, innerInSeries);
    const BankResult b = thermal::bank(in, bank);
    const int N = b.hairpins;
    // One hairpin: the straight exchanger of two legs with a branch's flow.
    thermal::InputTexts one = in;
    const std::string twoLegs = thermal::roundTripText(2 * b.leg_length);
    one[Field::L_i] = twoLegs;
    one[Field::L_o] = twoLegs;
    thermal::StreamTexts& branch = innerInSeries ? one.streams.annulus : one.streams.inner;
    const double m_branch = std::stod(branch.mass_flow) / N;
    branch.mass_flow = thermal::roundTripText(m_branch);
    ExchangerTexts texts = bank;
    texts.construction = "Straight pipes";
    const ExchangerResult h = thermal::exchange(one, texts);
    const double C_s = innerInSeries ? h.C_i : h.C_o, C_p = innerInSeries ? h.C_o : h.C_i;
    const double C_min = std::fmin(C_s, C_p), C_r = C_min / std::fmax(C_s, C_p);
    const double eps = thermal::effectiveness(h.arrangement, h.UA / C_min, C_r);
    const double P = eps * C_min / C_s;
    const double T_s = std::stod(innerInSeries ? bank.T_i_in : bank.T_o_in);
    const double T_p = std::stod(innerInSeries ? bank.T_o_in : bank.T_i_in);
    const double T_s_out = T_p + std::pow(1 - P, N) * (T_s - T_p);
    const double T_p_out = T_p + C_s * (T_s - T_s_out) / (N * C_p);
    CLOSE(innerInSeries ? b.whole.T_i_out : b.whole.T_o_out, T_s_out, 1e-12);
    CLOSE(innerInSeries ? b.whole.T_o_out : b.whole.T_i_out, T_p_out, 1e-12);
    CLOSE(b.whole.Q, C_s * (T_s - T_s_out), 1e-12);
    for (const thermal::HairpinRow& r : b.rows)
        QCOMPARE(innerInSeries ? r.annulus_branch : r.inner_branch, r.hairpin);
}

// Over random banks of real fluids: the streams' duties equal the hairpins' sum, each hairpin's
// duty is each stream's ṁ·c_p times its change, the temperatures chain along each branch, and the
// branches start at the inlets.
void TestHairpins::energyBalanceOverRandomBanks() {
    std::mt19937 random(32);
    const char* fluids[] = {"Water", "Ethylene glycol", "Engine oil", "Glycerin"};
    const Model models[] = {Model::Refined, Model::RefinedWithEntrance, Model::Textbook};
    const int counts[] = {1, 2, 3, 4, 6, 8, 12, 24};
    int rated = 0;
    for (int trial = 0; trial < 60; ++trial) {
        const auto pick = [&](int n) { return int(random() % unsigned(n)); };
        const int N = counts[pick(8)];
        std::vector<int> divisors;
        for (int d = 1; d <= N; ++d)
            if (N % d == 0) divisors.push_back(d);
        const int n_i = divisors[pick(int(divisors.size()))];
        const int n_o = divisors[pick(int(divisors.size()))];
        const bool hotInner = random() % 2;
        const char* hot = fluids[pick(4)];
        const char* cold = fluids[pick(4)];
        const auto mass = [&] { return thermal::roundTripText(0.2 + 0.1 * pick(20)); };
        thermal::InputTexts in = inputs(models[pick(3)], fluid(hotInner ? hot : cold, mass()),
                                        fluid(hotInner ? cold : hot, mass()));
        const char* arrangement = random() % 2 ? "Counterflow" : "Parallel flow";
        const ExchangerTexts texts = bankTexts(arrangement, hotInner ? "85" : "25",
                                               hotInner ? "25" : "85", N, "3", n_i, n_o);
        BankResult b;
        try {
            b = thermal::bank(in, texts);
        } catch (const thermal::Failure&) {
            continue; // a fluid that does not hold over these temperatures
        }
        ++rated;
        const ExchangerResult& w = b.whole;
        double sum = 0;
        for (const thermal::HairpinRow& r : b.rows) {
            sum += r.Q;
            CLOSE(r.C_i * std::fabs(r.T_i_in - r.T_i_out), r.Q, 1e-9);
            CLOSE(r.C_o * std::fabs(r.T_o_in - r.T_o_out), r.Q, 1e-9);
            const int per_i = N / n_i, per_o = N / n_o, k = r.hairpin - 1;
            QCOMPARE(r.inner_branch, k / per_i + 1);
            QCOMPARE(r.annulus_branch, k / per_o + 1);
            if (k % per_i == 0)
                QCOMPARE(r.T_i_in, 85.0 - 60 * !hotInner);
            else
                QCOMPARE(r.T_i_in, b.rows[k - 1].T_i_out);
            const bool counter = std::string(arrangement) == "Counterflow";
            const bool annulusFirst = counter ? (k + 1) % per_o == 0 : k % per_o == 0;
            if (annulusFirst)
                QCOMPARE(r.T_o_in, 25.0 + 60 * !hotInner);
            else
                QCOMPARE(r.T_o_in, b.rows[counter ? k + 1 : k - 1].T_o_out);
        }
        CLOSE(sum, w.Q, 1e-9);
        CLOSE(w.C_i * std::fabs(w.T_i_in - w.T_i_out), w.Q, 1e-9);
        CLOSE(w.C_o * std::fabs(w.T_o_in - w.T_o_out), w.Q, 1e-9);
    }
    QVERIFY2(rated >= 30, qPrintable(QString::number(rated)));
}

// A viscous oil cooled in the annulus: each hairpin of the bank, rated as a bank of one hairpin
// at its own inlets, gives its own outlets, so that each is at its own means; and the stepwise
// duty is not the one of a single set of properties.
void TestHairpins::eachHairpinAtItsOwnTemperatures_data() {
    QTest::addColumn<QString>("arrangement");
    QTest::addColumn<int>("annulusBranches");
    QTest::newRow("counterflow, in series") << "Counterflow" << 1;
    QTest::newRow("parallel flow, in series") << "Parallel flow" << 1;
    QTest::newRow("counterflow, oil in 2 branches") << "Counterflow" << 2;
}

void TestHairpins::eachHairpinAtItsOwnTemperatures() {
    QFETCH(QString, arrangement);
    QFETCH(int, annulusBranches);
    const thermal::InputTexts in =
        inputs(Model::Refined, fluid("Water", "0.6"), fluid("Engine oil", "0.3"));
    const std::string arr = arrangement.toStdString();
    const BankResult b =
        thermal::bank(in, bankTexts(arr.c_str(), "20", "100", 12, "6", 1, annulusBranches));
    // The oil cools by some 40 K: one set of properties misses the duty by about 1 %.
    QVERIFY(b.whole.T_o_out < 60);
    QVERIFY(std::fabs(b.whole.Q - b.single.Q) > 5e-3 * b.whole.Q);
    // The oil's coefficient changes along the bank.
    QVERIFY(std::fabs(b.rows.front().Uo - b.rows.back().Uo) > 0.02 * b.rows.front().Uo);
    // The whole's road is hairpin 1's last: each stream's properties are its fluid's at that
    // hairpin's means and at its side of the wall, to the bit (the bank gives again those of a
    // temperature it asked before, and only for that very temperature).
    const thermal::RefinedStreams streams = thermal::readStreams(in.streams);
    const thermal::RefinedRoad& road = *b.whole.refined;
    for (const auto& [state, medium, T] :
         {std::tuple{road.inner.bulk, &streams.inner.medium, b.rows[0].T_bi},
          std::tuple{road.inner.wall, &streams.inner.medium, road.inner.T_w},
          std::tuple{road.annulus.bulk, &streams.annulus.medium, b.rows[0].T_bo},
          std::tuple{road.annulus.wall, &streams.annulus.medium, road.annulus.T_w}}) {
        const thermal::fluids::State fluid = medium->properties(T);
        QVERIFY2(state.T == T, (thermal::roundTripText(state.T) + " °C asked at " + thermal::roundTripText(T)).c_str());
        for (const auto& [a, x] : {std::pair{state.density, fluid.density}, std::pair{state.viscosity, fluid.viscosity},
                                   std::pair{state.specific_heat, fluid.specific_heat},
                                   std::pair{state.conductivity, fluid.conductivity}, std::pair{state.Pr, fluid.Pr}})
            QVERIFY2(a == x, (thermal::roundTripText(a) + " against " + thermal::roundTripText(x)).c_str());
    }
    for (const thermal::HairpinRow& r : b.rows) {
        thermal::InputTexts one = in;
        one.streams.annulus.mass_flow = thermal::roundTripText(0.3 / annulusBranches);
        const std::string T_i = thermal::roundTripText(r.T_i_in), T_o = thermal::roundTripText(r.T_o_in);
        const BankResult h = thermal::bank(one, bankTexts(arr.c_str(), T_i.c_str(), T_o.c_str(), 1, "6"));
        CLOSE(h.whole.T_i_out, r.T_i_out, 1e-9);
        CLOSE(h.whole.T_o_out, r.T_o_out, 1e-9);
        CLOSE(h.whole.Q, r.Q, 1e-8);
        CLOSE(h.rows[0].Uo, r.Uo, 1e-8);
    }
}

// The returns' K and pressure drop: Crane's close-pattern return bend, 50·f_T, f_T Colebrook's
// factor at Re → ∞, and Kern's one velocity head a hairpin in the annulus. Expected values from
// Debian's python3-fluids 1.0.22:
//   K = fluids.fittings.crane_standard_bend_losses[-1] * fluids.friction.Colebrook(1e300, e/D)
//   ΔP of one return = fluids.core.dP_from_K(K=K, rho=1000.0, V=V)
void TestHairpins::returnLosses_data() {
    QTest::addColumn<QString>("D");       // the tube's bore, mm
    QTest::addColumn<QString>("roughness"); // mm
    QTest::addColumn<double>("velocity"); // m/s in a branch
    QTest::addColumn<double>("K");
    QTest::addColumn<double>("dP");       // Pa, one return
    QTest::newRow("1¼ in., commercial steel") << "35.1" << "0.045" << 1.5 << 1.0439589683698318
                                               << 1174.4538394160609;
    QTest::newRow("1 in., commercial steel") << "26.64" << "0.045" << 0.75 << 1.1201623422915519
                                              << 315.0456587694989;
    QTest::newRow("2 in., drawn tubing") << "52.5" << "0.0015" << 2.0 << 0.47828029350811213
                                          << 956.5605870162243;
    QTest::newRow("4 in., rusted") << "102.3" << "0.45" << 1.0 << 1.4611621312909238
                                    << 730.5810656454619;
}

void TestHairpins::returnLosses() {
    QFETCH(QString, D);
    QFETCH(QString, roughness);
    QFETCH(double, velocity);
    QFETCH(double, K);
    QFETCH(double, dP);
    const double bore = D.toDouble();
    CLOSE(thermal::tubeReturnK(bore / 1000, roughness.toDouble() / 1000), K, 1e-13);
    // A bank of 6 hairpins, the inner stream in 2 branches of 3 at `velocity` each, the annulus
    // in series at 0.5 m/s: dP_from_K(K=1.0, rho=1000.0, V=0.5) = 125 Pa a return.
    const Texts fields = fixture::with(
        thick, {{"e1", D.toStdString()}, {"e3", thermal::roundTripText(bore + 6)},
                {"e2", thermal::roundTripText(bore + 30)}, {"e_i", roughness.toStdString()},
                {"v_i", thermal::roundTripText(2 * velocity)}, {"v_o", "0.5"}});
    const BankResult b = thermal::bank(inputs(Model::Refined, own(), own(), fields),
                                       bankTexts("Counterflow", "60", "20", 6, "4", 2, 1));
    QCOMPARE(b.returns_i, 3);
    QCOMPARE(b.returns_o, 6);
    CLOSE(b.K_return_i, K, 1e-13);
    QCOMPARE(b.K_return_o, 1.0);
    CLOSE(*b.dP_i_returns, 3 * dP, 1e-12);
    CLOSE(*b.dP_o_returns, 6 * 125.0, 1e-12);
    CLOSE(*b.whole.dP_i, *b.dP_i_friction + *b.dP_i_returns, 1e-15);
    double rows = 0;
    for (const thermal::HairpinRow& r : b.rows)
        if (r.inner_branch == 1) rows += r.dP_i;
    CLOSE(rows, *b.whole.dP_i, 1e-12);
}

// The sizing's count is the smallest whole multiple of both branch counts that reaches the
// target: the bank of one step fewer falls short.
void TestHairpins::sizingFindsTheSmallestCount_data() {
    QTest::addColumn<thermal::InputTexts>("in");
    QTest::addColumn<ExchangerTexts>("bank");
    const thermal::InputTexts oil = inputs(Model::Refined, fluid("Water", "0.6"), fluid("Engine oil", "1.2"));
    const auto sizing = [](const char* mode, const char* target, int n_i, int n_o) {
        ExchangerTexts t = bankTexts("Counterflow", "20", "100", 1, "6", n_i, n_o);
        t.mode = mode;
        t.target = target;
        t.hairpin_count.clear();
        return t;
    };
    QTest::newRow("oil outlet, in series") << oil << sizing("Length for an annulus outlet", "60", 1, 1);
    QTest::newRow("duty, oil in 2 branches") << oil << sizing("Length for a duty", "80000", 1, 2);
    QTest::newRow("water outlet, 2 by 3 branches") << oil << sizing("Length for an inner outlet", "45", 2, 3);
    thermal::InputTexts classic = fixture::inputs(1, "Water", thick);
    QTest::newRow("classic, duty") << classic << sizing("Length for a duty", "150000", 1, 1);
}

void TestHairpins::sizingFindsTheSmallestCount() {
    QFETCH(thermal::InputTexts, in);
    QFETCH(ExchangerTexts, bank);
    const BankResult b = thermal::bank(in, bank);
    const int m = std::lcm(std::stoi(bank.inner_branches), std::stoi(bank.annulus_branches));
    QVERIFY(b.hairpins >= m);
    QCOMPARE(b.hairpins % m, 0);
    ExchangerTexts rating = bank;
    rating.mode = thermal::askedTexts[0];
    const auto reached = [&](const BankResult& r) {
        const double target = std::stod(bank.target);
        if (bank.mode == "Length for a duty") return r.whole.Q >= target;
        if (bank.mode == "Length for an inner outlet") return r.whole.T_i_out >= target;
        return r.whole.T_o_out <= target;
    };
    rating.hairpin_count = std::to_string(b.hairpins);
    const BankResult same = thermal::bank(in, rating);
    QCOMPARE(same.whole.Q, b.whole.Q);
    QVERIFY(reached(same));
    if (b.hairpins > m) {
        rating.hairpin_count = std::to_string(b.hairpins - m);
        QVERIFY(!reached(thermal::bank(in, rating)));
    }
    QVERIFY(*b.hairpins_needed > b.hairpins - m && *b.hairpins_needed <= b.hairpins);
    CLOSE(*b.over_design, (b.hairpins - *b.hairpins_needed) / *b.hairpins_needed, 1e-15);
    QVERIFY(b.single.hairpins > 0);
}

// Each refusal names its input and marks it, and nothing else is read wrong.
void TestHairpins::refusals_data() {
    QTest::addColumn<thermal::InputTexts>("in");
    QTest::addColumn<ExchangerTexts>("bank");
    QTest::addColumn<QString>("message");
    QTest::addColumn<thermal::Marks>("marks");
    const thermal::InputTexts in = inputs(Model::Refined, fluid("Water", "0.6"), fluid("Engine oil", "1.2"));
    const ExchangerTexts good = bankTexts("Counterflow", "20", "100", 6, "6", 2, 3);
    const auto with = [&](void (*change)(ExchangerTexts&)) {
        ExchangerTexts t = good;
        change(t);
        return t;
    };
    using thermal::bit;
    QTest::newRow("construction") << in << with([](ExchangerTexts& t) { t.construction = "Coils"; })
                                  << "Built as: \"Coils\" is neither \"Straight pipes\" nor \"Hairpins\""
                                  << bit(ExchangerInput::Construction);
    QTest::newRow("leg empty") << in << with([](ExchangerTexts& t) { t.leg_length = ""; })
                               << "Leg length: " << bit(ExchangerInput::LegLength);
    QTest::newRow("leg zero") << in << with([](ExchangerTexts& t) { t.leg_length = "0"; })
                              << "Leg length: a leg must be a positive finite length in m, here 0"
                              << bit(ExchangerInput::LegLength);
    QTest::newRow("leg infinite") << in << with([](ExchangerTexts& t) { t.leg_length = "1e999"; })
                                  << "Leg length: a leg must be a positive finite length in m, here inf"
                                  << bit(ExchangerInput::LegLength);
    QTest::newRow("count fractional") << in << with([](ExchangerTexts& t) { t.hairpin_count = "2.5"; })
                                      << "Hairpins: the count of hairpins must be a whole number of 1 or more, here 2.5"
                                      << bit(ExchangerInput::HairpinCount);
    QTest::newRow("count zero") << in << with([](ExchangerTexts& t) { t.hairpin_count = "0"; })
                                << "Hairpins: the count of hairpins must be a whole number of 1 or more, here 0"
                                << bit(ExchangerInput::HairpinCount);
    QTest::newRow("count too many") << in << with([](ExchangerTexts& t) { t.hairpin_count = "10002"; })
                                    << "Hairpins: the program builds banks of at most 10000 hairpins, here 10002"
                                    << bit(ExchangerInput::HairpinCount);
    QTest::newRow("inner branches zero") << in << with([](ExchangerTexts& t) { t.inner_branches = "0"; })
                                         << "Inner branches: the count of branches must be a whole number of 1 or more, here 0"
                                         << bit(ExchangerInput::InnerBranches);
    QTest::newRow("annulus branches nan") << in << with([](ExchangerTexts& t) { t.annulus_branches = "nan"; })
                                          << "Annulus branches: the count of branches must be a whole number of 1 or more, here nan"
                                          << bit(ExchangerInput::AnnulusBranches);
    QTest::newRow("inner branches do not divide") << in << with([](ExchangerTexts& t) { t.inner_branches = "4"; })
                                                  << "Inner branches: 4 branches do not divide the 6 hairpins"
                                                  << (bit(ExchangerInput::InnerBranches) | bit(ExchangerInput::HairpinCount));
    QTest::newRow("annulus branches do not divide") << in << with([](ExchangerTexts& t) { t.annulus_branches = "5"; })
                                                    << "Annulus branches: 5 branches do not divide the 6 hairpins"
                                                    << (bit(ExchangerInput::AnnulusBranches) | bit(ExchangerInput::HairpinCount));
    QTest::newRow("needs more than 10,000 hairpins")
        << in << with([](ExchangerTexts& t) {
               t.mode = "Length for a duty";
               t.target = "150000";
               t.leg_length = "0.001";
           })
        << "Target: the bank needs about " << (bit(ExchangerInput::Target) | bit(ExchangerInput::LegLength));
    thermal::InputTexts balanced = in;
    balanced.streams.annulus.flow = thermal::flowTexts[2];
    ExchangerTexts balancedBank = good;
    balancedBank.target_2 = "60";
    QTest::newRow("flow from the balance")
        << balanced << balancedBank << "a flow from the energy balance is the straight exchanger's"
        << (bit(ExchangerInput::Construction) | bit(Stream::Inner, StreamInput::Flow) |
            bit(Stream::Annulus, StreamInput::Flow));
}

void TestHairpins::refusals() {
    QFETCH(thermal::InputTexts, in);
    QFETCH(ExchangerTexts, bank);
    QFETCH(QString, message);
    QFETCH(thermal::Marks, marks);
    try {
        thermal::bank(in, bank);
        QFAIL("no failure");
    } catch (const thermal::Failure& failure) {
        QVERIFY2(QString::fromUtf8(failure.what()).startsWith(message), failure.what());
        QCOMPARE(failure.fields, marks);
    }
}

// DN 250 (wall 3.4 mm) in DN 400 (wall 9.5 mm), water at 0.5 kg/s in the tube and 0.8 kg/s in the
// annulus, sized for an inner outlet of 50 °C (80 °C in, 20 °C in the annulus) with legs of 6 m,
// as the design sizes the pairing: Classic takes the velocities of the mass flows at the density
// of 65 and 35 °C. Its fifth hairpin's annulus flow reaches Re = 2300 inside it, where Classic's
// Nusselt number jumps from 3.66 to Gnielinski's: rated at its means laminar the hairpin's means
// are above 2300, rated transitional below, so it has no rating at its own means. It is rated in
// two parts split where the annulus's Re is 2300, and the bank settles. Each part is the straight
// exchanger of its share of the hairpin at its own inlets (which rates itself at its own means);
// the hairpin's duty lies between those of the whole hairpin rated as either part; the energy
// balance holds. The same with other flows: in parallel flow, with the annulus the hot stream;
// and where the flow turns regime at the bank's means, so that one set of properties has no fixed
// point, the bank is rated without that comparison. The refined model interpolates Nu across the
// transition: no split.
void TestHairpins::aFlowAtTheEndOfARegime_data() {
    QTest::addColumn<thermal::InputTexts>("in");
    QTest::addColumn<ExchangerTexts>("bank");
    QTest::addColumn<bool>("splits"); // a hairpin is split
    QTest::addColumn<bool>("single"); // one set of properties settles
    const double rho = thermal::properties("Water", 65, 35).density;
    const double pi = 3.141592653589793;
    const auto text = [](double v) { return QByteArray::number(v, 'g', 17).toStdString(); };
    const double D_i = 0.2662, D_o = 0.273, D_s = 0.3874;
    const Texts pipes{{"L_i", "6"}, {"L_o", "6"}, {"e_i", "0.045"}, {"e_o", "0.05"}, {"T_bi", "65"},
                      {"T_bo", "35"}, {"e1", "266.2"}, {"e2", "387.4"}, {"e3", "273"},
                      {"v_i", text(thermal::velocityOf(0.5, rho, pi / 4 * D_i * D_i))},
                      {"v_o", text(thermal::velocityOf(0.8, rho, pi / 4 * (D_s * D_s - D_o * D_o)))}};
    ExchangerTexts sizing = bankTexts("Counterflow", "80", "20", 1, "6");
    sizing.mode = "Length for an inner outlet";
    sizing.target = "50";
    sizing.hairpin_count.clear();
    ExchangerTexts six = bankTexts("Counterflow", "80", "20", 6, "6");
    const thermal::InputTexts classic = fixture::inputs(2, "Water", pipes);
    QTest::newRow("classic, sized") << classic << sizing << true << true;
    QTest::newRow("classic, rated at the 6 hairpins") << classic << six << true << true;
    // The same pipes with other flows, kg/s.
    const auto flows = [&](double m_i, double m_o) {
        thermal::InputTexts in = classic;
        in[Field::v_i] = text(thermal::velocityOf(m_i, rho, pi / 4 * D_i * D_i));
        in[Field::v_o] = text(thermal::velocityOf(m_o, rho, pi / 4 * (D_s * D_s - D_o * D_o)));
        return in;
    };
    QTest::newRow("classic, parallel flow")
        << flows(0.3, 0.9) << bankTexts("Parallel flow", "80", "20", 6, "6") << true << true;
    QTest::newRow("classic, the annulus hot")
        << flows(1.1, 0.6) << bankTexts("Counterflow", "20", "80", 6, "6") << true << true;
    QTest::newRow("classic, the annulus hot, parallel flow")
        << flows(1.6, 0.7) << bankTexts("Parallel flow", "20", "80", 6, "6") << true << true;
    // The inner flow turns regime at the bank's means: one set of properties has no fixed point,
    // and the bank, no hairpin split, is rated without the comparison.
    QTest::newRow("classic, one set of properties turning regime")
        << flows(0.3, 1.8) << six << false << false;
    thermal::InputTexts refined = inputs(Model::Refined, fluid("Water", "0.5"), fluid("Water", "0.8"), pipes);
    refined.configuration = 2;
    QTest::newRow("refined, sized") << refined << sizing << false << true;
}

void TestHairpins::aFlowAtTheEndOfARegime() {
    QFETCH(thermal::InputTexts, in);
    QFETCH(ExchangerTexts, bank);
    QFETCH(bool, splits);
    QFETCH(bool, single);
    const BankResult b = thermal::bank(in, bank);
    const ExchangerResult& w = b.whole;
    QCOMPARE(b.single.settled, single);
    const std::string table = thermal::bankTable(b);
    QVERIFY(table.find(single ? "Q_single\t" + thermal::roundTripText(b.single.Q) + "\tW\n" : "Q_single\t\tW\n") !=
            std::string::npos);
    if (!bank.target.empty()) QVERIFY(w.T_i_out <= 50);
    // The energy balance: the hairpins' duties, each stream's, each unsplit hairpin's streams'.
    double Q = 0;
    for (const thermal::HairpinRow& row : b.rows) {
        Q += row.Q;
        if (row.splits.empty()) {
            CLOSE(row.C_i * std::fabs(row.T_i_in - row.T_i_out), row.Q, 1e-9);
            CLOSE(row.C_o * std::fabs(row.T_o_out - row.T_o_in), row.Q, 1e-9);
        }
    }
    CLOSE(Q, w.Q, 1e-9);
    CLOSE(w.C_i * std::fabs(w.T_i_in - w.T_i_out), w.Q, 1e-9);
    CLOSE(w.C_o * std::fabs(w.T_o_out - w.T_o_in), w.Q, 1e-9);
    const bool split = std::any_of(b.rows.begin(), b.rows.end(),
                                   [](const thermal::HairpinRow& row) { return !row.splits.empty(); });
    QCOMPARE(split, splits);
    if (!split) return;

    // The bank's mass flow per unit area, as its roads take it: the velocities at the bank's
    // density; the annulus's width.
    const double rho = thermal::properties("Water", w.T_bi, w.T_bo).density;
    const double G_i = rho * std::stod(in[Field::v_i]), G_o = rho * std::stod(in[Field::v_o]);
    const double D = 0.2662, width = 0.3874 - 0.273, leg = std::stod(bank.leg_length);
    const double pi = 3.141592653589793;
    const auto text = [](double v) { return QByteArray::number(v, 'g', 17).toStdString(); };
    for (const thermal::HairpinRow& row : b.rows) {
        if (row.splits.empty()) continue;
        QCOMPARE(row.splits.size(), std::size_t(1));
        const thermal::HairpinSplit& at = row.splits[0];
        QVERIFY(at.at > 0 && at.at < 1);
        // At the split one stream's Re is at the end of a regime.
        const thermal::Properties film = thermal::properties("Water", at.T_i, at.T_o);
        const double Re_i = G_i * D / film.dynamic_vis, Re_o = G_o * width / film.dynamic_vis;
        double Re = Re_i, limit = 2300;
        for (const double r : {Re_i, Re_o})
            for (const double l : {2300.0, 1e4})
                if (std::fabs(r / l - 1) < std::fabs(Re / limit - 1)) {
                    Re = r;
                    limit = l;
                }
        CLOSE(Re, limit, 1e-9);
        // Each part: before the split the inner stream from its inlet and the annulus from the
        // split to its outlet (counterflow) or from its inlet to the split; after it the rest.
        struct Piece {
            double share, T_i_in, T_o_in, T_i_out, T_o_out;
        };
        const bool counter = bank.arrangement == "Counterflow";
        const thermal::Arrangement arrangement =
            counter ? thermal::Arrangement::Counterflow : thermal::Arrangement::ParallelFlow;
        const Piece pieces[] = {
            {at.at, row.T_i_in, counter ? at.T_o : row.T_o_in, at.T_i, counter ? row.T_o_out : at.T_o},
            {1 - at.at, at.T_i, counter ? row.T_o_in : at.T_o, row.T_i_out, counter ? at.T_o : row.T_o_out}};
        double Q_parts = 0;
        std::vector<double> whole; // the whole hairpin's duty rated as each part
        std::vector<thermal::Regime> regimes;
        for (const Piece& p : pieces) {
            const double T_bi = (p.T_i_in + p.T_i_out) / 2, T_bo = (p.T_o_in + p.T_o_out) / 2;
            const double rho_part = thermal::properties("Water", T_bi, T_bo).density;
            thermal::InputTexts straight = in;
            straight[Field::L_i] = straight[Field::L_o] = text(p.share * 2 * leg);
            straight[Field::v_i] = text(G_i / rho_part);
            straight[Field::v_o] = text(G_o / rho_part);
            const ExchangerTexts texts{bank.arrangement, text(p.T_i_in), text(p.T_o_in),
                                       std::string(thermal::askedTexts[0]), ""};
            const ExchangerResult part = thermal::exchange(straight, texts);
            QVERIFY2(std::fabs(part.T_i_out - p.T_i_out) < 1e-7, qPrintable(QString::number(part.T_i_out - p.T_i_out)));
            QVERIFY2(std::fabs(part.T_o_out - p.T_o_out) < 1e-7, qPrintable(QString::number(part.T_o_out - p.T_o_out)));
            Q_parts += part.Q;
            // The whole hairpin at this part's means and regime.
            straight[Field::L_i] = straight[Field::L_o] = text(2 * leg);
            straight[Field::T_bi] = text(T_bi);
            straight[Field::T_bo] = text(T_bo);
            const thermal::Road road = thermal::calculate(straight.view());
            const double C_i = G_i * (pi / 4 * D * D) * road.props.Sp_heat;
            const double C_o = G_o * (pi / 4 * (0.3874 * 0.3874 - 0.273 * 0.273)) * road.props.Sp_heat;
            const double C_min = std::min(C_i, C_o);
            whole.push_back(thermal::effectiveness(arrangement, 1 / road.R / C_min,
                                                   C_min / std::max(C_i, C_o)) *
                            C_min * std::fabs(row.T_i_in - row.T_o_in));
            regimes.push_back(Re == Re_o ? road.regime1 : road.regime);
        }
        CLOSE(Q_parts, row.Q, 1e-8);
        QVERIFY(regimes[0] != regimes[1]);
        QVERIFY2(row.Q > std::min(whole[0], whole[1]) && row.Q < std::max(whole[0], whole[1]),
                 qPrintable(QStringLiteral("%1 not between %2 and %3").arg(row.Q).arg(whole[0]).arg(whole[1])));
    }
}

// The exchange of "Hairpins" is the bank's: the copy has the bank's lines after the exchange's and
// no straight sizing's, the profile's copy a line a hairpin, the JSON "hairpin_rows".
void TestHairpins::copiedAndJson() {
    const thermal::InputTexts in = inputs(Model::Refined, fluid("Water", "0.6"), fluid("Engine oil", "1.2"));
    ExchangerTexts texts = bankTexts("Counterflow", "20", "100", 4, "6", 2, 1);
    texts.mode = "Length for a duty";
    texts.target = "30000";
    const ExchangerResult r = thermal::exchange(in, texts);
    QVERIFY(r.bank);
    const BankResult& b = *r.bank;
    QCOMPARE(r.Q, b.whole.Q);
    const std::string table = thermal::exchangerTable(r);
    for (const char* line : {"construction\tHairpins\t\n", "inner_branches\t2\t\n", "annulus_branches\t1\t\n"})
        QVERIFY2(table.find(line) != std::string::npos, line);
    QVERIFY(table.find("hairpins\t" + std::to_string(b.hairpins) + "\t\n") != std::string::npos);
    QVERIFY(table.find("over_design\t" + thermal::roundTripText(*b.over_design) + "\t\n") != std::string::npos);
    QVERIFY(table.find("dP_i_returns\t" + thermal::roundTripText(*b.dP_i_returns) + "\tPa\n") != std::string::npos);
    QVERIFY(table.find("\nsections\t") == std::string::npos);
    QVERIFY(table.find("\nL_i\t") == std::string::npos);
    const std::string rows = thermal::profileTable(r);
    QCOMPARE(std::count(rows.begin(), rows.end(), '\n'), std::ptrdiff_t(b.hairpins + 1));
    const thermal::ExchangerOutcome outcome = r;
    const std::string json = thermal::failureJson("bank.dpu", "x", &outcome);
    QVERIFY(json.find("\"construction\": \"Hairpins\"") != std::string::npos);
    QVERIFY(json.find("\"hairpin_rows\": [{\"hairpin\": 1, \"inner_branch\": 1, \"annulus_branch\": 1, \"T_i_in\": 20, ") !=
            std::string::npos);
    std::size_t objects = 0;
    for (std::size_t at = json.find("{\"hairpin\": "); at != std::string::npos; at = json.find("{\"hairpin\": ", at + 1))
        ++objects;
    QCOMPARE(objects, std::size_t(b.hairpins));

    // In US customary units the bank's own lines and its rows are converted as the exchange's:
    // the returns in psi, the leg in ft, the metal in lb, the rows' temperatures in °F.
    const std::string us = thermal::exchangerTable(r, thermal::UnitSystem::US);
    QVERIFY(us.find("dP_i_returns\t" + thermal::roundTripText(*b.dP_i_returns / 6894.757293168) + "\tpsi\n") !=
            std::string::npos);
    QVERIFY(us.find("leg_length\t" + thermal::roundTripText(6 / 0.3048) + "\tft\n") != std::string::npos);
    QVERIFY(us.find("metal_mass\t" + thermal::roundTripText(*b.metal_mass / 0.45359237) + "\tlb\n") !=
            std::string::npos);
    const std::string usRows = thermal::profileTable(r, thermal::UnitSystem::US);
    QVERIFY(usRows.rfind("hairpin\tinner branch\tannulus branch\tT_i,in (°F)\t", 0) == 0);
    QVERIFY(usRows.find("\n1\t1\t1\t" + thermal::roundTripText(20 * 1.8 + 32) + "\t") != std::string::npos);
}

// Kern's benzene–toluene hairpins (Process Heat Transfer, Example 6.1) typed in US customary
// units as the Exchanger's help gives them: the numbers it states of each model.
void TestHairpins::kernInUsUnits_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("fouling");
    QTest::addColumn<QString>("Uo");
    QTest::addColumn<int>("hairpins");
    QTest::addColumn<QString>("needed");
    QTest::addColumn<QString>("dP_i");
    QTest::addColumn<QString>("dP_o");
    const QString textbook = QStringLiteral("Textbook (fully developed, no wall correction)");
    QTest::newRow("refined, fouled") << "Refined" << "0.001" << "123.673" << 3 << "2.742" << "3.70" << "10.6";
    QTest::newRow("refined, clean") << "Refined" << "0" << "169.982" << 2 << "" << "" << "";
    QTest::newRow("textbook, fouled") << textbook << "0.001" << "107.797" << 4 << "" << "" << "";
    QTest::newRow("textbook, clean") << textbook << "0" << "141.367" << 3 << "" << "" << "";
}

void TestHairpins::kernInUsUnits() {
    QFETCH(QString, model);
    QFETCH(QString, fouling);
    QFETCH(QString, Uo);
    QFETCH(int, hairpins);
    QFETCH(QString, needed);
    QFETCH(QString, dP_i);
    QFETCH(QString, dP_o);
    const std::string R_f = fouling.toStdString();
    const Texts fields{{"L_i", "20"},   {"L_o", "20"},   {"e_i", "0.0018"}, {"e_o", "0.0018"}, {"T_bi", "100"},
                       {"T_bo", "130"}, {"v_i", "1"},    {"v_o", "1"},      {"e1", "1.38"},    {"e2", "2.067"},
                       {"e3", "1.66"},  {"e4", "2.375"}, {"e7", R_f},       {"e8", R_f}};
    const auto liquid = [](const char* m, const char* rho, const char* mu, const char* c, const char* k) {
        thermal::StreamTexts t = own(m);
        t.pressure = "14.696";
        t.density = rho;
        t.viscosity = mu;
        t.specific_heat = c;
        t.conductivity = k;
        return t;
    };
    const thermal::InputTexts in = inputs(*thermal::modelOf(model.toStdString()),
                                          liquid("9820", "54.94", "0.50", "0.425", "0.091"),
                                          liquid("6330", "54.31", "0.41", "0.44", "0.085"), fields);
    ExchangerTexts texts = bankTexts("Counterflow", "80", "160", 1, "20");
    texts.mode = "Length for an inner outlet";
    texts.target = "120";
    const thermal::UnitSystem us = thermal::UnitSystem::US;
    const ExchangerResult r = thermal::exchange(thermal::inSI(in, us), thermal::inSI(texts, us));
    QVERIFY(r.bank);
    using thermal::Quantity;
    const auto fixed = [](double x, int decimals) { return QString::fromStdString(thermal::fixedText(x, decimals)); };
    QCOMPARE(fixed(thermal::fromSI(Quantity::HeatTransferCoefficient, us, r.Uo), 3), Uo);
    QCOMPARE(r.bank->hairpins, hairpins);
    if (!needed.isEmpty())
        QCOMPARE(fixed(*r.bank->hairpins_needed, 3), needed);
    if (!dP_i.isEmpty()) {
        QCOMPARE(fixed(thermal::fromSI(Quantity::PressureDrop, us, *r.dP_i), 2), dP_i);
        QCOMPARE(fixed(thermal::fromSI(Quantity::PressureDrop, us, *r.dP_o), 1), dP_o);
    }
}

QTEST_APPLESS_MAIN(TestHairpins)
#include "tst_hairpins.moc"
