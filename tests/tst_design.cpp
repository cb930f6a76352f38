// The design search: against a plain loop over the pairings that sizes each with the exchange
// and the bank themselves (the same rows, the same numbers to the bit), every feasible row a bank
// whose count is the fewest that reaches the target, its branches the fewest that fit, its front
// checked by the front's definition and its order by the list's, the limits and the reasons a
// pairing is out, the inputs' failures, a search stopped and a newer one that is whole, and the
// table read back.
#include "tests/marks.h"
#include "thermal/design.h"
#include "thermal/hairpins.h"
#include "thermal/number.h"
#include "thermal/properties.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <map>
#include <set>
#include <numeric>
#include <numbers>
#include <thread>

using thermal::DesignInput;
using thermal::DesignPairing;
using thermal::DesignResult;
using thermal::DesignTexts;
using thermal::ExchangerTexts;
using thermal::Field;
using thermal::Maybe;
using thermal::Out;

Q_DECLARE_METATYPE(thermal::DesignTexts)
Q_DECLARE_METATYPE(thermal::ExchangerTexts)
Q_DECLARE_METATYPE(thermal::DesignInput)
Q_DECLARE_METATYPE(thermal::Model)
Q_DECLARE_METATYPE(thermal::Out)
Q_DECLARE_METATYPE(thermal::InputTexts)

namespace {

constexpr double pi = std::numbers::pi;

thermal::InputTexts mainWindow(const char* fluid = "Water", thermal::Model model = thermal::Model::Classic,
                               const char* annulusFluid = "Engine oil")
{
    thermal::InputTexts in;
    in.configuration = 2;
    in.fluid = fluid;
    in.model = model;
    in.streams.inner.fluid = fluid;
    in.streams.annulus.fluid = annulusFluid;
    in[Field::T_bi] = "65";
    in[Field::T_bo] = "35";
    in[Field::e_i] = "0.045";
    in[Field::e_o] = "0.05";
    return in;
}

DesignTexts flows(const char* m_i, const char* m_o)
{
    DesignTexts t;
    t.m_i = m_i;
    t.m_o = m_o;
    return t;
}

const ExchangerTexts innerOutlet{"Counterflow", "80", "20", "Length for an inner outlet", "50"};

std::size_t at(Field f) { return static_cast<std::size_t>(f); }

double mm(int hundredths) { return hundredths / 100.0; }

// The numbers of a pairing of rows `i` and `o` as the form would hold them, the velocities
// ṁ/(ρ·A_c) at the density of the mean of T_bi and T_bo (Classic).
thermal::Numbers numbersOf(const thermal::Design& d, int i, int o)
{
    const thermal::PipeRow& inner = thermal::pipeRows()[std::size_t(i)];
    const thermal::PipeRow& outer = thermal::pipeRows()[std::size_t(o)];
    const bool fouled = d.inputs.R_fi != 0 || d.inputs.R_fo != 0;
    const int configuration = fouled ? 1 : 2;
    const double section = d.inputs.section_length;
    thermal::Numbers n{};
    n[at(Field::L_i)] = n[at(Field::L_o)] = section;
    n[at(Field::e_i)] = d.e_i;
    n[at(Field::e_o)] = d.e_o;
    n[at(Field::T_bi)] = d.T_bi;
    n[at(Field::T_bo)] = d.T_bo;
    n[at(Field::e1)] = mm(inner.diHundredths());
    n[at(Field::e2)] = mm(outer.diHundredths());
    n[at(Field::e3)] = mm(inner.doHundredths);
    if (fouled) {
        n[at(Field::e7)] = d.inputs.R_fi;
        n[at(Field::e8)] = d.inputs.R_fo;
    }
    const bool classic = d.model == thermal::Model::Classic;
    if (classic) {
        const double rho = thermal::properties(d.fluid, d.T_bi, d.T_bo).density;
        const double D = n[at(Field::e1)] / 1000, D_o1 = n[at(Field::e3)] / 1000, D_i2 = n[at(Field::e2)] / 1000;
        n[at(Field::v_i)] = d.inputs.m_i / (rho * (pi / 4 * (D * D)));
        n[at(Field::v_o)] = d.inputs.m_o / (rho * (pi / 4 * (D_i2 * D_i2 - D_o1 * D_o1)));
    }
    return n;
}

// The bank of the pairing's pipes with these branches, sized for the design's target (or rated
// at `count` hairpins), by the bank alone.
thermal::BankResult bankOf(const thermal::Design& d, int i, int o, int n_i, int n_o, std::optional<int> count = {})
{
    thermal::BankInputs b;
    b.leg_length = d.inputs.section_length;
    b.inner_branches = n_i;
    b.annulus_branches = n_o;
    thermal::ExchangerInputs e = d.exchanger;
    if (count) {
        e.asked = thermal::Asked::Outlets;
        b.hairpin_count = *count;
    }
    const thermal::Numbers n = numbersOf(d, i, o);
    const int configuration = d.inputs.R_fi != 0 || d.inputs.R_fo != 0 ? 1 : 2;
    return d.model == thermal::Model::Classic ? thermal::bank(configuration, d.fluid, n, e, b)
                                              : thermal::bank(d.model, configuration, n, d.streams, e, b);
}

// Whether a bank reaches the design's target: its duty, or the target stream's change.
bool reaches(const thermal::Design& d, const thermal::BankResult& r)
{
    const thermal::ExchangerInputs& e = d.exchanger;
    if (e.asked == thermal::Asked::InnerOutlet)
        return std::abs(r.whole.T_i_out - e.T_i_in) >= std::abs(e.target - e.T_i_in);
    if (e.asked == thermal::Asked::AnnulusOutlet)
        return std::abs(r.whole.T_o_out - e.T_o_in) >= std::abs(e.target - e.T_o_in);
    return r.whole.Q >= e.target;
}

// What the straight estimate of a pairing of rows `i` and `o` gives, worked out here from its
// definition with the exchange called alone: N = ⌈scale/2⌉ hairpins of two legs of the section
// length, the straight pressure drops over its 2·N legs at the sizing's means, the steel of both
// pipes; one branch each.
DesignPairing byHand(const thermal::Design& d, int i, int o)
{
    const thermal::PipeRow& inner = thermal::pipeRows()[std::size_t(i)];
    const thermal::PipeRow& outer = thermal::pipeRows()[std::size_t(o)];
    const bool fouled = d.inputs.R_fi != 0 || d.inputs.R_fo != 0;
    const int configuration = fouled ? 1 : 2;
    const double section = d.inputs.section_length;
    const thermal::Numbers n = numbersOf(d, i, o);
    const bool classic = d.model == thermal::Model::Classic;

    DesignPairing p;
    p.inner = i;
    p.outer = o;
    thermal::ExchangerResult r;
    try {
        r = classic ? thermal::exchange(configuration, d.fluid, n, d.exchanger)
                    : thermal::exchange(d.model, configuration, n, d.streams, d.exchanger);
    } catch (const thermal::Failure& failure) {
        p.out = std::string_view(failure.what()).starts_with("Target") ? Out::Target : Out::Road;
        p.why = failure.what();
        return p;
    }
    const double N = 2 * std::ceil(r.sections / 2); // legs
    if (classic) {
        // The road is at one section: N of them.
        const thermal::Hydraulics h = thermal::hydraulics(r.road, configuration);
        p.v_i = n[at(Field::v_i)];
        p.v_o = n[at(Field::v_o)];
        p.dP_i = *h.inner.dP * N;
        p.dP_o = *h.annulus.dP * N;
        p.P_i = *h.inner.power * N;
        p.P_o = *h.annulus.power * N;
    } else {
        // The road is at the length it ends on: per section of it, then N of them.
        const thermal::RefinedRoad& road = *r.refined;
        p.v_i = road.inner.velocity;
        p.v_o = road.annulus.velocity;
        const double inner = section / road.inner.length, annulus = section / road.annulus.length;
        p.dP_i = *road.inner.hydraulics.dP * inner * N;
        p.dP_o = *road.annulus.hydraulics.dP * annulus * N;
        p.P_i = *road.inner.hydraulics.power * inner * N;
        p.P_o = *road.annulus.hydraulics.power * annulus * N;
    }
    p.Ui = r.Ui;
    p.Uo = r.Uo;
    p.L = r.L_i;
    p.hairpins = N / 2;
    if (r.L_i > 0)
        p.overDesign = (N * section - r.L_i) / r.L_i;
    p.T_i_out = r.T_i_out_sections;
    p.T_o_out = r.T_o_out_sections;
    p.power = *p.P_i + *p.P_o;
    const auto ring = [](const thermal::PipeRow& row) {
        const double D_o = mm(row.doHundredths) / 1000, D_i = mm(row.diHundredths()) / 1000;
        return pi / 4 * (D_o * D_o - D_i * D_i);
    };
    p.steel = 7850 * (ring(inner) + ring(outer)) * (N * section);
    const bool over_i = d.inputs.dp_max_i && *p.dP_i > *d.inputs.dp_max_i;
    const bool over_o = d.inputs.dp_max_o && *p.dP_o > *d.inputs.dp_max_o;
    if (over_i || over_o)
        p.out = Out::PressureDrop;
    return p;
}

bool same(const Maybe& a, const Maybe& b) { return a.has_value() == b.has_value() && (!a || *a == *b); }

QString named(const DesignPairing& p)
{
    const auto row = [](int k) {
        const thermal::PipeRow& r = thermal::pipeRows()[std::size_t(k)];
        return QStringLiteral("DN %1 × %2").arg(r.dn).arg(QString::fromStdString(thermal::formatHundredths(r.tHundredths)));
    };
    return row(p.inner) + QStringLiteral(" in ") + row(p.outer);
}

// Every pairing the search sized as a bank holds, to the bit, what the same pairing estimated and
// sized alone holds: the search's banks start from the estimates it made, the pairing's own.
void sameBanks(const DesignResult& search, const std::vector<DesignPairing>& alone)
{
    int banks = 0;
    for (const DesignPairing& p : search.pairings) {
        if (!p.banked)
            continue;
        const auto q = std::find_if(alone.begin(), alone.end(), [&](const DesignPairing& a) {
            return a.inner == p.inner && a.outer == p.outer && a.bundle.fins == p.bundle.fins
                   && a.bundle.height == p.bundle.height;
        });
        QVERIFY(q != alone.end() && q->banked);
        QCOMPARE(q->why, p.why);
        QCOMPARE(q->inner_branches, p.inner_branches);
        QCOMPARE(q->annulus_branches, p.annulus_branches);
        for (const auto& [a, b] : {std::pair{q->hairpins, p.hairpins}, std::pair{q->overDesign, p.overDesign},
                                   std::pair{q->L, p.L}, std::pair{q->Ui, p.Ui}, std::pair{q->Uo, p.Uo},
                                   std::pair{q->v_i, p.v_i}, std::pair{q->v_o, p.v_o},
                                   std::pair{q->T_i_out, p.T_i_out}, std::pair{q->T_o_out, p.T_o_out},
                                   std::pair{q->dP_i, p.dP_i}, std::pair{q->dP_o, p.dP_o},
                                   std::pair{q->power, p.power}, std::pair{q->steel, p.steel}})
            QVERIFY2(same(a, b), qPrintable(named(p)));
        ++banks;
    }
    QVERIFY(banks > 0);
}

// Whether `a` dominates `b`: no heavier, no costlier to pump, and less in one.
bool dominates(const DesignPairing& a, const DesignPairing& b)
{
    return *a.steel <= *b.steel && *a.power <= *b.power && (*a.steel < *b.steel || *a.power < *b.power);
}

DesignResult search(const thermal::Design& d, int threads = 2)
{
    thermal::DesignRun run;
    run.threads = threads;
    return thermal::searchDesign(d, run);
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// The main window with a whole pipe and flow typed: DN 20 in DN 50 (configuration 2's diameters,
// or a thin tube's in the thin-wall forms).
thermal::InputTexts piped(int configuration, thermal::Model model = thermal::Model::Classic)
{
    thermal::InputTexts in = mainWindow("Water", model);
    in.configuration = configuration;
    in[Field::L_i] = in[Field::L_o] = "3";
    in[Field::e1] = "20.93";
    in[Field::e2] = "52.5";
    in[Field::e3] = configuration <= 2 ? "26.67" : "";
    in[Field::e4] = in[Field::e5] = in[Field::e6] = "3";
    in[Field::e7] = "0.0002";
    in[Field::e8] = " 1e-4 ";
    in[Field::v_i] = "1.2";
    in[Field::v_o] = "0.4";
    return in;
}

} // namespace

class TestDesign : public QObject {
    Q_OBJECT

private slots:
    void againstPlainLoop_data();
    void againstPlainLoop();
    void reasons_data();
    void reasons();
    void inputFailures_data();
    void inputFailures();
    void cancelled();
    void newerSearchIsWhole();
    void ties();
    void branches_data();
    void branches();
    void frontOfEveryBank();
    void fitsInside_data();
    void fitsInside();
    void table();
    void designedInputs_data();
    void designedInputs();
    void startingDesign_data();
    void startingDesign();
    void metalMass_data();
    void metalMass();
    void finOptions_data();
    void finOptions();
    void finnedRowIsItsBank();
    void finnedFrontOfEveryOption();
    void bareAsTheForm_data();
    void bareAsTheForm();
};

void TestDesign::againstPlainLoop_data()
{
    QTest::addColumn<QString>("fluid");
    QTest::addColumn<thermal::Model>("model");
    QTest::addColumn<ExchangerTexts>("exchanger");
    QTest::addColumn<DesignTexts>("design");
    QTest::addColumn<int>("threads");

    DesignTexts limited = flows("0.5", "0.8");
    limited.dp_max_i = "20";
    limited.dp_max_o = "5";
    DesignTexts fouled = flows("0.5", "0.8");
    fouled.R_fi = "0.0002";
    fouled.R_fo = "0.0001";
    fouled.section_length = "4.5";
    DesignTexts ranged = flows("0.3", "0.3");
    ranged.inner_dn_min = "20";
    ranged.inner_dn_max = "50";
    ranged.outer_dn_min = "40";
    ranged.outer_dn_max = "100";
    const thermal::Model classic = thermal::Model::Classic;
    QTest::newRow("water, counterflow, inner outlet, both threads")
        << "Water" << classic << innerOutlet << flows("0.5", "0.8") << 2;
    QTest::newRow("the same on one thread") << "Water" << classic << innerOutlet << flows("0.5", "0.8") << 1;
    QTest::newRow("pressure drops limited") << "Water" << classic << innerOutlet << limited << 2;
    QTest::newRow("fouling: configuration 1") << "Water" << classic << innerOutlet << fouled << 2;
    QTest::newRow("DN ranges, parallel flow for a duty")
        << "Water" << classic << ExchangerTexts{"Parallel flow", "20", "90", "Length for a duty", "40000"} << ranged << 3;
    QTest::newRow("air, annulus outlet, laminar to turbulent")
        << "Air" << classic << ExchangerTexts{"Counterflow", "120", "20", "Length for an annulus outlet", "60"}
        << flows("0.05", "0.05") << 2;
    // No duty needs no length: no sections, no steel, no pumping, every pairing on the front. The
    // small pipes make a few hundred pairings, all of them equal.
    DesignTexts small = flows("0.5", "0.8");
    small.inner_dn_max = "25";
    small.outer_dn_max = "50";
    QTest::newRow("a duty of 0") << "Water" << classic
                                 << ExchangerTexts{"Counterflow", "80", "20", "Length for a duty", "0"}
                                 << small << 2;
    // Water in the tube takes the heat of engine oil in the annulus, each at its own temperature.
    const ExchangerTexts oil{"Counterflow", "20", "100", "Length for an annulus outlet", "60"};
    DesignTexts oilLimited = flows("0.5", "0.8");
    oilLimited.dp_max_o = "50";
    oilLimited.R_fo = "0.0002";
    // Every pairing here is rated as a bank, twice: the rows around the front (DN 40 to 50 in
    // DN 80 to 100: its oil split over 2 and 4 branches, pairings out over 50 kPa and outranked).
    oilLimited.inner_dn_min = "40";
    oilLimited.inner_dn_max = "50";
    oilLimited.outer_dn_min = "80";
    oilLimited.outer_dn_max = "100";
    QTest::newRow("refined: water and engine oil") << "Water" << thermal::Model::Refined << oil << oilLimited << 2;
    QTest::newRow("Textbook: water and engine oil")
        << "Water" << thermal::Model::Textbook << oil << oilLimited << 2;
    DesignTexts water = flows("0.3", "0.4");
    water.outer_dn_max = "80";
    QTest::newRow("refined with entrance effects: parallel flow, laminar oil")
        << "Water" << thermal::Model::RefinedWithEntrance
        << ExchangerTexts{"Parallel flow", "85", "15", "Length for a duty", "30000"} << water << 2;
}

void TestDesign::againstPlainLoop()
{
    QFETCH(QString, fluid);
    QFETCH(thermal::Model, model);
    QFETCH(ExchangerTexts, exchanger);
    QFETCH(DesignTexts, design);
    QFETCH(int, threads);
    const thermal::Design d = thermal::readDesign(mainWindow(fluid.toUtf8().constData(), model), exchanger, design);
    const DesignResult r = search(d, threads);
    QVERIFY(!r.cancelled);

    // The plain loop: every inner row in its range with every outer row in its range around it,
    // each pipe once: a row of the same DN, D_o and t as the row before it (Sch 40S after Sch 40)
    // is not paired again.
    std::map<std::pair<int, int>, DesignPairing> expected;
    const std::vector<thermal::PipeRow>& rows = thermal::pipeRows();
    const auto again = [&](int k) {
        return k > 0 && rows[std::size_t(k)].dn == rows[std::size_t(k - 1)].dn
               && rows[std::size_t(k)].doHundredths == rows[std::size_t(k - 1)].doHundredths
               && rows[std::size_t(k)].tHundredths == rows[std::size_t(k - 1)].tHundredths;
    };
    for (int i = 0; i < int(rows.size()); ++i)
        for (int o = 0; o < int(rows.size()); ++o)
            if (!again(i) && !again(o) && d.inputs.inner.holds(rows[std::size_t(i)].dn)
                && d.inputs.outer.holds(rows[std::size_t(o)].dn)
                && rows[std::size_t(o)].diHundredths() > rows[std::size_t(i)].doHundredths)
                expected[{i, o}] = byHand(d, i, o);
    QCOMPARE(r.pairings.size(), expected.size());

    int feasible = 0, checked = 0;
    std::map<std::pair<int, int>, int> seen;
    const auto near = [](double a, double b) { return std::abs(a - b) <= 1e-12 * std::abs(b); };
    for (const DesignPairing& p : r.pairings) {
        QVERIFY2(++seen[std::pair(p.inner, p.outer)] == 1, qPrintable(named(p) + " twice"));
        const auto e = expected.find(std::pair(p.inner, p.outer));
        QVERIFY2(e != expected.end(), qPrintable(named(p) + " is no pairing"));
        const DesignPairing& x = e->second;
        const QByteArray what = (named(p) + ": " + QString::fromStdString(p.why)).toUtf8();
        // A feasible pairing is a bank; one out by the straight exchanger is the straight's.
        QVERIFY2(p.banked || !p.feasible(), what.constData());
        if (!p.banked && (x.out == Out::Target || x.out == Out::Road)) {
            QCOMPARE(p.out, x.out);
            QCOMPARE(p.why, x.why);
            continue;
        }
        const int m = std::lcm(p.inner_branches, p.annulus_branches);
        if (!p.banked) {
            // The straight estimate: its Ui, Uo and L, its hairpins rounded up to a multiple of
            // both branch counts, each stream's ΔP over the branches, the fewest branches whose
            // laminar ΔP fits.
            QVERIFY2(p.out == Out::PressureDrop || p.out == Out::Outranked, what.constData());
            QVERIFY(same(p.Ui, x.Ui) && same(p.Uo, x.Uo) && same(p.L, x.L));
            QCOMPARE(*p.hairpins, std::ceil(*x.hairpins / m) * m);
            // x's ΔP are of one string of its hairpins; a count of other branches scales them.
            const auto scaled = [&](double dP1, int a, int b) {
                const int k = std::lcm(a, b);
                return dP1 * (std::ceil(*x.hairpins / k) * k) / *x.hairpins;
            };
            const int n_i = p.inner_branches, n_o = p.annulus_branches;
            QVERIFY2(near(*p.dP_i, scaled(*x.dP_i, n_i, n_o) / (n_i * n_i)), what.constData());
            QVERIFY2(near(*p.dP_o, scaled(*x.dP_o, n_i, n_o) / (n_o * n_o)), what.constData());
            if (n_i > 1)
                QVERIFY2(scaled(*x.dP_i, n_i - 1, n_o) / ((n_i - 1) * (n_i - 1)) > *d.inputs.dp_max_i,
                         what.constData());
            if (n_o > 1)
                QVERIFY2(scaled(*x.dP_o, n_i, n_o - 1) / ((n_o - 1) * (n_o - 1)) > *d.inputs.dp_max_o,
                         what.constData());
            if (p.out == Out::PressureDrop)
                QVERIFY2(p.why.find("not rated as a bank") != std::string::npos, what.constData());
            else
                QVERIFY2(p.why.starts_with("outranked by DN "), what.constData());
            continue;
        }
        // A bank: the same numbers as the bank alone sizes with its branches.
        thermal::BankResult bank;
        try {
            bank = bankOf(d, p.inner, p.outer, p.inner_branches, p.annulus_branches);
        } catch (const thermal::Failure& failure) {
            QVERIFY2(p.out == Out::Target || p.out == Out::Road || p.out == Out::PressureDrop, what.constData());
            QVERIFY2(p.why.find(failure.what()) != std::string::npos, what.constData());
            continue;
        }
        QVERIFY2(p.out == Out::No || p.out == Out::PressureDrop, what.constData());
        QCOMPARE(*p.hairpins, double(bank.hairpins));
        QVERIFY(same(p.Ui, bank.whole.Ui) && same(p.Uo, bank.whole.Uo));
        QVERIFY(same(p.T_i_out, bank.whole.T_i_out) && same(p.T_o_out, bank.whole.T_o_out));
        QVERIFY(same(p.dP_i, bank.whole.dP_i) && same(p.dP_o, bank.whole.dP_o));
        QVERIFY(same(p.P_i, bank.whole.P_i) && same(p.P_o, bank.whole.P_o));
        QVERIFY(same(p.overDesign, bank.over_design));
        const auto ring = [](const thermal::PipeRow& row) {
            const double D_o = mm(row.doHundredths) / 1000, D_i = mm(row.diHundredths()) / 1000;
            return pi / 4 * (D_o * D_o - D_i * D_i);
        };
        QVERIFY(near(*p.steel, 7850 * (ring(rows[std::size_t(p.inner)]) + ring(rows[std::size_t(p.outer)]))
                                   * (2 * bank.hairpins * d.inputs.section_length)));
        const bool over_i = d.inputs.dp_max_i && *p.dP_i > *d.inputs.dp_max_i;
        const bool over_o = d.inputs.dp_max_o && *p.dP_o > *d.inputs.dp_max_o;
        QCOMPARE(p.out == Out::PressureDrop, over_i || over_o);
        if (p.out == Out::PressureDrop)
            QVERIFY((over_i && p.inner_branches == thermal::mostBranches)
                    || (over_o && p.annulus_branches == thermal::mostBranches));
        // Every few banks (each costs a few ratings): N hairpins reach the target, N − m do not,
        // and a stream split over n branches does not fit over n − 1.
        if (checked++ % 8 != 0 || bank.hairpins == 0)
            continue;
        QVERIFY2(reaches(d, bankOf(d, p.inner, p.outer, p.inner_branches, p.annulus_branches, bank.hairpins)),
                 what.constData());
        if (bank.hairpins > m)
            QVERIFY2(!reaches(d, bankOf(d, p.inner, p.outer, p.inner_branches, p.annulus_branches,
                                        bank.hairpins - m)),
                     what.constData());
        if (p.feasible() && p.inner_branches > 1) {
            const thermal::BankResult fewer = bankOf(d, p.inner, p.outer, p.inner_branches - 1, p.annulus_branches);
            QVERIFY2(*fewer.whole.dP_i > *d.inputs.dp_max_i, what.constData());
        }
        if (p.feasible() && p.annulus_branches > 1) {
            const thermal::BankResult fewer = bankOf(d, p.inner, p.outer, p.inner_branches, p.annulus_branches - 1);
            QVERIFY2(*fewer.whole.dP_o > *d.inputs.dp_max_o, what.constData());
        }
        feasible += p.feasible();
    }
    feasible = int(std::count_if(r.pairings.begin(), r.pairings.end(), [](const DesignPairing& p) { return p.feasible(); }));
    QCOMPARE(r.feasible, feasible);
    QVERIFY(r.front > 0 || feasible == 0);


    // The front by its definition, and the list's order: the front by steel, the other feasible
    // pairings by steel, then those that are out in table order.
    const auto begin = r.pairings.begin();
    const auto frontEnd = begin + r.front, feasibleEnd = begin + r.feasible;
    for (auto p = begin; p != r.pairings.end(); ++p) {
        QCOMPARE(p->front, p < frontEnd);
        QCOMPARE(p->feasible(), p < feasibleEnd);
        if (!p->feasible()) {
            QVERIFY(p->power || p->out != Out::PressureDrop);
            continue;
        }
        const bool dominated = std::any_of(begin, feasibleEnd, [&](const DesignPairing& q) { return dominates(q, *p); });
        QVERIFY2(dominated != p->front, qPrintable(named(*p)));
    }
    const auto bySteel = [](const DesignPairing& a, const DesignPairing& b) {
        return std::pair(*a.steel, *a.power) < std::pair(*b.steel, *b.power);
    };
    QVERIFY(std::is_sorted(begin, frontEnd, bySteel));
    QVERIFY(std::is_sorted(frontEnd, feasibleEnd, bySteel));
    QVERIFY(std::is_sorted(feasibleEnd, r.pairings.end(), [](const DesignPairing& a, const DesignPairing& b) {
        return std::pair(a.inner, a.outer) < std::pair(b.inner, b.outer);
    }));
}

void TestDesign::reasons_data()
{
    QTest::addColumn<thermal::Model>("model");
    QTest::addColumn<ExchangerTexts>("exchanger");
    QTest::addColumn<DesignTexts>("design");
    QTest::addColumn<Out>("out");
    QTest::addColumn<QString>("why"); // a pattern of an out pairing's reason
    // The annulus's fluid: a menu text, or "own ρ μ c_p k" for a fluid of one's own.
    QTest::addColumn<QString>("annulus");

    const thermal::Model classic = thermal::Model::Classic;
    // One limit each, the other emptied: no limit.
    DesignTexts limited = flows("0.5", "0.8");
    limited.dp_max_i = "3";
    limited.dp_max_o = "";
    DesignTexts limitedAnnulus = flows("0.5", "0.8");
    limitedAnnulus.dp_max_i = "";
    limitedAnnulus.dp_max_o = "0.5";
    // C_i of 0.5 kg/s of water is about 2.09 kW/K: 60 K give at most about 125 kW.
    QTest::newRow("a duty out of reach")
        << classic << ExchangerTexts{"Counterflow", "80", "20", "Length for a duty", "200000"}
        << flows("0.5", "0.8") << Out::Target << "^Target Q: the largest possible duty is "
        << "Engine oil";
    QTest::newRow("ΔP_i above its limit")
        << classic << innerOutlet << limited << Out::PressureDrop << "^ΔP_i = "
        << "Engine oil";
    QTest::newRow("ΔP_o above its limit")
        << classic << innerOutlet << limitedAnnulus << Out::PressureDrop << "^ΔP_o = "
        << "Engine oil";
    // Engine oil at 140 °C heats water at 1 atm past its boiling point, at the wall or in the
    // bulk.
    QTest::newRow("the road fails: water boils at the wall")
        << thermal::Model::Refined
        << ExchangerTexts{"Counterflow", "60", "140", "Length for an annulus outlet", "100"}
        << flows("0.2", "2") << Out::Road
        << "^(the inner side of the wall is at [0-9.]+ °C, above the boiling point of "
           "\"Water\"|\"Water\" boils at "
           "100.0 °C at 1.01325 bar: the inner stream is at )"
        << "Engine oil";
    // A liquid metal, Pr = 0.005, turbulent in every annulus at 2 kg/s: Gnielinski's annular gap
    // gives no sound Nu for it, and no pairing is ranked on one.
    QTest::newRow("the road fails: a liquid metal in the annulus")
        << thermal::Model::Refined
        << ExchangerTexts{"Counterflow", "20", "100", "Length for an annulus outlet", "60"}
        << flows("0.5", "2") << Out::Road
        << "^Annulus: Gnielinski's annular-gap correlation, which gives Nu at Re ≥ 2300, holds for "
           "0\\.1 ≤ Pr ≤ 1000; "
           "here Pr = 0\\.004961 "
        << "own 850 2.5e-4 1270 64";
}

void TestDesign::reasons()
{
    QFETCH(thermal::Model, model);
    QFETCH(ExchangerTexts, exchanger);
    QFETCH(DesignTexts, design);
    QFETCH(Out, out);
    QFETCH(QString, why);
    QFETCH(QString, annulus);
    thermal::InputTexts in = mainWindow("Water", model, qPrintable(annulus));
    if (annulus.startsWith(QLatin1String("own"))) {
        thermal::StreamTexts& own = in.streams.annulus;
        own.fluid = "Fluid of your own";
        const QStringList p = annulus.split(QLatin1Char(' '));
        own.density = p[1].toStdString();
        own.viscosity = p[2].toStdString();
        own.specific_heat = p[3].toStdString();
        own.conductivity = p[4].toStdString();
    }
    const thermal::Design d = thermal::readDesign(in, exchanger, design);
    const DesignResult r = search(d);
    int outs = 0;
    for (const DesignPairing& p : r.pairings) {
        if (p.feasible()) {
            QVERIFY(p.why.empty());
            QVERIFY(!d.inputs.dp_max_i || *p.dP_i <= *d.inputs.dp_max_i);
            QVERIFY(!d.inputs.dp_max_o || *p.dP_o <= *d.inputs.dp_max_o);
            continue;
        }
        // Far from the front by the straight estimate: not rated as a bank, and out for that.
        if (p.out == Out::Outranked) {
            QVERIFY2(p.why.starts_with("outranked by DN "), p.why.c_str());
            continue;
        }
        // Every bank settles: Classic's hairpins where a regime ends inside them are rated split
        // there, and none is out for a bank that does not settle.
        QVERIFY2(p.why.find("did not settle") == std::string::npos,
                 qPrintable(named(p) + QStringLiteral(": ") + QString::fromStdString(p.why)));
        ++outs;
        QVERIFY2(p.out == out, p.why.c_str());
        QVERIFY2(QString::fromStdString(p.why).contains(QRegularExpression(why)), p.why.c_str());
        if (p.out == Out::PressureDrop) {
            const bool over_i = d.inputs.dp_max_i && *p.dP_i > *d.inputs.dp_max_i;
            const bool over_o = d.inputs.dp_max_o && *p.dP_o > *d.inputs.dp_max_o;
            QVERIFY(over_i || over_o);
            // The message says by how much, in the kPa the limit is typed in.
            QVERIFY2(p.why.find(over_i ? "kPa is above the largest, 3 kPa" : "kPa is above the largest, 0.5 kPa")
                         != std::string::npos,
                     p.why.c_str());
            QVERIFY(p.steel && p.power);
        } else {
            QVERIFY(!p.steel && !p.power && !p.L);
        }
    }
    QVERIFY(outs > 0);
    QCOMPARE(outs, int(r.pairings.size()) - r.feasible
                       - int(std::count_if(r.pairings.begin(), r.pairings.end(),
                                           [](const DesignPairing& p) { return p.out == Out::Outranked; })));
}

void TestDesign::inputFailures_data()
{
    QTest::addColumn<DesignTexts>("design");
    QTest::addColumn<ExchangerTexts>("exchanger");
    QTest::addColumn<QString>("message");
    QTest::addColumn<thermal::Marks>("marks");

    const auto with = [](DesignInput input, const char* text) {
        DesignTexts t = flows("0.5", "0.8");
        t[input] = text;
        return t;
    };
    const auto mark = [](DesignInput d) { return thermal::bit(d); };
    QTest::newRow("a mass flow that is not a number")
        << with(DesignInput::m_i, "0.5 kg/s") << innerOutlet << "ṁ_i: " << mark(DesignInput::m_i);
    QTest::newRow("no annulus mass flow") << with(DesignInput::m_o, "") << innerOutlet << "ṁ_o: "
                                          << mark(DesignInput::m_o);
    QTest::newRow("a zero mass flow")
        << with(DesignInput::m_o, "0") << innerOutlet
        << "ṁ_o: a mass flow (kg/s) must be a positive finite number, here 0" << mark(DesignInput::m_o);
    QTest::newRow("a section of no length")
        << with(DesignInput::SectionLength, "-6") << innerOutlet
        << "Section length: the length of a section (m) must be a positive finite number, here -6"
        << mark(DesignInput::SectionLength);
    QTest::newRow("a limit of no pressure drop")
        << with(DesignInput::dPMax_o, "0") << innerOutlet
        << "Largest ΔP_o: the largest pressure drop must be a positive finite number of kPa, or empty for no "
           "limit, here 0"
        << mark(DesignInput::dPMax_o);
    QTest::newRow("a negative fouling resistance")
        << with(DesignInput::R_fo, "-1e-4") << innerOutlet
        << "R_fo: a fouling resistance must be a finite number of m²K/W, 0 or more, here -1e-4"
        << mark(DesignInput::R_fo);
    QTest::newRow("a DN that is not finite") << with(DesignInput::InnerDnMax, "inf") << innerOutlet
                                             << "Inner DN to: a DN must be a finite number"
                                             << mark(DesignInput::InnerDnMax);
    DesignTexts backwards = with(DesignInput::OuterDnMin, "100");
    backwards.outer_dn_max = "50";
    QTest::newRow("a range backwards") << backwards << innerOutlet
                                       << "Outer DN to: 50 lies below Outer DN from, 100"
                                       << (mark(DesignInput::OuterDnMin) | mark(DesignInput::OuterDnMax));
    DesignTexts between = with(DesignInput::InnerDnMin, "16");
    between.inner_dn_max = "19";
    QTest::newRow("a range without a pipe")
        << between << innerOutlet << "Inner DN from, Inner DN to: no pipe of the table has a DN in this range"
        << (mark(DesignInput::InnerDnMin) | mark(DesignInput::InnerDnMax));
    QTest::newRow("a rating is no design")
        << flows("0.5", "0.8") << ExchangerTexts{"Counterflow", "80", "20", "Outlets of the typed lengths", ""}
        << "Asked for: a design sizes the exchanger" << thermal::bit(thermal::ExchangerInput::Mode);
    QTest::newRow("no target")
        << flows("0.5", "0.8") << ExchangerTexts{"Counterflow", "80", "20", "Length for a duty", ""}
        << "Target: " << thermal::bit(thermal::ExchangerInput::Target);
}

void TestDesign::inputFailures()
{
    QFETCH(DesignTexts, design);
    QFETCH(ExchangerTexts, exchanger);
    QFETCH(QString, message);
    QFETCH(thermal::Marks, marks);
    try {
        thermal::readDesign(mainWindow(), exchanger, design);
        QFAIL("the inputs were read");
    } catch (const thermal::Failure& failure) {
        QVERIFY2(QString::fromUtf8(failure.what()).startsWith(message), failure.what());
        QCOMPARE(failure.fields, marks);
    }
}

void TestDesign::cancelled()
{
    const thermal::Design d = thermal::readDesign(mainWindow(), innerOutlet, flows("0.5", "0.8"));
    // Asked to stop before it starts, it sizes nothing.
    std::stop_source before;
    before.request_stop();
    int reports = 0;
    thermal::DesignRun run{before.get_token(), [&](int, int) { ++reports; }, 2};
    DesignResult r = thermal::searchDesign(d, run);
    QVERIFY(r.cancelled);
    QVERIFY(r.pairings.empty());
    QCOMPARE(reports, 0);

    // Asked to stop at its first report, it stops between pairings, well before the end.
    std::stop_source during;
    std::atomic<int> last{0}, total{0};
    run = {during.get_token(),
           [&](int done, int all) {
               during.request_stop();
               last = std::max(last.load(), done);
               total = all;
           },
           2};
    r = thermal::searchDesign(d, run);
    QVERIFY(r.cancelled);
    QVERIFY(r.pairings.empty());
    QVERIFY(last > 0);
    QVERIFY2(last < total / 2, qPrintable(QStringLiteral("%1 of %2").arg(last.load()).arg(total.load())));
}

void TestDesign::newerSearchIsWhole()
{
    // An edit during a search: the older one is stopped as the newer starts, and the newer one's
    // results are those of a search run alone.
    const thermal::Design older = thermal::readDesign(mainWindow(), innerOutlet, flows("0.5", "0.8"));
    const thermal::Design newer = thermal::readDesign(mainWindow(), innerOutlet, flows("0.4", "0.9"));
    const std::string alone = thermal::designTable(search(newer));

    std::stop_source olderStop;
    std::atomic<bool> started{false};
    DesignResult olderResult;
    std::jthread worker([&] {
        thermal::DesignRun run{olderStop.get_token(), [&](int, int) { started = true; }, 2};
        olderResult = thermal::searchDesign(older, run);
    });
    while (!started)
        std::this_thread::yield();
    olderStop.request_stop();
    const DesignResult newerResult = search(newer);
    worker.join();
    QVERIFY(olderResult.cancelled);
    QVERIFY(olderResult.pairings.empty());
    QVERIFY(!newerResult.cancelled);
    QCOMPARE(thermal::designTable(newerResult), alone);
}

void TestDesign::branches_data()
{
    QTest::addColumn<bool>("inner"); // the stream limited: the inner one, else the annulus
    QTest::addColumn<thermal::Model>("model");
    QTest::newRow("the inner stream, Classic") << true << thermal::Model::Classic;
    QTest::newRow("the annulus, Classic") << false << thermal::Model::Classic;
    QTest::newRow("the annulus, refined: water and engine oil") << false << thermal::Model::Refined;
}

void TestDesign::branches()
{
    // One pairing, DN 25 in DN 50, and a limit between the ΔP of its bank in one string and over
    // two branches: the design splits that stream over two, the fewest that fit, and the other
    // stays in one.
    QFETCH(bool, inner);
    QFETCH(thermal::Model, model);
    DesignTexts texts = flows("0.5", "0.8");
    texts.inner_dn_min = texts.inner_dn_max = "25";
    texts.outer_dn_min = texts.outer_dn_max = "50";
    texts.dp_max_i = texts.dp_max_o = "";
    const bool classic = model == thermal::Model::Classic;
    const ExchangerTexts oil{"Counterflow", "20", "100", "Length for an annulus outlet", "60"};
    const thermal::InputTexts in = mainWindow("Water", model);
    thermal::Design d = thermal::readDesign(in, classic ? innerOutlet : oil, texts);
    const std::vector<DesignPairing> pairings = thermal::designPairings(d);
    QVERIFY(!pairings.empty());
    const DesignPairing& pairing = pairings.front();
    const auto dP = [&](const thermal::BankResult& r) { return *(inner ? r.whole.dP_i : r.whole.dP_o); };
    const double one = dP(bankOf(d, pairing.inner, pairing.outer, 1, 1));
    const double two = dP(bankOf(d, pairing.inner, pairing.outer, inner ? 2 : 1, inner ? 1 : 2));
    QVERIFY2(two < one, qPrintable(QStringLiteral("%1 %2").arg(one).arg(two)));
    const double limit = std::sqrt(one * two); // between the two
    (inner ? texts.dp_max_i : texts.dp_max_o) = thermal::roundTripText(limit / 1000);
    d = thermal::readDesign(in, classic ? innerOutlet : oil, texts);

    // Sized alone, from one string; and in the search, from its estimate.
    DesignPairing alone = pairing;
    thermal::sizePairing(d, alone);
    const DesignResult r = search(d);
    const auto row = std::find_if(r.pairings.begin(), r.pairings.end(), [&](const DesignPairing& p) {
        return p.inner == pairing.inner && p.outer == pairing.outer;
    });
    QVERIFY(row != r.pairings.end());
    for (const DesignPairing& p : {alone, *row}) {
        QVERIFY2(p.feasible() && p.banked, p.why.c_str());
        QCOMPARE(p.inner_branches, inner ? 2 : 1);
        QCOMPARE(p.annulus_branches, inner ? 1 : 2);
        QCOMPARE(*(inner ? p.dP_i : p.dP_o), two);
        QCOMPARE(std::fmod(*p.hairpins, 2.0), 0.0); // two branches divide the count
    }
    QVERIFY(row->front);
    // The table says the branches.
    QVERIFY(thermal::designTable(r).find(inner ? "\t2 × 1\t" : "\t1 × 2\t") != std::string::npos);

    // A limit that no split up to four branches meets: out over it, with the bank of four.
    (inner ? texts.dp_max_i : texts.dp_max_o) = "1e-6";
    d = thermal::readDesign(in, classic ? innerOutlet : oil, texts);
    DesignPairing over = pairing;
    thermal::sizePairing(d, over);
    QCOMPARE(over.out, Out::PressureDrop);
    QCOMPARE(inner ? over.inner_branches : over.annulus_branches, thermal::mostBranches);
    QVERIFY2(over.why.find("over 4 branches") != std::string::npos, over.why.c_str());
}

void TestDesign::frontOfEveryBank()
{
    // The search sizes as banks only the pairings its estimate puts near the front: its front is
    // the front of every pairing sized as a bank. Engine oil cooled from 100 °C: its viscosity
    // hairpin by hairpin lifts the banks' ΔP above the estimate's, so that the banks split the
    // oil where the estimate does not, and pump for less (at the window's starting limits, 70 kPa).
    // Every pairing is sized as a bank here: the rows of the front, DN 50 in DN 80 to 100, the
    // oil over 2 to 4 branches.
    DesignTexts texts = flows("0.5", "0.8");
    texts.inner_dn_min = "50";
    texts.inner_dn_max = "50";
    texts.outer_dn_min = "80";
    texts.outer_dn_max = "100";
    const thermal::Design d = thermal::readDesign(
        mainWindow("Water", thermal::Model::Refined),
        ExchangerTexts{"Counterflow", "20", "100", "Length for an annulus outlet", "60"}, texts);
    const DesignResult r = search(d);
    std::vector<DesignPairing> every = thermal::designPairings(d);
    for (DesignPairing& p : every) {
        thermal::estimatePairing(d, p);
        thermal::sizePairing(d, p);
    }
    const DesignResult banks = thermal::arrangeDesign(every);
    sameBanks(r, banks.pairings);
    QVERIFY(banks.front > 2);
    std::set<std::pair<int, int>> front, expected;
    for (int k = 0; k < r.front; ++k)
        front.insert({r.pairings[std::size_t(k)].inner, r.pairings[std::size_t(k)].outer});
    for (int k = 0; k < banks.front; ++k) {
        const DesignPairing& p = banks.pairings[std::size_t(k)];
        expected.insert({p.inner, p.outer});
        QVERIFY2(front.count({p.inner, p.outer}), qPrintable(named(p)));
    }
    QCOMPARE(front, expected);
    QVERIFY(r.feasible < banks.feasible); // some were not sized as banks
}

void TestDesign::ties()
{
    // Pairings equal in steel and power are on the front together; one as heavy and costlier, or
    // as costly and heavier, is not.
    struct Point {
        char name;
        int inner, outer;
        double steel, power;
        bool out;
    };
    const Point points[] = {
        {'G', 0, 1, 0, 0, true},   {'E', 0, 2, 12, 5, false}, {'B', 1, 5, 10, 5, false}, {'A', 1, 3, 10, 5, false},
        {'H', 2, 4, 9, 7, false},  {'C', 0, 9, 10, 6, false}, {'F', 3, 7, 12, 4, false}, {'D', 4, 6, 8, 7, false},
        {'I', 0, 0, 0, 0, true},
    };
    std::vector<DesignPairing> pairings;
    std::map<std::pair<int, int>, char> names;
    for (const Point& x : points) {
        DesignPairing p;
        p.inner = x.inner;
        p.outer = x.outer;
        if (x.out) {
            p.out = Out::Road;
            p.why = "fails";
        } else {
            p.steel = x.steel;
            p.power = x.power;
        }
        names[{x.inner, x.outer}] = x.name;
        pairings.push_back(p);
    }
    const DesignResult r = thermal::arrangeDesign(pairings);
    std::string order;
    for (const DesignPairing& p : r.pairings)
        order += names[{p.inner, p.outer}];
    QCOMPARE(order, std::string("DABFHCEIG"));
    QCOMPARE(r.front, 4);
    QCOMPARE(r.feasible, 7);
}

void TestDesign::fitsInside_data() {
    QTest::addColumn<int>(
        "gap"); // the outer pipe's D_i less the inner pipe's D_o, hundredths of a mm
    QTest::addColumn<bool>("fits");
    QTest::newRow("a bore a hundredth too small") << -1 << false;
    QTest::newRow("a bore as wide as the tube: no annulus") << 0 << false;
    QTest::newRow("a bore a hundredth wider") << 1 << true;
}

// Pipes of the test's own, where the standard table has no outer bore equal to another pipe's
// outside diameter: a pairing needs an annulus, D_i of the outer pipe above D_o of the inner.
void TestDesign::fitsInside() {
    QFETCH(int, gap);
    QFETCH(bool, fits);
    const thermal::PipeRow tube{25, "1", "40", 3340, 338, 3340 - 2 * 338, false}; // D_o 33.4 mm
    const int outside = 3340 + gap + 2 * 438;                                    // D_i 33.4 mm + gap
    const thermal::PipeRow outer{32, "1¼", "80", outside, 438, outside - 2 * 438, false};
    const std::vector<thermal::PipeRow> rows{tube, outer};
    QCOMPARE(rows[1].diHundredths() - rows[0].doHundredths, gap);
    const std::vector<DesignPairing> pairings = thermal::designPairings(thermal::Design{}, rows);
    if (!fits) {
        QVERIFY(pairings.empty());
        return;
    }
    QCOMPARE(pairings.size(), std::size_t(1));
    QCOMPARE(pairings[0].inner, 0);
    QCOMPARE(pairings[0].outer, 1);
}

void TestDesign::table()
{
    DesignTexts limited = flows("0.5", "0.8");
    limited.dp_max_o = "2";
    const DesignResult r =
        search(thermal::readDesign(mainWindow(), ExchangerTexts{"Counterflow", "80", "20", "Length for a duty", "60000"},
                                   limited));
    const std::string table = thermal::designTable(r);
    std::vector<std::string> lines = split(table, '\n');
    QCOMPARE(lines.back(), std::string()); // every line ends in a line break
    lines.pop_back();
    QCOMPARE(lines.front(),
             std::string("inner DN\tinner NPS\tinner t (mm)\touter DN\touter NPS\touter t (mm)\tv_i (m/s)\t"
                         "v_o (m/s)\tUi (W/(m²·K))\tUo (W/(m²·K))\tL needed (m)\thairpins\tbranches\tover-design (%)\t"
                         "dP_i (Pa)\tdP_o (Pa)\tpumping power (W)\tsteel (kg)\tfront\tout because"));
    QCOMPARE(lines.size(), r.pairings.size() + 1);

    // The first line of the front and the first one out over its limit, read back cell by cell.
    const auto outOver = std::find_if(r.pairings.begin(), r.pairings.end(),
                                      [](const DesignPairing& p) { return p.out == Out::PressureDrop; });
    QVERIFY(r.front > 0 && outOver != r.pairings.end());
    for (const std::size_t k : {std::size_t(0), std::size_t(outOver - r.pairings.begin())}) {
        const DesignPairing& p = r.pairings[k];
        const std::vector<std::string> cells = split(lines[k + 1], '\t');
        QCOMPARE(cells.size(), std::size_t(20));
        const thermal::PipeRow& inner = thermal::pipeRows()[std::size_t(p.inner)];
        const thermal::PipeRow& outer = thermal::pipeRows()[std::size_t(p.outer)];
        QCOMPARE(cells[0], std::to_string(inner.dn));
        QCOMPARE(cells[1], std::string(inner.nps) + " Sch " + inner.schedule);
        QCOMPARE(cells[2], thermal::formatHundredths(inner.tHundredths));
        QCOMPARE(cells[3], std::to_string(outer.dn));
        QCOMPARE(cells[4], std::string(outer.nps) + " Sch " + outer.schedule);
        QCOMPARE(cells[5], thermal::formatHundredths(outer.tHundredths));
        const Maybe values[] = {p.v_i, p.v_o,  p.Ui, p.Uo, p.L, p.hairpins, Maybe(), *p.overDesign * 100, p.dP_i,
                                p.dP_o, p.power, p.steel};
        for (std::size_t c = 0; c < std::size(values); ++c)
            if (values[c])
                QVERIFY2(thermal::readNumber(cells[6 + c]) == *values[c], cells[6 + c].c_str());
        QCOMPARE(cells[11], thermal::roundTripText(*p.hairpins)); // a whole number of hairpins: "3"
        QCOMPARE(cells[12], std::to_string(p.inner_branches) + " × " + std::to_string(p.annulus_branches));
        QCOMPARE(cells[18], std::string(p.front ? "yes" : ""));
        QCOMPARE(cells[19], p.why);
    }
    QCOMPARE(r.pairings[0].front, true);
    QVERIFY(outOver->why.starts_with("ΔP_o = "));
}

void TestDesign::designedInputs_data()
{
    QTest::addColumn<thermal::Model>("model");
    QTest::addColumn<QString>("annulusFlow");
    QTest::addColumn<ExchangerTexts>("exchanger");
    QTest::addColumn<DesignTexts>("design");
    QTest::addColumn<QString>("fins"); // on the main window's tube, which a bare design leaves out

    DesignTexts fouled = flows("0.5", "0.8");
    fouled.R_fi = "0.0002";
    fouled.section_length = "4.5";
    const ExchangerTexts oil{"Counterflow", "20", "100", "Length for an annulus outlet", "60"};
    // A hundred pairings, DN 25 to 32 in DN 50 to 65: of them the front's first and the last
    // feasible one are typed.
    DesignTexts plain = flows("0.5", "0.8");
    for (DesignTexts* t : {&plain, &fouled}) {
        t->inner_dn_min = "25";
        t->inner_dn_max = "32";
        t->outer_dn_min = "50";
        t->outer_dn_max = "65";
    }
    QTest::newRow("classic") << thermal::Model::Classic << "" << innerOutlet << plain << "0";
    QTest::newRow("classic with fouling") << thermal::Model::Classic << "" << innerOutlet << fouled << "0";
    QTest::newRow("refined, the annulus by velocity")
        << thermal::Model::Refined << QString::fromUtf8(thermal::flowTexts[0]) << oil << plain << "0";
    QTest::newRow("entrance effects, the annulus by mass flow")
        << thermal::Model::RefinedWithEntrance << QString::fromUtf8(thermal::flowTexts[1]) << oil << fouled << "0";
    QTest::newRow("refined, fins on the main window's tube")
        << thermal::Model::Refined << QString::fromUtf8(thermal::flowTexts[1]) << oil << plain << "12";
}

void TestDesign::designedInputs()
{
    // "Use this design": the main window typed as a pairing has it sizes to the pairing's Ui and L
    // through the exchange of its texts.
    QFETCH(thermal::Model, model);
    QFETCH(QString, annulusFlow);
    QFETCH(ExchangerTexts, exchanger);
    QFETCH(DesignTexts, design);
    QFETCH(QString, fins);
    thermal::InputTexts in = mainWindow("Water", model);
    if (fins != QStringLiteral("0"))
        in.bundle = {"1", fins.toStdString(), "3", "0.9"};
    in.streams.inner.flow = thermal::flowTexts[1];
    in.streams.inner.mass_flow = "7"; // the design's mass flow replaces it
    in.streams.annulus.flow = annulusFlow.toStdString();
    const thermal::Design d = thermal::readDesign(in, exchanger, design);
    const DesignResult r = search(d);
    QVERIFY(r.feasible > 0);
    for (const DesignPairing& p : {r.pairings.front(), r.pairings[std::size_t(r.feasible - 1)]}) {
        const thermal::InputTexts typed = thermal::designedInputs(in, d, p);
        QCOMPARE(typed.configuration, design.R_fi == "0" ? 2 : 1);
        // The pairing's one bare tube; Classic, which reads no bundle, keeps it as it was.
        QCOMPARE(typed.bundle, model == thermal::Model::Classic ? in.bundle : thermal::BundleTexts{});
        const bool leg = thermal::hasEntranceEffects(model);
        QCOMPARE(typed[Field::L_i],
                 thermal::roundTripText((leg ? 1 : 2 * *p.hairpins) * d.inputs.section_length));
        QCOMPARE(typed[Field::e3], thermal::formatHundredths(thermal::pipeRows()[std::size_t(p.inner)].doHundredths));
        if (model != thermal::Model::Classic)
            QCOMPARE(typed.streams.inner.mass_flow, std::string("0.5"));
        // The Exchanger's texts: "Hairpins", the row's leg, count and branches, the rest kept.
        const ExchangerTexts built = thermal::designedExchanger(exchanger, d, p);
        ExchangerTexts rest = built;
        rest.construction = exchanger.construction;
        rest.leg_length = exchanger.leg_length;
        rest.hairpin_count = exchanger.hairpin_count;
        rest.inner_branches = exchanger.inner_branches;
        rest.annulus_branches = exchanger.annulus_branches;
        QCOMPARE(rest, exchanger);
        QCOMPARE(built.construction, std::string("Hairpins"));
        QCOMPARE(built.leg_length, thermal::roundTripText(d.inputs.section_length));
        QCOMPARE(built.hairpin_count, thermal::roundTripText(*p.hairpins));
        QCOMPARE(built.inner_branches, std::to_string(p.inner_branches));
        QCOMPARE(built.annulus_branches, std::to_string(p.annulus_branches));
        // The Exchanger's sizing of the bank so typed is the row's.
        const thermal::BankResult again = thermal::bank(typed, built);
        const auto near = [](double a, double b) { return std::abs(a - b) <= 1e-9 * std::abs(b); };
        QVERIFY2(near(again.whole.Ui, *p.Ui), qPrintable(named(p)));
        QCOMPARE(double(again.hairpins), *p.hairpins);
        QCOMPARE(again.inner_branches, p.inner_branches);
        QVERIFY2(near(*again.whole.dP_o, *p.dP_o), qPrintable(named(p)));
    }
}

void TestDesign::startingDesign_data()
{
    QTest::addColumn<thermal::InputTexts>("in");
    QTest::addColumn<bool>("innerFound");
    QTest::addColumn<bool>("annulusFound");
    QTest::addColumn<QString>("R_fi");
    QTest::addColumn<QString>("R_fo");

    for (const int configuration : {1, 2, 3, 4}) {
        const bool fouled = thermal::hasFouling(configuration);
        const QString R_fi = fouled ? "0.0002" : "0", R_fo = fouled ? " 1e-4 " : "0";
        QTest::addRow("classic, configuration %d", configuration) << piped(configuration) << true << true << R_fi << R_fo;
        QTest::addRow("refined, configuration %d", configuration)
            << piped(configuration, thermal::Model::Refined) << true << true << R_fi << R_fo;
    }
    thermal::InputTexts air = piped(2);
    air.fluid = "Air";
    air[Field::v_i] = "-12"; // Classic's hydraulics take its amount
    QTest::newRow("classic air, a velocity backwards") << air << true << true << "0" << "0";
    thermal::InputTexts massFlow = piped(1, thermal::Model::RefinedWithEntrance);
    massFlow.streams.inner.flow = thermal::flowTexts[1];
    massFlow.streams.inner.mass_flow = " 7.5e-1";
    QTest::newRow("refined, the inner stream by mass flow") << massFlow << true << true << "0.0002" << " 1e-4 ";
    thermal::InputTexts badText = piped(2);
    badText[Field::v_i] = "fast";
    QTest::newRow("a velocity that is no number") << badText << false << true << "0" << "0";
    thermal::InputTexts badMassFlow = massFlow;
    badMassFlow.streams.inner.mass_flow = "-1";
    badMassFlow.streams.annulus.fluid = "Water";
    badMassFlow.streams.annulus.pressure = "zero";
    QTest::newRow("a negative mass flow, a pressure that is no number")
        << badMassFlow << false << false << "0.0002" << " 1e-4 ";
    thermal::InputTexts refinedBackwards = piped(2, thermal::Model::Refined);
    refinedBackwards[Field::v_o] = "-0.4";
    QTest::newRow("refined, a velocity backwards") << refinedBackwards << true << false << "0" << "0";
    thermal::InputTexts unfouled = piped(1);
    unfouled[Field::e8] = " ";
    QTest::newRow("a fouling field left empty") << unfouled << true << true << "0.0002" << "0";
    thermal::InputTexts noGeometry = piped(2);
    noGeometry[Field::e2] = "";
    QTest::newRow("no outer pipe") << noGeometry << true << false << "0" << "0";
}

void TestDesign::startingDesign()
{
    // The Design window's starting mass flows are those the main window's own calculation shows,
    // to the bit: Classic's hydraulics' ṁ, the refined road's.
    QFETCH(thermal::InputTexts, in);
    QFETCH(bool, innerFound);
    QFETCH(bool, annulusFound);
    QFETCH(QString, R_fi);
    QFETCH(QString, R_fo);
    const DesignTexts t = thermal::startingDesign(in);
    thermal::InputTexts whole = in;
    // What the road shows for a stream the design cannot start from is of no interest: a whole
    // road for the other one.
    if (!innerFound && in.model == thermal::Model::Classic)
        whole[Field::v_i] = "1.2";
    if (whole[Field::v_i].starts_with('-')) // Classic's road goes forwards; its ṁ is the same
        whole[Field::v_i].erase(0, 1);
    if (!innerFound && in.model != thermal::Model::Classic) {
        whole.streams.inner.mass_flow = "0.75";
        whole.streams.annulus.pressure = "1";
    }
    if (!annulusFound && in[Field::e2].empty())
        whole[Field::e2] = "52.5";
    if (!annulusFound && in.model != thermal::Model::Classic)
        whole[Field::v_o] = "0.4";
    if (thermal::hasFouling(in.configuration) && thermal::trimmed(whole[Field::e8]).empty())
        whole[Field::e8] = "0"; // the press needs every field
    const thermal::Calculation c = thermal::calculateWhole(whole);
    const auto shown = [&](thermal::Stream s) {
        if (const thermal::Road* road = c.classic()) {
            const thermal::Hydraulics h = thermal::hydraulics(*road, in.configuration);
            return *(s == thermal::Stream::Inner ? h.inner : h.annulus).m_dot;
        }
        return (*c.refined())[s].mass_flow;
    };
    QCOMPARE(t.m_i, innerFound ? thermal::roundTripText(shown(thermal::Stream::Inner)) : std::string());
    QCOMPARE(t.m_o, annulusFound ? thermal::roundTripText(shown(thermal::Stream::Annulus)) : std::string());
    QCOMPARE(t.R_fi, R_fi.toStdString());
    QCOMPARE(t.R_fo, R_fo.toStdString());
    // The rest as the window starts it.
    DesignTexts rest = t;
    rest.m_i = rest.m_o = "";
    rest.R_fi = rest.R_fo = "0";
    QCOMPARE(rest, DesignTexts{});
}

QTEST_APPLESS_MAIN(TestDesign)
#include "tst_design.moc"

void TestDesign::metalMass_data()
{
    QTest::addColumn<thermal::Model>("model");
    QTest::addColumn<QString>("material");
    QTest::addColumn<double>("density"); // kg/m³, Incropera's Table A.1 for the metals
    QTest::addColumn<QString>("column");
    QTest::newRow("refined, copper") << thermal::Model::Refined << "Copper" << 8933.0 << "metal (kg)";
    QTest::newRow("refined, aluminium") << thermal::Model::Refined << "Aluminium" << 2702.0 << "metal (kg)";
    QTest::newRow("Textbook, stainless 304") << thermal::Model::Textbook << "Stainless steel AISI 304" << 7900.0
                                             << "steel (kg)";
    QTest::newRow("refined, the default steel") << thermal::Model::Refined << "Steel, k = 60 W/(m·K)" << 7850.0
                                                << "steel (kg)";
    // Classic reads none of the material: its pipes are of steel whatever the menu holds.
    QTest::newRow("Classic, copper in the menu") << thermal::Model::Classic << "Copper" << 7850.0 << "steel (kg)";
}

void TestDesign::metalMass()
{
    // Each pairing's mass is both pipes' rings over its sections, of the tube material's density,
    // and the table names it steel or metal by the material.
    QFETCH(thermal::Model, model);
    QFETCH(QString, material);
    QFETCH(double, density);
    QFETCH(QString, column);
    thermal::InputTexts in = mainWindow("Water", model);
    in.material = material.toStdString();
    // A handful of pairings, DN 50 in DN 80: a dozen feasible ones, each of its own rings.
    DesignTexts design = flows("0.5", "0.8");
    design.dp_max_o = "50";
    design.inner_dn_min = design.inner_dn_max = "50";
    design.outer_dn_min = design.outer_dn_max = "80";
    const ExchangerTexts oil{"Counterflow", "20", "100", "Length for an annulus outlet", "60"};
    const DesignResult r = search(thermal::readDesign(in, model == thermal::Model::Classic ? innerOutlet : oil, design));
    QVERIFY(r.feasible > 0);
    const auto ring = [](int k) {
        const thermal::PipeRow& row = thermal::pipeRows()[std::size_t(k)];
        const double D_o = mm(row.doHundredths) / 1000, D_i = mm(row.diHundredths()) / 1000;
        return pi / 4 * (D_o * D_o - D_i * D_i);
    };
    for (const DesignPairing& p : r.pairings) {
        if (!p.feasible())
            continue;
        const double expected = density * (ring(p.inner) + ring(p.outer)) * (2 * *p.hairpins * 6);
        QVERIFY2(std::fabs(*p.steel - expected) <= 1e-12 * expected, qPrintable(named(p)));
    }
    const std::vector<std::string> header = split(thermal::designTable(r).substr(0, thermal::designTable(r).find('\n')), '\t');
    QCOMPARE(QString::fromStdString(header[header.size() - 3]), column);
}

namespace {

// The oil cooled in the annulus, as the window starts its limits, over the pipes of these DN.
thermal::Design oilDesign(thermal::InputTexts in, int innerDn, int outerDn, bool fins)
{
    DesignTexts texts = flows("0.5", "0.8");
    texts.inner_dn_min = texts.inner_dn_max = std::to_string(innerDn);
    texts.outer_dn_min = texts.outer_dn_max = std::to_string(outerDn);
    texts.try_fins = fins;
    return thermal::readDesign(in, ExchangerTexts{"Counterflow", "20", "100", "Length for an annulus outlet", "60"},
                               texts);
}

} // namespace

void TestDesign::finOptions_data()
{
    QTest::addColumn<QString>("tubes"); // the Tubes and fins window's
    QTest::addColumn<int>("innerDn");
    QTest::addColumn<int>("outerDn");
    QTest::addColumn<int>("least"); // the fewest options a pairing of these DN has
    QTest::addColumn<int>("most");
    // DN 25 (D_o 33.4 mm) in DN 50 (D_i 38 to 54.8 mm): 12.7 mm fins need 58.8 mm.
    QTest::newRow("DN 25 in DN 50: bare alone") << "1" << 25 << 50 << 1 << 1;
    // In DN 65 (D_i 45 to 68.8 mm): 12.7 mm fins in the thinner walls, never 19 mm (71.4 mm).
    QTest::newRow("DN 25 in DN 65: 12.7 mm fins, not 19 mm") << "1" << 25 << 65 << 1 << 7;
    // In DN 100 (D_i 87.3 to 108.2 mm past XXS): both heights in all but the thickest walls.
    QTest::newRow("DN 25 in DN 100: both heights") << "1" << 25 << 100 << 7 << 13;
    // Three tubes of DN 25 in DN 100: bare in all, finned (by the packing of their tips' circles) in none.
    QTest::newRow("three DN 25 in DN 100") << "3" << 25 << 100 << 1 << 1;
}

void TestDesign::finOptions()
{
    // Each pairing has the fin options that the road's geometry takes, worked out here from the
    // fit's three conditions; a fin too high for the gap is no option, the bare one always is.
    QFETCH(QString, tubes);
    QFETCH(int, innerDn);
    QFETCH(int, outerDn);
    QFETCH(int, least);
    QFETCH(int, most);
    thermal::InputTexts in = mainWindow("Water", thermal::Model::Refined);
    in.bundle.tubes = tubes.toStdString();
    const thermal::Design d = oilDesign(in, innerDn, outerDn, true);
    const int N_t = tubes.toInt();
    const thermal::Design bare = oilDesign(in, innerDn, outerDn, false);
    std::map<std::pair<int, int>, std::vector<thermal::Bundle>> options;
    for (const DesignPairing& p : thermal::designPairings(d))
        options[{p.inner, p.outer}].push_back(p.bundle);
    // Every pipe pairing of the bare design, each with its options; tubes that fit none have none.
    std::size_t pipePairings = 0;
    for (const DesignPairing& p : thermal::designPairings(bare)) {
        const thermal::PipeRow& inner = thermal::pipeRows()[std::size_t(p.inner)];
        const thermal::PipeRow& outer = thermal::pipeRows()[std::size_t(p.outer)];
        const double D_o1 = mm(inner.doHundredths) / 1000, D_i2 = mm(outer.diHundredths()) / 1000;
        const double ratio = thermal::packingRatios[std::size_t(N_t - 1)];
        std::vector<std::tuple<int, double, double>> expected;
        for (const double H : {0.0, 0.0127, 0.019})
            for (const int N_f : H == 0 ? std::vector<int>{0} : std::vector<int>{16, 20, 24, 28, 32, 36}) {
                const double delta = N_f > 0 ? 0.0009 : 0;
                const bool roots = N_f * delta < pi * D_o1;
                const bool shell = N_t == 1 ? D_o1 + 2 * H < D_i2 : ratio * (D_o1 + 2 * H) < D_i2;
                if (roots && shell)
                    expected.emplace_back(N_f, H, delta);
            }
        std::vector<std::tuple<int, double, double>> got;
        for (const thermal::Bundle& b : options[{p.inner, p.outer}]) {
            QCOMPARE(b.tubes, N_t);
            got.emplace_back(b.fins, std::round(b.height * 1e6) / 1e6, std::round(b.thickness * 1e6) / 1e6);
        }
        QVERIFY2(got == expected, qPrintable(named(p)));
        QVERIFY2(int(got.size()) >= least && int(got.size()) <= most, qPrintable(named(p) + QString::number(got.size())));
        pipePairings += expected.empty() ? 0 : 1;
    }
    QCOMPARE(options.size(), pipePairings);
    // The cases the rows name are there: some pairing has as many options as the row's most.
    QVERIFY(std::any_of(options.begin(), options.end(), [&](const auto& o) { return int(o.second.size()) == most; }));
}

void TestDesign::finnedRowIsItsBank()
{
    // A finned row sized by the design is the bank of that pairing with that bundle, sized alone
    // with the same branches: every number to the bit, its velocities of the finned annulus's
    // free-flow area, its metal both pipes' rings and the fins' cross sections.
    const thermal::InputTexts in = mainWindow("Water", thermal::Model::Refined);
    const thermal::Design d = oilDesign(in, 25, 80, true);
    const std::vector<DesignPairing> pairings = thermal::designPairings(d);
    const auto option = std::find_if(pairings.begin(), pairings.end(), [](const DesignPairing& p) {
        return p.bundle.fins == 20 && std::round(p.bundle.height * 1e6) == 12700
               && thermal::pipeRows()[std::size_t(p.inner)].tHundredths == 338
               && thermal::pipeRows()[std::size_t(p.outer)].tHundredths == 550;
    });
    QVERIFY(option != pairings.end());
    DesignPairing p = *option;
    thermal::estimatePairing(d, p);
    QVERIFY2(p.feasible(), p.why.c_str());
    thermal::sizePairing(d, p);
    QVERIFY2(p.feasible() && p.banked, p.why.c_str());
    thermal::Design direct = d;
    direct.streams.bundle = thermal::readBundle(thermal::BundleTexts{"1", "20", "12.7", "0.9"});
    const thermal::BankResult bank = bankOf(direct, p.inner, p.outer, p.inner_branches, p.annulus_branches);
    QCOMPARE(*p.hairpins, double(bank.hairpins));
    QVERIFY(same(p.overDesign, bank.over_design));
    for (const auto& [row, whole] : {std::pair{p.Ui, bank.whole.Ui}, std::pair{p.Uo, bank.whole.Uo},
                                     std::pair{p.T_i_out, bank.whole.T_i_out}, std::pair{p.T_o_out, bank.whole.T_o_out},
                                     std::pair{p.dP_i, *bank.whole.dP_i}, std::pair{p.dP_o, *bank.whole.dP_o},
                                     std::pair{p.power, *bank.whole.P_i + *bank.whole.P_o}})
        QCOMPARE(*row, whole);
    // The fins lift Uo on A_t far less than they cut the length: the bare pipes need more hairpins.
    DesignPairing bare = p;
    bare.bundle = thermal::Bundle{};
    thermal::sizePairing(d, bare);
    QVERIFY2(bare.feasible(), bare.why.c_str());
    QVERIFY(*p.hairpins < *bare.hairpins);
    // The annulus's free-flow area by hand: the shell's bore less the tube and 20 fins' sections.
    const thermal::PipeRow& inner = thermal::pipeRows()[std::size_t(p.inner)];
    const thermal::PipeRow& outer = thermal::pipeRows()[std::size_t(p.outer)];
    const double D_i1 = mm(inner.diHundredths()) / 1000, D_o1 = mm(inner.doHundredths) / 1000;
    const double D_i2 = mm(outer.diHundredths()) / 1000, D_o2 = mm(outer.doHundredths) / 1000;
    const double A_c = pi / 4 * (D_i2 * D_i2 - D_o1 * D_o1) - 20 * 0.0009 * 0.0127;
    const double rho_o = d.streams.annulus.medium.properties(bank.whole.T_bo).density;
    QVERIFY(std::fabs(*p.v_o - 0.8 / p.annulus_branches / (rho_o * A_c)) <= 1e-12 * *p.v_o);
    const double metal = pi / 4 * (D_o1 * D_o1 - D_i1 * D_i1) + 20 * 0.0127 * 0.0009 + pi / 4 * (D_o2 * D_o2 - D_i2 * D_i2);
    const double steel = 7850 * metal * (2 * *p.hairpins * 6);
    QVERIFY2(std::fabs(*p.steel - steel) <= 1e-12 * steel, qPrintable(QString::number(*p.steel - steel)));
}

void TestDesign::bareAsTheForm_data()
{
    QTest::addColumn<thermal::Model>("model");
    QTest::addColumn<bool>("tryFins");
    QTest::newRow("refined, bare") << thermal::Model::Refined << false;
    // Classic takes one bare tube: "Try fins" is no choice there.
    QTest::newRow("Classic, fins asked for") << thermal::Model::Classic << true;
}

void TestDesign::bareAsTheForm()
{
    // "Bare, as the form" sizes the form's one bare tube whatever the Tubes and fins window holds:
    // the table of a main window with seven finned tubes is the one of a bare tube, to the bit,
    // without a "fins" column.
    QFETCH(thermal::Model, model);
    QFETCH(bool, tryFins);
    thermal::InputTexts plain = mainWindow("Water", model);
    thermal::InputTexts finned = plain;
    finned.bundle = thermal::BundleTexts{"7", "20", "12.7", "0.9"};
    const bool classic = model == thermal::Model::Classic;
    DesignTexts texts = flows("0.5", "0.8");
    texts.dp_max_o = "50";
    texts.inner_dn_min = texts.inner_dn_max = "50";
    texts.outer_dn_min = texts.outer_dn_max = "80";
    const ExchangerTexts oil{"Counterflow", "20", "100", "Length for an annulus outlet", "60"};
    const DesignResult expected = search(thermal::readDesign(plain, classic ? innerOutlet : oil, texts));
    texts.try_fins = tryFins;
    const thermal::Design d = thermal::readDesign(finned, classic ? innerOutlet : oil, texts);
    QVERIFY(!d.tryFins);
    QVERIFY(d.streams.bundle.bare());
    const DesignResult r = search(d);
    QVERIFY(!r.fins);
    QVERIFY(r.feasible > 0);
    QCOMPARE(thermal::designTable(r), thermal::designTable(expected));
    const std::string table = thermal::designTable(r);
    QVERIFY(table.substr(0, table.find('\n')).find("\tfins\t") == std::string::npos);
    QVERIFY(thermal::designTable(r).find("\tbranches\tover-design (%)\t") != std::string::npos);
}

void TestDesign::finnedFrontOfEveryOption()
{
    // "Try fins" estimates the fins between a pipe pairing's fewest and most only where one of its
    // bare tube, fewest and most fins is near the front: its front is the front of every option
    // estimated and sized as a bank. DN 40 in DN 90, where the front is finned and some options
    // are left out unestimated.
    const thermal::Design d = oilDesign(mainWindow("Water", thermal::Model::Refined), 40, 90, true);
    const DesignResult r = search(d);
    QVERIFY(r.fins);
    std::vector<DesignPairing> every = thermal::designPairings(d);
    for (DesignPairing& p : every) {
        thermal::estimatePairing(d, p);
        if (p.feasible())
            thermal::sizePairing(d, p);
    }
    const DesignResult banks = thermal::arrangeDesign(every);
    sameBanks(r, banks.pairings);
    QVERIFY(banks.front >= 1);
    const auto key = [](const DesignPairing& p) { return std::tuple(p.inner, p.outer, p.bundle.fins, p.bundle.height); };
    std::set<std::tuple<int, int, int, double>> front, expected;
    for (int k = 0; k < r.front; ++k)
        front.insert(key(r.pairings[std::size_t(k)]));
    bool finned = false;
    for (int k = 0; k < banks.front; ++k) {
        expected.insert(key(banks.pairings[std::size_t(k)]));
        finned = finned || banks.pairings[std::size_t(k)].bundle.fins > 0;
    }
    QVERIFY(finned);
    QCOMPARE(front, expected);
    // Every option is a row; the ones left out say so and hold no numbers.
    QCOMPARE(r.pairings.size(), every.size());
    const auto unestimated = std::count_if(r.pairings.begin(), r.pairings.end(), [](const DesignPairing& p) {
        return p.out == Out::Outranked && !p.steel && p.why.find("not estimated") != std::string::npos;
    });
    QVERIFY(unestimated > 0);
}
