// The case files' type as the desktop sees it: the shared-mime-info definition taken by
// update-mime-database into a database of its own, and a case recognised there by its name and,
// whatever its name, by its content; the desktop entry that opens it.
#include "cases/case.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString type = QStringLiteral("application/x-double-pipe-u");

// Runs `program` with `arguments`; its exit code, with what it wrote to either stream.
int runTool(const QString& program, const QStringList& arguments, QByteArray& output,
            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return -1;
    output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

class TestFileType : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void wellFormed();
    void byName_data();
    void byName();
    void byContent_data();
    void byContent();
    void desktopEntry();

private:
    QTemporaryDir dir_;
};

void TestFileType::initTestCase()
{
    // A MIME database of the test's own with the definition alone, made as the package's
    // installation makes the system's.
    const QString share = dir_.filePath(QStringLiteral("share"));
    QVERIFY(QDir().mkpath(share + QStringLiteral("/mime/packages")));
    QVERIFY(QFile::copy(QStringLiteral(MIME_XML), share + QStringLiteral("/mime/packages/double-pipe-u.xml")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_DIRS"), share);
    env.insert(QStringLiteral("XDG_DATA_HOME"), share);
    QByteArray output;
    QCOMPARE(runTool(QStringLiteral("update-mime-database"), {share + QStringLiteral("/mime")}, output, env), 0);
    // It reports a definition it cannot use on its output, yet exits 0.
    QVERIFY2(output.isEmpty(), output.constData());
    QVERIFY(QFile::exists(share + QStringLiteral("/mime/application/x-double-pipe-u.xml")));
    // Before the first use of QMimeDatabase, which reads these once. The system's database
    // stays behind the test's, for the JSON type this one is a kind of.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(share) + ":/usr/share");
    qputenv("XDG_DATA_HOME", QFile::encodeName(share));
}

void TestFileType::wellFormed()
{
    QByteArray output;
    QCOMPARE(runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral(MIME_XML)}, output), 0);
    QVERIFY2(output.isEmpty(), output.constData());
    const QMimeType mime = QMimeDatabase().mimeTypeForName(type);
    QVERIFY(mime.isValid());
    QCOMPARE(mime.comment(), QStringLiteral("Double Pipe U case"));
    QVERIFY(mime.inherits(QStringLiteral("application/json")));
    QCOMPARE(mime.globPatterns(), QStringList{"*.dpu"});
}

void TestFileType::byName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isCase");
    QTest::newRow("case") << "heater.dpu" << true;
    QTest::newRow("capitals") << "HEATER.DPU" << true;
    QTest::newRow("spaces") << "my cases/day 2.dpu" << true;
    QTest::newRow("json") << "heater.json" << false;
    QTest::newRow("dpu inside") << "heater.dpu.txt" << false;
}

void TestFileType::byName()
{
    QFETCH(QString, name);
    QFETCH(bool, isCase);
    QCOMPARE(QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name() == type, isCase);
}

void TestFileType::byContent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("isCase");
    cases::Case c;
    c.formShown = true;
    c.inputs.text.fill(std::string(40, '9')); // long texts do not push the tag out of reach
    QTest::newRow("as the program writes it") << cases::write(c) << true;
    QTest::newRow("by hand, compact") << QByteArray(R"({"format":"double-pipe-u case","version":1})") << true;
    QTest::newRow("by hand, format later")
        << QByteArray(R"({"fluid": "Water", "configuration": 4, "version": 1, "format": "double-pipe-u case"})") << true;
    QTest::newRow("other JSON") << QByteArray(R"({"format": "geojson", "version": 1})") << false;
    QTest::newRow("tag without quotes") << QByteArray("double-pipe-u case notes") << false;
}

void TestFileType::byContent()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, isCase);
    // Without a name to go by: a case saved under another name, or handed over by a browser.
    QCOMPARE(QMimeDatabase().mimeTypeForData(bytes).name() == type, isCase);
    // And a file named .json that holds a case is still a case, by its content.
    QFile file(dir_.filePath(QStringLiteral("named.dat")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QCOMPARE(QMimeDatabase().mimeTypeForFile(file.fileName(), QMimeDatabase::MatchContent).name() == type, isCase);
}

void TestFileType::desktopEntry()
{
    QFile entry(QStringLiteral(DESKTOP_ENTRY));
    QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
    QVERIFY(lines.contains(QStringLiteral("Exec=double-pipe-u %f")));
    QVERIFY(lines.contains(QStringLiteral("MimeType=application/x-double-pipe-u;")));
    QByteArray output;
    QCOMPARE(runTool(QStringLiteral("desktop-file-validate"), {QStringLiteral(DESKTOP_ENTRY)}, output), 0);
    QVERIFY2(output.isEmpty(), output.constData());
}

QTEST_GUILESS_MAIN(TestFileType)
#include "tst_filetype.moc"
