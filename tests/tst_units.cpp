// The two unit systems: the table of quantities and its factors, the conversion of typed texts
// and its memory, captions and messages in US customary units, and a case typed in US customary
// units against the same case typed in SI.

#include "thermal/exchanger.h"
#include "thermal/inputs.h"
#include "thermal/number.h"
#include "thermal/overall.h"
#include "thermal/refined.h"
#include "thermal/unittexts.h"
#include "thermal/units.h"

#include <QTest>

#include <bit>
#include <cmath>
#include <cstdint>

using thermal::Quantity;
using thermal::UnitSystem;

// Registering these types lets QTest data columns carry a Quantity or a whole InputTexts, so
// addColumn and QFETCH can store and read them back per row.
Q_DECLARE_METATYPE(thermal::Quantity)
Q_DECLARE_METATYPE(thermal::InputTexts)

namespace {

// Relative closeness measured against the larger magnitude: near(100, 100.0001, 1e-6) holds, since
// 1e-4 ≤ 1e-6·100.0001. When one side is exactly zero only an exact zero passes, and NaN or equal
// infinities fail, so callers add an absolute or equality fallback.
bool near(double a, double b, double relative)
{
    return std::abs(a - b) <= relative * std::max(std::abs(a), std::abs(b));
}

// A case of the main window in US customary units: 10 ft of 1 in tube in 2 in, water at 100 and
// 60 °F, 3 and 2 ft/s; the refined model with the annulus's flow by mass in lb/h.
thermal::InputTexts usCase(thermal::Model model)
{
    thermal::InputTexts in;
    // The US texts below are the only place the case is defined; siCase copies this object and
    // overwrites the numbers only, so everything set here without a unit reaches both calculations
    // unchanged.
    in.configuration = 1;
    in.fluid = "Water";
    in.model = model;
    in[thermal::Field::L_i] = "10";
    in[thermal::Field::L_o] = "10";
    in[thermal::Field::e_i] = "0.0018";
    in[thermal::Field::e_o] = "0.0018";
    in[thermal::Field::T_bi] = "100";
    in[thermal::Field::T_bo] = "60";
    in[thermal::Field::v_i] = "3";
    in[thermal::Field::v_o] = "2";
    in[thermal::Field::e1] = "1.049";
    in[thermal::Field::e2] = "2.067";
    in[thermal::Field::e3] = "1.315";
    in[thermal::Field::e4] = "2.375";
    in[thermal::Field::e5] = "0.133";
    in[thermal::Field::e6] = "0.154";
    in[thermal::Field::e7] = "0.001";
    in[thermal::Field::e8] = "0.002";
    // The fluid's starting stream texts come first; the pressures and the annulus flow are then
    // overwritten, so any other stream text stays at its starting value.
    in.streams = thermal::startingStreams("Water");
    in.streams.inner.pressure = "30";
    in.streams.annulus.pressure = "14.696";
    // The case's own comment calls this the annulus's flow by mass; mass_flow below is then read
    // as lb/h.
    in.streams.annulus.flow = thermal::flowTexts[1];
    in.streams.annulus.mass_flow = "9820";
    return in;
}

// The same case typed in SI, each number converted by hand from its definition.
thermal::InputTexts siCase(thermal::Model model)
{
    // Starting from the US case keeps the model, configuration, fluid and stream choices
    // identical; only texts with a unit are replaced.
    thermal::InputTexts in = usCase(model);
    const auto set = [&](thermal::Field f, double si) { in[f] = thermal::roundTripText(si); };
    set(thermal::Field::L_i, 10 * 0.3048);
    set(thermal::Field::L_o, 10 * 0.3048);
    set(thermal::Field::e_i, 0.0018 * 25.4);
    set(thermal::Field::e_o, 0.0018 * 25.4);
    set(thermal::Field::T_bi, (100 - 32) * 5.0 / 9);
    set(thermal::Field::T_bo, (60 - 32) * 5.0 / 9);
    set(thermal::Field::v_i, 3 * 0.3048);
    set(thermal::Field::v_o, 2 * 0.3048);
    set(thermal::Field::e1, 1.049 * 25.4);
    set(thermal::Field::e2, 2.067 * 25.4);
    set(thermal::Field::e3, 1.315 * 25.4);
    set(thermal::Field::e4, 2.375 * 25.4);
    set(thermal::Field::e5, 0.133 * 25.4);
    set(thermal::Field::e6, 0.154 * 25.4);
    // h·ft²·°F/Btu: ft² · (5/9 K) / (Btu/3600 s).
    const double fouling = 0.3048 * 0.3048 * 5.0 / 9 / (1055.05585262 / 3600);
    set(thermal::Field::e7, 0.001 * fouling);
    set(thermal::Field::e8, 0.002 * fouling);
    // psia to bar: 30 × 6894.757 Pa = 206842.7 Pa, over 1e5 Pa per bar is 2.068427 bar.
    in.streams.inner.pressure = thermal::roundTripText(30 * 6894.757293168 / 1e5);
    in.streams.annulus.pressure = thermal::roundTripText(14.696 * 6894.757293168 / 1e5);
    // lb/h to kg/s: 9820 × 0.45359237 = 4454.28 kg/h, over 3600 is 1.237299 kg/s.
    in.streams.annulus.mass_flow = thermal::roundTripText(9820 * 0.45359237 / 3600);
    return in;
}

// Every number of a calculation that the windows show.
std::vector<double> results(const thermal::Calculation& c)
{
    // A classic calculation yields its Road; any other is read through refined(), so the vector's
    // length and order depend only on which kind of result the calculation carries, and two
    // calculations of the same model line up index by index.
    if (const thermal::Road* r = c.classic())
        return {r->Ai, r->Ao, r->s, r->rex, r->rex1, r->f, r->f1, r->Nu, r->Nu1, r->hi, r->ho,
                r->R_hi, r->R_ho, r->R_wall, r->R_fi, r->R_fo, r->R, r->Ui, r->Uo};
    const thermal::RefinedRoad& r = *c.refined();
    std::vector<double> v{r.Ui, r.Uo, r.R, r.UA, r.L, r.q, r.R_hi.R, r.R_ho.R, r.R_fi.R, r.R_fo.R, r.R_wall.R};
    for (const thermal::StreamResult* s : {&r.inner, &r.annulus}) {
        v.insert(v.end(), {s->bulk.T, s->bulk.density, s->bulk.viscosity, s->T_w, s->K, s->velocity,
                           s->mass_flow, s->D, s->Re, s->f, s->Nu, s->h});
        // An absent hydraulic value is written as −1 rather than skipped, so both vectors keep the
        // same positions even when a value is missing on both sides.
        for (const thermal::Maybe& m : {s->hydraulics.A_c, s->hydraulics.Q, s->hydraulics.dP, s->hydraulics.power})
            v.push_back(m.value_or(-1));
    }
    return v;
}

} // namespace

// Data-driven QTest cases: each slot with a _data twin runs once per row that the twin adds,
// reading the row's columns through QFETCH.
class TestUnits : public QObject {
    Q_OBJECT

private slots:
    void factors_data();
    void factors();
    void siIsItself_data();
    void siIsItself();
    void convertedTexts_data();
    void convertedTexts();
    void switchingBack_data();
    void switchingBack();
    void systems();
    void captions_data();
    void captions();
    void inputListUnits();
    void messages_data();
    void messages();
    void prose_data();
    void prose();
    void usCaseAsSi_data();
    void usCaseAsSi();
    void usExchangeAsSi();
    void readInTypedUnits_data();
    void readInTypedUnits();
    void typedTextsInSi();
};

void TestUnits::factors_data()
{
    QTest::addColumn<Quantity>("q");
    QTest::addColumn<double>("us");
    QTest::addColumn<double>("si");
    QTest::addColumn<QString>("usUnit");
    // The definitions, and the textbooks' rounded equivalents to the digits they give.
    QTest::newRow("foot") << Quantity::Length << 1.0 << 0.3048 << "ft";
    QTest::newRow("inch") << Quantity::SmallLength << 1.0 << 25.4 << "in";
    // Temperature has an offset as well as a scale: 212 °F → (212 − 32)·5/9 = 100 °C, and −40 is
    // the one value equal in both scales.
    QTest::newRow("boiling") << Quantity::Temperature << 212.0 << 100.0 << "°F";
    QTest::newRow("freezing") << Quantity::Temperature << 32.0 << 0.0 << "°F";
    QTest::newRow("minus 40") << Quantity::Temperature << -40.0 << -40.0 << "°F";
    // A difference has no offset: 9 °F of difference is 5 K.
    QTest::newRow("difference") << Quantity::TemperatureDifference << 9.0 << 5.0 << "°F";
    QTest::newRow("ft/s") << Quantity::Velocity << 1.0 << 0.3048 << "ft/s";
    // Flows are per hour in US units and per second in SI: 3600 lb/h is one pound per second,
    // 0.45359237 kg/s.
    QTest::newRow("lb/h") << Quantity::MassFlow << 3600.0 << 0.45359237 << "lb/h";
    QTest::newRow("psia") << Quantity::Pressure << 14.695949 << 1.01325 << "psia";
    QTest::newRow("psi") << Quantity::PressureDrop << 1.0 << 6894.757293168 << "psi";
    // The same psi is checked against kPa here and against Pa in the row above: 10 psi = 68.94757
    // kPa.
    QTest::newRow("psi of kPa") << Quantity::PressureDropKPa << 10.0 << 68.94757293168 << "psi";
    QTest::newRow("Btu/h") << Quantity::Power << 3600.0 << 1055.05585262 << "Btu/h";
    QTest::newRow("hp") << Quantity::PumpingPower << 1.0 << 745.69987158227 << "hp";
    QTest::newRow("U") << Quantity::HeatTransferCoefficient << 1.0 << 5.678263 << "Btu/(h·ft²·°F)";
    QTest::newRow("fouling") << Quantity::Fouling << 1.0 << 0.1761102 << "h·ft²·°F/Btu";
    QTest::newRow("K/W") << Quantity::Resistance << 1.0 << 1.895634 << "h·°F/Btu";
    QTest::newRow("UA") << Quantity::Conductance << 1.0 << 0.5275279 << "Btu/(h·°F)";
    QTest::newRow("lb/ft³") << Quantity::Density << 1.0 << 16.01846 << "lb/ft³";
    // 0.5 cP = 0.5 mPa·s = 0.0005 Pa·s.
    QTest::newRow("cP") << Quantity::Viscosity << 0.5 << 0.0005 << "cP";
    QTest::newRow("Btu/(lb·°F)") << Quantity::SpecificHeat << 1.0 << 4186.8 << "Btu/(lb·°F)";
    QTest::newRow("Btu/(h·ft·°F)") << Quantity::Conductivity << 1.0 << 1.730735 << "Btu/(h·ft·°F)";
    QTest::newRow("ft²") << Quantity::Area << 1.0 << 0.09290304 << "ft²";
    QTest::newRow("ft³/h") << Quantity::VolumeFlow << 3600.0 << 0.028316846592 << "ft³/h";
    QTest::newRow("lb") << Quantity::Mass << 1.0 << 0.45359237 << "lb";
}

void TestUnits::factors()
{
    QFETCH(Quantity, q);
    QFETCH(double, us);
    QFETCH(double, si);
    QFETCH(QString, usUnit);
    // The US number goes to SI and back: the forward step must match the table to 1e-6, the way
    // back must return the typed number to 1e-14.
    const double got = thermal::toSI(q, UnitSystem::US, us);
    // The absolute bound serves the freezing row, where si is 0 and near alone would accept
    // nothing but an exact zero.
    QVERIFY2(near(got, si, 1e-6) || std::abs(got - si) < 1e-12, qPrintable(QString::number(got, 'g', 17)));
    QVERIFY(near(thermal::fromSI(q, UnitSystem::US, got), us, 1e-14) || std::abs(us) < 1e-14);
    // Unit texts hold ° and ², so they are read as UTF-8 before comparing.
    QCOMPARE(QString::fromUtf8(thermal::unitText(q, UnitSystem::US).data()), usUnit);
}

void TestUnits::siIsItself_data()
{
    QTest::addColumn<double>("x");
    QTest::newRow("third") << 1.0 / 3;
    QTest::newRow("tiny") << 1e-300;
    QTest::newRow("negative") << -273.15;
    QTest::newRow("huge") << 1.7e308;
}

// Converting from SI to SI must return the bits given, for every quantity; bit_cast compares exact
// bits, so even the huge 1.7e308 and the subnormal-adjacent 1e-300 must pass through with no
// scaling or offset applied.
void TestUnits::siIsItself()
{
    QFETCH(double, x);
    for (int q = 0; q < thermal::quantityCount; ++q) {
        const auto quantity = static_cast<Quantity>(q);
        QCOMPARE(std::bit_cast<std::uint64_t>(thermal::toSI(quantity, UnitSystem::SI, x)), std::bit_cast<std::uint64_t>(x));
        QCOMPARE(std::bit_cast<std::uint64_t>(thermal::fromSI(quantity, UnitSystem::SI, x)), std::bit_cast<std::uint64_t>(x));
        // The trailing space checks that an SI-to-SI text conversion returns the text untouched
        // rather than reformatting a number it parsed.
        const std::string text = thermal::roundTripText(x) + " ";
        QCOMPARE(thermal::convertText(quantity, UnitSystem::SI, UnitSystem::SI, text), text);
    }
}

void TestUnits::convertedTexts_data()
{
    QTest::addColumn<Quantity>("q");
    QTest::addColumn<QString>("us");
    QTest::addColumn<QString>("si");
    QTest::newRow("feet") << Quantity::Length << "10" << "3.048";
    QTest::newRow("inches") << Quantity::SmallLength << "2" << "50.8";
    QTest::newRow("water boils") << Quantity::Temperature << "212" << "100";
    // 250 °F → 218·5/9 = 121.111… °C, written with 17 significant digits.
    QTest::newRow("a third") << Quantity::Temperature << "250" << "121.11111111111111";
    // The field grammar: white space, underscores, exponents.
    QTest::newRow("grammar") << Quantity::Length << " 1_000 " << "304.8";
    QTest::newRow("exponent") << Quantity::MassFlow << "3.6e3" << "0.45359237";
    // Not numbers: as typed, for the calculation to refuse by name.
    QTest::newRow("empty") << Quantity::Length << "" << "";
    QTest::newRow("word") << Quantity::Temperature << "hot" << "hot";
    QTest::newRow("inf") << Quantity::Length << "inf" << "inf";
    QTest::newRow("nan") << Quantity::Length << "NaN" << "NaN";
    // A quantity without a unit keeps its number as typed.
    QTest::newRow("no unit") << Quantity::None << "30" << "30";
}

void TestUnits::convertedTexts()
{
    QFETCH(Quantity, q);
    QFETCH(QString, us);
    QFETCH(QString, si);
    QCOMPARE(QString::fromStdString(thermal::convertText(q, UnitSystem::US, UnitSystem::SI, us.toStdString())), si);
}

void TestUnits::switchingBack_data()
{
    QTest::addColumn<Quantity>("q");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::newRow("SI length") << Quantity::Length << "2" << 0;
    QTest::newRow("SI temperature") << Quantity::Temperature << "21.7" << 0;
    QTest::newRow("SI fouling") << Quantity::Fouling << "0.0002" << 0;
    QTest::newRow("SI grammar") << Quantity::SmallLength << " 2_0.93 " << 0;
    QTest::newRow("SI exponent") << Quantity::Viscosity << "1e-3" << 0;
    QTest::newRow("US temperature") << Quantity::Temperature << "250" << 1;
    QTest::newRow("US mass flow") << Quantity::MassFlow << "9,820" << 1;
    QTest::newRow("US mass flow number") << Quantity::MassFlow << "9820" << 1;
    QTest::newRow("US conductivity") << Quantity::Conductivity << "0.091" << 1;
}

// UnitMemory remembers, per input index, the text typed before a conversion, so switching units
// back returns that text instead of a reconversion that could drift in its last digits.
void TestUnits::switchingBack()
{
    QFETCH(Quantity, q);
    QFETCH(QString, text);
    QFETCH(int, from);
    const auto a = static_cast<UnitSystem>(from);
    // The row gives the system typed in; the test converts to the other one and back.
    const auto b = a == UnitSystem::SI ? UnitSystem::US : UnitSystem::SI;
    thermal::UnitMemory memory;
    const std::string typed = text.toStdString();
    // Over and back twice: each time the text as typed.
    for (int round = 0; round < 2; ++round) {
        const std::string other = memory.convert(0, q, a, b, typed);
        // Out of memory the forward conversion is no different from a plain convertText; only the
        // way back uses what was remembered.
        QCOMPARE(other, thermal::convertText(q, a, b, typed));
        QCOMPARE(memory.convert(0, q, a, b, typed), other);
        // Back to the first system the exact typed text returns, commas, underscores and spaces
        // included.
        QCOMPARE(memory.convert(0, q, b, a, other), typed);
    }
    // An edit in between converts the edited text.
    const std::string other = memory.convert(0, q, a, b, typed);
    // Appending a digit makes the text differ from the remembered converted one, so memory must
    // not apply and a fresh conversion is expected.
    const std::string edited = other + "1";
    QCOMPARE(memory.convert(0, q, b, a, edited), thermal::convertText(q, b, a, edited));
    // Another input whose text converts to the same text gets its own back.
    const std::string same = thermal::convertText(q, b, a, other);
    // When converting there and back already reproduces the typed text, the two inputs cannot be
    // told apart by their texts and the check is skipped.
    if (same != typed) {
        QCOMPARE(memory.convert(1, q, a, b, same), other);
        QCOMPARE(memory.convert(1, q, b, a, other), same);
        // Input 0 still maps the same converted text to its own typed text, so memory is kept per
        // index and input 1 did not overwrite it.
        QCOMPARE(memory.convert(0, q, b, a, other), typed);
    }
}

void TestUnits::systems()
{
    // Only the exact names are recognised: lower case, abbreviations and a trailing space all give
    // no system.
    QCOMPARE(thermal::unitSystemOf("SI"), std::optional(UnitSystem::SI));
    QCOMPARE(thermal::unitSystemOf("US customary"), std::optional(UnitSystem::US));
    for (const char* text : {"", "si", "US", "Imperial", "US customary "})
        QVERIFY2(!thermal::unitSystemOf(text), text);
    // The name returned for a system is the one unitSystemOf accepts, so the two round trip.
    QCOMPARE(thermal::text(UnitSystem::US), std::string_view("US customary"));
}

void TestUnits::captions_data()
{
    QTest::addColumn<QString>("si");
    QTest::addColumn<Quantity>("q");
    QTest::addColumn<QString>("us");
    QTest::newRow("L_i") << "Length of inner tube, L_i(m)=" << Quantity::Length << "Length of inner tube, L_i(ft)=";
    QTest::newRow("ε_i") << "Roughness height for inner pipe, ε_i(mm) =" << Quantity::SmallLength
                         << "Roughness height for inner pipe, ε_i(in) =";
    QTest::newRow("T_bi") << "Bulk mean fluid temp for inner tube, T_bi(°C) =" << Quantity::Temperature
                          << "Bulk mean fluid temp for inner tube, T_bi(°F) =";
    QTest::newRow("v_i") << "Inner fluid velocity, v_i(m/s)=" << Quantity::Velocity << "Inner fluid velocity, v_i(ft/s)=";
    // The zero stays zero; only the unit word changes.
    QTest::newRow("thin wall") << "t₁ = 0 mm" << Quantity::SmallLength << "t₁ = 0 in";
    QTest::newRow("pressure") << "pressure (bar)" << Quantity::Pressure << "pressure (psia)";
    // A unit that itself holds parentheses is replaced as a whole: (J/(kg·K)) becomes
    // (Btu/(lb·°F)).
    QTest::newRow("nested") << "specific heat (J/(kg·K))" << Quantity::SpecificHeat << "specific heat (Btu/(lb·°F))";
    QTest::newRow("no unit") << "glycol mass fraction (%)" << Quantity::None << "glycol mass fraction (%)";
}

void TestUnits::captions()
{
    QFETCH(QString, si);
    QFETCH(Quantity, q);
    QFETCH(QString, us);
    // captionIn replaces the unit inside the caption's parentheses by the unit of q; in SI the
    // caption comes back unchanged.
    QCOMPARE(QString::fromStdString(thermal::captionIn(si.toStdString(), q, UnitSystem::US)), us);
    QCOMPARE(QString::fromStdString(thermal::captionIn(si.toStdString(), q, UnitSystem::SI)), si);
}

void TestUnits::inputListUnits()
{
    // An input whose caption names a unit names the kind of that unit; the fields the kind of
    // the unit they are typed in.
    for (const thermal::InputEntry& e : thermal::inputList) {
        const std::string_view caption = e.caption;
        // Captions without a parenthesised unit are skipped, and so are percentages, which have no
        // quantity.
        const std::size_t open = caption.find(" (");
        if (open == std::string_view::npos || caption.ends_with("(%)"))
            continue;
        // The unit lies between " (" and the closing parenthesis: for "pressure (bar)", size 14
        // and open 8, it starts at 10 and is 14 − 8 − 3 = 3 characters, "bar".
        const std::string_view unit = caption.substr(open + 2, caption.size() - open - 3);
        QVERIFY2(thermal::quantityOfUnit(unit) == e.quantity, e.name.data());
    }
    for (int f = 0; f < thermal::fieldCount; ++f) {
        const thermal::Quantity q = thermal::quantityOf(thermal::inputId(thermal::Field(f)));
        const std::string_view unit = thermal::fieldUnit(thermal::Field(f));
        // Each field's unit must be the SI unit of its quantity, except fouling, which the fields
        // write as m²K/W.
        QVERIFY2(unit == thermal::unitText(q, UnitSystem::SI) || (q == Quantity::Fouling && unit == "m²K/W"),
                 thermal::fieldName(thermal::Field(f)).data());
    }
    // These design inputs must each carry a quantity with a unit, so inSI and the captions convert
    // them.
    for (const thermal::DesignInput d : {thermal::DesignInput::m_i, thermal::DesignInput::SectionLength,
                                         thermal::DesignInput::dPMax_o, thermal::DesignInput::R_fo})
        QVERIFY(thermal::quantityOf(thermal::inputId(d)) != Quantity::None);
}

void TestUnits::messages_data()
{
    QTest::addColumn<QString>("si");
    QTest::addColumn<QString>("us");
    // The typed T_bi and pressure as typed; the boiling point, computed, to its one decimal.
    QTest::newRow("boiling") << "T_bi = 121.111 °C: above the boiling point of \"Water\" at 1.01325 bar (100.0 °C)"
                             << "T_bi = 250 °F: above the boiling point of \"Water\" at 14.696 psia (212.0 °F)";
    QTest::newRow("range") << "liquid from 0.0 to 100.0 °C at 1.01325 bar"
                           << "liquid from 32.0 to 212.0 °F at 14.696 psia";
    // Names, counts and numbers without a unit stay.
    QTest::newRow("names") << "D_i₁ = 20 mm in DN 20: 3 sections" << "D_i₁ = 0.787 in in DN 20: 3 sections";
    // The Unicode minus sign survives the conversion.
    QTest::newRow("minus") << "T_bo = −40 °C" << "T_bo = −40 °F";
    // A note writes T_bi to four digits, 121.1 of 121.111…: still the number typed. A number a
    // tenth off it is another one, converted.
    QTest::newRow("fewer digits") << "T_bi = 121.1 °C is above that range." << "T_bi = 250 °F is above that range.";
    QTest::newRow("another number") << "T_w = 121.2 °C" << "T_w = 250.2 °F";
    QTest::newRow("words") << "the field is empty" << "the field is empty";
}

void TestUnits::messages()
{
    QFETCH(QString, si);
    QFETCH(QString, us);
    // Each typed number pairs its SI value with the text the user typed; unitsText writes that
    // text back wherever the message shows the SI value.
    const std::vector<thermal::TypedNumber> typed{
        {Quantity::Temperature, thermal::toSI(Quantity::Temperature, UnitSystem::US, 250), "250"},
        {Quantity::Pressure, thermal::toSI(Quantity::Pressure, UnitSystem::US, 14.696), "14.696"},
    };
    QCOMPARE(QString::fromStdString(thermal::unitsText(si.toStdString(), UnitSystem::US, typed)), us);
    QCOMPARE(QString::fromStdString(thermal::unitsText(si.toStdString(), UnitSystem::SI, typed)), si);
}

void TestUnits::prose_data()
{
    QTest::addColumn<QString>("si");
    QTest::addColumn<Quantity>("q");
    QTest::addColumn<QString>("us");
    // Numbers in help text convert to three significant digits: 0.5 m is 1.6404 ft → 1.64, and 10
    // m is 32.808 ft → 32.8.
    QTest::newRow("length") << "Length of the inner tube, in m; typically 0.5 to 10 m. It sets A_i." << Quantity::Length
                            << "Length of the inner tube, in ft; typically 1.64 to 32.8 ft. It sets A_i.";
    QTest::newRow("diameter") << "D_i₁: in mm; for example 20.93 for DN 20 Sch 40, (D_o₁ − D_i₁)/2."
                              << Quantity::SmallLength << "D_i₁: in in; for example 0.824 for DN 20 Sch 40, (D_o₁ − D_i₁)/2.";
    // −20 °C → −20·9/5 + 32 = −4 °F; the Unicode minus is kept.
    QTest::newRow("temperature") << "in °C; for Water −20 to 100 °C." << Quantity::Temperature
                                 << "in °F; for Water −4 to 212 °F.";
    // Viscosity changes unit and scale together: 0.001 Pa·s is 1 cP.
    QTest::newRow("viscosity") << "in Pa·s: for example 0.001 for water" << Quantity::Viscosity
                               << "in cP: for example 1 for water";
}

void TestUnits::prose()
{
    QFETCH(QString, si);
    QFETCH(Quantity, q);
    QFETCH(QString, us);
    QCOMPARE(QString::fromStdString(thermal::prose(si.toStdString(), q, UnitSystem::US)), us);
    QCOMPARE(QString::fromStdString(thermal::prose(si.toStdString(), q, UnitSystem::SI)), si);
}

void TestUnits::usCaseAsSi_data()
{
    QTest::addColumn<thermal::Model>("model");
    QTest::newRow("Classic") << thermal::Model::Classic;
    QTest::newRow("Refined") << thermal::Model::Refined;
    QTest::newRow("Textbook") << thermal::Model::Textbook;
}

void TestUnits::usCaseAsSi()
{
    QFETCH(thermal::Model, model);
    // US texts converted by inSI and then calculated must match the hand-converted SI case; the
    // two conversions may round their last digits differently, hence the relative tolerance of
    // 1e-12.
    const std::vector<double> us = results(thermal::calculateWhole(thermal::inSI(usCase(model), UnitSystem::US)));
    const std::vector<double> si = results(thermal::calculateWhole(siCase(model)));
    QCOMPARE(us.size(), si.size());
    for (std::size_t i = 0; i < us.size(); ++i)
        QVERIFY2(near(us[i], si[i], 1e-12) || us[i] == si[i],
                 qPrintable(QStringLiteral("result %1: %2 against %3").arg(i).arg(us[i], 0, 'g', 17).arg(si[i], 0, 'g', 17)));
}

void TestUnits::readInTypedUnits_data()
{
    QTest::addColumn<thermal::InputTexts>("us");
    // Three models by four configurations give twelve rows; the rows after them exercise a custom
    // fluid, fins, a hot inlet and three texts that must fail.
    for (const thermal::Model model : {thermal::Model::Classic, thermal::Model::Refined, thermal::Model::Textbook})
        for (int configuration = 1; configuration <= 4; ++configuration) {
            thermal::InputTexts in = usCase(model);
            in.configuration = configuration;
            QTest::addRow("%s, %d", thermal::text(model).data(), configuration) << in;
        }
    thermal::InputTexts own = usCase(thermal::Model::Refined);
    own.streams.annulus.fluid = "Fluid of your own";
    // A fluid of one's own is described by its property texts, typed here in US units and
    // converted by quantity.
    own.streams.annulus.density = "54.9";
    own.streams.annulus.viscosity = "0.41";
    own.streams.annulus.specific_heat = "0.44";
    own.streams.annulus.conductivity = "0.085";
    QTest::newRow("a fluid of your own") << own;
    thermal::InputTexts fins = usCase(thermal::Model::Refined);
    fins.bundle = {"1", "12", "0.3", "0.035"};
    QTest::newRow("finned") << fins;
    thermal::InputTexts hot = usCase(thermal::Model::Refined);
    hot[thermal::Field::T_bi] = "250";
    QTest::newRow("above boiling") << hot;
    thermal::InputTexts text = usCase(thermal::Model::Classic);
    text[thermal::Field::v_i] = "fast";
    QTest::newRow("not a number") << text;
    thermal::InputTexts infinite = usCase(thermal::Model::Classic);
    infinite[thermal::Field::L_i] = "inf";
    QTest::newRow("infinite") << infinite;
    thermal::InputTexts negative = usCase(thermal::Model::Refined);
    negative.streams.annulus.mass_flow = "-9820";
    QTest::newRow("negative flow") << negative;
}

void TestUnits::readInTypedUnits()
{
    // The texts read in the units typed and taken to SI once read give what their SI texts give,
    // to the bit, and fail where those fail, at the same inputs.
    QFETCH(thermal::InputTexts, us);
    // A failed calculation yields an empty result vector and the marked fields, so the size
    // comparison still holds and the marks are compared instead.
    const auto calculated = [](const thermal::InputTexts& in, UnitSystem units) {
        try {
            return std::pair(results(thermal::calculateWhole(in, units)), std::optional<thermal::Marks>());
        } catch (const thermal::Failure& failure) {
            return std::pair(std::vector<double>(), std::optional(failure.fields));
        }
    };
    // Reading the texts in US units directly must give, to the bit, what converting them to SI
    // texts first gives, and fail at the same marked inputs.
    const auto [read, readFailure] = calculated(us, UnitSystem::US);
    const auto [converted, convertedFailure] = calculated(thermal::inSI(us, UnitSystem::US), UnitSystem::SI);
    QVERIFY(readFailure == convertedFailure);
    QCOMPARE(read.size(), converted.size());
    for (std::size_t i = 0; i < read.size(); ++i)
        QVERIFY2(std::bit_cast<std::uint64_t>(read[i]) == std::bit_cast<std::uint64_t>(converted[i]),
                 qPrintable(QStringLiteral("result %1: %2 against %3").arg(i).arg(read[i], 0, 'g', 17).arg(converted[i], 0, 'g', 17)));
}

void TestUnits::usExchangeAsSi()
{
    // A sizing for a duty in Btu/h with a typed Uo in Btu/(h·ft²·°F), against the same in SI.
    thermal::ExchangerTexts us;
    us.T_i_in = "80";
    us.T_o_in = "160";
    // The duty mode, as typedTextsInSi confirms: the target is then read as a power in Btu/h.
    us.mode = thermal::askedTexts[3];
    us.target = "100000";
    us.typed_Uo = "100";
    thermal::ExchangerTexts si = us;
    si.T_i_in = thermal::roundTripText((80 - 32) * 5.0 / 9);
    si.T_o_in = thermal::roundTripText((160 - 32) * 5.0 / 9);
    // 100000 Btu/h × 1055.05585262 J/Btu / 3600 s = 29307.1 W.
    si.target = thermal::roundTripText(100000 * 1055.05585262 / 3600);
    // Btu/h to W, over ft² to m², times 1.8 for °F to K: the factor is 5.678263, so 100 becomes
    // 567.83 W/(m²K).
    si.typed_Uo = thermal::roundTripText(100 * 1055.05585262 / 3600 / (0.3048 * 0.3048) * 1.8);
    const thermal::ExchangerResult a = thermal::exchange(thermal::inSI(usCase(thermal::Model::Classic), UnitSystem::US),
                                                         thermal::inSI(us, UnitSystem::US));
    const thermal::ExchangerResult b = thermal::exchange(siCase(thermal::Model::Classic), si);
    // Each listed quantity reads its value from a result; both sides must agree on whether it is
    // present, and present values must be near.
    for (const thermal::ExchangerQuantity& q : thermal::exchangerQuantities) {
        const thermal::Maybe x = q.value(a), y = q.value(b);
        QCOMPARE(x.has_value(), y.has_value());
        if (x)
            QVERIFY2(near(*x, *y, 1e-12) || *x == *y, q.name.data());
    }
    // The copy in US customary units: the same numbers, converted, with their units.
    const std::string table = thermal::exchangerTable(a, UnitSystem::US);
    // The US table writes Q with the same formatter as the converted value and its unit, tab
    // separated and ending the line.
    QVERIFY(table.find("Q\t" + thermal::roundTripText(thermal::fromSI(Quantity::Power, UnitSystem::US, a.Q)) + "\tBtu/h\n")
            != std::string::npos);
    QVERIFY(table.find("\tft\n") != std::string::npos);
    // No line ends in watts, so no SI unit is left behind in the US table.
    QVERIFY(table.find("\tW\n") == std::string::npos);
    // The table with no unit system given is the SI table.
    QCOMPARE(thermal::exchangerTable(b), thermal::exchangerTable(b, UnitSystem::SI));
    QVERIFY(thermal::profileTable(a, UnitSystem::US).starts_with("x (ft)\tT_i (°F)\tT_o (°F)\n"));
}

void TestUnits::typedTextsInSi()
{
    // inSI converts each input of a kind with units, and leaves the rest as typed.
    const thermal::InputTexts us = usCase(thermal::Model::Refined);
    // Only texts with a unit are converted; fluid names, fractions and the choice of flow are
    // copied as typed.
    const thermal::InputTexts si = thermal::inSI(us, UnitSystem::US);
    QCOMPARE(si.fluid, us.fluid);
    QCOMPARE(si.streams.inner.fluid, us.streams.inner.fluid);
    QCOMPARE(si.streams.inner.fraction, us.streams.inner.fraction);
    QCOMPARE(si.streams.annulus.flow, us.streams.annulus.flow);
    // 10 ft → 3.048 m, written without trailing digits.
    QCOMPARE(si[thermal::Field::L_i], std::string("3.048"));
    QCOMPARE(si.streams.annulus.mass_flow, thermal::convertText(Quantity::MassFlow, UnitSystem::US, UnitSystem::SI, "9820"));
    // In SI nothing changes.
    const thermal::InputTexts same = thermal::inSI(us, UnitSystem::SI);
    // Converting from SI is the identity on every text, the streams included.
    QCOMPARE(same.text, us.text);
    QVERIFY(same.streams == us.streams);
    // A duty is converted as a power, an outlet as a temperature.
    thermal::ExchangerTexts t;
    t.target = "3600";
    t.mode = thermal::askedTexts[3];
    // In duty mode the target is a power: 3600 Btu/h is one Btu per second, 1055.05585262 W.
    QCOMPARE(thermal::inSI(t, UnitSystem::US).target, std::string("1055.05585262"));
    t.mode = thermal::askedTexts[1];
    t.target = "212";
    // In outlet mode the same target is a temperature: 212 °F → 100 °C.
    QCOMPARE(thermal::inSI(t, UnitSystem::US).target, std::string("100"));
    thermal::DesignTexts d;
    d.dp_max_i = "10";
    // The design's pressure drop is in kPa: 10 psi → 68.94757293168; the nominal size has no unit
    // and stays as typed.
    QCOMPARE(thermal::inSI(d, UnitSystem::US).dp_max_i, std::string("68.94757293168"));
    QCOMPARE(thermal::inSI(d, UnitSystem::US).inner_dn_min, d.inner_dn_min);
}

// The tests need no application object; the moc include is required because the Q_OBJECT class is
// declared in this source file.
QTEST_APPLESS_MAIN(TestUnits)
#include "tst_units.moc"
