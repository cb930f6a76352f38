// Sweeps and sensitivities checked against whole calculations of the texts a user would type:
// each point and each changed input is calculated again here from its field texts with
// thermal::calculate, and the expected input texts were worked out with python3.
#include "tests/roadfixture.h"
#include "thermal/hydraulics.h"
#include "thermal/number.h"
#include "thermal/refined.h"
#include "thermal/sweep.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using thermal::Field;
using thermal::Model;
using thermal::Regime;
using thermal::Spacing;
using thermal::Stream;
using thermal::StreamInput;

namespace {

using fixture::fieldNamed;
using fixture::inputs;
using fixture::Texts;
using fixture::with;

const Texts air{{"L_i", "2"},   {"L_o", "2"},     {"e_i", "0.05"}, {"e_o", "0.05"}, {"T_bi", "60"},
                {"T_bo", "20"}, {"v_i", "10"},    {"v_o", "5"},    {"e1", "20"},    {"e2", "50"},
                {"e3", "25"},   {"e7", "0.0001"}, {"e8", "0.0002"}};
const Texts water{{"L_i", "2"},    {"L_o", "2"},   {"e_i", "0.05"}, {"e_o", "0.05"},
                  {"T_bi", "60"},  {"T_bo", "20"}, {"v_i", "1"},    {"v_o", "0.5"},
                  {"e1", "20"},    {"e2", "50"},   {"e3", "25"},    {"e7", "0.0001"},
                  {"e8", "0.0002"}};

// The same double, bit for bit (nan included).
bool same(double a, double b) {
    // `memcmp` compares the bytes that hold the two doubles, so a NaN matches a NaN with the same
    // bits, and 0.0 does not match −0.0. This is stricter than `==`, which the tests need when
    // they demand that a sweep point repeat a whole calculation exactly.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Two Maybe values are the same when both are empty or both hold bit-identical doubles. Once
// `has_value()` has matched, a non-empty `a` means `b` holds a value too, so `*b` is read only
// when it exists.
bool same(const thermal::Maybe& a, const thermal::Maybe& b) {
    return a.has_value() == b.has_value() && (!a || same(*a, *b));
}

// Every piece is kept, empty ones included. A text ending in the separator therefore yields a last
// empty piece: "h\nr\n" split on '\n' gives {"h", "r", ""}. The table tests count on that extra
// piece for the final newline, and an empty text yields one empty piece.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // The loop runs one step past the last character so that the text after the last separator is
    // pushed at `i == text.size()`.
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == separator) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return pieces;
}

// A stream of `fluid`, given by its mass flow where `massFlow` is not empty, by the main
// window's velocity otherwise.
thermal::StreamTexts stream(const char* fluid, const char* massFlow = "",
                            const char* pressure = "1.01325", const char* fraction = "30") {
    // Only the fluid, pressure and fraction are set here. The flow choice and the mass flow keep
    // the StreamTexts defaults unless a mass flow is given.
    thermal::StreamTexts t;
    t.fluid = fluid;
    t.pressure = pressure;
    t.fraction = fraction;
    // `*massFlow` tests the first character, so "" counts as no mass flow, and any non-empty text
    // switches the stream to "Mass flow", numeric or not ("lots" is used later to make every point
    // fail).
    if (*massFlow) {
        t.flow = "Mass flow";
        t.mass_flow = massFlow;
    }
    return t;
}

// A user-defined fluid with all four property texts filled in, so that only the mass flow (when
// given) and the fixed defaults of `stream` decide what it reads.
thermal::StreamTexts own(const char* massFlow = "") {
    thermal::StreamTexts t = stream("Fluid of your own", massFlow);
    t.density = "870";
    t.viscosity = "0.03";
    t.specific_heat = "2100";
    t.conductivity = "0.14";
    return t;
}

// Built on the classic inputs of `configuration`, with "Water" as the classic fluid text; then the
// model and both streams' texts are replaced, so a test's streams decide the fluids whatever that
// classic text holds.
thermal::InputTexts refined(Model model, int configuration, const Texts& texts,
                            const thermal::StreamsTexts& streams) {
    thermal::InputTexts in = inputs(configuration, "Water", texts);
    in.model = model;
    in.streams = streams;
    return in;
}

// The input the tables name `name`: a field ("v_i") or a stream's ("m_dot_o").
thermal::Input inputNamed(const std::string& name) {
    // Stream inputs are searched first, inner before annulus, and the first name match wins; any
    // other name is handed to `fieldNamed` as a plain field.
    for (const Stream s : {Stream::Inner, Stream::Annulus})
        for (int i = 0; i < thermal::streamInputCount; ++i)
            if (thermal::fieldName(thermal::Input(s, StreamInput(i))) == name)
                return thermal::Input(s, StreamInput(i));
    return fieldNamed(name);
}

// Ui, Uo, h, Re and ΔP of each stream, as a sweep point keeps them.
std::vector<thermal::Maybe> pointValues(const thermal::SweepPoint& p) {
    // The order here and in `roadValues` must agree entry by entry, because points and presses are
    // compared by index: 0–1 are Ui and Uo, 2–3 the h values, 4–5 the Reynolds numbers (read by
    // index in sweepsOnEveryCore), 6–7 the pressure drops.
    return {p.Ui, p.Uo, p.hi, p.ho, p.rex, p.rex1, p.dP_i, p.dP_o};
}
std::vector<thermal::Maybe> roadValues(const thermal::RefinedRoad& r) {
    return {r.Ui,
            r.Uo,
            r.inner.h,
            r.annulus.h,
            r.inner.Re,
            r.annulus.Re,
            r.inner.hydraulics.dP,
            r.annulus.hydraulics.dP};
}

} // namespace

// These declarations let QTest data columns and QFETCH carry the fixture's and the library's value
// types.
Q_DECLARE_METATYPE(Texts)
Q_DECLARE_METATYPE(thermal::StreamsTexts)
Q_DECLARE_METATYPE(std::vector<std::string>)
Q_DECLARE_METATYPE(std::vector<bool>)
Q_DECLARE_METATYPE(thermal::InputTexts)

class TestSweep : public QObject {
    Q_OBJECT
  private slots:
    // Each `_data` slot adds rows, and QtTest runs the slot of the same name once per row,
    // fetching the row's columns with QFETCH.
    void pointsEqualWholeCalculations_data();
    void pointsEqualWholeCalculations();
    void badRanges();
    void exactEnds_data();
    void exactEnds();
    void extremeRanges_data();
    void extremeRanges();
    void regimeLines_data();
    void regimeLines();
    void regimeLineOfANonLinearInput();
    void crossingPastFailures_data();
    void crossingPastFailures();
    void noLineBesideAGap();
    void reusedSweep();
    void sensitivities_data();
    void sensitivities();
    void sensitivitiesOfInputsThatFail();
    void sweepTable();
    void sensitivityTable();

    // The refined models.
    void sweptInputs_data();
    void sweptInputs();
    void refinedPointsEqualWholePresses_data();
    void refinedPointsEqualWholePresses();
    void refinedRegimeLines_data();
    void refinedRegimeLines();
    void refinedSensitivities_data();
    void refinedSensitivities();
    void sweepsOnEveryCore_data();
    void sweepsOnEveryCore();
};

// Each row sweeps one field of a classic calculation. The length of `expectedTexts` sets the point
// count, and `calculates` says, point by point, whether a whole calculation of those texts
// succeeds.
void TestSweep::pointsEqualWholeCalculations_data() {
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QString>("fluid");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<std::vector<std::string>>("expectedTexts");
    QTest::addColumn<std::vector<bool>>("calculates");
    using S = std::vector<std::string>;
    using B = std::vector<bool>;
    // Logarithmic from 1 to 100 with 5 points multiplies by 100^(1/4) = 10^0.5 each step: 1,
    // 3.162…, 10, 31.62…, 100. The texts are the shortest ones that read back as those doubles.
    QTest::newRow("v_i, air, thick wall with fouling, logarithmic")
        << 1 << "Air" << air << "v_i" << 1.0 << 100.0 << true
        << S{"1", "3.1622776601683795", "10", "31.622776601683793", "100"} << B(5, true);
    // The swept field's own text is replaced at every point, so a field that does not read as a
    // number does not stop the sweep.
    QTest::newRow("v_i text itself not a number: the points still calculate")
        << 1 << "Air" << with(air, {{"v_i", "fast"}}) << "v_i" << 1.0 << 100.0 << true
        << S{"1", "3.1622776601683795", "10", "31.622776601683793", "100"} << B(5, true);
    // Downwards works too: from 0.3 to 0.003 in 4 points the ratio is 0.01^(1/3) ≈ 0.2154, giving
    // 0.3·0.2154 ≈ 0.0646 as the second point.
    QTest::newRow("ε_o, water, thin wall, logarithmic downwards")
        << 4 << "Water" << water << "e_o" << 0.3 << 0.003 << true
        << S{"0.3", "0.06463304070095652", "0.013924766500838338", "0.003"} << B(4, true);
    QTest::newRow("T_bo, water, thick wall without fouling, linear")
        << 2 << "Water" << water << "T_bo" << 10.0 << 90.0 << false
        << S{"10", "30", "50", "70", "90"} << B(5, true);
    // The middle point 0.0005 is written "5e-04", the shorter of its two forms. A linear range may
    // start at 0.
    QTest::newRow("R_fo from 0, air, thick wall with fouling")
        << 1 << "Air" << air << "e8" << 0.0 << 0.001 << false << S{"0", "5e-04", "0.001"}
        << B(3, true);
    QTest::newRow("L_o, thin wall: 0.3 is reached as 0.1 + 0.6·1/3")
        << 3 << "Water" << water << "L_o" << 0.1 << 0.7 << false << S{"0.1", "0.3", "0.5", "0.7"}
        << B(4, true);
    // D₂ of the thin-wall form down to and below D₁ = 20 mm: the annulus closes.
    QTest::newRow("D₂ downwards, the annulus closes")
        << 3 << "Air" << air << "e2" << 30.0 << 10.0 << false << S{"30", "25", "20", "15", "10"}
        << B{true, true, false, false, false};
    // A negative velocity gives a negative Re, whose friction factor has no logarithm; 0 has none.
    QTest::newRow("v_o through 0") << 1 << "Air" << air << "v_o" << -1.0 << 1.0 << false
                                   << S{"-1", "0", "1"} << B{false, false, true};
    // One unreadable field other than the swept one makes every point fail, each with the failure
    // a whole calculation of those texts gives.
    QTest::newRow("another field not a number: every point fails")
        << 3 << "Air" << with(air, {{"L_o", "abc"}}) << "v_i" << 5.0 << 15.0 << false
        << S{"5", "10", "15"} << B(3, false);
    QTest::newRow("empty fluid: every point fails in the properties")
        << 4 << "" << air << "e1" << 10.0 << 30.0 << false << S{"10", "20", "30"} << B(3, false);
}

// For each point the test checks, in order: its text, that its `x` is exactly what that text reads
// as, that `ok` agrees with the row, and then that a whole calculation of the same texts gives the
// same values or the same failure text.
void TestSweep::pointsEqualWholeCalculations() {
    QFETCH(int, configuration);
    QFETCH(QString, fluid);
    QFETCH(Texts, texts);
    QFETCH(QString, field);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(bool, logarithmic);
    QFETCH(std::vector<std::string>, expectedTexts);
    QFETCH(std::vector<bool>, calculates);
    // `fluidText` is a named string, so the pointer `c_str()` hands to `inputs` stays valid for
    // the whole test.
    const std::string fluidText = fluid.toStdString();
    const thermal::InputTexts in = inputs(configuration, fluidText.c_str(), texts);
    const Field f = fieldNamed(field.toStdString());
    const int count = static_cast<int>(expectedTexts.size());
    const thermal::Sweep s = thermal::sweep(in, f, from, to, count,
                                            logarithmic ? Spacing::Logarithmic : Spacing::Linear);
    QCOMPARE(s.field, f);
    QCOMPARE(static_cast<int>(s.points.size()), count);
    int failures = 0;
    for (int k = 0; k < count; ++k) {
        const thermal::SweepPoint& p = s.points[static_cast<std::size_t>(k)];
        QCOMPARE(std::string(p.inputText()), expectedTexts[static_cast<std::size_t>(k)]);
        // The point's value must be what its own text reads back as, bit for bit, so that a user
        // who types the text gets this very point.
        QVERIFY(same(p.x, thermal::readNumber(p.inputText())));
        // The same texts with this point's text typed into the swept field, calculated whole.
        const std::string typed(p.inputText());
        thermal::Inputs view = in.view();
        view[f] = typed;
        QCOMPARE(p.ok, bool(calculates[static_cast<std::size_t>(k)]));
        try {
            const thermal::Road r = thermal::calculate(view);
            QVERIFY2(p.ok, typed.c_str());
            QVERIFY(p.failure.empty());
            QVERIFY(same(p.Ui, r.Ui) && same(p.Uo, r.Uo));
            QVERIFY(same(p.hi, r.hi) && same(p.ho, r.ho));
            QVERIFY(same(p.rex, r.rex) && same(p.rex1, r.rex1));
            // Pressure drops come from a separate hydraulics call on the road with the same
            // configuration; the sweep point must carry the same optional values.
            const thermal::Hydraulics h = thermal::hydraulics(r, configuration);
            QVERIFY(same(p.dP_i, h.inner.dP) && same(p.dP_o, h.annulus.dP));
        } catch (const thermal::Failure& e) {
            QVERIFY2(!p.ok, typed.c_str());
            QCOMPARE(p.failure, std::string(e.what()));
            ++failures;
        }
    }
    // The sweep's failure count must equal the number of points whose whole calculation threw.
    QCOMPARE(s.failures, failures);
}

// The cases as tested: fewer than 2 points, an infinite end or a NaN end is refused, and so is a
// logarithmic range that touches 0 or changes sign. A logarithmic range entirely below 0, and a
// linear range through 0 with only its two ends, are accepted.
void TestSweep::badRanges() {
    const thermal::InputTexts in = inputs(1, "Air", air);
    // The lambda reports only whether `sweep` throws a Failure. Any other exception would leave
    // the test.
    const auto fails = [&](double from, double to, int count, Spacing spacing) {
        try {
            thermal::sweep(in, Field::v_i, from, to, count, spacing);
        } catch (const thermal::Failure&) {
            return true;
        }
        return false;
    };
    QVERIFY(fails(1, 10, 1, Spacing::Linear));
    QVERIFY(fails(1, INFINITY, 5, Spacing::Linear));
    QVERIFY(fails(NAN, 10, 5, Spacing::Linear));
    QVERIFY(fails(0, 10, 5, Spacing::Logarithmic));
    QVERIFY(fails(-1, 10, 5, Spacing::Logarithmic));
    QVERIFY(!fails(-1, -10, 5, Spacing::Logarithmic));
    QVERIFY(!fails(-1, 10, 2, Spacing::Linear));
}

// Each row checks that the first and last points are exactly `from` and `to`, not interpolated
// values, and that their texts are the round-trip texts of those ends.
void TestSweep::exactEnds_data() {
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("logarithmic");
    // Interpolated, these ends would come out a bit off: 0.7 + (0.1 − 0.7)·3/3 is
    // 0.09999999999999998.
    QTest::newRow("linear down") << 0.7 << 0.1 << 4 << false;
    QTest::newRow("linear up") << 0.1 << 0.7 << 4 << false;
    QTest::newRow("linear up, 7 points") << 0.3 << 2.9 << 7 << false;
    QTest::newRow("logarithmic down") << 0.7 << 0.1 << 4 << true;
    QTest::newRow("logarithmic up") << 0.1 << 0.7 << 4 << true;
    QTest::newRow("logarithmic up, 7 points") << 0.3 << 2.9 << 7 << true;
    QTest::newRow("logarithmic, negative") << -0.7 << -0.1 << 4 << true;
}

// L_i is swept here only to obtain points; whether the points calculate does not matter to this
// test.
void TestSweep::exactEnds() {
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, count);
    QFETCH(bool, logarithmic);
    const thermal::InputTexts in = inputs(4, "Water", water);
    const thermal::Sweep s = thermal::sweep(in, Field::L_i, from, to, count,
                                            logarithmic ? Spacing::Logarithmic : Spacing::Linear);
    QVERIFY(same(s.points.front().x, from));
    QVERIFY2(same(s.points.back().x, to),
             qPrintable(QString::number(s.points.back().x, 'g', 17)));
    QCOMPARE(std::string(s.points.front().inputText()), thermal::roundTripText(from));
    QCOMPARE(std::string(s.points.back().inputText()), thermal::roundTripText(to));
}

// Each row checks that spacing stays finite and accurate at the edges of the double range. A
// linear span from −1e308 to 1e308 is 2e308, beyond the largest double (about 1.8e308), so the
// points must not be found from that difference alone.
void TestSweep::extremeRanges_data() {
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<bool>("logarithmic");
    // The values expected inside, to 1e-12 relative: the decades evenly spaced, or the linear
    // steps (1e308 − (−1e308))/4 = 5e307 apart.
    QTest::addColumn<std::vector<double>>("inside");
    // Five logarithmic points from 1e-200 to 1e200 are 10^100 apart: 1e-100, 1 and 1e100 inside.
    QTest::newRow("400 decades up")
        << 1e-200 << 1e200 << true << std::vector<double>{1e-100, 1, 1e100};
    QTest::newRow("400 decades down")
        << 1e200 << 1e-200 << true << std::vector<double>{1e100, 1, 1e-100};
    QTest::newRow("400 decades, negative")
        << -1e-200 << -1e200 << true << std::vector<double>{-1e-100, -1, -1e100};
    QTest::newRow("across the doubles")
        << -1e308 << 1e308 << false << std::vector<double>{-5e307, 0, 5e307};
    QTest::newRow("across the doubles, down")
        << 1e308 << -1e308 << false << std::vector<double>{5e307, 0, -5e307};
    // Five points from 1e308 to 1.7e308 are 0.175e308 apart: 1.175e308, 1.35e308 and 1.525e308.
    QTest::newRow("near the largest double")
        << 1e308 << 1.7e308 << false << std::vector<double>{1.175e308, 1.35e308, 1.525e308};
}

void TestSweep::extremeRanges() {
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(bool, logarithmic);
    QFETCH(std::vector<double>, inside);
    const thermal::InputTexts in = inputs(4, "Water", water);
    // The two ends are added to the interior values, so `count` is the interior count plus 2.
    const int count = static_cast<int>(inside.size()) + 2;
    const thermal::Sweep s = thermal::sweep(in, Field::L_i, from, to, count,
                                            logarithmic ? Spacing::Logarithmic : Spacing::Linear);
    QVERIFY(same(s.points.front().x, from) && same(s.points.back().x, to));
    for (std::size_t k = 0; k < inside.size(); ++k) {
        const double x = s.points[k + 1].x;
        const QString shown = QString::number(x, 'g', 17);
        QVERIFY2(std::isfinite(x), qPrintable(shown));
        // A relative error means nothing at an expected 0, so there the point must lie within
        // 1e-12 of the range's magnitude `|from|`.
        QVERIFY2(inside[k] == 0 ? std::fabs(x) <= 1e-12 * std::fabs(from)
                                : std::fabs(x / inside[k] - 1) <= 1e-12,
                 qPrintable(shown));
        QVERIFY(same(x, thermal::readNumber(s.points[k + 1].inputText())));
    }
}

// An expected regime line: the stream whose Reynolds number crosses, the limit crossed and the
// regime the sweep enters, compared field by field with the sweep's RegimeLine.
struct Line {
    Stream stream;
    double limit;
    Regime entered;
};
Q_DECLARE_METATYPE(std::vector<Line>)

void TestSweep::regimeLines_data() {
    // Re = ρ·v·D/μ is proportional to the velocity, so the crossing of a limit L lies at
    // v = v₀·L/Re(v₀) for any v₀: here v₀ = 1 m/s, calculated whole.
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QString>("fluid");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<std::vector<Line>>("expected");
    // Rising, 2300 is met before 10000. `downInner` holds the same two limits in the order a
    // falling sweep meets them, with the regime entered on the far side.
    const std::vector<Line> upInner{{Stream::Inner, 2300, Regime::Transitional},
                                    {Stream::Inner, 10000, Regime::Turbulent}};
    const std::vector<Line> downInner{{Stream::Inner, 10000, Regime::Transitional},
                                      {Stream::Inner, 2300, Regime::Laminar}};
    // Water in D₁ = 20 mm: Re ≈ 3·10⁴ per m/s, so 2300 and 10000 fall near 0.08 and 0.3 m/s.
    QTest::newRow("inner tube, water, rising")
        << 4 << "Water" << water << "v_i" << 0.01 << 1.0 << 50 << true << upInner;
    QTest::newRow("inner tube, water, falling")
        << 4 << "Water" << water << "v_i" << 1.0 << 0.01 << 37 << true << downInner;
    // Two linear points, 0.01 and 1 m/s, put both crossings in one interval; they must still come
    // out as two lines, in the order the sweep meets them.
    QTest::newRow("both limits between two points")
        << 4 << "Water" << water << "v_i" << 0.01 << 1.0 << 2 << false << upInner;
    // Air in the 25 mm annulus: Re ≈ 1.4·10³ per m/s.
    QTest::newRow("annulus, air, rising")
        << 1 << "Air" << air << "v_o" << 0.5 << 20.0 << 40 << false
        << std::vector<Line>{{Stream::Annulus, 2300, Regime::Transitional},
                             {Stream::Annulus, 10000, Regime::Turbulent}};
    QTest::newRow("annulus, crossing one limit only")
        << 1 << "Air" << air << "v_o" << 0.5 << 3.0 << 11 << false
        << std::vector<Line>{{Stream::Annulus, 2300, Regime::Transitional}};
    // v_i through 0, both limits between −1/3 and 1/3 m/s. The first value tried between them,
    // about 0, fails (a Re of 0, or one below 0 whose friction factor has no logarithm); the
    // lines lie where Re crosses the limits all the same: at 0.0591 and 0.257 m/s.
    QTest::newRow("inner tube, water, through a failing 0")
        << 4 << "Water"
        << with(water, {{"e_i", "0.5"}, {"e1", "25"}, {"e2", "50"}}) << "v_i" << -1.0 << 1.0 << 4
        << false << upInner;
    // Air at 10 to 20 m/s stays above both limits in the inner tube and the annulus, so the sweep
    // must report no line.
    QTest::newRow("turbulent throughout")
        << 1 << "Air" << air << "v_i" << 10.0 << 20.0 << 7 << false << std::vector<Line>{};
}

// Each line's position is checked against `limit / Re(1)`, taken from a whole calculation with the
// swept field set to "1", within a relative 1e-12. For water with Re ≈ 3·10⁴ per m/s the 2300 line
// sits near 2300 / 3·10⁴ ≈ 0.077 m/s.
void TestSweep::regimeLines() {
    QFETCH(int, configuration);
    QFETCH(QString, fluid);
    QFETCH(Texts, texts);
    QFETCH(QString, field);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, count);
    QFETCH(bool, logarithmic);
    QFETCH(std::vector<Line>, expected);
    const std::string fluidText = fluid.toStdString();
    const Field f = fieldNamed(field.toStdString());
    const thermal::InputTexts in = inputs(configuration, fluidText.c_str(), texts);
    const thermal::Sweep s = thermal::sweep(in, f, from, to, count,
                                            logarithmic ? Spacing::Logarithmic : Spacing::Linear);
    const thermal::Road at1 = thermal::calculate(
        inputs(configuration, fluidText.c_str(), with(texts, {{field.toStdString(), "1"}})).view());
    QCOMPARE(s.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const thermal::RegimeLine& line = s.lines[i];
        QCOMPARE(line.stream, expected[i].stream);
        QCOMPARE(line.limit, expected[i].limit);
        QCOMPARE(line.entered, expected[i].entered);
        // `rex` is the inner tube's Reynolds number and `rex1` the annulus's, as the stream of
        // each expected line selects.
        const double re1 = expected[i].stream == Stream::Inner ? at1.rex : at1.rex1;
        const double x = expected[i].limit / re1;
        QVERIFY2(
            std::fabs(line.x - x) <= 1e-12 * x,
            qPrintable(QString::number(line.x, 'g', 17) + " vs " + QString::number(x, 'g', 17)));
    }
}

// Here Re is not proportional to the swept input, so the position cannot be predicted by a ratio.
// The test checks the only thing it can: one line, and whole calculations 1e-9 on either side of
// it fall below and at or above 2300.
void TestSweep::regimeLineOfANonLinearInput() {
    // Water at 0.07 m/s in 20 mm: the viscosity falls as T_bi rises, and the inner tube turns
    // transitional once, near a mean temperature of 45 °C; the annulus stays turbulent. On either
    // side of the line, a whole calculation falls in the other regime.
    const thermal::InputTexts in = inputs(4, "Water", with(water, {{"v_i", "0.07"}, {"v_o", "5"}}));
    const thermal::Sweep s = thermal::sweep(in, Field::T_bi, 10, 90, 30, Spacing::Linear);
    QCOMPARE(s.lines.size(), std::size_t(1));
    const thermal::RegimeLine& line = s.lines.front();
    QCOMPARE(line.stream, Stream::Inner);
    QCOMPARE(line.limit, 2300.0);
    QCOMPARE(line.entered, Regime::Transitional);
    QVERIFY(line.x > 10 && line.x < 90);
    // Each probe goes through `roundTripText`, so the calculation sees the text a user would type
    // for that value rather than the raw double.
    const auto reAt = [&](double t) {
        thermal::InputTexts changed = in;
        changed[Field::T_bi] = thermal::roundTripText(t);
        return thermal::calculate(changed.view()).rex;
    };
    QVERIFY(reAt(line.x - 1e-9) < 2300);
    QVERIFY(reAt(line.x + 1e-9) >= 2300);
}

// A closed interval on which the probe in `crossingPastFailures` returns no answer, as a
// calculation that fails would.
struct Failing {
    double from, to; // the values in [from, to] fail
};
Q_DECLARE_METATYPE(std::vector<Failing>)

void TestSweep::crossingPastFailures_data() {
    // A quantity x − 0.3 crossing 0 at 0.3 between a and b, failing on the intervals given.
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<std::vector<Failing>>("failing");
    QTest::addColumn<bool>("found");
    QTest::newRow("nothing fails") << -1.0 << 1.0 << std::vector<Failing>{} << true;
    // The interval {0, 0} makes only x = 0, the midpoint of −1 and 1, fail.
    QTest::newRow("the first middle fails") << -1.0 << 1.0 << std::vector<Failing>{{0, 0}} << true;
    QTest::newRow("a stretch below 0 fails, as a velocity's friction factor")
        << -1.0 << 1.0 << std::vector<Failing>{{-0.77, 0}} << true;
    QTest::newRow("downwards") << 1.0 << -1.0 << std::vector<Failing>{{-0.77, 0}} << true;
    QTest::newRow("failing up to just below the crossing")
        << -1.0 << 1.0 << std::vector<Failing>{{-0.9, 0.29}} << true;
    // The only stretch near the crossing that answers is (0.28, 0.32), 0.04 wide; a 64th of the
    // span from −1 to 1 is 2/64 = 0.03125.
    QTest::newRow("failing on both sides of it, leaving a 64th")
        << -1.0 << 1.0 << std::vector<Failing>{{-0.99, 0.28}, {0.32, 0.99}} << true;
    // Nothing strictly between the ends answers, so no crossing can be placed and none must be
    // reported.
    QTest::newRow("everything between the ends fails")
        << -1.0 << 1.0 << std::vector<Failing>{{-0.999999, 0.999999}} << false;
}

// `crossing` is given the two ends, the side of the first end and a probe that returns true at or
// above 0.3, false below, and nothing inside a failing interval. It must return 0.3 to 1e-15, or
// nothing when the row says so.
void TestSweep::crossingPastFailures() {
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(std::vector<Failing>, failing);
    QFETCH(bool, found);
    int calls = 0;
    const auto side = [&](double x) -> std::optional<bool> {
        ++calls;
        for (const Failing& f : failing)
            if (x >= f.from && x <= f.to) return std::nullopt;
        return x >= 0.3;
    };
    const std::optional<double> x = thermal::crossing(a, b, a >= 0.3, side);
    QCOMPARE(x.has_value(), found);
    if (found)
        QVERIFY2(std::fabs(*x - 0.3) <= 1e-15, qPrintable(QString::number(*x, 'g', 17)));
    // The probe counts its calls, so searching around failures must stay bounded: under 2000
    // evaluations per row.
    QVERIFY(calls < 2000);
}

// Four linear points from −0.5 to 1 m/s are −0.5, 0, 0.5 and 1.
void TestSweep::noLineBesideAGap() {
    // Water in 20 mm, e_i = 0.05 mm: v_i of −0.5 and 0 m/s fail, 0.5 and 1 are turbulent. Re
    // crosses both limits between 0 and 0.5, next to a point that fails: no line stands there,
    // since no two points on either side of it calculate.
    const thermal::InputTexts in = inputs(4, "Water", water);
    const thermal::Sweep s = thermal::sweep(in, Field::v_i, -0.5, 1, 4, Spacing::Linear);
    QCOMPARE(s.failures, 2);
    QVERIFY(!s.points[1].ok && s.points[2].ok && s.points[2].rex > 10000);
    // Every reported line must lie between two neighbouring points that both calculate. The loop
    // holds trivially here, since the assertion after it requires no lines at all.
    for (const thermal::RegimeLine& line : s.lines) {
        bool between = false;
        for (std::size_t k = 0; k + 1 < s.points.size(); ++k)
            between = between || (s.points[k].ok && s.points[k + 1].ok &&
                                   line.x >= std::min(s.points[k].x, s.points[k + 1].x) &&
                                   line.x <= std::max(s.points[k].x, s.points[k + 1].x));
        QVERIFY2(between, qPrintable(QString::number(line.x, 'g', 17)));
    }
    QVERIFY(s.lines.empty());
    // `unlocated` must stay 0: a crossing next to a failing point is neither reported as a line
    // nor counted as unlocated.
    QCOMPARE(s.unlocated, 0);
    // A point that fails holds nothing a reader could take for a value.
    for (const thermal::SweepPoint& p : s.points)
        if (!p.ok) {
            // Failed points keep their failure text, zeros for every plain value and empty
            // pressure drops.
            QVERIFY(!p.failure.empty());
            QCOMPARE(p.Ui, 0.0);
            QCOMPARE(p.Uo, 0.0);
            QCOMPARE(p.hi, 0.0);
            QCOMPARE(p.ho, 0.0);
            QCOMPARE(p.rex, 0.0);
            QCOMPARE(p.rex1, 0.0);
            QVERIFY(!p.dP_i && !p.dP_o);
        }
}

// The overload taking a Sweep fills that object. Each call is compared field by field with a fresh
// sweep of the same range, so anything left over from the previous contents would show.
void TestSweep::reusedSweep() {
    // One storage swept again and again, as Explore U sweeps on every key press: each time the
    // same as a sweep of its own.
    const thermal::InputTexts in = inputs(4, "Water", water);
    thermal::Sweep reused;
    const auto check = [&](double from, double to, int count) {
        thermal::sweep(in, Field::v_i, from, to, count, Spacing::Linear, reused);
        const thermal::Sweep fresh = thermal::sweep(in, Field::v_i, from, to, count,
                                                    Spacing::Linear);
        QCOMPARE(reused.points.size(), fresh.points.size());
        QCOMPARE(reused.failures, fresh.failures);
        QCOMPARE(reused.unlocated, fresh.unlocated);
        QCOMPARE(reused.lines.size(), fresh.lines.size());
        for (std::size_t i = 0; i < fresh.lines.size(); ++i)
            QVERIFY(same(reused.lines[i].x, fresh.lines[i].x));
        for (std::size_t k = 0; k < fresh.points.size(); ++k) {
            const thermal::SweepPoint &a = reused.points[k], &b = fresh.points[k];
            QCOMPARE(a.ok, b.ok);
            QCOMPARE(a.failure, b.failure);
            QVERIFY(same(a.x, b.x) && same(a.Ui, b.Ui) && same(a.Uo, b.Uo));
            QVERIFY(same(a.hi, b.hi) && same(a.ho, b.ho));
            QVERIFY(same(a.rex, b.rex) && same(a.rex1, b.rex1));
            QVERIFY(same(a.dP_i, b.dP_i) && same(a.dP_o, b.dP_o));
        }
    };
    // Repeating the same range checks that lines are not added on top of the previous ones.
    check(0.01, 1, 40); // two lines
    QCOMPARE(reused.lines.size(), std::size_t(2));
    check(0.01, 1, 40); // the same again: still two
    check(-1, 1, 40);   // the points from about -0.7 m/s to 0 fail now
    QVERIFY(reused.failures > 0);
    // Fewer points and no lines after a sweep with 40 points and failures: stale points, lines and
    // failures must all be gone.
    check(0.5, 1, 5); // fewer points, no line
    QVERIFY(reused.lines.empty());
}

// The expected low and high texts of one input's sensitivity row, by field name.
struct Expected {
    std::string field, low, high;
};
Q_DECLARE_METATYPE(std::vector<Expected>)

void TestSweep::sensitivities_data() {
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QString>("fluid");
    QTest::addColumn<Texts>("texts");
    // The changed texts of every input the configuration reads, in form order (python3: x*0.9,
    // x*1.1, t−5 and t+5, written as std::to_chars writes them).
    QTest::addColumn<std::vector<Expected>>("expected");
    QTest::addColumn<QString>("atZero");
    // The fields every configuration here reads. Lengths and e_i, e_o are scaled by 0.9 and 1.1,
    // giving 0.05·0.9 = 0.045000000000000005 in doubles. T_bi and T_bo move by ±5 instead, so 60
    // gives 55 and 65.
    const std::vector<Expected> first{{"L_i", "1.8", "2.2"},
                                      {"L_o", "1.8", "2.2"},
                                      {"e_i", "0.045000000000000005", "0.05500000000000001"},
                                      {"e_o", "0.045000000000000005", "0.05500000000000001"},
                                      {"T_bi", "55", "65"},
                                      {"T_bo", "15", "25"}};
    // Configuration 1 reads every field, e3, e7 and e8 included.
    auto all = first;
    all.insert(all.end(), {{"v_i", "9", "11"},
                           {"v_o", "4.5", "5.5"},
                           {"e1", "18", "22"},
                           {"e2", "45", "55.00000000000001"},
                           {"e3", "22.5", "27.500000000000004"},
                           {"e7", "9e-05", "0.00011000000000000002"},
                           {"e8", "0.00018", "0.00022000000000000003"}});
    QTest::newRow("air, thick wall with fouling") << 1 << "Air" << air << all << "";

    auto thin = first;
    // e_i at 0 cannot be scaled: both of its texts stay "0", and it is the row's `atZero` input.
    thin[2] = {"e_i", "0", "0"};
    // Configuration 3 lists no e3, as the sweptInputs rows show for that configuration.
    thin.insert(thin.end(), {{"v_i", "0.9", "1.1"},
                             {"v_o", "0.45", "0.55"},
                             {"e1", "18", "22"},
                             {"e2", "45", "55.00000000000001"},
                             {"e7", "9e-05", "0.00011000000000000002"},
                             {"e8", "0.00018", "0.00022000000000000003"}});
    QTest::newRow("water, thin wall, smooth inner tube")
        << 3 << "Water" << with(water, {{"e_i", "0"}}) << thin << "e_i";

    // At 0 °C a temperature still moves by 5 K: it gets its bar.
    auto cold = first;
    // T_bi at 0 still moves to −5 and 5. Configuration 2 lists no e7 or e8.
    cold[4] = {"T_bi", "-5", "5"};
    cold.insert(cold.end(), {{"v_i", "0.9", "1.1"},
                             {"v_o", "0.45", "0.55"},
                             {"e1", "18", "22"},
                             {"e2", "45", "55.00000000000001"},
                             {"e3", "22.5", "27.500000000000004"}});
    QTest::newRow("water, thick wall without fouling, at 0 °C")
        << 2 << "Water" << with(water, {{"T_bi", "0"}}) << cold << "";
}

// Rows are matched to the expected ones by name, so their order is checked separately: rows with a
// bar are sorted largest first, and rows at zero come last.
void TestSweep::sensitivities() {
    QFETCH(int, configuration);
    QFETCH(QString, fluid);
    QFETCH(Texts, texts);
    QFETCH(std::vector<Expected>, expected);
    QFETCH(QString, atZero);
    const std::string fluidText = fluid.toStdString();
    const thermal::InputTexts in = inputs(configuration, fluidText.c_str(), texts);
    const thermal::Sensitivities s = thermal::sensitivities(in);
    // The base values must be those of a whole calculation of the unchanged inputs.
    const thermal::Road base = thermal::calculate(in.view());
    QVERIFY(same(s.Ui, base.Ui) && same(s.Uo, base.Uo));
    QCOMPARE(s.rows.size(), expected.size());

    std::vector<double> sizes;
    bool zeroSeen = false;
    for (const thermal::SensitivityRow& row : s.rows) {
        const std::string name(thermal::fieldName(row.field));
        const auto e = std::find_if(expected.begin(), expected.end(),
                                    [&](const Expected& x) { return x.field == name; });
        QVERIFY2(e != expected.end(), name.c_str());
        QCOMPARE(row.low.text, e->low);
        QCOMPARE(row.high.text, e->high);
        QCOMPARE(row.atZero, name == atZero.toStdString());
        // Inputs at 0 come after every input with a bar.
        QVERIFY(!zeroSeen || row.atZero);
        zeroSeen = zeroSeen || row.atZero;
        double largest = 0;
        // Each side is recalculated whole from its text. `change` is the percent change of Ui
        // against the base: Ui going from 100 to 103 is +3 %. It is compared within 1e-9 relative,
        // or 1e-9 absolute when small.
        for (const thermal::SensitivitySide* side : {&row.low, &row.high}) {
            thermal::InputTexts changed = in;
            changed[row.field] = side->text;
            const thermal::Road r = thermal::calculate(changed.view());
            QVERIFY(side->ok);
            QVERIFY(same(side->Ui, r.Ui) && same(side->Uo, r.Uo));
            const double change = (r.Ui / base.Ui - 1) * 100;
            QVERIFY2(std::fabs(side->change - change) <= 1e-9 * std::max(1.0, std::fabs(change)),
                     name.c_str());
            largest = std::max(largest, std::fabs(change));
        }
        // An input at zero gets the base texts on both sides, so its changes must be exactly 0.
        // Only rows with a bar enter the size ordering.
        if (row.atZero)
            QCOMPARE(largest, 0.0);
        else
            sizes.push_back(largest);
    }
    // Largest first.
    for (std::size_t i = 1; i < sizes.size(); ++i)
        QVERIFY2(sizes[i] <= sizes[i - 1] + 1e-9, qPrintable(QString::number(i)));
    // `sizes` is non-empty in every row of this test, since each configuration has inputs away
    // from zero.
    QVERIFY(sizes.front() > 1); // the largest effect of a 10 % change on Ui is more than 1 %
}

// 21·0.9 = 18.900000000000002 mm, below D₁ = 20 mm, so the low side fails while 21·1.1 calculates.
void TestSweep::sensitivitiesOfInputsThatFail() {
    // D₂ = 21 mm over D₁ = 20 mm: 10 % less closes the annulus, 10 % more does not.
    const thermal::InputTexts in = inputs(4, "Water", with(water, {{"e2", "21"}}));
    const thermal::Sensitivities s = thermal::sensitivities(in);
    const auto row =
        std::find_if(s.rows.begin(), s.rows.end(),
                     [](const thermal::SensitivityRow& r) { return r.field == Field::e2; });
    QVERIFY(row != s.rows.end());
    QCOMPARE(row->low.text, std::string("18.900000000000002"));
    QVERIFY(!row->low.ok);
    thermal::InputTexts changed = in;
    changed[Field::e2] = row->low.text;
    try {
        thermal::calculate(changed.view());
        QFAIL("a closed annulus calculates");
    } catch (const thermal::Failure& e) {
        // A failed side keeps the failure text a whole calculation of its text throws.
        QCOMPARE(row->low.failure, std::string(e.what()));
    }
    QVERIFY(row->high.ok);
    // With the low side failed, the row's size comes from the high side alone.
    QCOMPARE(row->size(), std::fabs(row->high.change));

    // The inputs as they stand fail: no sensitivities, and the failure of a press.
    const thermal::InputTexts broken = inputs(4, "Water", with(water, {{"v_o", ""}}));
    try {
        thermal::sensitivities(broken);
        QFAIL("sensitivities of inputs that do not calculate");
    } catch (const thermal::Failure& e) {
        // When the unchanged inputs fail, `sensitivities` throws the same failure a plain
        // calculation would.
        QCOMPARE(std::string(e.what()), std::string("v_o: the field is empty"));
    }
}

// Five points from 30 down to 10 mm in configuration 3 give 30, 25, 20, 15 and 10. The smaller
// ones close the annulus, so the table mixes full rows and failure rows.
void TestSweep::sweepTable() {
    const thermal::InputTexts in = inputs(3, "Air", air);
    const thermal::Sweep s = thermal::sweep(in, Field::e2, 30, 10, 5, Spacing::Linear);
    const std::vector<std::string> lines = split(thermal::sweepTable(s), '\n');
    QCOMPARE(lines.size(), std::size_t(1 + 5 + 1)); // the header, a line a point, the final newline
    QCOMPARE(lines.front(),
             std::string("e2 (mm)\tUi (W/(m²·K))\tUo (W/(m²·K))\thi (W/(m²·K))\tho (W/(m²·K))"
                         "\trex\trex1\tdP_i (Pa)\tdP_o (Pa)"));
    QCOMPARE(lines.back(), std::string());
    for (std::size_t k = 0; k < 5; ++k) {
        const std::vector<std::string> cells = split(lines[k + 1], '\t');
        // The first cell is what is typed into D₂; the rest must be that calculation's, exactly.
        thermal::InputTexts typed = in;
        // The table is checked against calculations of its own first cell, so the text it shows is
        // the one that reproduces the row.
        typed[Field::e2] = cells[0];
        try {
            const thermal::Road r = thermal::calculate(typed.view());
            // A row that calculates has 9 cells: the input, six values and two pressure drops.
            QCOMPARE(cells.size(), std::size_t(9));
            const double values[] = {r.Ui, r.Uo, r.hi, r.ho, r.rex, r.rex1};
            for (std::size_t i = 0; i < 6; ++i)
                QVERIFY2(same(thermal::readNumber(cells[i + 1]), values[i]), cells[i + 1].c_str());
            const thermal::Hydraulics h = thermal::hydraulics(r, 3);
            for (const auto& [cell, dP] :
                 {std::pair{cells[7], h.inner.dP}, std::pair{cells[8], h.annulus.dP}})
                QVERIFY(dP ? same(thermal::readNumber(cell), *dP) : cell.empty());
            // No more digits than a round trip needs: fewer would not read back.
            QCOMPARE(cells[1], thermal::roundTripText(r.Ui));
        } catch (const thermal::Failure& e) {
            // A row that fails has just two cells: the input text and the failure.
            QCOMPARE(cells.size(), std::size_t(2));
            QCOMPARE(cells[1], std::string(e.what()));
        }
    }
    QCOMPARE(split(lines[1], '\t')[0], std::string("30"));
    QCOMPARE(split(lines[5], '\t').size(), std::size_t(2)); // 10 mm: the annulus is closed
}

// e2 = 21 makes the low e2 side fail, and e_o = 0 gives a row at zero, so the table shows both
// cases.
void TestSweep::sensitivityTable() {
    const thermal::InputTexts in = inputs(4, "Water", with(water, {{"e2", "21"}, {"e_o", "0"}}));
    const thermal::Sensitivities s = thermal::sensitivities(in);
    const std::vector<std::string> lines = split(thermal::sensitivityTable(s), '\n');
    QCOMPARE(lines.front(), std::string("input\tlow\thigh\tUi at low\tUi at high\tUo at low"
                                        "\tUo at high\tchange at low (%)\tchange at high (%)"));
    // One header, one line per row, and the empty piece after the final newline.
    QCOMPARE(lines.size(), s.rows.size() + 2);
    QCOMPARE(lines.back(), std::string());
    const thermal::Road base = thermal::calculate(in.view());
    bool sawFailure = false;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::vector<std::string> cells = split(lines[i], '\t');
        QCOMPARE(cells.size(), std::size_t(9));
        const Field f = fieldNamed(cells[0]);
        for (int side = 0; side < 2; ++side) {
            thermal::InputTexts typed = in;
            typed[f] = cells[1 + side];
            try {
                const thermal::Road r = thermal::calculate(typed.view());
                QVERIFY(same(thermal::readNumber(cells[3 + side]), r.Ui));
                QVERIFY(same(thermal::readNumber(cells[5 + side]), r.Uo));
                const double change = (r.Ui / base.Ui - 1) * 100;
                QVERIFY(std::fabs(thermal::readNumber(cells[7 + side]) - change) <=
                        1e-9 * std::max(1.0, std::fabs(change)));
            } catch (const thermal::Failure& e) {
                sawFailure = true;
                QCOMPARE(cells[3 + side], std::string(e.what()));
                QVERIFY(cells[5 + side].empty() && cells[7 + side].empty());
            }
        }
    }
    QVERIFY(sawFailure);
    // ε_o at 0 goes last.
    QCOMPARE(split(lines[lines.size() - 2], '\t')[0], std::string("e_o"));
}

// This registers thermal::Input with Qt's meta-type system, beside the types registered above.
Q_DECLARE_METATYPE(thermal::Input)

void TestSweep::sweptInputs_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("configuration");
    QTest::addColumn<thermal::StreamsTexts>("streams");
    QTest::addColumn<QString>("expected");
    const thermal::StreamsTexts water{stream("Water"), stream("Water")};
    // Under Classic, the streams' mass flows are not listed and v_i and v_o are; configuration 3
    // leaves out e3.
    QTest::newRow("Classic reads no stream, whatever the streams hold")
        << int(Model::Classic) << 3
        << thermal::StreamsTexts{stream("Water", "0.2"), stream("Ethylene glycol–water", "0.1")}
        << "L_i L_o e_i e_o T_bi T_bo v_i v_o e1 e2 e7 e8";
    QTest::newRow("refined, water at the velocities: the pressures")
        << int(Model::Refined) << 2 << water
        << "L_i L_o e_i e_o T_bi T_bo v_i v_o e1 e2 e3 p_i p_o";
    // With mass flows, v_i and v_o drop out and m_dot_i, m_dot_o are listed. In these rows a
    // pressure is listed only for a stream of water, so engine oil adds none.
    QTest::newRow("refined, mass flows replace the velocities")
        << int(Model::RefinedWithEntrance) << 4
        << thermal::StreamsTexts{stream("Water", "0.2"), stream("Engine oil", "0.1")}
        << "L_i L_o e_i e_o T_bi T_bo e1 e2 p_i m_dot_i m_dot_o";
    // The glycol solution adds its fraction x_i. The user-defined fluid, given by mass flow, adds
    // only m_dot_o; its property texts are not listed.
    QTest::newRow("refined, a glycol solution's fraction, a fluid of one's own")
        << int(Model::Refined) << 1
        << thermal::StreamsTexts{stream("Propylene glycol–water"), own("0.3")}
        << "L_i L_o e_i e_o T_bi T_bo v_i e1 e2 e3 e7 e8 x_i m_dot_o";
}

void TestSweep::sweptInputs() {
    QFETCH(int, model);
    QFETCH(int, configuration);
    QFETCH(thermal::StreamsTexts, streams);
    QFETCH(QString, expected);
    // The classic `air` texts supply the fields; only the model, configuration and streams change
    // between rows.
    const thermal::InputTexts in = refined(Model(model), configuration, air, streams);
    QStringList names;
    for (const thermal::Input& i : thermal::sweptInputs(in))
        names << QString::fromUtf8(thermal::fieldName(i));
    QCOMPARE(names.join(QLatin1Char(' ')), expected);
}

// Each row sweeps one field or stream input of a refined model. `failures` is the number of points
// a whole press must fail on.
void TestSweep::refinedPointsEqualWholePresses_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("configuration");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<thermal::StreamsTexts>("streams");
    QTest::addColumn<QString>("input");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<int>("failures");
    const thermal::StreamsTexts bothWater{stream("Water"), stream("Water")};
    const thermal::StreamsTexts byMass{stream("Water", "0.2"), stream("Engine oil", "0.1")};
    // Water in the tube from laminar to turbulent, Nu interpolated between.
    QTest::newRow("v_i, water, laminar to turbulent")
        << int(Model::Refined) << 1 << water << bothWater << "v_i" << 0.01 << 1.0 << 9 << true << 0;
    QTest::newRow("m_dot_i, oil in the annulus, entrance effects")
        << int(Model::RefinedWithEntrance) << 4 << water << byMass << "m_dot_i" << 0.005 << 0.5 << 8
        << true << 0;
    // Five linear points from −0.1 to 0.1 are −0.1, −0.05, 0, 0.05 and 0.1; the three up to 0
    // fail.
    QTest::newRow("m_dot_o through 0: only a positive mass flow calculates")
        << int(Model::Refined) << 4 << water << byMass << "m_dot_o" << -0.1 << 0.1 << 5 << false
        << 3;
    // Water at 60 °C in the annulus boils below 0.2 bar.
    QTest::newRow("p_o, water boiling at the lower pressures")
        << int(Model::Refined) << 2 << with(water, {{"T_bo", "60"}}) << bothWater << "p_o" << 0.05
        << 5.0 << 9 << true << 3;
    // The data of the glycol solutions end at 56 %.
    QTest::newRow("x_i, ethylene glycol–water in the tube")
        << int(Model::Refined) << 3 << with(water, {{"T_bi", "10"}, {"T_bo", "30"}})
        << thermal::StreamsTexts{stream("Ethylene glycol–water", "0.2"), stream("Water")} << "x_i"
        << 0.0 << 60.0 << 7 << false << 1;
    QTest::newRow("L_o beyond L_i: the heated length stops growing")
        << int(Model::RefinedWithEntrance) << 1 << water << thermal::StreamsTexts{own("0.3"), own()}
        << "L_o" << 0.5 << 4.0 << 8 << false << 0;
    // Reading follows a press: the inner stream before the annulus. A pressure of the inner
    // stream that is not positive fails there; every other point at the annulus's fluid.
    QTest::newRow("p_i through 0, the annulus's fluid unknown")
        << int(Model::Refined) << 1 << water
        << thermal::StreamsTexts{stream("Water"), stream("Mercury")} << "p_i" << -1.0 << 2.0 << 4
        << false << 4;
    QTest::newRow("p_o, the inner stream's fraction not a number: every point")
        << int(Model::Refined) << 1 << water
        << thermal::StreamsTexts{stream("Propylene glycol–water", "", "1", "abc"), stream("Water")}
        << "p_o" << 1.0 << 2.0 << 3 << false << 3;
    QTest::newRow("a field swept, a stream's mass flow not a number: every point")
        << int(Model::Refined) << 1 << water
        << thermal::StreamsTexts{stream("Water"), stream("Water", "lots")} << "L_i" << 1.0 << 2.0
        << 3 << false << 3;
    QTest::newRow("a field swept, a field not a number: every point")
        << int(Model::Refined) << 1 << with(water, {{"e1", "x"}}) << bothWater << "T_bo" << 10.0
        << 30.0 << 3 << false << 3;
}

// Each point must match a press of the same texts with its text typed into the swept input: the
// same eight values, compared bit for bit, or the same failure text.
void TestSweep::refinedPointsEqualWholePresses() {
    QFETCH(int, model);
    QFETCH(int, configuration);
    QFETCH(Texts, texts);
    QFETCH(thermal::StreamsTexts, streams);
    QFETCH(QString, input);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, count);
    QFETCH(bool, logarithmic);
    QFETCH(int, failures);
    const thermal::InputTexts in = refined(Model(model), configuration, texts, streams);
    const thermal::Input swept = inputNamed(input.toStdString());
    const thermal::Sweep s = thermal::sweep(in, swept, from, to, count,
                                            logarithmic ? Spacing::Logarithmic : Spacing::Linear);
    QCOMPARE(s.field, swept);
    QCOMPARE(int(s.points.size()), count);
    QCOMPARE(s.failures, failures);
    int innerPressure = 0;
    for (const thermal::SweepPoint& p : s.points) {
        QVERIFY(same(p.x, thermal::readNumber(p.inputText())));
        // The texts with the point's text typed into the swept input, pressed whole.
        thermal::InputTexts typed = in;
        typed[swept] = std::string(p.inputText());
        try {
            const thermal::Calculation c = thermal::calculateWhole(typed);
            QVERIFY2(p.ok && p.failure.empty(), p.text);
            const std::vector<thermal::Maybe> expected = roadValues(*c.refined());
            const std::vector<thermal::Maybe> got = pointValues(p);
            for (std::size_t i = 0; i < got.size(); ++i)
                QVERIFY2(same(got[i], expected[i]), qPrintable(QString::number(i)));
        } catch (const thermal::Failure& e) {
            QVERIFY2(!p.ok, p.text);
            QCOMPARE(p.failure, std::string(e.what()));
            // Counting failures that name the inner pressure checks the order of reading: only
            // with p_i swept does that failure come first, at the two points at or below 0.
            if (p.failure.starts_with("Inner pressure (bar)")) ++innerPressure;
        }
    }
    // Where the inner pressure is not positive, its failure comes first: at −1 and 0 bar.
    QCOMPARE(innerPressure, input == QLatin1String("p_i") ? 2 : 0);
}

// All rows use configuration 4, the `water` texts and logarithmic spacing.
void TestSweep::refinedRegimeLines_data() {
    // Re = 4ṁ/(π·D·μ) at the stream's own bulk temperature, whatever the mass flow: the
    // crossing of a limit L lies at ṁ₀·L/Re(ṁ₀), here ṁ₀ = 1 kg/s, pressed whole; the same for
    // a velocity.
    QTest::addColumn<int>("model");
    QTest::addColumn<thermal::StreamsTexts>("streams");
    QTest::addColumn<QString>("input");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("count");
    QTest::addColumn<std::vector<Line>>("expected");
    const std::vector<Line> upInner{{Stream::Inner, 2300, Regime::Transitional},
                                    {Stream::Inner, 10000, Regime::Turbulent}};
    // Water at 60 °C in 20 mm: Re ≈ 1.36·10⁵ per kg/s.
    QTest::newRow("m_dot_i, water, rising")
        << int(Model::Refined)
        << thermal::StreamsTexts{stream("Water", "0.1"), stream("Engine oil", "0.1")} << "m_dot_i"
        << 0.005 << 0.5 << 30 << upInner;
    QTest::newRow("m_dot_i, falling, entrance effects")
        << int(Model::RefinedWithEntrance)
        << thermal::StreamsTexts{stream("Water", "0.1"), stream("Engine oil", "0.1")} << "m_dot_i"
        << 0.5 << 0.005 << 17
        << std::vector<Line>{{Stream::Inner, 10000, Regime::Transitional},
                             {Stream::Inner, 2300, Regime::Laminar}};
    // Oil at 20 °C in the 12.5 mm gap: Re ≈ 23 per kg/s, 2300 near 100 kg/s.
    QTest::newRow("m_dot_o, oil in the annulus, into the interpolated range")
        << int(Model::Refined)
        << thermal::StreamsTexts{stream("Water", "0.1"), stream("Engine oil", "0.1")} << "m_dot_o"
        << 10.0 << 300.0 << 12 << std::vector<Line>{{Stream::Annulus, 2300, Regime::Transitional}};
    QTest::newRow("v_o, water at the velocity")
        << int(Model::Refined) << thermal::StreamsTexts{stream("Water"), stream("Water")} << "v_o"
        << 0.01 << 1.0 << 25
        << std::vector<Line>{{Stream::Annulus, 2300, Regime::Transitional},
                             {Stream::Annulus, 10000, Regime::Turbulent}};
}

// `at1[line.stream]` takes the stream's results from a press at 1, so the expected position is
// `limit / Re(1)`, as the proportionality in the data comment gives.
void TestSweep::refinedRegimeLines() {
    QFETCH(int, model);
    QFETCH(thermal::StreamsTexts, streams);
    QFETCH(QString, input);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, count);
    QFETCH(std::vector<Line>, expected);
    const thermal::InputTexts in = refined(Model(model), 4, water, streams);
    const thermal::Input swept = inputNamed(input.toStdString());
    const thermal::Sweep s = thermal::sweep(in, swept, from, to, count, Spacing::Logarithmic);
    const auto pressAt = [&](const std::string& text) {
        thermal::InputTexts typed = in;
        typed[swept] = text;
        return *thermal::calculateWhole(typed).refined();
    };
    const thermal::RefinedRoad at1 = pressAt("1");
    QCOMPARE(s.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const thermal::RegimeLine& line = s.lines[i];
        QCOMPARE(line.stream, expected[i].stream);
        QCOMPARE(line.limit, expected[i].limit);
        QCOMPARE(line.entered, expected[i].entered);
        const double x = expected[i].limit / at1[line.stream].Re;
        QVERIFY2(
            std::fabs(line.x - x) <= 1e-12 * x,
            qPrintable(QString::number(line.x, 'g', 17) + " vs " + QString::number(x, 'g', 17)));
        // On either side of the line, a press falls in the regimes on either side of the limit.
        const double below = line.x * (1 - 1e-9), above = line.x * (1 + 1e-9);
        QVERIFY(pressAt(thermal::roundTripText(below))[line.stream].Re < line.limit);
        QVERIFY(pressAt(thermal::roundTripText(above))[line.stream].Re >= line.limit);
    }
}

// Only stream inputs are given expected texts; field rows are checked by recalculation alone.
void TestSweep::refinedSensitivities_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("configuration");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<thermal::StreamsTexts>("streams");
    // The changed texts of the streams' inputs (python3: x*0.9 and x*1.1, as to_chars writes
    // them); the fields' are as with Classic.
    QTest::addColumn<std::vector<Expected>>("expected");
    // The default pressure 1.01325 bar gives 1.01325·0.9 = 0.911925 and 1.01325·1.1 = 1.114575;
    // the fraction 30 gives 27 and 33.
    QTest::newRow("water by mass flow in the tube, propylene glycol–water in the annulus")
        << int(Model::Refined) << 1 << with(water, {{"T_bi", "35"}, {"T_bo", "10"}})
        << thermal::StreamsTexts{stream("Water", "0.1"), stream("Propylene glycol–water")}
        << std::vector<Expected>{{"p_i", "0.911925", "1.114575"},
                                 {"m_dot_i", "0.09000000000000001", "0.11000000000000001"},
                                 {"x_o", "27", "33"}};
    // A pressure text of "2" gives 1.8 and 2.2. The inner stream goes by velocity, so only m_dot_o
    // is a mass flow here.
    QTest::newRow("engine oil by mass flow in the annulus, entrance effects")
        << int(Model::RefinedWithEntrance) << 3 << water
        << thermal::StreamsTexts{stream("Water", "", "2"), stream("Engine oil", "0.2")}
        << std::vector<Expected>{{"p_i", "1.8", "2.2"},
                                 {"m_dot_o", "0.18000000000000002", "0.22000000000000003"}};
}

// Each row must name an input from `sweptInputs`, the table must list the rows in the same order,
// and every side must match a whole press. Row sizes must not grow down the list.
void TestSweep::refinedSensitivities() {
    QFETCH(int, model);
    QFETCH(int, configuration);
    QFETCH(Texts, texts);
    QFETCH(thermal::StreamsTexts, streams);
    QFETCH(std::vector<Expected>, expected);
    const thermal::InputTexts in = refined(Model(model), configuration, texts, streams);
    const thermal::Sensitivities s = thermal::sensitivities(in);
    const thermal::RefinedRoad base = *thermal::calculateWhole(in).refined();
    QVERIFY(same(s.Ui, base.Ui) && same(s.Uo, base.Uo));
    // Every input the model reads, once.
    std::vector<thermal::Input> listed = thermal::sweptInputs(in);
    // One row per listed input, with no duplicates, since the counts match and each row is found
    // in the list.
    QCOMPARE(s.rows.size(), listed.size());
    const std::vector<std::string> lines = split(thermal::sensitivityTable(s), '\n');
    std::size_t streamRows = 0;
    for (std::size_t k = 0; k < s.rows.size(); ++k) {
        const thermal::SensitivityRow& row = s.rows[k];
        QVERIFY(std::find(listed.begin(), listed.end(), row.field) != listed.end());
        const std::string name(thermal::fieldName(row.field));
        QCOMPARE(split(lines[k + 1], '\t')[0], name);
        // `row.field.stream` is set only for a stream's input, so fields skip the text check.
        if (row.field.stream) {
            const auto e = std::find_if(expected.begin(), expected.end(),
                                        [&](const Expected& x) { return x.field == name; });
            QVERIFY2(e != expected.end(), name.c_str());
            QCOMPARE(row.low.text, e->low);
            QCOMPARE(row.high.text, e->high);
            ++streamRows;
        }
        for (const thermal::SensitivitySide* side : {&row.low, &row.high}) {
            thermal::InputTexts changed = in;
            changed[row.field] = side->text;
            const thermal::RefinedRoad r = *thermal::calculateWhole(changed).refined();
            QVERIFY2(side->ok, name.c_str());
            QVERIFY(same(side->Ui, r.Ui) && same(side->Uo, r.Uo));
            // The change is compared against an absolute 1e-9 percent here.
            QVERIFY(std::fabs(side->change - (r.Ui / base.Ui - 1) * 100) <= 1e-9);
        }
        // Largest first.
        if (k > 0) QVERIFY(row.size() <= s.rows[k - 1].size());
    }
    QCOMPARE(streamRows, expected.size());
    // A mass flow moves Ui: its bar is not empty.
    const auto flow =
        std::find_if(s.rows.begin(), s.rows.end(), [](const thermal::SensitivityRow& r) {
            // The first mass-flow row of a stream; both rows of this test have one.
            return r.field.streamInput == StreamInput::MassFlow && r.field.stream;
        });
    QVERIFY(flow != s.rows.end() && flow->size() > 0.1);

    // The inputs as they stand fail: the failure of a press.
    thermal::InputTexts broken = in;
    // Mercury in the annulus makes the unchanged inputs fail, and `sensitivities` must throw
    // exactly the failure a press of them throws.
    broken.streams.annulus.fluid = "Mercury";
    try {
        thermal::sensitivities(broken);
        QFAIL("sensitivities of streams that do not calculate");
    } catch (const thermal::Failure& e) {
        try {
            thermal::calculateWhole(broken);
            QFAIL("a press of streams that do not calculate");
        } catch (const thermal::Failure& press) {
            QCOMPARE(std::string(e.what()), std::string(press.what()));
        }
    }
}

// `QTEST_APPLESS_MAIN` builds `main` without a QApplication, and the moc output included after it
// supplies the meta-object of TestSweep, which is declared in this file.
QTEST_APPLESS_MAIN(TestSweep)
#include "tst_sweep.moc"

void TestSweep::sweepsOnEveryCore_data() {
    // Enough points for every core to take blocks of them: each point, each failure and each
    // regime line must still be what presses give, to the bit, whichever thread made it.
    QTest::addColumn<thermal::InputTexts>("in");
    QTest::addColumn<QString>("input");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("failures");
    const thermal::StreamsTexts bothWater{stream("Water"), stream("Water")};
    const thermal::StreamsTexts byMass{stream("Water", "0.2"), stream("Engine oil", "0.1")};
    QTest::newRow("refined, water, v_i from laminar to turbulent")
        << refined(Model::Refined, 1, water, bothWater) << "v_i" << 0.01 << 1.0 << 200 << true
        << 2 << 0;
    // 101 linear points from −0.1 to 0.1 are 0.002 apart, so −0.1 to 0 inclusive are 51 points,
    // all failing.
    QTest::newRow("entrance effects, m_dot_o through 0: the points below 0 fail")
        << refined(Model::RefinedWithEntrance, 4, water, byMass) << "m_dot_o" << -0.1 << 0.1
        << 101 << false << 0 << 51;
    QTest::newRow("classic, air, v_i from laminar to turbulent")
        << inputs(1, "Air", air) << "v_i" << 0.1 << 100.0 << 300 << true << 2 << 0;
}

// Every point is checked against a press of its text, and every line against a bisection built
// here from presses alone. A second sweep into reused storage must then produce the same table.
void TestSweep::sweepsOnEveryCore() {
    QFETCH(thermal::InputTexts, in);
    QFETCH(QString, input);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, count);
    QFETCH(bool, logarithmic);
    QFETCH(int, lines);
    QFETCH(int, failures);
    const thermal::Input swept = inputNamed(input.toStdString());
    const Spacing spacing = logarithmic ? Spacing::Logarithmic : Spacing::Linear;
    const thermal::Sweep s = thermal::sweep(in, swept, from, to, count, spacing);

    // A whole press with `text` typed into the swept input: its values, or its failure.
    struct Press {
        std::vector<thermal::Maybe> values;
        std::string failure;
    };
    // One helper for both models: a refined press gives its road's values, and a classic press
    // gives its road plus the hydraulics of the configuration, in the order `pointValues` uses.
    const auto press = [&](const std::string& text) {
        thermal::InputTexts typed = in;
        typed[swept] = text;
        try {
            const thermal::Calculation c = thermal::calculateWhole(typed);
            if (const thermal::RefinedRoad* r = c.refined()) return Press{roadValues(*r), {}};
            const thermal::Road& r = *c.classic();
            const thermal::Hydraulics h = thermal::hydraulics(r, in.configuration);
            return Press{{r.Ui, r.Uo, r.hi, r.ho, r.rex, r.rex1, h.inner.dP, h.annulus.dP}, {}};
        } catch (const thermal::Failure& e) {
            return Press{{}, e.what()};
        }
    };
    QCOMPARE(int(s.points.size()), count);
    QCOMPARE(s.failures, failures);
    for (const thermal::SweepPoint& p : s.points) {
        const Press expected = press(std::string(p.inputText()));
        QCOMPARE(p.failure, expected.failure);
        QCOMPARE(p.ok, expected.failure.empty());
        if (!p.ok) continue;
        const std::vector<thermal::Maybe> got = pointValues(p);
        for (std::size_t i = 0; i < got.size(); ++i)
            QVERIFY2(same(got[i], expected.values[i]), p.text);
    }

    // Each line where the bisection finds it with presses alone, in the order the sweep meets
    // them.
    std::vector<thermal::RegimeLine> expected;
    const auto& p = s.points;
    // Lines are looked for only between two neighbouring points that both calculate. In each
    // interval the inner stream is handled before the annulus.
    for (std::size_t k = 0; k + 1 < p.size(); ++k) {
        if (!p[k].ok || !p[k + 1].ok) continue;
        for (const Stream stream : {Stream::Inner, Stream::Annulus}) {
            const double re0 = stream == Stream::Inner ? p[k].rex : p[k].rex1;
            const double re1 = stream == Stream::Inner ? p[k + 1].rex : p[k + 1].rex1;
            std::vector<double> limits;
            for (const double limit : {thermal::laminarLimit, thermal::turbulentLimit})
                if ((re0 >= limit) != (re1 >= limit)) limits.push_back(limit);
            // When Re falls, the 10000 limit is met before 2300, so the order of the limits is
            // reversed to match the order in which the sweep meets them.
            if (re1 < re0) std::reverse(limits.begin(), limits.end());
            for (const double limit : limits) {
                const auto side = [&](double x) -> std::optional<bool> {
                    const Press at = press(thermal::roundTripText(x));
                    if (!at.failure.empty()) return std::nullopt;
                    // Index 4 is the inner Reynolds number and 5 the annulus's, in the order of
                    // `pointValues`; a failed press leaves the side unknown.
                    return *at.values[stream == Stream::Inner ? 4 : 5] >= limit;
                };
                if (const std::optional<double> x =
                        thermal::crossing(p[k].x, p[k + 1].x, re0 >= limit, side))
                    expected.push_back({*x, stream, limit, {}});
            }
        }
    }
    QCOMPARE(int(s.lines.size()), lines);
    QCOMPARE(s.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QVERIFY(same(s.lines[i].x, expected[i].x));
        QCOMPARE(s.lines[i].stream, expected[i].stream);
        QCOMPARE(s.lines[i].limit, expected[i].limit);
    }

    // Again into the same storage, the threads taking other blocks: the same table.
    thermal::Sweep again = thermal::sweep(in, swept, to, from, count, spacing);
    thermal::sweep(in, swept, from, to, count, spacing, again);
    QCOMPARE(thermal::sweepTable(again), thermal::sweepTable(s));
}
