// The command line as scripts meet it: --calculate on good, failing and refused files, one or
// several, with what it prints and its exit codes, run as the program itself with no display;
// --help and --version; and a FILE given to the window.
#include "cases/case.h"
#include "thermal/unittexts.h"
#include "tests/designcase.h"
#include "tests/marks.h"
#include "form/presenter.h"
#include "thermal/correlations.h"
#include "thermal/design.h"
#include "thermal/exchanger.h"
#include "thermal/hydraulics.h"
#include "thermal/jsonresults.h"
#include "thermal/number.h"
#include "thermal/refined.h"
#include "thermal/validity.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <cmath>
#include <cstdint>

using thermal::Field;

Q_DECLARE_METATYPE(thermal::InputTexts)

namespace {

struct Run {
    int exitCode = -1;
    QString out, err;
};

// The program run with `arguments` in `folder`, with no display at all: the platform is one that
// needs a display, so that making any window or loading a window system's fonts would end it.
Run run(const QStringList& arguments, const QString& folder, const char* platform = "xcb",
        const QString& standardOutput = {})
{
    QProcess process;
    if (!standardOutput.isEmpty())
        process.setStandardOutputFile(standardOutput);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(platform));
    // A runtime folder of its own, so that Qt has no warning of a missing one to print.
    static QTemporaryDir runtime;
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(PROGRAM), arguments);
    if (!process.waitForFinished(120000))
        return {};
    Run r;
    r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

// Water in configuration 1, as the window's own test types it.
cases::Case goodCase()
{
    cases::Case c;
    c.inputs.fluid = "Water";
    c.inputs.configuration = 1;
    c.formShown = true;
    const char* texts[] = {"2", "2", "0.05", "0.05", "60", "20", "1", "0.5",
                           "20", "50", "25", "", "", "", "0.0001", "0.0002"};
    for (int i = 0; i < thermal::fieldCount; ++i)
        c.inputs.text[i] = texts[i];
    return c;
}

cases::Case failingCase()
{
    cases::Case c = goodCase();
    c.inputs[Field::v_i] = "fast";
    return c;
}

// Water in the tube by its mass flow cooling engine oil in the annulus, a refined case of
// configuration 2 in pipes of 3/4 and 1 1/2 inch, schedule 40.
cases::Case refinedCase()
{
    cases::Case c;
    c.inputs.fluid = "Water";
    c.inputs.configuration = 2;
    c.inputs.model = thermal::Model::Refined;
    c.formShown = true;
    const char* texts[] = {"3", "3", "0.045", "0.045", "25", "80", "1", "0.8",
                           "20.9", "40.9", "26.7", "48.3", "2.9", "3.7", "", ""};
    for (int i = 0; i < thermal::fieldCount; ++i)
        c.inputs.text[i] = texts[i];
    c.inputs.streams = thermal::startingStreams("Water");
    c.inputs.streams.inner.pressure = "2";
    c.inputs.streams.inner.flow = "Mass flow";
    c.inputs.streams.inner.mass_flow = "0.2";
    c.inputs.streams.annulus.fluid = "Engine oil";
    return c;
}

// The refined case sized as a design (tests/designcase.h).
cases::Case designCase() { return fixture::withDesign(refinedCase()); }

// What --design must print for `c`: the design searched here, its table.
thermal::DesignResult designed(const cases::Case& c)
{
    return thermal::searchDesign(
        thermal::readDesign(c.inputs, *c.exchanger, c.design ? *c.design : thermal::startingDesign(c.inputs)));
}

// Whether `value`, read from JSON, is `expected` to the bit, or null where there is no value.
bool sameBits(const QJsonValue& value, const thermal::Maybe& expected)
{
    if (!expected)
        return value.isNull();
    return value.isDouble() && std::bit_cast<std::uint64_t>(value.toDouble()) == std::bit_cast<std::uint64_t>(*expected);
}

// The keys of a stream's object, in the order they are written.
const QStringList streamKeys{"fluid", "T_b", "T_w", "density", "viscosity", "specific_heat", "conductivity",
                             "Pr", "Pr_w", "K", "velocity", "mass_flow", "Re", "f", "Nu", "h", "correlation",
                             "f_dP", "dP", "pumping_power"};

// The keys of `object` in the order they first stand in `line`, its text (QJsonObject keeps them
// sorted).
QStringList keysInOrder(const QByteArray& line, const QJsonObject& object)
{
    QStringList found = object.keys();
    std::sort(found.begin(), found.end(), [&](const QString& a, const QString& b) {
        return line.indexOf("\"" + a.toUtf8() + "\": ") < line.indexOf("\"" + b.toUtf8() + "\": ");
    });
    return found;
}

// One stream's values as the JSON line must hold them, key by key; a text for "fluid" and
// "correlation".
struct StreamExpected {
    QString fluid, correlation;
    std::vector<std::pair<const char*, thermal::Maybe>> numbers;
};

StreamExpected expectedStream(const thermal::InputTexts& in, const thermal::Calculation& calculation, thermal::Stream s)
{
    const bool inner = s == thermal::Stream::Inner;
    if (const thermal::RefinedRoad* road = calculation.refined()) {
        const thermal::StreamResult& r = (*road)[s];
        // The factor the turbulent correlations take (frictionFactors checks it against its formulas).
        thermal::Maybe f;
        if (r.regime == thermal::Regime::Turbulent)
            f = inner ? r.f : thermal::correlations::annulusFriction(road->a, r.Re);
        return {QString::fromStdString(in.streams[s].fluid), QString::fromUtf8(r.correlation),
                {{"T_b", r.bulk.T}, {"T_w", r.T_w}, {"density", r.bulk.density}, {"viscosity", r.bulk.viscosity},
                 {"specific_heat", r.bulk.specific_heat}, {"conductivity", r.bulk.conductivity}, {"Pr", r.bulk.Pr},
                 {"Pr_w", r.wall.Pr}, {"K", r.K}, {"velocity", r.velocity}, {"mass_flow", r.mass_flow},
                 {"Re", r.Re}, {"f", f}, {"Nu", r.Nu}, {"h", r.h}, {"f_dP", r.hydraulics.f}, {"dP", r.hydraulics.dP},
                 {"pumping_power", r.hydraulics.power}}};
    }
    const thermal::Road& road = *calculation.classic();
    const thermal::Hydraulics h = thermal::hydraulics(road, in.configuration);
    const thermal::StreamHydraulics& flow = inner ? h.inner : h.annulus;
    const thermal::Regime regime = inner ? road.regime : road.regime1;
    QString correlation = QString::fromUtf8(thermal::streamName(s)) + QStringLiteral(": ")
                          + QString::fromUtf8(thermal::regimeName(regime));
    if (!thermal::correlationName(regime).empty())
        correlation += QStringLiteral(" (%1)").arg(QString::fromUtf8(thermal::correlationName(regime)));
    const auto number = [&](Field f) { return road.number[std::size_t(f)]; };
    return {QString::fromStdString(in.fluid), correlation,
            {{"T_b", number(inner ? Field::T_bi : Field::T_bo)}, {"T_w", std::nullopt},
             {"density", road.props.density}, {"viscosity", road.props.dynamic_vis},
             {"specific_heat", road.props.Sp_heat}, {"conductivity", road.props.th_cond}, {"Pr", road.props.prno},
             {"Pr_w", std::nullopt}, {"K", std::nullopt}, {"velocity", number(inner ? Field::v_i : Field::v_o)},
             {"mass_flow", flow.m_dot}, {"Re", inner ? road.rex : road.rex1},
             {"f", regime == thermal::Regime::Transitional ? thermal::Maybe(inner ? road.f : road.f1) : std::nullopt},
             {"Nu", inner ? road.Nu : road.Nu1}, {"h", inner ? road.hi : road.ho}, {"f_dP", flow.f}, {"dP", flow.dP},
             {"pumping_power", flow.power}}};
}

} // namespace

class TestCalculate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void calculate_data();
    void calculate();
    void calculateRefined();
    void calculateBalance();
    void calculateMaterial();
    void calculateBundle();
    void json_data();
    void json();
    void helpAndVersion_data();
    void helpAndVersion();
    void windowOpensTheFile();
    void fileNamedLikeAnOption();
    void usage_data();
    void usage();
    void fullStandardOutput_data();
    void fullStandardOutput();
    void controlCharactersAreShown_data();
    void controlCharactersAreShown();
    void notesInEveryOutput_data();
    void notesInEveryOutput();
    void notFinite_data();
    void notFinite();
    void exchangerAfterAFailedPress();
    void frictionFactors_data();
    void frictionFactors();
    void jsonEscapes();
    void design();
    void usCase();
    void usInputsAsTyped_data();
    void usInputsAsTyped();
    void jsonInUnits_data();
    void jsonInUnits();
    void designFails_data();
    void designFails();

private:
    QTemporaryDir dir_;
    QString goodText_;    // what "Copy results" copies for the good case
    QString failReport_;  // what a press of the failing case reports
    QString exchangerText_;    // what the exchanger's "Copy results" copies for its case
    QString exchangerFailure_; // the same for a target out of reach
    QString typedText_;        // and for a typed Uo
};

void TestCalculate::initTestCase()
{
    QVERIFY(dir_.isValid());
    QCOMPARE(cases::writeFile(dir_.filePath("good.dpu"), goodCase()), QString());
    QCOMPARE(cases::writeFile(dir_.filePath("failing.dpu"), failingCase()), QString());
    cases::Case withExchanger = goodCase();
    withExchanger.exchanger = thermal::ExchangerTexts{"Counterflow", "80", "15", "Length for an inner outlet", "60"};
    QCOMPARE(cases::writeFile(dir_.filePath("exchanger.dpu"), withExchanger), QString());
    exchangerText_ = QString::fromStdString(thermal::exchangerCopyText(withExchanger.inputs, *withExchanger.exchanger));
    QVERIFY(exchangerText_.startsWith(QStringLiteral("hot\tinner\t\n")));
    QVERIFY(exchangerText_.contains(QStringLiteral("\nL_i\t")));
    // A typed Uo takes the calculated one's place: Uo as typed, and the area UA = Uo·A_o is on.
    cases::Case typed = withExchanger;
    typed.exchanger->typed_Uo = "640";
    QCOMPARE(cases::writeFile(dir_.filePath("typed.dpu"), typed), QString());
    typedText_ = QString::fromStdString(thermal::exchangerCopyText(typed.inputs, *typed.exchanger));
    QVERIFY2(typedText_.contains(QStringLiteral("\nUo\t640\tW/(m²·K)\n")) && typedText_.contains(QStringLiteral("\nA_o\t")),
             qPrintable(typedText_));
    QVERIFY(typedText_ != exchangerText_);
    // Counterflow brings the inner stream at most down to the annulus inlet, 15 °C.
    withExchanger.exchanger->target = "10";
    QCOMPARE(cases::writeFile(dir_.filePath("out of reach.dpu"), withExchanger), QString());
    exchangerFailure_ = QString::fromStdString(thermal::exchangerCopyText(withExchanger.inputs, *withExchanger.exchanger));
    QVERIFY(exchangerFailure_.startsWith(QStringLiteral("failure\t")));
    cases::Case noForm = goodCase();
    noForm.formShown = false;
    QCOMPARE(cases::writeFile(dir_.filePath("no form.dpu"), noForm), QString());
    cases::Case refined = refinedCase();
    QCOMPARE(cases::writeFile(dir_.filePath("refined.dpu"), refined), QString());
    refined.exchanger = thermal::ExchangerTexts{"Counterflow", "20", "90", "Outlets of the typed lengths", ""};
    QCOMPARE(cases::writeFile(dir_.filePath("refined exchanger.dpu"), refined), QString());
    cases::Case refinedFailing = refinedCase();
    refinedFailing.inputs.streams.inner.mass_flow = "0";
    QCOMPARE(cases::writeFile(dir_.filePath("refined failing.dpu"), refinedFailing), QString());
    QCOMPARE(cases::writeFile(dir_.filePath("design.dpu"), designCase()), QString());
    // The same design over DN 20 in DN 25 to 50 alone: a table of 96 pairings, in a second.
    cases::Case fewPairings = designCase();
    fewPairings.design->inner_dn_min = fewPairings.design->inner_dn_max = "20";
    fewPairings.design->outer_dn_max = "50";
    QCOMPARE(cases::writeFile(dir_.filePath("few pairings.dpu"), fewPairings), QString());
    cases::Case notFinite = goodCase();
    notFinite.inputs[Field::T_bi] = "nan";
    QCOMPARE(cases::writeFile(dir_.filePath("not finite.dpu"), notFinite), QString());
    // The inner stream, water at 2 bar, above its boiling point: the press fails, the exchange
    // finds its own bulk temperatures.
    cases::Case boiling = refinedCase();
    boiling.inputs[Field::T_bi] = "150";
    boiling.exchanger = thermal::ExchangerTexts{"Counterflow", "20", "90", "Outlets of the typed lengths", ""};
    QCOMPARE(cases::writeFile(dir_.filePath("failed press.dpu"), boiling), QString());
    // A bank of hairpins, its rows in "hairpin_rows".
    cases::Case bank = refined;
    bank.exchanger->construction = thermal::constructionTexts[1];
    bank.exchanger->leg_length = "3";
    bank.exchanger->hairpin_count = "4";
    bank.exchanger->inner_branches = "1";
    bank.exchanger->annulus_branches = "1";
    QCOMPARE(cases::writeFile(dir_.filePath("bank.dpu"), bank), QString());
    // The exchanger case typed in US customary units.
    cases::Case us = withExchanger;
    us.exchanger->target = "60";
    us.units = thermal::UnitSystem::US;
    thermal::convertTexts(us.inputs, thermal::UnitSystem::SI, thermal::UnitSystem::US);
    thermal::convertTexts(*us.exchanger, thermal::UnitSystem::SI, thermal::UnitSystem::US);
    QCOMPARE(cases::writeFile(dir_.filePath("us exchanger.dpu"), us), QString());
    QFile bad(dir_.filePath("bad.dpu"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("{\"format\": \"double-pipe-u case\", \"version\": 1, \"fluid\": \"Air\", \"configuration\": 1, \"colour\": 1}");
    bad.close();
    const form::Presentation good = form::present(goodCase().inputs);
    QVERIFY(!good.failed);
    goodText_ = good.copyText;
    // The figures the window shows for this case.
    QVERIFY(goodText_.startsWith(QStringLiteral("fluid = Water\nconfiguration = Consider wall thickness and fouling factor\n")));
    QVERIFY(goodText_.contains(QStringLiteral("\nUi = 1272.378 W/(m²·K)\nUo = 1017.902 W/(m²·K)\n")));
    failReport_ = form::present(failingCase().inputs).report;
    QCOMPARE(failReport_, QStringLiteral("double-pipe-u: cannot calculate: v_i: \"fast\" is not a number"));
}

void TestCalculate::calculate_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");  // "GOOD" stands for the good case's copied text
    QTest::addColumn<QString>("err");
    QTest::newRow("good") << QStringList{"good.dpu"} << 0 << "GOOD" << "";
    QTest::newRow("failing") << QStringList{"failing.dpu"} << 1 << "" << "REPORT\n";
    // The exchanger's results after a blank line; its failure, and the exit code 1.
    QTest::newRow("exchanger") << QStringList{"exchanger.dpu"} << 0 << "GOOD\nEXCHANGER" << "";
    QTest::newRow("exchanger fails") << QStringList{"out of reach.dpu"} << 1 << "GOOD\nEXCHANGER FAILURE"
                                     << "double-pipe-u: cannot calculate the exchanger: ";
    QTest::newRow("typed Uo") << QStringList{"typed.dpu"} << 0 << "GOOD\nTYPED" << "";
    QTest::newRow("no form") << QStringList{"no form.dpu"} << 1 << ""
                             << "double-pipe-u: cannot calculate: the case was saved before \"Enter inputs\" and has no form fields\n";
    QTest::newRow("refused") << QStringList{"bad.dpu"} << 2 << "" << "double-pipe-u: bad.dpu: a case has no key \"colour\"\n";
    QTest::newRow("missing") << QStringList{"missing.dpu"} << 2 << ""
                             << "double-pipe-u: missing.dpu: the file cannot be opened: No such file or directory\n";
    QTest::newRow("folder") << QStringList{"."} << 2 << "" << "double-pipe-u: .: the file cannot be opened: ";
    // Several: each headed by its name, the worst exit code.
    QTest::newRow("good twice") << QStringList{"good.dpu", "./good.dpu"} << 0
                                << "==> good.dpu <==\nGOOD\n==> ./good.dpu <==\nGOOD" << "";
    QTest::newRow("good and failing") << QStringList{"good.dpu", "failing.dpu"} << 1
                                      << "==> good.dpu <==\nGOOD\n==> failing.dpu <==\n"
                                      << "double-pipe-u: failing.dpu: cannot calculate: v_i: \"fast\" is not a number\n";
    QTest::newRow("refused first") << QStringList{"bad.dpu", "failing.dpu", "good.dpu"} << 2
                                   << "==> bad.dpu <==\n\n==> failing.dpu <==\n\n==> good.dpu <==\nGOOD"
                                   << "double-pipe-u: bad.dpu: a case has no key \"colour\"\n"
                                      "double-pipe-u: failing.dpu: cannot calculate: v_i: \"fast\" is not a number\n";
}

void TestCalculate::calculate()
{
    QFETCH(QStringList, files);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Run r = run(QStringList{"--calculate"} + files, dir_.path());
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.out, QString(out)
                        .replace(QLatin1String("GOOD"), goodText_)
                        .replace(QLatin1String("EXCHANGER FAILURE"), exchangerFailure_)
                        .replace(QLatin1String("TYPED"), typedText_)
                        .replace(QLatin1String("EXCHANGER"), exchangerText_));
    err.replace(QLatin1String("REPORT"), failReport_);
    if (err.endsWith(QLatin1Char('\n')) || err.isEmpty())
        QCOMPARE(r.err, err);
    else
        QVERIFY2(r.err.startsWith(err), qPrintable(r.err));
}

void TestCalculate::calculateRefined()
{
    // The model and the streams come from the file: what "Copy results" copies for the refined
    // press, not the classic one of the same fields.
    const cases::Case c = refinedCase();
    const form::Presentation refined = form::present(c.inputs);
    QVERIFY2(!refined.failed, qPrintable(refined.report));
    cases::Case classic = c;
    classic.inputs.model = thermal::Model::Classic;
    QVERIFY(form::present(classic.inputs).copyText != refined.copyText);
    const Run r = run({"--calculate", "refined.dpu"}, dir_.path());
    QCOMPARE(r.err, QString());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, refined.copyText);
    // A refined failure names the stream and is reported as a press reports it.
    const Run failing = run({"--calculate", "refined failing.dpu"}, dir_.path());
    QCOMPARE(failing.exitCode, 1);
    cases::Case zero = c;
    zero.inputs.streams.inner.mass_flow = "0";
    const form::Presentation failed = form::present(zero.inputs);
    QVERIFY(failed.failed);
    QCOMPARE(failing.err, failed.report + QLatin1Char('\n'));
    QCOMPARE(failing.out, QString());
}

void TestCalculate::calculateMaterial() {
    // A refined case of copper: the text is what "Copy results" copies, with the material and its
    // k_wall; the JSON holds both after R, k_wall to the bit.
    cases::Case c = refinedCase();
    c.inputs.material = "Copper";
    QCOMPARE(cases::writeFile(dir_.filePath("copper.dpu"), c), QString());
    const form::Presentation shown = form::present(c.inputs);
    QVERIFY2(!shown.failed, qPrintable(shown.report));
    const thermal::RefinedRoad road = *thermal::calculateWhole(c.inputs).refined();
    const Run text = run({"--calculate", "copper.dpu"}, dir_.path());
    QCOMPARE(text.err, QString());
    QCOMPARE(text.exitCode, 0);
    QCOMPARE(text.out, shown.copyText);
    const QStringList lines = text.out.split(QLatin1Char('\n'));
    QVERIFY(lines.contains(QStringLiteral("material = Copper")));
    QVERIFY(lines.contains(QStringLiteral("k_wall = %1 W/(m·K)").arg(QString::fromStdString(thermal::roundTripText(road.k_wall)))));
    const Run json = run({"--calculate", "--json", "copper.dpu"}, dir_.path());
    QCOMPARE(json.exitCode, 0);
    const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(keysInOrder(json.out.toUtf8(), o).mid(0, 8),
             (QStringList{"file", "model", "Ui", "Uo", "UA", "R", "material", "k_wall"}));
    QCOMPARE(o.value("material").toString(), QStringLiteral("Copper"));
    QVERIFY(sameBits(o.value("k_wall"), road.k_wall));
    QVERIFY(sameBits(o.value("Ui"), road.Ui));
    // The same case of the default steel has neither.
    const Run steel = run({"--calculate", "--json", "refined.dpu"}, dir_.path());
    QVERIFY(!steel.out.contains(QStringLiteral("\"material\"")) && !steel.out.contains(QStringLiteral("k_wall")));
}

void TestCalculate::calculateBundle()
{
    // The tubes and fins come from the file's "bundle" part: the copy of a press of them, and in
    // the JSON the annulus's keys of the fins.
    cases::Case c = refinedCase();
    c.inputs.bundle = {"1", "8", "6", "1"};
    QCOMPARE(cases::writeFile(dir_.filePath("finned.dpu"), c), QString());
    const form::Presentation finned = form::present(c.inputs);
    QVERIFY2(!finned.failed, qPrintable(finned.report));
    QVERIFY(finned.copyText != form::present(refinedCase().inputs).copyText);
    QVERIFY2(finned.copyText.contains(QStringLiteral("fin efficiency η_f = ")), qPrintable(finned.copyText));
    const Run r = run({"--calculate", "finned.dpu"}, dir_.path());
    QCOMPARE(r.err, QString());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, finned.copyText);
    const Run json = run({"--calculate", "--json", "finned.dpu"}, dir_.path());
    QCOMPARE(json.exitCode, 0);
    QVERIFY2(json.out.contains(QStringLiteral("\"fins\": 8, \"tubes\": 1, \"fin_efficiency\": 0.")), qPrintable(json.out));
    // Fins that reach the shell are refused as a press refuses them.
    c.inputs.bundle.fin_height = "7.1";
    QCOMPARE(cases::writeFile(dir_.filePath("fins to the shell.dpu"), c), QString());
    const Run failing = run({"--calculate", "fins to the shell.dpu"}, dir_.path());
    QCOMPARE(failing.exitCode, 1);
    QCOMPARE(failing.err, form::present(c.inputs).report + QLatin1Char('\n'));
    QVERIFY2(failing.err.contains(QStringLiteral("the fins reach the shell")), qPrintable(failing.err));
}

void TestCalculate::calculateBalance() {
    // The oil's flow from the energy balance: the exchanger's part prints the flow found, and the
    // main part is of the streams with that flow as the oil's mass flow.
    cases::Case c = refinedCase();
    c.inputs.streams.annulus.flow = "From the energy balance";
    c.exchanger =
        thermal::ExchangerTexts{"Counterflow", "20", "90", "Length for an inner outlet", "40"};
    c.exchanger->target_2 = "60";
    QCOMPARE(cases::writeFile(dir_.filePath("balance.dpu"), c), QString());
    const thermal::ExchangerResult r = thermal::exchange(c.inputs, *c.exchanger);
    QVERIFY(std::abs(r.m_dot_o - r.Q / (r.c_p_o * 30)) <= 1e-12 * r.m_dot_o);
    thermal::InputTexts found = c.inputs;
    found.streams.annulus.flow = "Mass flow";
    found.streams.annulus.mass_flow = thermal::roundTripText(r.m_dot_o);
    const form::Presentation main = form::present(found);
    QVERIFY2(!main.failed, qPrintable(main.report));
    const Run out = run({"--calculate", "balance.dpu"}, dir_.path());
    QCOMPARE(out.err, QString());
    QCOMPARE(out.exitCode, 0);
    QVERIFY(out.out.contains(QStringLiteral("\nm_dot_o\t%1\tkg/s\n")
                                 .arg(QString::fromStdString(thermal::roundTripText(r.m_dot_o)))));
    QCOMPARE(out.out, main.copyText + QLatin1Char('\n') +
                          QString::fromStdString(thermal::exchangerTable(r)));
}

void TestCalculate::json_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("classic") << QStringList{"good.dpu"} << 0;
    QTest::newRow("classic with an exchanger") << QStringList{"exchanger.dpu"} << 0;
    QTest::newRow("typed Uo") << QStringList{"typed.dpu"} << 0;
    QTest::newRow("refined") << QStringList{"refined.dpu"} << 0;
    QTest::newRow("refined with an exchanger") << QStringList{"refined exchanger.dpu"} << 0;
    QTest::newRow("failing") << QStringList{"failing.dpu"} << 1;
    QTest::newRow("refined failing") << QStringList{"refined failing.dpu"} << 1;
    QTest::newRow("exchanger out of reach") << QStringList{"out of reach.dpu"} << 1;
    QTest::newRow("saved before the form") << QStringList{"no form.dpu"} << 1;
    QTest::newRow("not finite") << QStringList{"not finite.dpu"} << 1;
    QTest::newRow("exchanger after a failed press") << QStringList{"failed press.dpu"} << 1;
    QTest::newRow("refused") << QStringList{"bad.dpu"} << 2;
    QTest::newRow("several") << QStringList{"refined.dpu", "failing.dpu", "good.dpu", "missing.dpu", "refined.dpu"} << 2;
}

void TestCalculate::json()
{
    QFETCH(QStringList, files);
    QFETCH(int, exitCode);
    const Run r = run(QStringList{"--calculate", "--json"} + files, dir_.path());
    QCOMPARE(r.exitCode, exitCode);
    // JSON Lines: one object a line, each file's in turn.
    QVERIFY2(r.out.endsWith(QLatin1Char('\n')), qPrintable(r.out));
    const QStringList lines = r.out.chopped(1).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), files.size());
    QStringList said; // what the standard error stream must hold, line by line
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QByteArray line = lines[i].toUtf8();
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(line, &error).object();
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString() + ": " + lines[i]));
        QCOMPARE(o.value("file").toString(), files[i]);
        const QString prefix = files.size() > 1 ? files[i] + QStringLiteral(": ") : QString();
        const cases::Reading reading = cases::readFile(dir_.filePath(files[i]));
        const auto failure = [&](const QString& message) {
            QCOMPARE(keysInOrder(line, o), (QStringList{"file", "failure"}));
            QCOMPARE(o.value("failure").toString(), message);
        };
        if (!reading.value) {
            failure(reading.message);
            said << QStringLiteral("double-pipe-u: %1: %2").arg(files[i], reading.message);
            continue;
        }
        const thermal::InputTexts& in = reading.value->inputs;
        if (!reading.value->formShown) {
            failure(QString::fromUtf8(cases::savedBeforeForm));
            said << QStringLiteral("double-pipe-u: ") + prefix + QString::fromUtf8(cases::savedBeforeForm);
            continue;
        }
        thermal::Calculation calculation;
        QString failed; // the line's failure, where the case cannot be calculated
        try {
            calculation = thermal::calculateWhole(in);
            // A Classic road through nan or an infinity is no result to a script.
            if (const thermal::Road* road = calculation.classic())
                if (const std::optional<thermal::NotFinite> why = thermal::notFinite(*road, in.configuration))
                    throw thermal::Failure(why->text, why->fields);
        } catch (const thermal::Failure& e) {
            failed = QStringLiteral("cannot calculate: %1").arg(QString::fromUtf8(e.what()));
        }
        if (!failed.isEmpty()) {
            // The exchange does not read T_bi and T_bo: it follows the failure, as the Exchanger
            // window calculates it.
            QStringList keys{"file", "failure"};
            if (reading.value->exchanger)
                keys << "exchanger";
            QCOMPARE(keysInOrder(line, o), keys);
            QCOMPARE(o.value("failure").toString(), failed);
            said << QStringLiteral("double-pipe-u: ") + prefix + failed;
        } else {
            QStringList keys{"file", "model", "Ui", "Uo", "UA", "R", "notes", "inner", "annulus"};
            if (reading.value->exchanger)
                keys << "exchanger";
            QCOMPARE(keysInOrder(line, o), keys);
            QCOMPARE(o.value("model").toString(), QString::fromUtf8(thermal::text(in.model)));
            QCOMPARE(calculation.model, in.model);
            std::vector<thermal::Note> notes;
            if (const thermal::RefinedRoad* refined = calculation.refined()) {
                QVERIFY(sameBits(o.value("Ui"), refined->Ui) && sameBits(o.value("Uo"), refined->Uo));
                QVERIFY(sameBits(o.value("UA"), refined->UA) && sameBits(o.value("R"), refined->R));
                notes = refined->notes;
            } else {
                const thermal::Road& road = *calculation.classic();
                QVERIFY(sameBits(o.value("Ui"), road.Ui) && sameBits(o.value("Uo"), road.Uo));
                QVERIFY(sameBits(o.value("UA"), thermal::hydraulics(road, in.configuration).UA));
                QVERIFY(sameBits(o.value("R"), road.R));
                notes = thermal::validityNotes(road, in.configuration, in.fluid);
            }
            QStringList noteTexts;
            for (const thermal::Note& note : notes)
                noteTexts << QString::fromStdString(note.text);
            QCOMPARE(o.value("notes").toArray().toVariantList(), QVariant(noteTexts).toList());
            for (const thermal::Stream s : {thermal::Stream::Inner, thermal::Stream::Annulus}) {
                const QJsonObject stream = o.value(QString::fromUtf8(thermal::streamKey(s))).toObject();
                QCOMPARE(keysInOrder(line.mid(line.indexOf("\"" + QByteArray(thermal::streamKey(s).data()) + "\": {")), stream), streamKeys);
                const StreamExpected expected = expectedStream(in, calculation, s);
                QCOMPARE(stream.value("fluid").toString(), expected.fluid);
                QCOMPARE(stream.value("correlation").toString(), expected.correlation);
                for (const auto& [key, value] : expected.numbers)
                    QVERIFY2(sameBits(stream.value(key), value),
                             qPrintable(QStringLiteral("%1 %2: %3").arg(files[i], key,
                                                                        QString::number(stream.value(key).toDouble(), 'g', 17))));
            }
        }
        if (!reading.value->exchanger)
            continue;
        const QJsonObject exchanger = o.value("exchanger").toObject();
        try {
            const thermal::ExchangerResult x = thermal::exchange(in, *reading.value->exchanger);
            QStringList shown;
            for (const thermal::ExchangerQuantity& q : thermal::exchangerQuantities) {
                if (!thermal::shows(q, x))
                    continue;
                const QString name = QString::fromUtf8(q.name);
                shown << name;
                if (q.name == "hot")
                    QCOMPARE(exchanger.value(name).toString(), QString::fromUtf8(q.word(x)));
                else
                    QVERIFY2(sameBits(exchanger.value(name), q.value(x)), qPrintable(name));
            }
            QCOMPARE(keysInOrder(line.mid(line.indexOf("\"exchanger\"")), exchanger), shown);
        } catch (const thermal::Failure& e) {
            QCOMPARE(exchanger.keys(), QStringList{"failure"});
            QCOMPARE(exchanger.value("failure").toString(), QString::fromUtf8(e.what()));
            said << QStringLiteral("double-pipe-u: %1cannot calculate the exchanger: %2").arg(prefix, QString::fromUtf8(e.what()));
        }
    }
    // The messages of the text output, on the standard error stream.
    QCOMPARE(r.err, said.isEmpty() ? QString() : said.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void TestCalculate::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "--calculate" << "";
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "FILE" << "";
    QTest::newRow("--help lists --json") << QStringList{"--help"} << 0 << "--json" << "";
    QTest::newRow("--help lists --design") << QStringList{"--help"} << 0 << "--design" << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "Double Pipe U " PROJECT_VERSION "\n" << "";
    QTest::newRow("no FILE") << QStringList{"--calculate"} << 2 << "" << "--calculate needs at least one FILE";
    QTest::newRow("unknown option") << QStringList{"--calculate", "--colour", "good.dpu"} << 2 << ""
                                    << "double-pipe-u: unknown option 'colour'";
}

void TestCalculate::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Run r = run(arguments, dir_.path());
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(out.isEmpty() ? r.out.isEmpty() : r.out.contains(out), qPrintable(r.out));
    QVERIFY2(err.isEmpty() ? r.err.isEmpty() : r.err.contains(err), qPrintable(r.err));
}

void TestCalculate::windowOpensTheFile()
{
    // The window calculates the case it starts with: a failing one says so as a press does.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir_.path());
    process.start(QStringLiteral(PROGRAM), {QStringLiteral("failing.dpu")});
    QVERIFY(process.waitForStarted());
    QByteArray err;
    QTRY_VERIFY2_WITH_TIMEOUT((err += process.readAllStandardError()).contains(failReport_.toUtf8()),
                              err.constData(), 20000);
    QCOMPARE(process.state(), QProcess::Running); // the window stays up
    process.kill();
    process.waitForFinished();
    // Two files are for --calculate only (the window's arguments are read once it has its
    // platform).
    const Run two = run({QStringLiteral("good.dpu"), QStringLiteral("failing.dpu")}, dir_.path(), "offscreen");
    QCOMPARE(two.exitCode, 2);
    QVERIFY2(two.err.contains(QLatin1String("double-pipe-u: the window opens one FILE")), qPrintable(two.err));
}

void TestCalculate::fileNamedLikeAnOption()
{
    // After "--" every argument is a FILE: "-v" is a case here, not --version.
    QVERIFY(QFile::copy(dir_.filePath("good.dpu"), dir_.filePath("-v")));
    const Run r = run({"--calculate", "--", "-v"}, dir_.path());
    QCOMPARE(r.err, QString());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, goodText_);
    // Several, and an option's name among them.
    const Run two = run({"--calculate", "good.dpu", "--", "-v", "--report"}, dir_.path());
    QCOMPARE(two.exitCode, 2);
    QVERIFY2(two.out.startsWith(QStringLiteral("==> good.dpu <==\n%1\n==> -v <==\n%1\n==> --report <==\n").arg(goodText_)),
             qPrintable(two.out));
    QCOMPARE(two.err, QStringLiteral("double-pipe-u: --report: the file cannot be opened: No such file or directory\n"));
}

void TestCalculate::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message"); // the first line on the standard error stream
    const QString needsOut = QStringLiteral("--report needs OUT, the PDF file to write, before FILE");
    QTest::newRow("OUT forgotten before an option")
        << QStringList{"--report", "--calculate", "good.dpu"}
        << needsOut + ": \"--calculate\" is an option, not OUT (a file of that name is ./--calculate).";
    QTest::newRow("OUT forgotten before -v") << QStringList{"--report", "-v", "good.dpu"}
                                             << needsOut + ": \"-v\" is an option, not OUT (a file of that name is ./-v).";
    QTest::newRow("OUT forgotten before --") << QStringList{"--report", "--", "-v"} << needsOut + ".";
    QTest::newRow("--report alone") << QStringList{"--report"} << needsOut + ".";
    QTest::newRow("OUT empty") << QStringList{"--report=", "good.dpu"} << needsOut + ".";
    QTest::newRow("two commands") << QStringList{"--report", "out.pdf", "--calculate", "good.dpu"}
                                  << "--report and --calculate are two commands: give one of them.";
    QTest::newRow("no FILE") << QStringList{"--report", "out.pdf"}
                             << "--report OUT needs a FILE, the case whose sheet it writes.";
    QTest::newRow("two FILEs") << QStringList{"--report", "out.pdf", "good.dpu", "failing.dpu"}
                               << "--report writes the sheet of one FILE, not of 2.";
    QTest::newRow("--calculate without FILE") << QStringList{"--calculate", "--"} << "--calculate needs at least one FILE.";
    QTest::newRow("--json alone") << QStringList{"--json", "good.dpu"}
                                  << "--json goes with --calculate: --calculate --json FILE...";
    QTest::newRow("--json with --report") << QStringList{"--report", "out.pdf", "--json", "good.dpu"}
                                          << "--json goes with --calculate: --calculate --json FILE...";
    QTest::newRow("--calculate --json without FILE") << QStringList{"--calculate", "--json"}
                                                     << "--calculate needs at least one FILE.";
    QTest::newRow("--design with --calculate") << QStringList{"--design", "--calculate", "design.dpu"}
                                               << "--design and --calculate are two commands: give one of them.";
    QTest::newRow("--design with --report") << QStringList{"--report", "out.pdf", "--design", "design.dpu"}
                                            << "--design and --report are two commands: give one of them.";
    QTest::newRow("--design with --json") << QStringList{"--design", "--json", "design.dpu"}
                                          << "--json goes with --calculate: --calculate --json FILE...";
    QTest::newRow("--design without FILE") << QStringList{"--design"}
                                           << "--design needs a FILE, the case whose design it prints.";
    QTest::newRow("--design with two FILEs") << QStringList{"--design", "design.dpu", "good.dpu"}
                                             << "--design prints the design of one FILE, not of 2.";
    QTest::newRow("--units unknown") << QStringList{"--calculate", "--units", "imperial", "good.dpu"}
                                     << "--units is si or us, not \"imperial\".";
    QTest::newRow("--units alone") << QStringList{"--units", "us", "good.dpu"}
                                   << "--units goes with --calculate or --design.";
}

// A number typed in US customary units is printed back as typed, not as the SI number it was
// read as taken back: 1.38 in is 35.05199999999999 mm, and that is 1.3799999999999997 in.
void TestCalculate::usInputsAsTyped_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::newRow("D_i1 of Kern's 1 1/4 in. pipe") << int(Field::e1) << "1.38";
    QTest::newRow("D_i2 of Kern's 2 in. pipe") << int(Field::e2) << "2.067";
    QTest::newRow("L_i") << int(Field::L_i) << "6.5";
    QTest::newRow("T_bi") << int(Field::T_bi) << "140";
    QTest::newRow("T_bi below 0 F") << int(Field::T_bi) << "-0.7";
    QTest::newRow("v_i") << int(Field::v_i) << "3.3";
    QTest::newRow("R_fi") << int(Field::e7) << "0.0011";
}

void TestCalculate::usInputsAsTyped()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    cases::Case us = goodCase();
    us.units = thermal::UnitSystem::US;
    thermal::convertTexts(us.inputs, thermal::UnitSystem::SI, thermal::UnitSystem::US);
    us.inputs.streams = cases::startingStreams(us.inputs.fluid, thermal::UnitSystem::US);
    us.inputs[Field(field)] = typed.toStdString();
    QCOMPARE(cases::writeFile(dir_.filePath("typed.dpu"), us), QString());
    const Run text = run({"--calculate", "typed.dpu"}, dir_.path());
    QCOMPARE(text.exitCode, 0);
    const QString line = QStringLiteral("\n%1 = %2 %3\n")
                             .arg(QString::fromUtf8(thermal::fieldLabel(1, Field(field)).data()), typed,
                                  QString::fromUtf8(thermal::unitText(thermal::quantityOf(thermal::inputId(Field(field))),
                                                                      thermal::UnitSystem::US)
                                                        .data()));
    QVERIFY2(text.out.contains(line), qPrintable(line + text.out.left(600)));
}

void TestCalculate::usCase()
{
    // The exchanger case typed in US customary units: printed in them, or in SI as asked; its
    // JSON in SI with "units"; the same numbers as the SI case in every output.
    cases::Case si = goodCase();
    si.exchanger = thermal::ExchangerTexts{"Counterflow", "80", "15", "Length for an inner outlet", "60"};
    cases::Case us = si;
    us.units = thermal::UnitSystem::US;
    thermal::convertTexts(us.inputs, thermal::UnitSystem::SI, thermal::UnitSystem::US);
    thermal::convertTexts(*us.exchanger, thermal::UnitSystem::SI, thermal::UnitSystem::US);
    us.inputs.streams = cases::startingStreams(us.inputs.fluid, thermal::UnitSystem::US);
    QCOMPARE(cases::writeFile(dir_.filePath("us.dpu"), us), QString());
    const cases::Case back = cases::inSI(us);
    const thermal::Calculation c = thermal::calculateWhole(back.inputs);
    const thermal::ExchangerResult r = thermal::exchange(back.inputs, *back.exchanger);
    const QString usText = form::present(back.inputs, c, thermal::UnitSystem::US).copyText + QLatin1Char('\n')
                           + QString::fromStdString(thermal::exchangerTable(r, thermal::UnitSystem::US));
    const Run text = run({"--calculate", "us.dpu"}, dir_.path());
    QCOMPARE(text.err, QString());
    QCOMPARE(text.exitCode, 0);
    QCOMPARE(text.out, usText);
    QVERIFY(text.out.contains(QStringLiteral("Btu/(h·ft²·°F)")) && text.out.contains(QStringLiteral("\tft\n")));
    const Run asSi = run({"--calculate", "--units", "si", "us.dpu"}, dir_.path());
    QCOMPARE(asSi.out, form::present(back.inputs, c).copyText + QLatin1Char('\n')
                           + QString::fromStdString(thermal::exchangerTable(r)));
    const Run siAsUs = run({"--calculate", "--units=us", "exchanger.dpu"}, dir_.path());
    QVERIFY(siAsUs.out.contains(QStringLiteral("Btu/h")));
    // The JSON of the US case: SI, every number the SI equivalent's, "units" last.
    const Run json = run({"--calculate", "--json", "us.dpu"}, dir_.path());
    QCOMPARE(json.exitCode, 0);
    std::string expected = thermal::resultsJson("us.dpu", back.inputs, c, nullptr);
    const thermal::ExchangerOutcome outcome = r;
    expected = thermal::resultsJson("us.dpu", back.inputs, c, &outcome);
    expected.insert(expected.size() - 1, ", \"units\": \"US customary\"");
    QCOMPARE(json.out, QString::fromStdString(expected) + QLatin1Char('\n'));
    // The SI case's JSON as before: no "units".
    const Run siJson = run({"--calculate", "--json", "exchanger.dpu"}, dir_.path());
    QVERIFY(!siJson.out.contains(QStringLiteral("\"units\"")));
    // A message names the typed number as typed: the inlet, 80 °C typed as 176 °F.
    us.exchanger->target = "212";
    QCOMPARE(cases::writeFile(dir_.filePath("us failing.dpu"), us), QString());
    const Run failing = run({"--calculate", "us failing.dpu"}, dir_.path());
    QCOMPARE(failing.exitCode, 1);
    const QString line = failing.out.section(QStringLiteral("failure\t"), 1);
    QVERIFY2(line.contains(QStringLiteral("its inlet, 176 °F")) && !line.contains(QStringLiteral("°C")), qPrintable(line));
}

void TestCalculate::jsonInUnits_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("classic") << "good.dpu";
    QTest::newRow("classic with an exchanger") << "exchanger.dpu";
    QTest::newRow("refined with an exchanger") << "refined exchanger.dpu";
    QTest::newRow("a bank of hairpins") << "bank.dpu";
    QTest::newRow("typed in US customary units") << "us exchanger.dpu";
    QTest::newRow("a failure") << "failing.dpu";
    QTest::newRow("a failed press with its exchange") << "failed press.dpu";
}

namespace {

// The kind whose units are written `si` in SI and `us` in US customary units; none where no kind
// of the table is.
std::optional<thermal::Quantity> quantityOfUnits(const QString& si, const QString& us)
{
    for (const thermal::QuantityUnits& u : thermal::quantityTable)
        if (u.quantity != thermal::Quantity::None && QString::fromUtf8(u.si.data(), qsizetype(u.si.size())) == si
            && QString::fromUtf8(u.us.data(), qsizetype(u.us.size())) == us)
            return u.quantity;
    return std::nullopt;
}

// Checks that `us`, a value of the line asked in US customary units, is `si` (of the line in SI)
// converted by the unit "unit_texts" names for its key, every number to the bit; `missing`
// gathers the numeric keys with no unit named that have one in SI.
void compareInUnits(const QString& key, const QJsonValue& si, const QJsonValue& us, const QJsonObject& siUnits,
                    const QJsonObject& usUnits, int& converted)
{
    QCOMPARE(us.type(), si.type());
    if (si.isObject()) {
        const QJsonObject a = si.toObject(), b = us.toObject();
        QCOMPARE(b.keys(), a.keys());
        for (const QString& k : a.keys())
            compareInUnits(k, a[k], b[k], siUnits, usUnits, converted);
    } else if (si.isArray()) {
        const QJsonArray a = si.toArray(), b = us.toArray();
        QCOMPARE(b.size(), a.size());
        for (qsizetype i = 0; i < a.size(); ++i)
            compareInUnits(key, a[i], b[i], siUnits, usUnits, converted);
    } else if (si.isDouble()) {
        QCOMPARE(usUnits.contains(key), siUnits.contains(key));
        if (!siUnits.contains(key)) {
            QCOMPARE(us.toDouble(), si.toDouble());
            return;
        }
        const std::optional<thermal::Quantity> q = quantityOfUnits(siUnits[key].toString(), usUnits[key].toString());
        QVERIFY2(q, qPrintable(key));
        QVERIFY2(us.toDouble() == thermal::fromSI(*q, thermal::UnitSystem::US, si.toDouble()), qPrintable(key));
        ++converted;
    } else if (key != QLatin1String("notes")) {
        QCOMPARE(us, si);
    }
}

} // namespace

void TestCalculate::jsonInUnits()
{
    // --json --units si|us: every number in those units, named in "unit_texts"; without --units
    // the line as ever, in SI.
    QFETCH(QString, file);
    const auto line = [&](const QStringList& options) {
        const Run r = run(QStringList{"--calculate", "--json"} + options + QStringList{file}, dir_.path());
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
        if (error.error != QJsonParseError::NoError)
            qWarning() << r.out;
        return o;
    };
    QJsonObject plain = line({}), si = line({"--units", "si"}), us = line({"--units=us"});
    QVERIFY(!plain.isEmpty() && !plain.contains(QStringLiteral("unit_texts")));
    const QJsonObject siUnits = si.take(QStringLiteral("unit_texts")).toObject();
    const QJsonObject usUnits = us.take(QStringLiteral("unit_texts")).toObject();
    // In SI, the numbers of the line without --units.
    QCOMPARE(si, plain);
    QCOMPARE(usUnits.keys(), siUnits.keys());
    int converted = 0;
    compareInUnits({}, si, us, siUnits, usUnits, converted);
    QCOMPARE(converted > 0, si.contains(QStringLiteral("Ui")) || si.contains(QStringLiteral("exchanger")));
    if (si.contains(QStringLiteral("Ui"))) {
        QCOMPARE(siUnits[QStringLiteral("Ui")].toString(), QStringLiteral("W/(m²·K)"));
        QCOMPARE(usUnits[QStringLiteral("Ui")].toString(), QStringLiteral("Btu/(h·ft²·°F)"));
        QCOMPARE(usUnits[QStringLiteral("T_b")].toString(), QStringLiteral("°F"));
        QCOMPARE(usUnits[QStringLiteral("pumping_power")].toString(), QStringLiteral("hp"));
    }
    if (si.contains(QStringLiteral("exchanger")) && si[QStringLiteral("exchanger")].toObject().contains(QStringLiteral("Q")))
        QCOMPARE(usUnits[QStringLiteral("Q")].toString(), QStringLiteral("Btu/h"));
    if (file == QLatin1String("bank.dpu"))
        QVERIFY(!si[QStringLiteral("exchanger")].toObject()[QStringLiteral("hairpin_rows")].toArray().isEmpty());
}

void TestCalculate::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run r = run(arguments, dir_.path());
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, QStringLiteral("double-pipe-u: %1\nTry 'double-pipe-u --help'.\n").arg(message));
    QVERIFY(!QFileInfo::exists(dir_.filePath("out.pdf")));
}

void TestCalculate::fullStandardOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("one case") << QStringList{"--calculate", "good.dpu"};
    QTest::newRow("a case with an exchanger") << QStringList{"--calculate", "exchanger.dpu"};
    QTest::newRow("several") << QStringList{"--calculate", "good.dpu", "exchanger.dpu", "good.dpu"};
    QTest::newRow("JSON") << QStringList{"--calculate", "--json", "refined exchanger.dpu", "good.dpu"};
    // A design of fewer pairings: its table is printed as the whole pipe table's is, whose
    // search takes half a minute under the sanitizers.
    QTest::newRow("--design") << QStringList{"--design", "few pairings.dpu"};
    QTest::newRow("--version") << QStringList{"--version"};
    QTest::newRow("--help") << QStringList{"--help"};
}

void TestCalculate::fullStandardOutput()
{
    // A full disk: what is printed cannot be written, which is a failure, said once.
    QFETCH(QStringList, arguments);
    const Run r = run(arguments, dir_.path(), "xcb", QStringLiteral("/dev/full"));
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.err, QStringLiteral("double-pipe-u: cannot write the standard output: No space left on device\n"));
}

void TestCalculate::controlCharactersAreShown_data()
{
    QTest::addColumn<QString>("typed"); // v_i, which is not a number
    QTest::addColumn<QString>("shown");
    QTest::newRow("NUL") << QStringLiteral("1") + QChar(0) + QStringLiteral("2") << "1\\u00002";
    QTest::newRow("escape") << QStringLiteral("\x1b[2J1") << "\\u001b[2J1";
    QTest::newRow("line break and tab") << QStringLiteral("1\n\t2") << "1\\u000a\\u00092";
    QTest::newRow("C1 control") << QStringLiteral("1") + QChar(0x9b) << "1\\u009b";
}

void TestCalculate::controlCharactersAreShown()
{
    // A text typed with control characters reaches a terminal or a log as one visible line.
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    cases::Case c = goodCase();
    c.inputs[Field::v_i] = typed.toStdString();
    const QString name = QStringLiteral("control.dpu");
    QCOMPARE(cases::writeFile(dir_.filePath(name), c), QString());
    const Run r = run({"--calculate", name}, dir_.path());
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, QStringLiteral("double-pipe-u: cannot calculate: v_i: \"%1\" is not a number\n").arg(shown));
    // A file's name likewise.
    const Run missing = run({"--calculate", QStringLiteral("new\nline.dpu")}, dir_.path());
    QCOMPARE(missing.err, QStringLiteral("double-pipe-u: new\\u000aline.dpu: the file cannot be opened: No such file or directory\n"));
}

void TestCalculate::notesInEveryOutput_data()
{
    QTest::addColumn<thermal::InputTexts>("inputs");
    QTest::addColumn<int>("count"); // of the notes the window shows
    cases::Case boiling = goodCase();
    boiling.inputs[Field::T_bi] = "150";
    boiling.inputs[Field::T_bo] = "180";
    QTest::newRow("Classic, water above its boiling point") << boiling.inputs << 1;
    cases::Case lengths = refinedCase();
    lengths.inputs[Field::L_o] = "2.5";
    QTest::newRow("refined, two lengths") << lengths.inputs << 1;
    QTest::newRow("Classic, a field not finite") << [] {
        thermal::InputTexts in = goodCase().inputs;
        in[Field::v_o] = "inf";
        return in;
    }() << 1;
}

void TestCalculate::notesInEveryOutput()
{
    // What the window shows under Ui, "Copy results" copies and --calculate prints, text and JSON.
    QFETCH(thermal::InputTexts, inputs);
    QFETCH(int, count);
    const form::Presentation shown = form::present(inputs);
    QVERIFY2(!shown.failed, qPrintable(shown.report));
    QVERIFY2(shown.notes.size() >= count, qPrintable(shown.notes.join('\n')));
    QString lines;
    for (const QString& note : shown.notes)
        lines += QStringLiteral("note = %1\n").arg(note);
    QVERIFY2(shown.copyText.endsWith(lines), qPrintable(shown.copyText));
    if (inputs[Field::v_o] == "inf")
        return; // the command line refuses it (notFinite)
    cases::Case c = goodCase();
    c.inputs = inputs;
    QCOMPARE(cases::writeFile(dir_.filePath("notes.dpu"), c), QString());
    const Run text = run({"--calculate", "notes.dpu"}, dir_.path());
    QCOMPARE(text.exitCode, 0);
    QCOMPARE(text.out, shown.copyText);
    const Run json = run({"--calculate", "--json", "notes.dpu"}, dir_.path());
    QCOMPARE(json.exitCode, 0);
    const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(o.value("notes").toArray().toVariantList(), QVariant(shown.notes).toList());
}

void TestCalculate::notFinite_data()
{
    QTest::addColumn<QStringList>("typed"); // field, text, ...
    QTest::addColumn<QString>("failure");
    QTest::addColumn<thermal::Marks>("marked");
    QTest::newRow("T_bi nan") << QStringList{"T_bi", "nan"} << "T_bi = nan °C is not a finite number"
                              << thermal::bit(Field::T_bi);
    QTest::newRow("two fields") << QStringList{"T_bo", "inf", "e7", "-Infinity"}
                                << "T_bo = inf °C and R_fi = -inf m²K/W are not finite numbers"
                                << (thermal::bit(Field::T_bo) | thermal::bit(Field::e7));
    QTest::newRow("beyond the largest double") << QStringList{"v_i", "1e400"} << "v_i = inf m/s is not a finite number"
                                               << thermal::bit(Field::v_i);
    // Every field finite, the arithmetic not: ρ·v·D/μ overflows.
    QTest::newRow("an overflow") << QStringList{"v_i", "1e306"} << "inner tube Re = inf is not a finite number"
                                 << thermal::Marks{};
}

void TestCalculate::notFinite()
{
    // The window shows what nan or an infinity makes of the results, with a note naming the field;
    // the command line calls none of it a success.
    QFETCH(QStringList, typed);
    QFETCH(QString, failure);
    QFETCH(thermal::Marks, marked);
    cases::Case c = goodCase();
    const std::vector<Field> fields = thermal::fieldsRead(1);
    for (qsizetype i = 0; i + 1 < typed.size(); i += 2) {
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](Field f) { return thermal::fieldName(f) == typed[i].toStdString(); });
        QVERIFY(field != fields.end());
        c.inputs[*field] = typed[i + 1].toStdString();
    }
    const thermal::Road road = thermal::calculate(c.inputs.view());
    const std::optional<thermal::NotFinite> why = thermal::notFinite(road, 1);
    QVERIFY(why);
    QCOMPARE(QString::fromStdString(why->text), failure);
    QCOMPARE(why->fields, marked);
    const form::Presentation shown = form::present(c.inputs);
    QVERIFY(!shown.failed);
    QCOMPARE(shown.notes.value(0), failure + QStringLiteral(": the results carry it through the arithmetic."));
    QCOMPARE(cases::writeFile(dir_.filePath("nan.dpu"), c), QString());
    const Run text = run({"--calculate", "nan.dpu"}, dir_.path());
    QCOMPARE(text.exitCode, 1);
    QCOMPARE(text.out, QString());
    QCOMPARE(text.err, QStringLiteral("double-pipe-u: cannot calculate: %1\n").arg(failure));
    const Run json = run({"--calculate", "--json", "nan.dpu"}, dir_.path());
    QCOMPARE(json.exitCode, 1);
    QCOMPARE(QJsonDocument::fromJson(json.out.toUtf8()).object(),
             (QJsonObject{{"file", "nan.dpu"}, {"failure", QStringLiteral("cannot calculate: %1").arg(failure)}}));
    QCOMPARE(json.err, text.err);
    // A finite case has no such note.
    QVERIFY(!thermal::notFinite(thermal::calculate(goodCase().inputs.view()), 1));
}

void TestCalculate::exchangerAfterAFailedPress()
{
    // The Exchanger window calculates a case whose press fails: the command line prints its part
    // as well, and says why the press fails.
    const cases::Reading reading = cases::readFile(dir_.filePath("failed press.dpu"));
    QVERIFY(reading.value && reading.value->exchanger);
    const form::Presentation press = form::present(reading.value->inputs);
    QVERIFY(press.failed);
    const QString table = QString::fromStdString(thermal::exchangerCopyText(reading.value->inputs, *reading.value->exchanger));
    QVERIFY2(table.startsWith(QStringLiteral("hot\tannulus\t\n")), qPrintable(table));
    const Run r = run({"--calculate", "failed press.dpu"}, dir_.path());
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out, table);
    QCOMPARE(r.err, press.report + QLatin1Char('\n'));
}

namespace {

// The friction factors worked out here, each from its source, to check the program's against.
// Haaland (1983): 1/√f = −1.8·log₁₀[6.9/Re + (ε/D/3.7)^1.11].
double haaland(double Re, double roughness, double D)
{
    const double x = -1.8 * std::log10(6.9 / Re + std::pow(roughness / D / 3.7, 1.11));
    return 1 / (x * x);
}

// Laminar flow in a concentric annulus, κ = D_in/D_out (White, Viscous Fluid Flow, Eq. 3-52):
// f·Re = 64·(1 − κ)²/(1 + κ² − (1 − κ²)/ln(1/κ)).
double whiteAnnulus(double Re, double kappa)
{
    return 64 / Re * (1 - kappa) * (1 - kappa) / (1 + kappa * kappa - (1 - kappa * kappa) / std::log(1 / kappa));
}

// Gnielinski (2009), the annular gap's own factor: (1.8·log₁₀Re* − 1.5)⁻², with
// Re* = Re·[(1 + a²)·ln a + (1 − a²)]/[(1 − a)²·ln a].
double gnielinskiGap(double Re, double a)
{
    const double ReStar = Re * ((1 + a * a) * std::log(a) + (1 - a * a)) / ((1 - a) * (1 - a) * std::log(a));
    const double x = 1.8 * std::log10(ReStar) - 1.5;
    return 1 / (x * x);
}

} // namespace

void TestCalculate::frictionFactors_data()
{
    QTest::addColumn<int>("model"); // thermal::Model
    QTest::addColumn<QString>("v_i");
    QTest::addColumn<QString>("v_o");
    QTest::addColumn<int>("regime"); // thermal::Regime of both streams
    // Water in configuration 1: D_i₁ = 20 mm, an annulus of 25 in 50 mm, roughness 0.05 mm.
    const struct {
        const char* name;
        thermal::Model model;
    } models[] = {{"Classic", thermal::Model::Classic}, {"refined", thermal::Model::Refined}};
    for (const auto& m : models) {
        QTest::addRow("%s, laminar", m.name) << int(m.model) << "0.03" << "0.02" << int(thermal::Regime::Laminar);
        QTest::addRow("%s, transitional", m.name) << int(m.model) << "0.15" << "0.12" << int(thermal::Regime::Transitional);
        QTest::addRow("%s, turbulent", m.name) << int(m.model) << "1" << "0.8" << int(thermal::Regime::Turbulent);
    }
}

void TestCalculate::frictionFactors()
{
    // JSON's two friction factors of each stream: "f_dP", the pressure drop's (the exact laminar
    // solution below Re = 2300, Haaland's above), and "f", the Nusselt correlation's, where it
    // takes one: Gnielinski's in Classic's transitional flow (Haaland's at Re), and in the refined
    // models' turbulent flow (Haaland's in the tube, the annular gap's own in the annulus).
    QFETCH(int, model);
    QFETCH(QString, v_i);
    QFETCH(QString, v_o);
    QFETCH(int, regime);
    cases::Case c = goodCase();
    c.inputs.model = thermal::Model(model);
    c.inputs.streams = thermal::startingStreams("Water");
    c.inputs[Field::v_i] = v_i.toStdString();
    c.inputs[Field::v_o] = v_o.toStdString();
    QCOMPARE(cases::writeFile(dir_.filePath("friction.dpu"), c), QString());
    const Run r = run({"--calculate", "--json", "friction.dpu"}, dir_.path());
    QCOMPARE(r.err, QString());
    QCOMPARE(r.exitCode, 0);
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    const bool classic = c.inputs.model == thermal::Model::Classic;
    const double roughness = 0.05e-3, D = 0.020, D_in = 0.025, D_out = 0.050;
    for (const thermal::Stream s : {thermal::Stream::Inner, thermal::Stream::Annulus}) {
        const bool inner = s == thermal::Stream::Inner;
        const QJsonObject stream = o.value(QString::fromUtf8(thermal::streamKey(s))).toObject();
        const double Re = stream.value("Re").toDouble();
        const QString where = QStringLiteral("%1 at Re = %2").arg(QString::fromUtf8(thermal::streamName(s))).arg(Re);
        QVERIFY2(int(thermal::regime(Re)) == regime, qPrintable(where));
        const double D_h = inner ? D : D_out - D_in;
        double f_dP = haaland(Re, roughness, D_h);
        if (regime == int(thermal::Regime::Laminar))
            f_dP = inner ? 64 / Re : whiteAnnulus(Re, D_in / D_out);
        std::optional<double> f;
        if (classic && regime == int(thermal::Regime::Transitional))
            f = haaland(Re, roughness, D_h);
        if (!classic && regime == int(thermal::Regime::Turbulent))
            f = inner ? haaland(Re, roughness, D) : gnielinskiGap(Re, D_in / D_out);
        const QJsonValue dP = stream.value("f_dP");
        QVERIFY2(dP.isDouble() && std::abs(dP.toDouble() / f_dP - 1) < 1e-12,
                 qPrintable(QStringLiteral("%1: f_dP = %2, not %3").arg(where).arg(dP.toDouble(), 0, 'g', 17).arg(f_dP, 0, 'g', 17)));
        const QJsonValue correlation = stream.value("f");
        if (!f)
            QVERIFY2(correlation.isNull(), qPrintable(where + QStringLiteral(": f = %1").arg(correlation.toDouble())));
        else
            QVERIFY2(correlation.isDouble() && std::abs(correlation.toDouble() / *f - 1) < 1e-12,
                     qPrintable(QStringLiteral("%1: f = %2, not %3").arg(where).arg(correlation.toDouble(), 0, 'g', 17).arg(*f, 0, 'g', 17)));
        // ΔP comes from f_dP: Darcy–Weisbach over the stream's own length, 2 m.
        const double rho = stream.value("density").toDouble(), v = stream.value("velocity").toDouble();
        QVERIFY2(std::abs(stream.value("dP").toDouble() / (f_dP * 2 / D_h * rho * v * v / 2) - 1) < 1e-12, qPrintable(where));
    }
}

void TestCalculate::jsonEscapes()
{
    // Every control character is escaped, C1 (U+0080 to U+009F) as much as C0 and DEL, so that a
    // line of JSON printed on a terminal is only seen; the first printable code point after them,
    // U+00A0, and the quote and the backslash as JSON has them.
    for (char32_t code = 0; code <= 0xa0; ++code) {
        const QString text = QString::fromUcs4(&code, 1);
        const QString json = QString::fromStdString(thermal::jsonString(text.toStdString()));
        QString expected = QStringLiteral("\\u%1").arg(uint(code), 4, 16, QLatin1Char('0'));
        if (code >= 0x20 && code < 0x7f)
            expected = text;
        if (code == 0xa0)
            expected = text;
        if (code == '"' || code == '\\')
            expected = QLatin1Char('\\') + text;
        QVERIFY2(json == QLatin1Char('"') + expected + QLatin1Char('"'), qPrintable(QStringLiteral("U+%1: %2").arg(uint(code), 4, 16, QLatin1Char('0')).arg(json)));
        // What a JSON reader makes of it is the text itself.
        const QJsonDocument read = QJsonDocument::fromJson(("[" + json + "]").toUtf8());
        QCOMPARE(read.array().at(0).toString(), text);
    }
    // Around other text, and a character of four UTF-8 bytes, unchanged.
    QCOMPARE(thermal::jsonString("a\xc2\x9f" "b\xc2\xa0" "c\xf0\x9f\x8c\xa1"), std::string("\"a\\u009fb\xc2\xa0" "c\xf0\x9f\x8c\xa1\""));
}

void TestCalculate::design()
{
    // --design prints the table of the case's design, every pairing of the pipe table once: the
    // front first, then the other feasible pairings, then those that are out.
    const cases::Case c = designCase();
    const thermal::Design d = thermal::readDesign(c.inputs, *c.exchanger, *c.design);
    const thermal::DesignResult expected = designed(c);
    QVERIFY(expected.front > 0 && expected.feasible > expected.front);
    QVERIFY(int(expected.pairings.size()) > expected.feasible); // the annulus's limit puts some out
    const Run r = run({"--design", "design.dpu"}, dir_.path());
    QCOMPARE(r.err, QString());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QString::fromStdString(thermal::designTable(expected)));

    QStringList lines = r.out.split(QLatin1Char('\n'));
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.takeFirst(), QStringLiteral("inner DN\tinner NPS\tinner t (mm)\touter DN\touter NPS\t"
                                               "outer t (mm)\tv_i (m/s)\tv_o (m/s)\t"
                                               "Ui (W/(m²·K))\tUo (W/(m²·K))\tL needed (m)\thairpins\tbranches\t"
                                               "over-design (%)\tdP_i (Pa)\tdP_o (Pa)\tpumping power (W)\t"
                                               "steel (kg)\tfront\tout because"));
    // Each pairing of the table that fits once, by its two rows; each line in its place.
    QSet<QString> listed;
    for (const thermal::DesignPairing& p : thermal::designPairings(d)) {
        const auto row = [](int k) {
            const thermal::PipeRow& pipe = thermal::pipeRows()[std::size_t(k)];
            return QStringLiteral("%1\t%2 Sch %3\t%4")
                .arg(pipe.dn)
                .arg(QString::fromUtf8(pipe.nps), QString::fromUtf8(pipe.schedule),
                     QString::fromStdString(thermal::roundTripText(pipe.tHundredths / 100.0)));
        };
        listed.insert(row(p.inner) + QLatin1Char('\t') + row(p.outer));
    }
    QCOMPARE(lines.size(), listed.size());
    for (int k = 0; k < lines.size(); ++k) {
        const QStringList cells = lines[k].split(QLatin1Char('\t'));
        QCOMPARE(cells.size(), 20);
        QVERIFY2(listed.remove(cells.mid(0, 6).join(QLatin1Char('\t'))), qPrintable(lines[k]));
        // The branches of a bank, "1 × 2"; none where no count was found.
        const thermal::DesignPairing& p = expected.pairings[std::size_t(k)];
        QCOMPARE(cells[12], p.hairpins ? QStringLiteral("%1 × %2").arg(p.inner_branches).arg(p.annulus_branches)
                                       : QString());
        QCOMPARE(cells[18], QString(k < expected.front ? "yes" : ""));
        QCOMPARE(cells[19].isEmpty(), k < expected.feasible);
    }
    QVERIFY(listed.isEmpty());

    // A case without a design part starts from the mass flows its main window gives.
    cases::Case starting = c;
    starting.design.reset();
    QCOMPARE(cases::writeFile(dir_.filePath("starting design.dpu"), starting), QString());
    const thermal::DesignTexts start = thermal::startingDesign(starting.inputs);
    QCOMPARE(start.m_i, std::string("0.2")); // the inner stream's own
    QVERIFY(!start.m_o.empty());              // ρ·v·A_c of the annulus
    const Run fromStart = run({"--design", "starting design.dpu"}, dir_.path());
    QCOMPARE(fromStart.err, QString());
    QCOMPARE(fromStart.exitCode, 0);
    QCOMPARE(fromStart.out, QString::fromStdString(thermal::designTable(designed(starting))));
    QVERIFY(fromStart.out != r.out);
}

void TestCalculate::designFails_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    // The case, then its design's failure as readDesign throws it.
    QTest::newRow("a mass flow that is no number") << "design, m_i" << 1 << "DESIGN";
    QTest::newRow("a rating, not a sizing") << "design, rating" << 1 << "DESIGN";
    QTest::newRow("a DN range without a pipe") << "design, DN" << 1 << "DESIGN";
    QTest::newRow("no exchanger") << "good.dpu" << 1
                                  << "double-pipe-u: cannot calculate the design: the case has no exchanger inputs, "
                                     "whose length for an outlet or for a duty is the design's target\n";
    QTest::newRow("refused") << "bad.dpu" << 2 << "double-pipe-u: bad.dpu: a case has no key \"colour\"\n";
    QTest::newRow("missing") << "missing.dpu" << 2
                             << "double-pipe-u: missing.dpu: the file cannot be opened: No such file or directory\n";
}

void TestCalculate::designFails()
{
    QFETCH(QString, file);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    cases::Case c = designCase();
    if (file == QLatin1String("design, m_i"))
        c.design->m_i = "fast";
    if (file == QLatin1String("design, rating"))
        c.exchanger->mode = "Outlets of the typed lengths";
    if (file == QLatin1String("design, DN")) {
        c.design->outer_dn_min = "12";
        c.design->outer_dn_max = "14";
    }
    if (file.startsWith(QLatin1String("design, "))) {
        file += QLatin1String(".dpu");
        QCOMPARE(cases::writeFile(dir_.filePath(file), c), QString());
        try {
            designed(c);
            QFAIL("the design calculates");
        } catch (const thermal::Failure& failure) {
            err.replace(QLatin1String("DESIGN"), QStringLiteral("double-pipe-u: cannot calculate the design: %1\n")
                                                     .arg(QString::fromUtf8(failure.what())));
        }
    }
    const Run r = run({"--design", file}, dir_.path());
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.out, QString());
    QCOMPARE(r.err, err);
}

QTEST_GUILESS_MAIN(TestCalculate)
#include "tst_calculate.moc"
