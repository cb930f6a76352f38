// The case file on its own: what a file holds once read, every text kept to the byte through a
// write and a read, each kind of file refused with a message that names the problem, and saving
// that leaves the old file whole when the new one cannot be written.
#include "cases/case.h"
#include "cases/save.h"
#include "tests/specialfiles.h"
#include "thermal/unittexts.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using thermal::Field;

Q_DECLARE_METATYPE(std::string)

namespace {

// The example of a case file, as a user would write it by hand.
const QByteArray example = R"({
  "format": "double-pipe-u case",
  "version": 1,
  "fluid": "Water",
  "configuration": 1,
  "fields": {"L_i": "2", "L_o": "2", "e_i": "0.05", "e_o": "0.05", "T_bi": "60", "T_bo": "20",
             "v_i": "1", "v_o": "0.5", "e1": "20", "e2": "50", "e3": "25", "e4": "", "e5": "",
             "e6": "", "e7": "0.0001", "e8": "0.0002"},
  "exchanger": {"arrangement": "Counterflow", "T_i_in": "80", "T_o_in": "15",
                "mode": "Length for an inner outlet", "target": "60"}
})";

// The example of a version-2 case: oil in the annulus, of the user's own, water in the tube by
// its mass flow.
const QByteArray example2 = R"case({
  "format": "double-pipe-u case",
  "version": 2,
  "fluid": "Water",
  "configuration": 2,
  "model": "Refined",
  "fields": {"L_i": "3", "L_o": "3", "e_i": "0.045", "e_o": "0.045", "T_bi": "25", "T_bo": "80",
             "v_i": "1", "v_o": "0.8", "e1": "20.9", "e2": "40.9", "e3": "26.7", "e4": "48.3",
             "e5": "2.9", "e6": "3.7"},
  "streams": {
      "inner":   {"fluid": "Water", "pressure": "2", "fraction": "30",
                  "flow": "Mass flow", "mass_flow": "0.2"},
      "annulus": {"fluid": "Fluid of your own", "pressure": "1.01325", "fraction": "30",
                  "flow": "Velocity (main window)", "mass_flow": "",
                  "density": "870", "viscosity": "0.03", "specific_heat": "2100",
                  "conductivity": "0.14"}
  }
})case";

// The example of a case with a design: water in the tube, engine oil in the annulus, both by
// their mass flows, to be cooled to 60 °C in sections of 6 m with at most 50 kPa in the annulus.
const QByteArray example3 = R"case({
  "format": "double-pipe-u case",
  "version": 2,
  "fluid": "Water",
  "configuration": 2,
  "model": "Refined",
  "fields": {"L_i": "6", "L_o": "6", "e_i": "0.045", "e_o": "0.045", "T_bi": "25", "T_bo": "80",
             "v_i": "1", "v_o": "0.5", "e1": "20.93", "e2": "52.5", "e3": "26.67", "e4": "60.33",
             "e5": "2.87", "e6": "3.91"},
  "streams": {
      "inner":   {"fluid": "Water", "flow": "Mass flow", "mass_flow": "0.3"},
      "annulus": {"fluid": "Engine oil", "flow": "Mass flow", "mass_flow": "0.5"}
  },
  "exchanger": {"arrangement": "Counterflow", "T_i_in": "20", "T_o_in": "100",
                "mode": "Length for an annulus outlet", "target": "60"},
  "design": {"m_i": "0.3", "m_o": "0.5", "section_length": "6", "dp_max_i": "", "dp_max_o": "50",
             "R_fi": "0", "R_fo": "0", "inner_dn_min": "15", "inner_dn_max": "50",
             "outer_dn_min": "", "outer_dn_max": "100"}
})case";

// A version-2 case file of configuration 4 with `more` top-level members.
QByteArray file2(const QByteArray& more)
{
    return R"({"format": "double-pipe-u case", "version": 2, "fluid": "Air", "configuration": 4, "fields": {})" + more
           + "}";
}

// A case file with `fields` (a JSON object's inside) and `more` top-level members.
QByteArray file(int configuration, const QByteArray& fields, const QByteArray& more = {})
{
    return R"({"format": "double-pipe-u case", "version": 1, "fluid": "Air", "configuration": )"
           + QByteArray::number(configuration) + R"(, "fields": {)" + fields + "}" + more + "}";
}

// Texts a user may well type: the field grammar's underscores and spaces, numbers no field reads,
// quotes and backslashes that JSON escapes, control characters, non-ASCII, and nothing at all.
const std::string awkward[] = {"1_000", " .5", "1e-4", "NaN", "−3,5 °C", "\"quoted\" \\ back",
                               "tab\there", "", "  ", "日本 µm ε", "\u00a0", "line\nbreak", "+inf", "0x10"};

cases::Case awkwardCase(int configuration, bool form, int shift)
{
    cases::Case c;
    c.inputs.configuration = configuration;
    c.inputs.fluid = shift % 2 ? "Water" : "Air";
    c.formShown = form;
    for (int i = 0; i < thermal::fieldCount; ++i)
        if (i < 8 || (form && cases::formHas(configuration, Field(i))))
            c.inputs.text[i] = awkward[(i + shift) % std::size(awkward)];
    return c;
}

} // namespace

class TestCases : public QObject {
    Q_OBJECT
private slots:
    void readsTheExample();
    void missingKeys();
    void formFields_data();
    void formFields();
    void roundTrip_data();
    void roundTrip();
    void writtenFile();
    void refused_data();
    void refused();
    void refusedFiles();
    void readsTheVersion2Example();
    void streamsMissingKeys();
    void version_data();
    void version();
    void streamsRoundTrip_data();
    void streamsRoundTrip();
    void writtenStreams();
    void streamsRefused_data();
    void streamsRefused();
    void readsTheDesignExample();
    void designMissingKeys();
    void designRoundTrip_data();
    void designRoundTrip();
    void designRefused_data();
    void designRefused();
    void sizeLimit_data();
    void sizeLimit();
    void typedUo();
    void material_data();
    void material();
    void materialRefused_data();
    void materialRefused();
    void balance_data();
    void balance();
    void bundle_data();
    void bundle();
    void hairpinBank_data();
    void hairpinBank();
    void refusedTargets_data();
    void refusedTargets();
    void units_data();
    void units();
    void refusedUnits_data();
    void refusedUnits();
    void theCaseItselfUnderAnyName();
    void unwritableFolder();
    void fullDiskKeepsTheOldFile();
    void readOnlyFolderKeepsTheOldFile();
};

void TestCases::readsTheExample()
{
    const cases::Reading reading = cases::read(example);
    QVERIFY2(reading.value, qPrintable(reading.message));
    const cases::Case& c = *reading.value;
    QCOMPARE(c.inputs.fluid, std::string("Water"));
    QCOMPARE(c.inputs.configuration, 1);
    QVERIFY(c.formShown);
    QCOMPARE(c.inputs[Field::L_i], std::string("2"));
    QCOMPARE(c.inputs[Field::v_o], std::string("0.5"));
    QCOMPARE(c.inputs[Field::e3], std::string("25"));
    QCOMPARE(c.inputs[Field::e4], std::string(""));
    QCOMPARE(c.inputs[Field::e8], std::string("0.0002"));
    QVERIFY(c.exchanger);
    QCOMPARE(c.exchanger->arrangement, std::string("Counterflow"));
    QCOMPARE(c.exchanger->T_i_in, std::string("80"));
    QCOMPARE(c.exchanger->T_o_in, std::string("15"));
    QCOMPARE(c.exchanger->mode, std::string("Length for an inner outlet"));
    QCOMPARE(c.exchanger->target, std::string("60"));
}

void TestCases::missingKeys()
{
    // A field missing is empty; the exchanger may be missing; no form field means no form yet.
    cases::Reading r = cases::read(file(3, R"("L_i": "2", "e1": "25")"));
    QVERIFY2(r.value, qPrintable(r.message));
    QVERIFY(r.value->formShown);
    QCOMPARE(r.value->inputs.configuration, 3);
    QCOMPARE(r.value->inputs[Field::L_i], std::string("2"));
    QCOMPARE(r.value->inputs[Field::L_o], std::string());
    QCOMPARE(r.value->inputs[Field::e7], std::string());
    QVERIFY(!r.value->exchanger);

    r = cases::read(file(2, R"("T_bi": "60")"));
    QVERIFY2(r.value, qPrintable(r.message));
    QVERIFY(!r.value->formShown);
    QCOMPARE(r.value->inputs.configuration, 2); // the configuration menu's

    r = cases::read(R"({"format": "double-pipe-u case", "version": 1, "fluid": "Water", "configuration": 4})");
    QVERIFY2(r.value, qPrintable(r.message));
    QVERIFY(!r.value->formShown);

    // An exchanger with some inputs missing takes the window's first entries and empty texts.
    r = cases::read(file(1, {}, R"(, "exchanger": {"T_i_in": "80"})"));
    QVERIFY2(r.value && r.value->exchanger, qPrintable(r.message));
    thermal::ExchangerTexts expected;
    expected.T_i_in = "80";
    QVERIFY(*r.value->exchanger == expected);
}

void TestCases::formFields_data()
{
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QString>("entries");
    // As "Enter inputs" places each form: t₁ and t₂ are captions alone with thin walls.
    QTest::newRow("1") << 1 << "e1 e2 e3 e4 e5 e6 e7 e8";
    QTest::newRow("2") << 2 << "e1 e2 e3 e4 e5 e6";
    QTest::newRow("3") << 3 << "e1 e2 e3 e4 e7 e8";
    QTest::newRow("4") << 4 << "e1 e2";
}

void TestCases::formFields()
{
    QFETCH(int, configuration);
    QFETCH(QString, entries);
    for (int i = 0; i < thermal::fieldCount; ++i) {
        const QString name = QString::fromUtf8(thermal::fieldName(Field(i)).data());
        const bool expected = i < 8 || entries.split(QLatin1Char(' ')).contains(name);
        QCOMPARE(cases::formHas(configuration, Field(i)), expected);
        // A file may hold exactly the fields its form has.
        const cases::Reading r = cases::read(file(configuration, "\"" + name.toUtf8() + "\": \"1\""));
        QVERIFY2(bool(r.value) == expected, qPrintable(name + QStringLiteral(": ") + r.message));
    }
}

void TestCases::roundTrip_data()
{
    QTest::addColumn<int>("configuration");
    QTest::addColumn<bool>("form");
    QTest::addColumn<bool>("exchanger");
    for (int configuration = 1; configuration <= 4; ++configuration)
        for (const bool form : {true, false}) {
            const QByteArray name = QByteArray::number(configuration) + (form ? " form" : " before the form");
            QTest::newRow(name) << configuration << form << (configuration % 2 == 0);
        }
}

void TestCases::roundTrip()
{
    QFETCH(int, configuration);
    QFETCH(bool, form);
    QFETCH(bool, exchanger);
    // Every awkward text in every field in turn.
    for (int shift = 0; shift < int(std::size(awkward)); ++shift) {
        cases::Case c = awkwardCase(configuration, form, shift);
        if (exchanger)
            c.exchanger = thermal::ExchangerTexts{std::string(thermal::arrangementTexts[1]),
                                                  awkward[shift], awkward[(shift + 1) % std::size(awkward)],
                                                  std::string(thermal::askedTexts[3]), "1_000"};
        const QByteArray bytes = cases::write(c);
        const cases::Reading back = cases::read(bytes);
        QVERIFY2(back.value, qPrintable(back.message));
        QVERIFY2(*back.value == c, bytes.constData());
        // Written again, the same bytes.
        QCOMPARE(cases::write(*back.value), bytes);
    }
}

void TestCases::writtenFile()
{
    cases::Case c = awkwardCase(3, true, 5);
    c.exchanger = thermal::ExchangerTexts{};
    const QByteArray bytes = cases::write(c);
    // The format tag opens the file, where the file type's magic looks for it.
    QVERIFY2(bytes.startsWith("{\n    \"format\": \"double-pipe-u case\",\n    \"version\": 1,\n"), bytes.constData());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject root = document.object();
    QCOMPARE(root.keys(), (QStringList{"configuration", "exchanger", "fields", "fluid", "format", "version"}));
    QCOMPARE(root.value("configuration").toInt(), 3);
    // The form's fields, empty ones too, and none it lacks.
    QCOMPARE(root.value("fields").toObject().keys(),
             (QStringList{"L_i", "L_o", "T_bi", "T_bo", "e1", "e2", "e3", "e4", "e7", "e8", "e_i", "e_o", "v_i", "v_o"}));
    // Non-ASCII is written as UTF-8, not escaped, so that the file reads as typed.
    QVERIFY(bytes.contains("日本 µm ε"));
    // Before the first form only the first stage is written.
    c.formShown = false;
    QCOMPARE(QJsonDocument::fromJson(cases::write(c)).object().value("fields").toObject().size(), 8);
}

void TestCases::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // Keys the case's form does not have.
    QTest::newRow("t1 in a thin-wall form") << file(3, R"("e5": "")") << "the form of configuration 3 (Negligible wall thickness) has no field \"e5\"";
    QTest::newRow("fouling without fouling") << file(2, R"("e7": "0")") << "configuration 2 (Do not consider wall fouling factor) has no field \"e7\"";
    QTest::newRow("e3 in configuration 4") << file(4, R"("e3": "25")") << "has no field \"e3\"";
    QTest::newRow("unknown field") << file(1, R"("L_x": "2")") << "there is no field \"L_x\"";
    QTest::newRow("field by caption") << file(1, R"("D_i1": "2")") << "there is no field \"D_i1\"";
    QTest::newRow("unknown key") << file(1, {}, R"(, "currency": "SI")") << "a case has no key \"currency\"";
    QTest::newRow("unknown exchanger input") << file(1, {}, R"(, "exchanger": {"Q": "1"})") << "the exchanger has no input \"Q\"";
    // Another format or a newer version.
    QTest::newRow("another format") << QByteArray(R"({"format": "double-pipe-v case", "version": 1})")
                                    << "this is not a Double Pipe U case: its format is \"double-pipe-v case\"";
    QTest::newRow("no format") << QByteArray(R"({"version": 1, "fluid": "Air", "configuration": 1})")
                               << "it has no \"format\"";
    QTest::newRow("newer version")
        << QByteArray(
               R"({"format": "double-pipe-u case", "version": 4, "fluid": "Air", "configuration": 1, "heat": 1})")
        << "the case is of version 4, newer than this program reads (3)";
    QTest::newRow("version 0") << QByteArray(R"({"format": "double-pipe-u case", "version": 0})") << "version 0 does not exist";
    QTest::newRow("no version") << QByteArray(R"({"format": "double-pipe-u case", "fluid": "Air"})") << "the case has no \"version\"";
    // Wrong types.
    QTest::newRow("version as text") << QByteArray(R"({"format": "double-pipe-u case", "version": "1"})") << "\"version\" must be a whole number, not a text";
    QTest::newRow("fractional version") << QByteArray(R"({"format": "double-pipe-u case", "version": 1.5})") << "\"version\" must be a whole number, not 1.5";
    QTest::newRow("format as number") << QByteArray(R"({"format": 1, "version": 1})") << "\"format\" must be a text, not a number";
    QTest::newRow("fluid as number") << file(1, {}).replace("\"Air\"", "2") << "\"fluid\" must be a text, not a number";
    QTest::newRow("configuration as text") << file(1, {}).replace("\"configuration\": 1", "\"configuration\": \"1\"") << "\"configuration\" must be a number, not a text";
    QTest::newRow("number in a field") << file(1, R"("L_i": 2)") << "field \"L_i\" must be a text, not a number";
    QTest::newRow("null in a field") << file(1, R"("e8": null)") << "field \"e8\" must be a text, not null";
    QTest::newRow("fields as array") << file(1, {}).replace("{}", "[]") << "\"fields\" must be an object, not an array";
    QTest::newRow("exchanger as text") << file(1, {}, R"(, "exchanger": "Counterflow")") << "\"exchanger\" must be an object, not a text";
    QTest::newRow("exchanger input as bool") << file(1, {}, R"(, "exchanger": {"target": true})") << "exchanger input \"target\" must be a text, not true or false";
    QTest::newRow("array of a case") << QByteArray("[" + example + "]") << "the file holds a JSON array, not the object of a case";
    QTest::newRow("a bare value") << QByteArray("\"double-pipe-u case\"") << "the file is not JSON: ";
    QTest::newRow("no fluid") << QByteArray(R"({"format": "double-pipe-u case", "version": 1, "configuration": 1})") << "the case has no \"fluid\"";
    QTest::newRow("no configuration") << QByteArray(R"({"format": "double-pipe-u case", "version": 1, "fluid": "Air"})") << "the case has no \"configuration\"";
    // A fluid, configuration, arrangement or question that does not exist.
    QTest::newRow("oil") << file(1, {}).replace("Air", "Oil") << "the fluid \"Oil\" does not exist: it is \"Air\" or \"Water\"";
    QTest::newRow("lowercase water") << file(1, {}).replace("Air", "water") << "the fluid \"water\" does not exist";
    QTest::newRow("configuration 5") << file(5, {}) << "configuration 5 does not exist: it is 1, 2, 3 or 4";
    QTest::newRow("configuration 0") << file(0, {}) << "configuration 0 does not exist";
    QTest::newRow("configuration 1.5") << file(1, {}).replace("\"configuration\": 1", "\"configuration\": 1.5") << "configuration 1.5 does not exist";
    QTest::newRow("crossflow") << file(1, {}, R"(, "exchanger": {"arrangement": "Crossflow"})")
                               << "the arrangement \"Crossflow\" does not exist: it is one of \"Counterflow\", \"Parallel flow\"";
    QTest::newRow("unknown question") << file(1, {}, R"(, "exchanger": {"mode": "Length"})")
                                      << "the exchanger's question \"Length\" does not exist";
    // Too large, not UTF-8, not JSON.
    QTest::newRow("over 1 MiB") << QByteArray(example).append(QByteArray(1024 * 1024, ' '))
                                << "the file is larger than 1 MiB";
    QTest::newRow("Latin-1 byte") << file(1, "\"L_i\": \"2\xb5m\"") << "the file is not UTF-8 text: byte";
    QTest::newRow("overlong slash") << file(1, "\"L_i\": \"\xc0\xaf\"") << "is not UTF-8";
    QTest::newRow("surrogate") << file(1, "\"L_i\": \"\xed\xa0\x80\"") << "is not UTF-8";
    QTest::newRow("cut short sequence") << QByteArray(example).append("\xe2\x82") << "is not UTF-8";
    QTest::newRow("UTF-16") << QByteArray("\xff\xfe{\0}\0", 6) << "byte 0 (0xff) is not UTF-8";
    QTest::newRow("cut short") << example.left(example.size() / 2) << "the file is not JSON: ";
    QTest::newRow("lone continuation byte") << QByteArray("\xbf") << "byte 0 (0xbf) is not UTF-8";
    QTest::newRow("continuation byte in a field") << file(1, "\"L_i\": \"2\xbf\"") << "(0xbf) is not UTF-8";
    QTest::newRow("continuation byte after a letter") << file(1, "\"L_i\": \"\xc3\xa9\xbf\"") << "(0xbf) is not UTF-8";
    QTest::newRow("empty") << QByteArray() << "the file is empty";
    QTest::newRow("typed Uo as number") << file(1, {}, R"(, "exchanger": {"typed_Uo": 640})")
                                        << "exchanger input \"typed_Uo\" must be a text, not a number";
    QTest::newRow("typed Uo as null") << file(1, {}, R"(, "exchanger": {"typed_Uo": null})")
                                      << "exchanger input \"typed_Uo\" must be a text, not null";
    QTest::newRow("typed Uo misspelt") << file(1, {}, R"(, "exchanger": {"typed_uo": "640"})")
                                       << "the exchanger has no input \"typed_uo\"";
    QTest::newRow("trailing comma") << file(1, R"("L_i": "2",)") << "the file is not JSON: ";
}

void TestCases::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const cases::Reading reading = cases::read(bytes);
    QVERIFY(!reading.value);
    QVERIFY2(reading.message.contains(message), qPrintable(reading.message));
}

void TestCases::refusedFiles()
{
    QTemporaryDir dir;
    QCOMPARE(cases::readFile(dir.filePath("missing.dpu")).message,
             QStringLiteral("the file cannot be opened: No such file or directory"));
    QVERIFY(cases::readFile(dir.path()).message.startsWith(QStringLiteral("the file cannot be opened: ")));
    // A file without a size of its own is still cut at 1 MiB.
    QVERIFY(cases::readFile(QStringLiteral("/dev/zero")).message.contains(QStringLiteral("larger than 1 MiB")));
    QFile big(dir.filePath("big.dpu"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(example).append(QByteArray(1024 * 1024, '\n')));
    big.close();
    QVERIFY(cases::readFile(big.fileName()).message.contains(QStringLiteral("larger than 1 MiB")));
    QFile good(dir.filePath("good.dpu"));
    QVERIFY(good.open(QIODevice::WriteOnly));
    good.write(example);
    good.close();
    QVERIFY(cases::readFile(good.fileName()).value);
}

void TestCases::readsTheVersion2Example()
{
    const cases::Reading reading = cases::read(example2);
    QVERIFY2(reading.value, qPrintable(reading.message));
    const cases::Case& c = *reading.value;
    QCOMPARE(c.inputs.model, thermal::Model::Refined);
    QCOMPARE(c.inputs.configuration, 2);
    QCOMPARE(c.inputs[Field::e6], std::string("3.7"));
    thermal::StreamsTexts expected = thermal::startingStreams("Water");
    expected.inner.pressure = "2";
    expected.inner.flow = "Mass flow";
    expected.inner.mass_flow = "0.2";
    expected.annulus.fluid = "Fluid of your own";
    expected.annulus.density = "870";
    expected.annulus.viscosity = "0.03";
    expected.annulus.specific_heat = "2100";
    expected.annulus.conductivity = "0.14";
    QVERIFY(c.inputs.streams == expected);
    QVERIFY(!c.exchanger);
}

void TestCases::streamsMissingKeys()
{
    // A stream input missing takes its starting value, a stream's fluid the case's fluid; a
    // missing model is Classic and missing streams are the starting ones.
    cases::Reading r = cases::read(file2(R"(, "streams": {"annulus": {"flow": "Mass flow", "mass_flow": "0.1"}})"));
    QVERIFY2(r.value, qPrintable(r.message));
    QCOMPARE(r.value->inputs.model, thermal::Model::Classic);
    thermal::StreamsTexts expected = thermal::startingStreams("Air");
    expected.annulus.flow = "Mass flow";
    expected.annulus.mass_flow = "0.1";
    QVERIFY(r.value->inputs.streams == expected);
    QCOMPARE(r.value->inputs.streams.annulus.fluid, std::string("Air"));

    r = cases::read(file2(R"(, "model": "Refined with entrance effects")"));
    QVERIFY2(r.value, qPrintable(r.message));
    QCOMPARE(r.value->inputs.model, thermal::Model::RefinedWithEntrance);
    QVERIFY(r.value->inputs.streams == thermal::startingStreams("Air"));
    r = cases::read(file2(R"x(, "model": "Textbook (fully developed, no wall correction)")x"));
    QVERIFY2(r.value, qPrintable(r.message));
    QCOMPARE(r.value->inputs.model, thermal::Model::Textbook);

    // A version-1 case has the starting streams of its own fluid.
    r = cases::read(file(1, {}));
    QVERIFY2(r.value, qPrintable(r.message));
    QCOMPARE(r.value->inputs.model, thermal::Model::Classic);
    QVERIFY(r.value->inputs.streams == thermal::startingStreams("Air"));
}

void TestCases::version_data()
{
    QTest::addColumn<QByteArray>("fluid");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("input"); // a StreamInput changed in the annulus, or -1
    QTest::addColumn<int>("written");
    for (const QByteArray fluid : {"Air", "Water"}) {
        QTest::addRow("%s, Classic, starting streams", fluid.constData()) << fluid << 0 << -1 << 1;
        QTest::addRow("%s, Refined, starting streams", fluid.constData()) << fluid << 1 << -1 << 2;
        QTest::addRow("%s, with entrance effects", fluid.constData()) << fluid << 2 << -1 << 2;
        QTest::addRow("%s, Textbook", fluid.constData()) << fluid << 3 << -1 << 2;
        for (int i = 0; i < thermal::streamInputCount; ++i)
            QTest::addRow("%s, Classic, %s changed", fluid.constData(),
                          thermal::streamInputKey(thermal::StreamInput(i)).data())
                << fluid << 0 << i << 2;
    }
}

void TestCases::version()
{
    QFETCH(QByteArray, fluid);
    QFETCH(int, model);
    QFETCH(int, input);
    QFETCH(int, written);
    cases::Case c = awkwardCase(1, true, fluid == "Air" ? 0 : 1);
    QCOMPARE(c.inputs.fluid, fluid.toStdString());
    c.inputs.model = thermal::Model(model);
    c.inputs.streams = thermal::startingStreams(c.inputs.fluid);
    if (input >= 0) {
        std::string& text = c.inputs.streams.annulus[thermal::StreamInput(input)];
        // Another text the reader takes for that input.
        if (input == int(thermal::StreamInput::Fluid))
            text = fluid == "Air" ? "Water" : "Air";
        else if (input == int(thermal::StreamInput::Flow))
            text = "Mass flow";
        else
            text += "0";
    }
    const QByteArray bytes = cases::write(c);
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    QCOMPARE(root.value("version").toInt(), written);
    // Version 1 is the file as before there were streams, with none of their keys.
    QCOMPARE(root.contains("model"), written == 2);
    QCOMPARE(root.contains("streams"), written == 2);
    QCOMPARE(cases::needsStreams(c), written == 2);
    const cases::Reading back = cases::read(bytes);
    QVERIFY2(back.value && *back.value == c, qPrintable(back.message + QLatin1Char('\n') + bytes));
}

void TestCases::streamsRoundTrip_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("innerFluid");
    QTest::addColumn<QByteArray>("annulusFluid");
    QTest::addColumn<bool>("exchanger");
    QTest::newRow("Refined, water and engine oil") << 1 << QByteArray("Water") << QByteArray("Engine oil") << true;
    QTest::newRow("entrance effects, glycol and own") << 2 << QByteArray("Ethylene glycol–water")
                                                      << QByteArray("Fluid of your own") << false;
    QTest::newRow("Textbook, water and engine oil")
        << 3 << QByteArray("Water") << QByteArray("Engine oil") << true;
    QTest::newRow("Classic, own and air") << 0 << QByteArray("Fluid of your own") << QByteArray("Air") << true;
    QTest::newRow("Refined, glycerin and propylene glycol") << 1 << QByteArray("Glycerin")
                                                            << QByteArray("Propylene glycol–water") << false;
}

void TestCases::streamsRoundTrip()
{
    QFETCH(int, model);
    QFETCH(QByteArray, innerFluid);
    QFETCH(QByteArray, annulusFluid);
    QFETCH(bool, exchanger);
    // Every awkward text in every input that holds a text, in turn, and both flows.
    for (int shift = 0; shift < int(std::size(awkward)); ++shift) {
        cases::Case c = awkwardCase(2, true, shift);
        c.inputs.model = thermal::Model(model);
        if (exchanger)
            c.exchanger = thermal::ExchangerTexts{};
        for (const thermal::Stream s : {thermal::Stream::Inner, thermal::Stream::Annulus}) {
            thermal::StreamTexts& texts = c.inputs.streams[s];
            texts.fluid = (s == thermal::Stream::Inner ? innerFluid : annulusFluid).toStdString();
            texts.flow = std::string(thermal::flowTexts[std::size_t(shift + int(s)) % 2]);
            for (int i = 0; i < thermal::streamInputCount; ++i) {
                const auto input = thermal::StreamInput(i);
                if (input != thermal::StreamInput::Fluid && input != thermal::StreamInput::Flow)
                    texts[input] = awkward[std::size_t(i + shift + 3 * int(s)) % std::size(awkward)];
            }
        }
        const QByteArray bytes = cases::write(c);
        QVERIFY2(bytes.contains("\n    \"version\": 2,\n"), bytes.constData());
        const cases::Reading back = cases::read(bytes);
        QVERIFY2(back.value, qPrintable(back.message));
        QVERIFY2(*back.value == c, bytes.constData());
        QCOMPARE(cases::write(*back.value), bytes);
    }
}

void TestCases::writtenStreams()
{
    // The example read and written: the shape of a version-2 file, byte for byte. The own
    // properties stand where a fluid of the user's own reads them, and are left out where they
    // are empty and not read.
    const cases::Reading r = cases::read(example2);
    QVERIFY2(r.value, qPrintable(r.message));
    const QByteArray written = cases::write(*r.value);
    const QByteArray expected = "{\n"
                                "    \"format\": \"double-pipe-u case\",\n"
                                "    \"version\": 2,\n"
                                "    \"configuration\": 2,\n"
                                "    \"fields\": {\n"
                                "        \"L_i\": \"3\",\n"
                                "        \"L_o\": \"3\",\n"
                                "        \"T_bi\": \"25\",\n"
                                "        \"T_bo\": \"80\",\n"
                                "        \"e1\": \"20.9\",\n"
                                "        \"e2\": \"40.9\",\n"
                                "        \"e3\": \"26.7\",\n"
                                "        \"e4\": \"48.3\",\n"
                                "        \"e5\": \"2.9\",\n"
                                "        \"e6\": \"3.7\",\n"
                                "        \"e_i\": \"0.045\",\n"
                                "        \"e_o\": \"0.045\",\n"
                                "        \"v_i\": \"1\",\n"
                                "        \"v_o\": \"0.8\"\n"
                                "    },\n"
                                "    \"fluid\": \"Water\",\n"
                                "    \"model\": \"Refined\",\n"
                                "    \"streams\": {\n"
                                "        \"annulus\": {\n"
                                "            \"conductivity\": \"0.14\",\n"
                                "            \"density\": \"870\",\n"
                                "            \"flow\": \"Velocity (main window)\",\n"
                                "            \"fluid\": \"Fluid of your own\",\n"
                                "            \"fraction\": \"30\",\n"
                                "            \"mass_flow\": \"\",\n"
                                "            \"pressure\": \"1.01325\",\n"
                                "            \"specific_heat\": \"2100\",\n"
                                "            \"viscosity\": \"0.03\"\n"
                                "        },\n"
                                "        \"inner\": {\n"
                                "            \"flow\": \"Mass flow\",\n"
                                "            \"fluid\": \"Water\",\n"
                                "            \"fraction\": \"30\",\n"
                                "            \"mass_flow\": \"0.2\",\n"
                                "            \"pressure\": \"2\"\n"
                                "        }\n"
                                "    }\n"
                                "}\n";
    QCOMPARE(written, expected);
    // A property typed for a fluid that does not read it is kept all the same.
    cases::Case c = *r.value;
    c.inputs.streams.inner.viscosity = "0.001";
    const QJsonObject inner =
        QJsonDocument::fromJson(cases::write(c)).object().value("streams").toObject().value("inner").toObject();
    QCOMPARE(inner.keys(), (QStringList{"flow", "fluid", "fraction", "mass_flow", "pressure", "viscosity"}));
    QVERIFY(*cases::read(cases::write(c)).value == c);
}

void TestCases::streamsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const auto streams = [](const QByteArray& inside) { return file2(R"(, "streams": {)" + inside + "}"); };
    const auto inner = [&](const QByteArray& inside) { return streams(R"("inner": {)" + inside + "}"); };
    // Keys that do not exist.
    QTest::newRow("model in version 1") << file(1, {}, R"(, "model": "Refined")")
                                        << "a case of version 1 has no key \"model\": it came with version 2";
    QTest::newRow("streams in version 1") << file(1, {}, R"(, "streams": {})")
                                          << "a case of version 1 has no key \"streams\": it came with version 2";
    QTest::newRow("unknown key in version 2") << file2(R"(, "currency": "SI")") << "a case has no key \"currency\"";
    QTest::newRow("unknown stream") << streams(R"("outer": {})")
                                    << "there is no stream \"outer\": the streams are \"inner\" and \"annulus\"";
    QTest::newRow("stream by its name") << streams(R"("inner tube": {})") << "there is no stream \"inner tube\"";
    QTest::newRow("unknown input") << inner(R"("temperature": "20")") << "stream \"inner\" has no input \"temperature\"";
    QTest::newRow("input by its label") << streams(R"("annulus": {"mass flow": "0.1"})")
                                        << "stream \"annulus\" has no input \"mass flow\"";
    // A model, fluid or flow that does not exist.
    QTest::newRow("unknown model") << file2(R"(, "model": "refined")")
                                   << "the model \"refined\" does not exist: it is one of \"Classic\", \"Refined\", "
                                      "\"Refined with entrance effects\"";
    QTest::newRow("unknown fluid") << inner(R"("fluid": "Oil")")
                                   << "the fluid \"Oil\" of stream \"inner\" does not exist: it is one of \"Water\", "
                                      "\"Air\", \"Ethylene glycol–water\", \"Propylene glycol–water\", \"Ethylene glycol\", "
                                      "\"Glycerin\", \"Engine oil\", \"Fluid of your own\"";
    QTest::newRow("glycol with a hyphen") << streams(R"("annulus": {"fluid": "Ethylene glycol-water"})")
                                          << "the fluid \"Ethylene glycol-water\" of stream \"annulus\" does not exist";
    QTest::newRow("unknown flow")
        << inner(R"("flow": "Velocity")")
        << "the flow \"Velocity\" of stream \"inner\" does not exist: it is one of "
           "\"Velocity (main window)\", \"Mass flow\", \"From the energy balance\"";
    QTest::newRow("empty flow") << streams(R"("annulus": {"flow": ""})") << "the flow \"\" of stream \"annulus\" does not exist";
    // Values of the wrong type.
    QTest::newRow("model as number") << file2(R"(, "model": 1)") << "\"model\" must be a text, not a number";
    QTest::newRow("model as null") << file2(R"(, "model": null)") << "\"model\" must be a text, not null";
    QTest::newRow("streams as array") << file2(R"(, "streams": [])") << "\"streams\" must be an object, not an array";
    QTest::newRow("stream as text") << streams(R"("inner": "Water")") << "stream \"inner\" must be an object, not a text";
    QTest::newRow("mass flow as number") << inner(R"("mass_flow": 0.2)")
                                         << "\"mass_flow\" of stream \"inner\" must be a text, not a number";
    QTest::newRow("pressure as bool") << streams(R"("annulus": {"pressure": false})")
                                      << "\"pressure\" of stream \"annulus\" must be a text, not true or false";
    QTest::newRow("fluid as object") << inner(R"("fluid": {})") << "\"fluid\" of stream \"inner\" must be a text, not an object";
    QTest::newRow("density as null") << inner(R"("density": null)") << "\"density\" of stream \"inner\" must be a text, not null";
}

void TestCases::streamsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const cases::Reading reading = cases::read(bytes);
    QVERIFY(!reading.value);
    QVERIFY2(reading.message.contains(message), qPrintable(reading.message));
}

void TestCases::readsTheDesignExample()
{
    const cases::Reading reading = cases::read(example3);
    QVERIFY2(reading.value, qPrintable(reading.message));
    const cases::Case& c = *reading.value;
    QVERIFY(c.design);
    thermal::DesignTexts expected;
    expected.m_i = "0.3";
    expected.m_o = "0.5";
    expected.dp_max_i = ""; // emptied: no limit
    expected.dp_max_o = "50";
    expected.inner_dn_min = "15";
    expected.inner_dn_max = "50";
    expected.outer_dn_max = "100";
    QVERIFY(*c.design == expected);
    QCOMPARE(c.exchanger->mode, std::string("Length for an annulus outlet"));
    QCOMPARE(c.inputs.streams.annulus.mass_flow, std::string("0.5"));
}

void TestCases::designMissingKeys()
{
    // A design input missing takes its starting value; an empty design part is a design all the
    // same, of the starting inputs, and a case without one has none.
    cases::Reading r = cases::read(file2(R"(, "design": {"m_o": " 1e-1", "outer_dn_max": ""})"));
    QVERIFY2(r.value && r.value->design, qPrintable(r.message));
    thermal::DesignTexts expected;
    expected.m_o = " 1e-1";
    QVERIFY(*r.value->design == expected);
    QCOMPARE(r.value->design->section_length, std::string("6"));
    QCOMPARE(r.value->design->R_fo, std::string("0"));
    QCOMPARE(r.value->design->dp_max_i, std::string("70")); // about 10 psi

    r = cases::read(file2(R"(, "design": {})"));
    QVERIFY2(r.value && r.value->design, qPrintable(r.message));
    QVERIFY(*r.value->design == thermal::DesignTexts{});

    r = cases::read(example2);
    QVERIFY2(r.value, qPrintable(r.message));
    QVERIFY(!r.value->design);
}

void TestCases::designRoundTrip_data()
{
    QTest::addColumn<bool>("streams");
    QTest::addColumn<bool>("exchanger");
    QTest::newRow("Classic, starting streams, no exchanger") << false << false;
    QTest::newRow("Classic, starting streams, an exchanger") << false << true;
    QTest::newRow("Refined with streams of its own") << true << true;
}

void TestCases::designRoundTrip()
{
    QFETCH(bool, streams);
    QFETCH(bool, exchanger);
    // Every awkward text in every design input in turn.
    for (int shift = 0; shift < int(std::size(awkward)); ++shift) {
        cases::Case c = awkwardCase(1, true, shift);
        c.inputs.streams = thermal::startingStreams(c.inputs.fluid);
        if (streams) {
            c.inputs.model = thermal::Model::Refined;
            c.inputs.streams.annulus.fluid = "Engine oil";
        }
        if (exchanger)
            c.exchanger = thermal::ExchangerTexts{std::string(thermal::arrangementTexts[0]), "20", "100",
                                                  std::string(thermal::askedTexts[2]), "60"};
        const QByteArray without = cases::write(c);
        thermal::DesignTexts design;
        for (int i = 0; i < thermal::designInputCount; ++i)
            design[thermal::DesignInput(i)] = awkward[std::size_t(i + shift) % std::size(awkward)];
        c.design = design;
        const QByteArray bytes = cases::write(c);
        // A design is kept in version 2 alone: a Classic case with the starting streams gains no
        // model or streams for it.
        QVERIFY2(bytes.contains("\n    \"version\": 2,\n"), bytes.constData());
        QVERIFY(cases::needsVersion2(c));
        QCOMPARE(cases::needsStreams(c), streams);
        const QJsonObject root = QJsonDocument::fromJson(bytes).object();
        QCOMPARE(root.contains("model"), streams);
        QCOMPARE(root.contains("streams"), streams);
        QCOMPARE(root.value("design").toObject().size(), thermal::designInputCount);
        const cases::Reading back = cases::read(bytes);
        QVERIFY2(back.value, qPrintable(back.message));
        QVERIFY2(*back.value == c, bytes.constData());
        QVERIFY(*back.value->design == design);
        QCOMPARE(cases::write(*back.value), bytes);
        // "Try fins" is kept in version 3, under "bundle"; a bare design writes no key for it.
        QVERIFY(!root.value("design").toObject().contains("bundle"));
        cases::Case finned = c;
        finned.design->try_fins = true;
        const QByteArray fins = cases::write(finned);
        QVERIFY2(fins.contains("\n    \"version\": 3,\n"), fins.constData());
        QCOMPARE(QJsonDocument::fromJson(fins).object().value("design").toObject().value("bundle").toString(),
                 QStringLiteral("Try fins"));
        const cases::Reading finnedBack = cases::read(fins);
        QVERIFY2(finnedBack.value, qPrintable(finnedBack.message));
        QVERIFY(finnedBack.value->design->try_fins);
        QVERIFY(*finnedBack.value == finned);
        // Without its design, the case is written as it was before it had one.
        c.design.reset();
        QCOMPARE(cases::needsVersion2(c), streams);
        QCOMPARE(cases::write(c), without);
        QVERIFY2(without.contains(streams ? "\n    \"version\": 2,\n" : "\n    \"version\": 1,\n"),
                 without.constData());
        QVERIFY(!without.contains("design"));
    }
}

void TestCases::designRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const auto design = [](const QByteArray& inside) { return file2(R"(, "design": {)" + inside + "}"); };
    QTest::newRow("design in version 1") << file(1, {}, R"(, "design": {})")
                                         << "a case of version 1 has no key \"design\": it came with version 2";
    QTest::newRow("unknown input") << design(R"("m_i": "0.3", "duty": "40")") << "the design has no input \"duty\"";
    QTest::newRow("input by its caption") << design(R"("Section length": "6")")
                                          << "the design has no input \"Section length\"";
    QTest::newRow("input in another case") << design(R"("M_i": "0.3")") << "the design has no input \"M_i\"";
    QTest::newRow("design as array") << file2(R"(, "design": [])") << "\"design\" must be an object, not an array";
    QTest::newRow("design as text") << file2(R"(, "design": "")") << "\"design\" must be an object, not a text";
    QTest::newRow("design as null") << file2(R"(, "design": null)") << "\"design\" must be an object, not null";
    QTest::newRow("mass flow as number") << design(R"("m_i": 0.3)")
                                         << "design input \"m_i\" must be a text, not a number";
    QTest::newRow("limit as null") << design(R"("dp_max_o": null)")
                                   << "design input \"dp_max_o\" must be a text, not null";
    QTest::newRow("DN as array") << design(R"("outer_dn_max": [100])")
                                 << "design input \"outer_dn_max\" must be a text, not an array";
    QTest::newRow("fouling as bool") << design(R"("R_fi": true)")
                                     << "design input \"R_fi\" must be a text, not true or false";
    QTest::newRow("bundle in version 2") << design(R"("bundle": "Try fins")")
                                         << "a case of version 2 has no design input \"bundle\": it came with version 3";
    const auto design3 = [](const QByteArray& inside) {
        QByteArray bytes = file2(R"(, "design": {)" + inside + "}");
        bytes.replace("\"version\": 2", "\"version\": 3");
        return bytes;
    };
    QTest::newRow("bundle not in the menu") << design3(R"("bundle": "Fins")")
                                            << "design input \"bundle\" must be \"Bare, as the form\" or \"Try fins\", not \"Fins\"";
    QTest::newRow("bundle as bool") << design3(R"("bundle": true)")
                                    << "design input \"bundle\" must be a text, not true or false";
}

void TestCases::designRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const cases::Reading reading = cases::read(bytes);
    QVERIFY(!reading.value);
    QVERIFY2(reading.message.contains(message), qPrintable(reading.message));
}

void TestCases::sizeLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    QTest::newRow("exactly 1 MiB") << cases::maxFileSize << true;
    QTest::newRow("one byte over") << cases::maxFileSize + 1 << false;
}

void TestCases::sizeLimit()
{
    QFETCH(qint64, size);
    QFETCH(bool, read);
    // The example, blanks before its closing brace up to `size` bytes: read as bytes and as a file.
    QByteArray bytes = example;
    bytes.insert(bytes.lastIndexOf('}'), QByteArray(size - bytes.size(), ' '));
    QCOMPARE(qint64(bytes.size()), size);
    QTemporaryDir dir;
    QFile f(dir.filePath("large.dpu"));
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == size);
    f.close();
    for (const cases::Reading& r : {cases::read(bytes), cases::readFile(f.fileName())}) {
        QCOMPARE(bool(r.value), read);
        if (read)
            QCOMPARE(r.value->inputs[Field::e8], std::string("0.0002"));
        else
            QCOMPARE(r.message, QStringLiteral("the file is larger than 1 MiB: a case is a few hundred bytes"));
    }
}

void TestCases::material_data() {
    QTest::addColumn<QByteArray>("example"); // the case the material is chosen in
    QTest::addColumn<QString>("material");
    QTest::newRow("version 1, Classic, copper") << example << QStringLiteral("Copper");
    QTest::newRow("version 2, Refined, stainless 316") << example2 << QStringLiteral("Stainless steel AISI 316");
    QTest::newRow("version 2 with a design, titanium") << example3 << QStringLiteral("Titanium");
}

void TestCases::material() {
    // A material other than the default is kept in version 3 alone; with the default the case is
    // written byte for byte as before there was a choice.
    QFETCH(QByteArray, example);
    QFETCH(QString, material);
    cases::Case c = *cases::read(example).value;
    QCOMPARE(c.inputs.material, std::string(thermal::defaultMaterialText));
    const QByteArray before = cases::write(c);
    QVERIFY(!before.contains("material"));
    QVERIFY(!before.contains("\"version\": 3"));
    c.inputs.material = material.toStdString();
    QVERIFY(cases::needsVersion3(c));
    const QByteArray bytes = cases::write(c);
    QVERIFY2(bytes.contains("\n    \"version\": 3,\n"), bytes.constData());
    QVERIFY2(bytes.contains("\n    \"material\": \"" + material.toUtf8() + "\""), bytes.constData());
    const cases::Reading back = cases::read(bytes);
    QVERIFY2(back.value, qPrintable(back.message));
    QVERIFY(*back.value == c);
    QCOMPARE(cases::write(*back.value), bytes);
    // Back to the default: the bytes of before.
    c.inputs.material = std::string(thermal::defaultMaterialText);
    QVERIFY(!(*back.value == c));
    QCOMPARE(cases::write(c), before);
}

void TestCases::materialRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const auto three = [](const QByteArray& more) {
        return R"({"format": "double-pipe-u case", "version": 3, "fluid": "Air", "configuration": 4, "fields": {})"
               + more + "}";
    };
    QTest::newRow("unknown material")
        << three(R"(, "material": "Brass")")
        << "the tube material \"Brass\" does not exist: it is one of \"Steel, k = 60 W/(m·K)\", \"Plain carbon "
           "steel\", \"Stainless steel AISI 304\", \"Stainless steel AISI 316\", \"Copper\", \"Cartridge brass\", "
           "\"Aluminium\", \"Titanium\"";
    QTest::newRow("material in lower case") << three(R"(, "material": "copper")")
                                            << "the tube material \"copper\" does not exist";
    QTest::newRow("material as number") << three(R"(, "material": 401)") << "\"material\" must be a text, not a number";
    QTest::newRow("material in version 2") << file2(R"(, "material": "Copper")")
                                           << "a case of version 2 has no key \"material\": it came with version 3";
}

void TestCases::materialRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const cases::Reading reading = cases::read(bytes);
    QVERIFY(!reading.value);
    QVERIFY2(reading.message.contains(message), qPrintable(reading.message));
}

void TestCases::balance_data() {
    QTest::addColumn<bool>("flow");    // the annulus flow from the energy balance
    QTest::addColumn<bool>("target2"); // a second target typed
    QTest::newRow("both") << true << true;
    QTest::newRow("the flow alone") << true << false;
    QTest::newRow("a second target alone") << false << true;
}

void TestCases::balance() {
    // A flow from the energy balance and its second target are kept in version 3 alone; without
    // them the case is written byte for byte as before.
    QFETCH(bool, flow);
    QFETCH(bool, target2);
    cases::Case c = *cases::read(example).value;
    c.inputs.model = thermal::Model::Refined;
    c.inputs.streams.annulus.fluid = "Engine oil";
    const QByteArray before = cases::write(c);
    QVERIFY(before.contains("\n    \"version\": 2,\n"));
    if (flow) c.inputs.streams.annulus.flow = thermal::flowTexts[2];
    if (target2) c.exchanger->target_2 = " 7_5 ";
    const QByteArray bytes = cases::write(c);
    QVERIFY2(bytes.contains("\n    \"version\": 3,\n"), bytes.constData());
    QVERIFY(cases::needsVersion3(c));
    QCOMPARE(bytes.contains("        \"target_2\": \" 7_5 \"\n"), target2);
    QCOMPARE(bytes.contains("\"flow\": \"From the energy balance\""), flow);
    const cases::Reading back = cases::read(bytes);
    QVERIFY2(back.value, qPrintable(back.message));
    QVERIFY(*back.value == c);
    QCOMPARE(cases::write(*back.value), bytes);
    // Without them, as before.
    c.inputs.streams.annulus.flow = thermal::flowTexts[0];
    c.exchanger->target_2.clear();
    QVERIFY(!cases::needsVersion3(c));
    QCOMPARE(cases::write(c), before);
    // A version 2 file knows neither.
    QByteArray two = bytes;
    two.replace("\"version\": 3", "\"version\": 2");
    const cases::Reading refused = cases::read(two);
    QVERIFY(!refused.value);
    QVERIFY2(refused.message.contains(
                 target2 ? "\"target_2\": it came with version 3"
                         : "has no flow \"From the energy balance\" (stream \"annulus\"): it came "
                           "with version 3"),
             qPrintable(refused.message));
}

void TestCases::bundle_data()
{
    QTest::addColumn<bool>("refined");
    QTest::newRow("refined") << true;
    QTest::newRow("classic") << false; // kept though Classic reads it not
}

void TestCases::bundle()
{
    // The tubes and their fins are kept as typed in version 3's "bundle" part; one bare tube is
    // written byte for byte as before, whatever its fins' texts hold.
    QFETCH(bool, refined);
    cases::Case c = *cases::read(example).value;
    if (refined)
        c.inputs.model = thermal::Model::Refined;
    const QByteArray before = cases::write(c);
    c.inputs.bundle.fin_height = "19";
    QCOMPARE(cases::write(c), before);
    QVERIFY(!cases::needsVersion3(c));
    c.inputs.bundle = {"7", "20", " 12_7 ", "0.9"};
    const QByteArray bytes = cases::write(c);
    QVERIFY(cases::needsVersion3(c));
    QVERIFY2(bytes.contains("\n    \"version\": 3,\n"), bytes.constData());
    QVERIFY2(bytes.contains("    \"bundle\": {\n        \"fin_height\": \" 12_7 \",\n        \"fin_thickness\": "
                            "\"0.9\",\n        \"fins\": \"20\",\n        \"tubes\": \"7\"\n    },\n"),
             bytes.constData());
    const cases::Reading back = cases::read(bytes);
    QVERIFY2(back.value, qPrintable(back.message));
    QVERIFY(*back.value == c);
    QCOMPARE(back.value->inputs.bundle, c.inputs.bundle);
    QCOMPARE(cases::write(*back.value), bytes);
    // Several bare tubes are a bundle too.
    c.inputs.bundle = {"3", "0", "12.7", "0.9"};
    QVERIFY(cases::needsVersion3(c));
    QCOMPARE(cases::read(cases::write(c)).value->inputs.bundle, c.inputs.bundle);
    // A key missing takes its starting text.
    QByteArray part = bytes;
    part.replace("        \"fin_height\": \" 12_7 \",\n", "");
    QCOMPARE(cases::read(part).value->inputs.bundle.fin_height, std::string("12.7"));

    // Refused: in a version 2 file, an unknown key, a number where a text must be, not an object.
    const std::pair<QByteArray, QByteArray> refusals[] = {
        {"\"version\": 3", "\"version\": 2"},
        {"\"tubes\": \"7\"", "\"rows\": \"7\""},
        {"\"tubes\": \"7\"", "\"tubes\": 7"},
    };
    const QString messages[] = {
        QStringLiteral("a case of version 2 has no key \"bundle\": it came with version 3"),
        QStringLiteral("the bundle has no input \"rows\""),
        QStringLiteral("bundle input \"tubes\" must be a text, not a number"),
    };
    for (std::size_t i = 0; i < std::size(refusals); ++i) {
        QByteArray wrong = bytes;
        wrong.replace(refusals[i].first, refusals[i].second);
        const cases::Reading r = cases::read(wrong);
        QVERIFY(!r.value);
        QCOMPARE(r.message, messages[i]);
    }
    QByteArray notObject = bytes;
    notObject.replace(notObject.indexOf("{\n        \"fin_height"), notObject.indexOf("},\n", notObject.indexOf("\"bundle\""))
                      + 1 - notObject.indexOf("{\n        \"fin_height"), "\"7\"");
    QCOMPARE(cases::read(notObject).message, QStringLiteral("\"bundle\" must be an object, not a text"));
}

void TestCases::hairpinBank_data() {
    QTest::addColumn<QString>("key"); // the one bank input changed
    QTest::addColumn<QString>("text");
    QTest::newRow("built as hairpins") << "construction" << "Hairpins";
    QTest::newRow("a leg typed") << "leg_length" << " 6_1 ";
    QTest::newRow("a count typed") << "hairpin_count" << "12";
    QTest::newRow("inner branches") << "inner_branches" << "3";
    QTest::newRow("annulus branches") << "annulus_branches" << "2";
}

void TestCases::hairpinBank() {
    // A bank's inputs are kept in version 3 alone, all five of them, each text as typed; a case
    // without them is written byte for byte as before, whatever its version.
    QFETCH(QString, key);
    QFETCH(QString, text);
    cases::Case c = *cases::read(example).value;
    const QByteArray before = cases::write(c);
    QVERIFY(!cases::hasBankInputs(c) && !cases::needsVersion3(c));
    thermal::ExchangerTexts& x = *c.exchanger;
    std::string* member = key == "construction"     ? &x.construction
                          : key == "leg_length"     ? &x.leg_length
                          : key == "hairpin_count"  ? &x.hairpin_count
                          : key == "inner_branches" ? &x.inner_branches
                                                    : &x.annulus_branches;
    *member = text.toStdString();
    QVERIFY(cases::hasBankInputs(c) && cases::needsVersion3(c));
    QVERIFY(cases::needsVersion2(c)); // not a case older programs calculate the same
    const QByteArray bytes = cases::write(c);
    QVERIFY2(bytes.contains("\n    \"version\": 3,\n"), bytes.constData());
    for (const char* k : {"construction", "leg_length", "hairpin_count", "inner_branches", "annulus_branches"})
        QVERIFY2(bytes.contains(QByteArray("        \"") + k + "\": "), k);
    QVERIFY(bytes.contains(("\"" + key + "\": \"" + text + "\"").toUtf8()));
    const cases::Reading back = cases::read(bytes);
    QVERIFY2(back.value, qPrintable(back.message));
    QVERIFY(*back.value == c);
    QCOMPARE(cases::write(*back.value), bytes);
    *member = key == "construction" ? "Straight pipes" : key.endsWith("branches") ? "1" : "";
    QCOMPARE(cases::write(c), before);
    // A version 2 file knows none of them, by name; an unknown construction is refused.
    QByteArray three = bytes;
    three.replace("\"version\": 3", "\"version\": 2");
    const cases::Reading refused = cases::read(three);
    QVERIFY(!refused.value);
    QVERIFY2(refused.message.contains("it came with version 3"), qPrintable(refused.message));
    QByteArray coils = bytes;
    coils.replace("\"construction\": \"" + QByteArray(key == "construction" ? "Hairpins" : "Straight pipes") + "\"",
                  "\"construction\": \"Coils\"");
    const cases::Reading unknown = cases::read(coils);
    QVERIFY(!unknown.value);
    QVERIFY2(unknown.message.contains("the construction \"Coils\" does not exist"), qPrintable(unknown.message));
}

void TestCases::units_data()
{
    QTest::addColumn<bool>("streams"); // a model and streams of its own
    QTest::addColumn<bool>("design");
    QTest::newRow("classic") << false << false;
    QTest::newRow("streams") << true << false;
    QTest::newRow("streams and design") << true << true;
}

void TestCases::units()
{
    // A case in US customary units keeps every text as typed, with "units", in version 3; in SI
    // the same case is written byte for byte as before.
    QFETCH(bool, streams);
    QFETCH(bool, design);
    cases::Case c = *cases::read(example).value;
    if (streams) {
        c.inputs.model = thermal::Model::Refined;
        c.inputs.streams.annulus.fluid = "Engine oil";
    }
    if (design)
        c.design = thermal::DesignTexts{};
    const QByteArray si = cases::write(c);
    QVERIFY(!si.contains("\"units\""));
    c.units = thermal::UnitSystem::US;
    c.inputs.text[0] = " 6_5 ";
    // Streams that started in SI are of their own once the case is US customary: the starting
    // ones are those in psia.
    if (!streams)
        c.inputs.streams = cases::startingStreams(c.inputs.fluid, thermal::UnitSystem::US);
    const QByteArray bytes = cases::write(c);
    QVERIFY2(bytes.contains("\n    \"version\": 3,\n"), bytes.constData());
    QVERIFY2(bytes.contains("\n    \"units\": \"US customary\"\n"), bytes.constData());
    QVERIFY(bytes.contains("\"L_i\": \" 6_5 \""));
    QCOMPARE(bytes.contains("\"streams\""), streams);
    const cases::Reading back = cases::read(bytes);
    QVERIFY2(back.value, qPrintable(back.message));
    QVERIFY(*back.value == c);
    QCOMPARE(cases::write(*back.value), bytes);
    QVERIFY(!(*back.value == *cases::read(si).value));
    // One bare tube is written without the bundle: its fins' sizes come back as those the
    // Tubes and fins window starts with in the case's units, not as millimetres read as inches.
    QCOMPARE(back.value->inputs.bundle.fin_height, std::string("0.5"));
    thermal::BundleTexts starting;
    thermal::convertTexts(starting, thermal::UnitSystem::SI, thermal::UnitSystem::US);
    QCOMPARE(back.value->inputs.bundle, starting);
    QCOMPARE(cases::read(si).value->inputs.bundle, thermal::BundleTexts{});
    // Keys missing take their starting values in the case's units: 70 kPa in psi.
    if (design) {
        QByteArray without = bytes;
        const qsizetype at = without.indexOf("\"dp_max_i\"");
        without.remove(at, without.indexOf('\n', at) - at + 1);
        const cases::Reading missing = cases::read(without);
        QVERIFY2(missing.value, qPrintable(missing.message));
        QCOMPARE(missing.value->design->dp_max_i,
                 thermal::convertText(thermal::Quantity::PressureDropKPa, thermal::UnitSystem::SI,
                                      thermal::UnitSystem::US, "70"));
    }
}

void TestCases::refusedUnits_data()
{
    QTest::addColumn<QByteArray>("units");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown") << QByteArray("\"Imperial\"") << 3
                             << "the unit system \"Imperial\" does not exist: it is \"SI\" or \"US customary\"";
    QTest::newRow("case") << QByteArray("\"us customary\"") << 3
                          << "the unit system \"us customary\" does not exist: it is \"SI\" or \"US customary\"";
    QTest::newRow("number") << QByteArray("2") << 3 << "\"units\" must be a text, not a number";
    QTest::newRow("version 2") << QByteArray("\"US customary\"") << 2
                               << "a case of version 2 has no key \"units\": it came with version 3";
    QTest::newRow("version 1") << QByteArray("\"SI\"") << 1
                               << "a case of version 1 has no key \"units\": it came with version 3";
}

void TestCases::refusedUnits()
{
    QFETCH(QByteArray, units);
    QFETCH(int, version);
    QFETCH(QString, message);
    QByteArray bytes = example;
    bytes.replace(QByteArray("\"version\": 1"), "\"version\": " + QByteArray::number(version));
    bytes.replace(QByteArray("\"fluid\":"), "\"units\": " + units + ",\n    \"fluid\":");
    const cases::Reading reading = cases::read(bytes);
    QVERIFY(!reading.value);
    QCOMPARE(reading.message, message);
}

void TestCases::typedUo()
{
    // Kept as typed; absent or empty, Uo is calculated and nothing is written.
    QByteArray typed = example;
    typed.replace(R"("target": "60"})", R"("target": "60", "typed_Uo": " 6_40 "})");
    cases::Reading r = cases::read(typed);
    QVERIFY2(r.value && r.value->exchanger, qPrintable(r.message));
    QCOMPARE(r.value->exchanger->typed_Uo, std::string(" 6_40 "));
    const QByteArray written = cases::write(*r.value);
    QVERIFY2(written.contains("        \"typed_Uo\": \" 6_40 \"\n"), written.constData());
    QVERIFY(*cases::read(written).value == *r.value);

    const cases::Reading calculated = cases::read(example);
    QVERIFY(calculated.value);
    QCOMPARE(calculated.value->exchanger->typed_Uo, std::string());
    QVERIFY(*r.value != *calculated.value);
    r = cases::read(QByteArray(typed).replace("\" 6_40 \"", "\"\""));
    QVERIFY2(r.value, qPrintable(r.message));
    QVERIFY(*r.value == *calculated.value);
    // A case without a typed Uo is written byte for byte as before there was one.
    const QByteArray before = "{\n"
                              "    \"format\": \"double-pipe-u case\",\n"
                              "    \"version\": 1,\n"
                              "    \"configuration\": 1,\n"
                              "    \"exchanger\": {\n"
                              "        \"T_i_in\": \"80\",\n"
                              "        \"T_o_in\": \"15\",\n"
                              "        \"arrangement\": \"Counterflow\",\n"
                              "        \"mode\": \"Length for an inner outlet\",\n"
                              "        \"target\": \"60\"\n"
                              "    },\n"
                              "    \"fields\": {\n"
                              "        \"L_i\": \"2\",\n"
                              "        \"L_o\": \"2\",\n"
                              "        \"T_bi\": \"60\",\n"
                              "        \"T_bo\": \"20\",\n"
                              "        \"e1\": \"20\",\n"
                              "        \"e2\": \"50\",\n"
                              "        \"e3\": \"25\",\n"
                              "        \"e4\": \"\",\n"
                              "        \"e5\": \"\",\n"
                              "        \"e6\": \"\",\n"
                              "        \"e7\": \"0.0001\",\n"
                              "        \"e8\": \"0.0002\",\n"
                              "        \"e_i\": \"0.05\",\n"
                              "        \"e_o\": \"0.05\",\n"
                              "        \"v_i\": \"1\",\n"
                              "        \"v_o\": \"0.5\"\n"
                              "    },\n"
                              "    \"fluid\": \"Water\"\n"
                              "}\n";
    QCOMPARE(cases::write(*calculated.value), before);
    QCOMPARE(cases::write(*r.value), before);
}

void TestCases::refusedTargets_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("throughLink"); // saved to a symbolic link to it
    QTest::addColumn<QString>("message");
    using fixture::Special;
    for (const bool link : {false, true}) {
        const auto row = [&](Special kind, const char* message) {
            QTest::addRow("%s%s", fixture::specialName(kind), link ? " through a link" : "")
                << int(kind) << link << QString::fromUtf8(message);
        };
        row(Special::Folder, "it is a folder");
        row(Special::Fifo, "it is a named pipe (FIFO), not a regular file");
        row(Special::Socket, "it is a socket, not a regular file");
        row(Special::Device, "it is a device, not a regular file");
    }
}

void TestCases::refusedTargets()
{
    QFETCH(int, kind);
    QFETCH(bool, throughLink);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString special = dir.filePath("special");
    if (!fixture::makeSpecial(fixture::Special(kind), special))
        QSKIP("a device node needs root");
    const mode_t type = fixture::fileType(special);
    const QString path = throughLink ? dir.filePath("link.dpu") : special;
    if (throughLink)
        QVERIFY(QFile::link(special, path));
    QCOMPARE(cases::refusedTarget(path), message);
    QCOMPARE(cases::writeFile(path, awkwardCase(1, true, 0)), message);
    // Nothing replaced and nothing left beside it.
    QCOMPARE(fixture::fileType(special), type);
    if (throughLink)
        QCOMPARE(fixture::fileType(path), mode_t(S_IFLNK));
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System | QDir::Hidden).size(),
             throughLink ? 2 : 1);
}

void TestCases::theCaseItselfUnderAnyName()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("case.dpu");
    QCOMPARE(cases::writeFile(path, awkwardCase(2, true, 1)), QString());
    QVERIFY(QFile::link(path, dir.filePath("symbolic.dpu")));
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath("hard.dpu")).constData()), 0);
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    for (const QString& name : {path, dir.filePath("./case.dpu"), dir.filePath("sub/../case.dpu"),
                                dir.filePath("symbolic.dpu"), dir.filePath("hard.dpu")})
        QCOMPARE(cases::refusedTarget(name, {path}),
                 QStringLiteral("it is the case file “%1”, which it would replace").arg(path));
    // Another file, or a new name, may be written; so may a regular file through a link, which
    // writes the file linked to and keeps the link.
    QCOMPARE(cases::refusedTarget(dir.filePath("other.dpu"), {path}), QString());
    QCOMPARE(cases::saveWhole(dir.filePath("other.dpu"), "x", {path}), QString());
    QCOMPARE(cases::refusedTarget(dir.filePath("other.dpu"), {path}), QString());
    QVERIFY(QFile::link(dir.filePath("other.dpu"), dir.filePath("to other.dpu")));
    QCOMPARE(cases::saveWhole(dir.filePath("to other.dpu"), "y", {path}), QString());
    QCOMPARE(fixture::fileType(dir.filePath("to other.dpu")), mode_t(S_IFLNK));
    QFile other(dir.filePath("other.dpu"));
    QVERIFY(other.open(QIODevice::ReadOnly));
    QCOMPARE(other.readAll(), QByteArray("y"));
    // Refused, the case is as it was.
    QCOMPARE(cases::saveWhole(dir.filePath("hard.dpu"), "z", {path}).isEmpty(), false);
    QVERIFY(*cases::readFile(path).value == awkwardCase(2, true, 1));
}

void TestCases::unwritableFolder()
{
    // A folder that cannot be made or written even by root: a path under a regular file.
    QTemporaryDir dir;
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString why = cases::writeFile(dir.filePath("plain/case.dpu"), awkwardCase(1, true, 0));
    QVERIFY(!why.isEmpty());
    QVERIFY2(why.contains(QStringLiteral("directory"), Qt::CaseInsensitive), qPrintable(why));
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"plain"});
    // And under /proc, which takes no new files.
    QVERIFY(!cases::writeFile(QStringLiteral("/proc/case.dpu"), awkwardCase(1, true, 0)).isEmpty());
    QVERIFY(!QFile::exists(QStringLiteral("/proc/case.dpu")));
}

void TestCases::fullDiskKeepsTheOldFile()
{
    // A file size limit makes every write past it fail as on a full disk, for root too.
    QTemporaryDir dir;
    const QString path = dir.filePath("case.dpu");
    const cases::Case old = awkwardCase(4, true, 1);
    QCOMPARE(cases::writeFile(path, old), QString());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead
    rlimit small = saved;
    small.rlim_cur = 64;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString why = cases::writeFile(path, awkwardCase(1, true, 2));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    QVERIFY(!why.isEmpty());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    // No half-written copy is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"case.dpu"});
}

void TestCases::readOnlyFolderKeepsTheOldFile()
{
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders; unwritableFolder and fullDiskKeepsTheOldFile cover it");
    QTemporaryDir dir;
    const QString path = dir.filePath("case.dpu");
    QCOMPARE(cases::writeFile(path, awkwardCase(2, true, 3)), QString());
    const QByteArray before = cases::write(awkwardCase(2, true, 3));
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    const QString why = cases::writeFile(path, awkwardCase(1, true, 0));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!why.isEmpty());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

QTEST_GUILESS_MAIN(TestCases)
#include "tst_cases.moc"
