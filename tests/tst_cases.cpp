// The case file on its own: what a file holds once read, every text kept to the byte through a
// write and a read, each kind of file refused with a message that names the problem, and saving
// that leaves the old file whole when the new one cannot be written.
#include "cases/case.h"
#include "cases/save.h"
#include "tests/specialfiles.h"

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
    void sizeLimit_data();
    void sizeLimit();
    void typedUo();
    void refusedTargets_data();
    void refusedTargets();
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
    QTest::newRow("unknown key") << file(1, {}, R"(, "units": "SI")") << "a case has no key \"units\"";
    QTest::newRow("unknown exchanger input") << file(1, {}, R"(, "exchanger": {"Q": "1"})") << "the exchanger has no input \"Q\"";
    // Another format or a newer version.
    QTest::newRow("another format") << QByteArray(R"({"format": "double-pipe-v case", "version": 1})")
                                    << "this is not a Double Pipe U case: its format is \"double-pipe-v case\"";
    QTest::newRow("no format") << QByteArray(R"({"version": 1, "fluid": "Air", "configuration": 1})")
                               << "it has no \"format\"";
    QTest::newRow("newer version") << QByteArray(R"({"format": "double-pipe-u case", "version": 2, "fluid": "Air", "configuration": 1, "heat": 1})")
                                   << "the case is of version 2, newer than this program reads (1)";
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
