#include "app/commandline.h"

#include "cases/case.h"
#include "form/presenter.h"
#include "thermal/exchanger.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace app {
namespace {

const QString calculateOption = QStringLiteral("calculate");
const QString reportOption = QStringLiteral("report");

// The exit codes of --calculate, worst last.
constexpr int calculated = 0;
constexpr int cannotCalculate = 1;
constexpr int cannotRead = 2;

void print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

// One case: its exit code. Where several files are calculated, messages name the file.
int calculateOne(const QString& file, bool several, std::FILE* out, std::FILE* err)
{
    const QString prefix = several ? QStringLiteral("double-pipe-u: %1: ").arg(file)
                                   : QStringLiteral("double-pipe-u: ");
    const cases::Reading reading = cases::readFile(file);
    if (!reading.value) {
        print(err, QStringLiteral("double-pipe-u: %1: %2\n").arg(file, reading.message));
        return cannotRead;
    }
    const cases::Case& c = *reading.value;
    if (!c.formShown) {
        print(err, prefix + QStringLiteral("cannot calculate: the case was saved before \"Enter inputs\" "
                                           "and has no form fields\n"));
        return cannotCalculate;
    }
    const form::Presentation shown = form::present(c.inputs);
    if (shown.failed) {
        // The report the window writes, with the file named where there are several.
        const QString report = shown.report;
        const QString common = QStringLiteral("double-pipe-u: ");
        print(err, (report.startsWith(common) ? prefix + report.mid(common.size()) : report)
                       + QLatin1Char('\n'));
        return cannotCalculate;
    }
    print(out, shown.copyText);
    if (!c.exchanger)
        return calculated;
    // What the exchanger window's "Copy results" copies: its table, or the line of its failure.
    const QString exchanger = QString::fromStdString(thermal::exchangerCopyText(c.inputs, *c.exchanger));
    print(out, QLatin1Char('\n') + exchanger);
    const QString failure = QStringLiteral("failure\t");
    if (exchanger.startsWith(failure)) {
        print(err, prefix + QStringLiteral("cannot calculate the exchanger: ")
                       + exchanger.mid(failure.size()).trimmed() + QLatin1Char('\n'));
        return cannotCalculate;
    }
    return calculated;
}

} // namespace

bool needsNoWindow(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        for (const char* option : windowlessOptions)
            if (std::strcmp(argv[i], option) == 0)
                return true;
    }
    return false;
}

bool needsOffscreen(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (std::strcmp(argv[i], "--report") == 0 || std::strncmp(argv[i], "--report=", 9) == 0)
            return true;
    }
    return false;
}

void describe(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("The overall heat-transfer coefficient U of a double-pipe heat exchanger."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(
        calculateOption,
        QStringLiteral("Calculates each FILE without a window and prints what \"Copy results\" copies "
                       "(then the exchanger's results, where the case has its inputs). Exit code 0, "
                       "1 when a case cannot be calculated, 2 when a file cannot be read.")));
    parser.addOption(QCommandLineOption(
        reportOption,
        QStringLiteral("Writes the calculation sheet of FILE to OUT as PDF, without a window. Exit code "
                       "0, 1 when the case cannot be calculated (the sheet is written and says so), 2 "
                       "when FILE cannot be read or OUT cannot be written."),
        QStringLiteral("OUT")));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A case file (.dpu) to open; with --calculate, one or more."),
                                 QStringLiteral("[FILE...]"));
}

Command interpret(const QStringList& arguments)
{
    QCommandLineParser parser;
    describe(parser);
    Command command;
    if (!parser.parse(arguments)) {
        command.action = Command::Action::Usage;
        command.text = parser.errorText();
        return command;
    }
    command.files = parser.positionalArguments();
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        command.action = Command::Action::Help;
        command.text = parser.helpText();
    } else if (parser.isSet(QStringLiteral("version"))) {
        command.action = Command::Action::Version;
        command.text = QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                     QCoreApplication::applicationVersion());
    } else if (parser.isSet(reportOption)) {
        command.action = Command::Action::Report;
        command.output = parser.value(reportOption);
        if (command.files.size() != 1 || parser.isSet(calculateOption)) {
            command.action = Command::Action::Usage;
            command.text = QStringLiteral("--report OUT takes one FILE.");
        }
    } else if (parser.isSet(calculateOption)) {
        command.action = Command::Action::Calculate;
        if (command.files.isEmpty()) {
            command.action = Command::Action::Usage;
            command.text = QStringLiteral("--calculate needs at least one FILE.");
        }
    } else if (command.files.size() > 1) {
        command.action = Command::Action::Usage;
        command.text = QStringLiteral("The window opens one FILE; --calculate takes several.");
    }
    return command;
}

int runWithoutWindow(const Command& command, std::FILE* out, std::FILE* err)
{
    switch (command.action) {
    case Command::Action::Calculate:
        return calculate(command.files, out, err);
    case Command::Action::Help:
    case Command::Action::Version:
        print(out, command.text);
        return 0;
    case Command::Action::Usage:
    case Command::Action::Window:
    case Command::Action::Report: // needs the application's fonts: see app/reportcontrol.h
        break;
    }
    const QString why = command.action == Command::Action::Usage
                            ? command.text
                            : QStringLiteral("this asks for the window, which cannot open here.");
    print(err, QStringLiteral("double-pipe-u: %1\nTry 'double-pipe-u --help'.\n").arg(why));
    return cannotRead;
}

int calculate(const QStringList& files, std::FILE* out, std::FILE* err)
{
    int worst = calculated;
    const bool several = files.size() > 1;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (several)
            print(out, QStringLiteral("%1==> %2 <==\n").arg(i > 0 ? QStringLiteral("\n") : QString(), files[i]));
        worst = std::max(worst, calculateOne(files[i], several, out, err));
        // Each case's lines are out before the next case's messages.
        std::fflush(out);
        std::fflush(err);
    }
    return worst;
}

} // namespace app
