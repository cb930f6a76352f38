#include "app/commandline.h"

#include "cases/case.h"
#include "form/presenter.h"
#include "thermal/balance.h"
#include "thermal/design.h"
#include "thermal/exchanger.h"
#include "thermal/jsonresults.h"
#include "thermal/number.h"
#include "thermal/refined.h"
#include "thermal/unittexts.h"
#include "thermal/validity.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <variant>

namespace app {
namespace {

const QString calculateOption = QStringLiteral("calculate");
const QString reportOption = QStringLiteral("report");
const QString jsonOption = QStringLiteral("json");
const QString designOption = QStringLiteral("design");
const QString unitsOption = QStringLiteral("units");

// The exit codes of --calculate, worst last.
constexpr int calculated = 0;
constexpr int cannotCalculate = 1;
constexpr int cannotRead = 2;

void print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

// What one file gives, from which both its text and its line of JSON are written: the case's
// calculation or the failure that stops it, and its exchange where it has exchanger inputs.
struct Answer {
    int code = calculated;
    std::optional<cases::Case> c; // none for a file that cannot be read
    std::optional<thermal::Calculation> calculation;
    // The inputs the calculation is of: the case's in SI, with a flow the exchange found from the
    // energy balance as its mass flow.
    thermal::InputTexts calculatedInputs;
    // What the messages name as typed, in the case's units.
    std::vector<thermal::TypedNumber> typed;
    QString failure; // why there is no calculation: the JSON's "failure"
    std::optional<thermal::ExchangerOutcome> exchange;
    QStringList said; // the messages for `err`, in turn
};

// The one road of --calculate, text or JSON. Where several files are calculated, messages name
// the file.
Answer answer(const QString& file, bool several)
{
    const QString prefix = several ? file + QStringLiteral(": ") : QString();
    Answer a;
    const auto fail = [&](const QString& failure, int code, const QString& said) {
        a.failure = failure;
        a.code = std::max(a.code, code);
        a.said << said;
    };
    cases::Reading reading = cases::readFile(file);
    if (!reading.value) {
        fail(reading.message, cannotRead, QStringLiteral("%1: %2").arg(file, reading.message));
        return a;
    }
    a.c = std::move(*reading.value);
    const cases::Case& c = *a.c;
    const thermal::InputTexts in = thermal::inSI(c.inputs, c.units);
    a.typed = thermal::typedNumbers(c.inputs, c.units);
    if (c.exchanger)
        for (thermal::TypedNumber& t : thermal::typedNumbers(*c.exchanger, c.units))
            a.typed.push_back(std::move(t));
    // A message names a typed number as typed, in the case's units.
    const auto said = [&](const char* what) {
        return QString::fromStdString(thermal::unitsText(what, c.units, a.typed));
    };
    if (!c.formShown) {
        const QString message = QLatin1String(cases::savedBeforeForm);
        fail(message, cannotCalculate, prefix + message);
        return a;
    }
    // The Exchanger window calculates from the inputs, whatever the main press gives: the
    // exchange finds its own bulk temperatures.
    if (c.exchanger) {
        try {
            a.exchange = thermal::exchange(in, thermal::inSI(*c.exchanger, c.units));
        } catch (const thermal::Failure& failure) {
            a.exchange = said(failure.what()).toStdString();
            a.code = std::max(a.code, cannotCalculate);
        }
    }
    try {
        // A flow from the energy balance is the one the exchange found: the main part has none
        // of its own.
        a.calculatedInputs = in;
        if (const auto* r =
                a.exchange ? std::get_if<thermal::ExchangerResult>(&*a.exchange) : nullptr)
            a.calculatedInputs.streams = thermal::withFoundFlow(a.calculatedInputs.streams, *r);
        thermal::Calculation calculation = thermal::calculateWhole(a.calculatedInputs);
        // The window shows a Classic road through nan or an infinity with a note; a script
        // would take it for a result.
        if (const thermal::Road* road = calculation.classic())
            if (const std::optional<thermal::NotFinite> why = thermal::notFinite(*road, c.inputs.configuration))
                throw thermal::Failure(why->text, why->fields);
        a.calculation = std::move(calculation);
    } catch (const thermal::Failure& failure) {
        const QString message = QStringLiteral("cannot calculate: %1").arg(said(failure.what()));
        fail(message, cannotCalculate, prefix + message);
    }
    if (const auto* failed = a.exchange ? std::get_if<std::string>(&*a.exchange) : nullptr)
        a.said << prefix + QStringLiteral("cannot calculate the exchanger: ") +
                      QString::fromStdString(*failed);
    return a;
}

// What "Copy results" copies for the case, then, after a blank line, what the exchanger's copies:
// its table, or the line of its failure. A part that cannot be calculated is left out.
QString answerText(const Answer& a, std::optional<thermal::UnitSystem> asked)
{
    const thermal::UnitSystem units = asked.value_or(a.c ? a.c->units : thermal::UnitSystem::SI);
    QString text;
    if (a.calculation) text = form::present(a.calculatedInputs, *a.calculation, units).copyText;
    if (!a.exchange)
        return text;
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    if (const auto* r = std::get_if<thermal::ExchangerResult>(&*a.exchange))
        return text + QString::fromStdString(thermal::exchangerTable(*r, units));
    return text + QString::fromStdString(thermal::failureLine(thermal::Failure(std::get<std::string>(*a.exchange))));
}

// The same as a line of JSON, with its line break: every number in SI, or in the units `asked`,
// which "unit_texts" then names.
QString answerJson(const QString& file, const Answer& a, std::optional<thermal::UnitSystem> asked)
{
    const std::string name = file.toStdString();
    const thermal::ExchangerOutcome* exchange = a.exchange ? &*a.exchange : nullptr;
    std::string line =
        a.calculation ? thermal::resultsJson(name, a.calculatedInputs, *a.calculation, exchange, asked)
                      : thermal::failureJson(name, a.failure.toStdString(), exchange, asked);
    // "units" names what a case not in SI is typed in, last.
    if (a.c && a.c->units != thermal::UnitSystem::SI && line.ends_with('}')) {
        std::string units = ", \"units\": \"";
        units += thermal::text(a.c->units);
        units += '"';
        line.insert(line.size() - 1, units);
    }
    return QString::fromStdString(line) + QLatin1Char('\n');
}

// Whether everything printed on `out` has reached it; otherwise says so on `err`. A full disk or
// a closed pipe shows only once the buffer is flushed, or where a write was larger than the buffer
// (`writeError`, the errno of that write).
bool delivered(std::FILE* out, std::FILE* err, int writeError = 0)
{
    errno = 0;
    const bool flushed = std::fflush(out) == 0;
    const int why = writeError ? writeError : errno;
    if (flushed && !std::ferror(out))
        return true;
    say(err, QStringLiteral("cannot write the standard output: %1")
                 .arg(why ? QString::fromLocal8Bit(std::strerror(why)) : QStringLiteral("a write failed")));
    return false;
}

// The usage message of OUT given as `out` to --report, where it cannot be a file's name; empty
// where it can.
QString outUsage(const QString& out)
{
    if (out.isEmpty())
        return QStringLiteral("--report needs OUT, the PDF file to write, before FILE.");
    // A forgotten OUT takes the next option as its name: --report --calculate case.dpu.
    if (out.startsWith(QLatin1Char('-')))
        return QStringLiteral("--report needs OUT, the PDF file to write, before FILE: \"%1\" is an option, "
                              "not OUT (a file of that name is ./%1).")
            .arg(out);
    return {};
}

// The usage message of --report as `command` reads it, with --calculate given too or not; empty
// where it makes sense.
QString reportUsage(const Command& command, bool calculateToo)
{
    if (const QString wrong = outUsage(command.output); !wrong.isEmpty())
        return wrong;
    if (calculateToo)
        return QStringLiteral("--report and --calculate are two commands: give one of them.");
    if (command.files.isEmpty())
        return QStringLiteral("--report OUT needs a FILE, the case whose sheet it writes.");
    if (command.files.size() > 1)
        return QStringLiteral("--report writes the sheet of one FILE, not of %1.").arg(command.files.size());
    return {};
}

// The usage message of --design as `command` reads it, with --calculate or --report given too or
// not; empty where it makes sense.
QString designUsage(const Command& command, bool calculateToo, bool reportToo)
{
    if (calculateToo || reportToo)
        return QStringLiteral("--design and --%1 are two commands: give one of them.")
            .arg(calculateToo ? calculateOption : reportOption);
    if (command.files.isEmpty())
        return QStringLiteral("--design needs a FILE, the case whose design it prints.");
    if (command.files.size() > 1)
        return QStringLiteral("--design prints the design of one FILE, not of %1.").arg(command.files.size());
    return {};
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
    parser.addOption(QCommandLineOption(
        designOption,
        QStringLiteral("Searches the design of FILE without a window and prints its table as the Design "
                       "window's \"Copy table\" copies it: every pairing of the pipe table once, tab-separated, "
                       "the front first. It takes the case's design inputs (or the Design window's starting ones) "
                       "and sizes for its exchanger's question. Exit code 0, 1 when the design cannot be "
                       "calculated, 2 when FILE cannot be read.")));
    parser.addOption(QCommandLineOption(
        unitsOption,
        QStringLiteral("With --calculate or --design: the units the results are printed in, si or us (US "
                       "customary); without it, the case's own. --json prints SI without it, whatever the case's "
                       "(named in \"units\"); with it, those units, each key's named in \"unit_texts\"."),
        QStringLiteral("si|us")));
    parser.addOption(QCommandLineOption(
        jsonOption,
        QStringLiteral("With --calculate: prints each FILE's results as one line of JSON (JSON Lines), every "
                       "number in its shortest round-trip form, null where a quantity has no value, and "
                       "{\"file\": FILE, \"failure\": message} for a file that fails.")));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A case file (.dpu) to open; with --calculate, one or more."),
                                 QStringLiteral("[FILE...]"));
}

Command interpret(const QStringList& arguments)
{
    QCommandLineParser parser;
    describe(parser);
    Command command;
    // Everything after the first "--" is a FILE, even where an option would take it as its
    // value: the parser alone reads "--report -- -v" as OUT "--" and the option -v.
    const qsizetype end = arguments.indexOf(QStringLiteral("--"), 1);
    const QStringList options = end < 0 ? arguments : arguments.first(end);
    if (!parser.parse(options)) {
        QString text = parser.errorText();
        if (options.size() > 1 && options.last() == QLatin1String("--report"))
            text = outUsage({});
        else if (!text.isEmpty()) // the parser's own words, in lower case as the program's are
            text[0] = text[0].toLower();
        command.action = Command::Action::Usage;
        command.text = text;
        return command;
    }
    command.files = parser.positionalArguments();
    if (parser.isSet(unitsOption))
        command.units = parser.value(unitsOption) == QLatin1String("us") ? thermal::UnitSystem::US : thermal::UnitSystem::SI;
    if (end >= 0)
        command.files += arguments.mid(end + 1);
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        command.action = Command::Action::Help;
        command.text = parser.helpText();
    } else if (parser.isSet(QStringLiteral("version"))) {
        command.action = Command::Action::Version;
        command.text = QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                     QCoreApplication::applicationVersion());
    } else if (parser.isSet(unitsOption) && parser.value(unitsOption) != QLatin1String("si")
               && parser.value(unitsOption) != QLatin1String("us")) {
        command.action = Command::Action::Usage;
        command.text = QStringLiteral("--units is si or us, not \"%1\".").arg(parser.value(unitsOption));
    } else if (parser.isSet(unitsOption) && !parser.isSet(calculateOption) && !parser.isSet(designOption)) {
        command.action = Command::Action::Usage;
        command.text = QStringLiteral("--units goes with --calculate or --design.");
    } else if (parser.isSet(jsonOption) && !parser.isSet(calculateOption)) {
        command.action = Command::Action::Usage;
        command.text = QStringLiteral("--json goes with --calculate: --calculate --json FILE...");
    } else if (parser.isSet(designOption)) {
        command.action = Command::Action::Design;
        if (const QString wrong = designUsage(command, parser.isSet(calculateOption), parser.isSet(reportOption));
            !wrong.isEmpty()) {
            command.action = Command::Action::Usage;
            command.text = wrong;
        }
    } else if (parser.isSet(reportOption)) {
        command.action = Command::Action::Report;
        command.output = parser.value(reportOption);
        if (const QString wrong = reportUsage(command, parser.isSet(calculateOption)); !wrong.isEmpty()) {
            command.action = Command::Action::Usage;
            command.text = wrong;
        }
    } else if (parser.isSet(calculateOption)) {
        command.action = Command::Action::Calculate;
        command.json = parser.isSet(jsonOption);
        if (command.files.isEmpty()) {
            command.action = Command::Action::Usage;
            command.text = QStringLiteral("--calculate needs at least one FILE.");
        }
    } else if (command.files.size() > 1) {
        command.action = Command::Action::Usage;
        command.text = QStringLiteral("the window opens one FILE; --calculate takes several.");
    }
    return command;
}

int runWithoutWindow(const Command& command, std::FILE* out, std::FILE* err)
{
    switch (command.action) {
    case Command::Action::Calculate:
        return calculate(command.files, out, err, command.json, command.units);
    case Command::Action::Design:
        return design(command.files.first(), out, err, command.units);
    case Command::Action::Help:
    case Command::Action::Version:
        print(out, command.text);
        return delivered(out, err) ? 0 : cannotRead;
    case Command::Action::Usage:
    case Command::Action::Window:
    case Command::Action::Report: // needs the application's fonts: see app/reportcontrol.h
        break;
    }
    const QString why = command.action == Command::Action::Usage
                            ? command.text
                            : QStringLiteral("this asks for the window, which cannot open here.");
    say(err, why);
    print(err, QStringLiteral("Try 'double-pipe-u --help'.\n"));
    return cannotRead;
}

int calculate(const QStringList& files, std::FILE* out, std::FILE* err, bool json,
              std::optional<thermal::UnitSystem> units)
{
    int worst = calculated;
    const bool several = files.size() > 1;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (several && !json)
            print(out, QStringLiteral("%1==> %2 <==\n").arg(i > 0 ? QStringLiteral("\n") : QString(), files[i]));
        const Answer a = answer(files[i], several);
        print(out, json ? answerJson(files[i], a, units) : answerText(a, units));
        for (const QString& message : a.said)
            say(err, message);
        worst = std::max(worst, a.code);
        // Each case's lines are out before the next case's messages; once they cannot be, the
        // rest would be lost as well.
        if (!delivered(out, err))
            return cannotRead;
    }
    return worst;
}

int design(const QString& file, std::FILE* out, std::FILE* err, std::optional<thermal::UnitSystem> units)
{
    const cases::Reading reading = cases::readFile(file);
    if (!reading.value) {
        say(err, QStringLiteral("%1: %2").arg(file, reading.message));
        return cannotRead;
    }
    const cases::Case& c = *reading.value;
    if (!c.exchanger) {
        say(err, QStringLiteral("cannot calculate the design: the case has no exchanger inputs, whose length for "
                                "an outlet or for a duty is the design's target"));
        return cannotCalculate;
    }
    thermal::DesignResult result;
    try {
        const thermal::InputTexts in = thermal::inSI(c.inputs, c.units);
        const thermal::Design d =
            thermal::readDesign(in, thermal::inSI(*c.exchanger, c.units),
                                c.design ? thermal::inSI(*c.design, c.units) : thermal::startingDesign(in));
        result = thermal::searchDesign(d);
    } catch (const thermal::Failure& failure) {
        std::vector<thermal::TypedNumber> typed = thermal::typedNumbers(c.inputs, c.units);
        if (c.design)
            for (thermal::TypedNumber& t : thermal::typedNumbers(*c.design, c.units))
                typed.push_back(std::move(t));
        say(err, QStringLiteral("cannot calculate the design: %1")
                     .arg(QString::fromStdString(thermal::unitsText(failure.what(), c.units, typed))));
        return cannotCalculate;
    }
    // A table of every pairing is larger than the stream's buffer: it may fail as it is written.
    errno = 0;
    print(out, QString::fromStdString(thermal::designTable(result, units.value_or(c.units))));
    const int why = std::ferror(out) ? errno : 0;
    return delivered(out, err, why) ? calculated : cannotRead;
}

QString visible(const QString& text)
{
    return QString::fromStdString(thermal::visibleText(text.toStdString()));
}

QString withoutProgramName(const QString& message)
{
    const QString name = QStringLiteral("double-pipe-u: ");
    return message.startsWith(name) ? message.mid(name.size()) : message;
}

void say(std::FILE* err, const QString& message)
{
    print(err, QStringLiteral("double-pipe-u: ") + visible(message) + QLatin1Char('\n'));
    std::fflush(err);
}

} // namespace app
