// The command line as scripts meet it: --calculate on good, failing and refused files, one or
// several, with what it prints and its exit codes, run as the program itself with no display;
// --help and --version; and a FILE given to the window.
#include "cases/case.h"
#include "form/presenter.h"
#include "thermal/exchanger.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using thermal::Field;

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
    if (!process.waitForFinished(20000))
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

} // namespace

class TestCalculate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void calculate_data();
    void calculate();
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

void TestCalculate::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "--calculate" << "";
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "FILE" << "";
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

QTEST_GUILESS_MAIN(TestCalculate)
#include "tst_calculate.moc"
