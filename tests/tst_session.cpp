// A long random session: thousands of user actions in random order on one main window. After each
// one the window must still be consistent — one form shown, the results of the last press
// standing, the reference windows within bounds — and memory must not creep up.
//
// The actions come from a seeded std::mt19937. DPU_SESSION_SEED=N replays the session of seed N;
// every failure names the seed and the last actions that led to it.
#include "app/mainwindow.h"
#include "thermal/number.h"
#include "thermal/overall.h"
#include "tests/stderrcapture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <array>
#include <deque>
#include <malloc.h>
#include <random>

using thermal::Field;

namespace {

constexpr int actionCount = 5000;
constexpr std::uint32_t defaultSeed = 20261216;
// Enough reference windows to show that several live side by side, few enough to keep the
// session quick; above this the session closes some before it opens more.
constexpr int maxReferenceWindows = 6;
constexpr qint64 maxGrowthKiB = 64 * 1024;

// The report every failed press writes to the standard error stream.
const QString reportPrefix = QStringLiteral("double-pipe-u: cannot calculate: ");

// Built with AddressSanitizer: g++ says so with __SANITIZE_ADDRESS__, clang with __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define DPU_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DPU_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(DPU_ADDRESS_SANITIZER)
// AddressSanitizer's runtime; GCC ships no header for these.
extern "C" void __sanitizer_purge_allocator();
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// Resident memory, after handing what is free back to the system, so that the figure follows
// the memory in use rather than what the allocator keeps at hand.
qint64 residentKiB()
{
#if defined(DPU_ADDRESS_SANITIZER)
    __sanitizer_purge_allocator(); // also empties the quarantine of freed blocks
#else
    malloc_trim(0);
#endif
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// What the bound is checked on. Under AddressSanitizer the resident figure tells little: its
// shadow memory and allocator caches stay resident long after the blocks are freed (well over
// 100 MiB in this session), so there the bound applies to the bytes allocated and not yet freed.
qint64 boundedKiB()
{
#if defined(DPU_ADDRESS_SANITIZER)
    return qint64(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    return residentKiB();
#endif
}

// What the results area shows: nothing, Ui and Uo, or the line of a failed press.
struct Shown {
    enum Kind { Nothing, Values, Failure } kind = Nothing;
    QString ui, uo, error;
};

QString nameOf(Field f)
{
    const std::string_view name = thermal::fieldName(f);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

QString describe(const Shown& s)
{
    switch (s.kind) {
    case Shown::Nothing: return QStringLiteral("no results");
    case Shown::Values: return QStringLiteral("Ui %1, Uo %2").arg(s.ui, s.uo);
    case Shown::Failure: return QStringLiteral("failure \"%1\"").arg(s.error);
    }
    return {};
}

QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text)
        out += c.unicode() < 0x20 || c.unicode() > 0x7e
                   ? QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))
                   : QString(c);
    return out + QLatin1Char('"');
}

class RandomSession {
public:
    explicit RandomSession(std::uint32_t seed) : seed_(seed), rng_(seed) {}

    app::MainWindow root;
    int calculated = 0, failed = 0; // presses of "Calculate Properties" by outcome

    // Runs one random action and returns what it was, for the log.
    QString act();
    // An empty text when the window is consistent, otherwise what is wrong.
    QString check() const;
    QString context() const
    {
        QString log = QStringLiteral("seed %1 (DPU_SESSION_SEED), action %2; the last actions:")
                          .arg(seed_)
                          .arg(actions_);
        for (const QString& line : recent_)
            log += QStringLiteral("\n    ") + line;
        return log + QLatin1Char('\n');
    }
    void remember(const QString& action)
    {
        ++actions_;
        recent_.push_back(action);
        if (recent_.size() > 12)
            recent_.pop_front();
    }
    QList<QWidget*> referenceWindows(bool visibleOnly) const
    {
        QList<QWidget*> found;
        for (QWidget* w : root.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isWindow()
                && (w->objectName() == QLatin1String("newwin")
                    || w->objectName() == QLatin1String("newwin1"))
                && (!visibleOnly || w->isVisible()))
                found << w;
        return found;
    }

private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    double between(double a, double b)
    {
        return std::uniform_real_distribution<double>(a, b)(rng_);
    }
    template <class T> T* find(const QString& name) const
    {
        return root.findChild<T*>(name, Qt::FindDirectChildrenOnly);
    }
    QList<QLineEdit*> visibleFields() const;
    QString numberFor(const QString& field);
    QString randomText(const QString& field);
    void type(QLineEdit* edit, const QString& text, bool replace = false);
    QString press(const char* name);
    QString pressCalculate();

    std::uint32_t seed_;
    std::mt19937 rng_;
    int actions_ = 0;
    std::deque<QString> recent_;
    Shown expected_;
    QString reportProblem_; // what was wrong with the last press's report on stderr
};

QList<QLineEdit*> RandomSession::visibleFields() const
{
    QList<QLineEdit*> fields;
    for (int i = 0; i < thermal::fieldCount; ++i) {
        auto* edit = find<QLineEdit>(nameOf(Field(i)));
        if (edit && edit->isVisible())
            fields << edit;
    }
    return fields;
}

// A number a user might well type into `field`: mostly inside the range that calculates.
QString RandomSession::numberFor(const QString& field)
{
    double low = 0, high = 100;
    if (field.startsWith(QLatin1String("L_")))
        low = 0.2, high = 10;
    else if (field.startsWith(QLatin1String("e_")))
        low = 0, high = 0.5;
    else if (field.startsWith(QLatin1String("T_")))
        low = 5, high = 95;
    else if (field.startsWith(QLatin1String("v_")))
        low = 0.05, high = 20;
    else if (field == QLatin1String("e1"))
        low = 10, high = 40;
    else if (field == QLatin1String("e2"))
        low = 40, high = 100;
    else if (field == QLatin1String("e3"))
        low = 12, high = 45;
    else if (field == QLatin1String("e7") || field == QLatin1String("e8"))
        low = 0, high = 0.001;
    const double value = between(low, high);
    switch (below(4)) {
    case 0: return QString::number(value, 'g', 1 + below(17));
    case 1: return QString::number(value, 'f', below(5));
    case 2: return QString::number(value, 'e', below(4));
    default: return QString::number(qRound(value));
    }
}

QString RandomSession::randomText(const QString& field)
{
    // Texts at the edges: huge, tiny, special values, separators from other locales, digits from
    // other scripts, and white space from pasted text.
    static const QStringList odd{
        QString(),
        QStringLiteral(" "),
        QStringLiteral("abc"),
        QStringLiteral("1e308"),
        QStringLiteral("-1e308"),
        QStringLiteral("1e309"),
        QStringLiteral("1e-320"),
        QStringLiteral("inf"),
        QStringLiteral("-Infinity"),
        QStringLiteral("nan"),
        QStringLiteral("-0"),
        QStringLiteral("0"),
        QStringLiteral("1_000"),
        QStringLiteral(".5"),
        QStringLiteral("5."),
        QStringLiteral("1__0"),
        QStringLiteral("_1"),
        QStringLiteral("1,5"),
        QStringLiteral("0x10"),
        QStringLiteral("--1"),
        QStringLiteral("1e"),
        QStringLiteral("+.e1"),
        QString(400, QLatin1Char('9')),
        QStringLiteral("0.") + QString(300, QLatin1Char('0')) + QLatin1Char('1'),
        QStringLiteral("\u00a02\u2003"),
        QStringLiteral("\u30003\u3000"),
        QStringLiteral("\u2028"),
        QStringLiteral("\u0663"),
        QStringLiteral("\uff11"),
        QStringLiteral("2\u00a0000"),
        QStringLiteral("\u00e9"),
        QStringLiteral("1e-4"),
        QStringLiteral("-5"),
        QStringLiteral("\t7\t"),
    };
    const int kind = below(20);
    if (kind < 16)
        return numberFor(field);
    if (kind < 19)
        return odd[below(int(odd.size()))];
    // A sensible number wrapped in Unicode spaces, as pasted from a document.
    static const QStringList spaces{QStringLiteral("\u00a0"), QStringLiteral("\u2009"),
                                    QStringLiteral("\u202f"), QStringLiteral("\u3000"),
                                    QStringLiteral(" ")};
    return spaces[below(int(spaces.size()))] + numberFor(field) + spaces[below(int(spaces.size()))];
}

// Types as a user does: select all and delete (or clear, or type on after what is there),
// then one key press per character.
void RandomSession::type(QLineEdit* edit, const QString& text, bool replace)
{
    switch (below(10)) {
    case 0:
        if (!replace)
            break; // types after the text already there
        [[fallthrough]];
    case 1:
    case 2: edit->clear(); break;
    default:
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        break;
    }
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(edit, c.toLatin1());
        else // QTest's char overload knows only Latin-1; a key event with the text knows all
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

QString RandomSession::press(const char* name)
{
    auto* button = find<QPushButton>(QLatin1String(name));
    QTest::mouseClick(button, Qt::LeftButton);
    return QStringLiteral("pressed %1 (\"%2\")").arg(QLatin1String(name), button->text());
}

// "Calculate Properties", with the result worked out beforehand from the same texts.
QString RandomSession::pressCalculate()
{
    const thermal::InputTexts in = *root.inputs();
    Shown expected;
    try {
        const thermal::Road road = thermal::calculate(in.view());
        expected = {Shown::Values, QString::fromStdString(thermal::shownText(road.Ui)),
                    QString::fromStdString(thermal::shownText(road.Uo)), QString()};
    } catch (const thermal::Failure& failure) {
        expected = {Shown::Failure, QString(), QString(), QString::fromUtf8(failure.what())};
    }
    expected_ = expected;
    ++(expected.kind == Shown::Values ? calculated : failed);
    QString what;
    QStringList failureReports;
    {
        // Only around the press, so that anything else on stderr (a sanitizer's report) is seen.
        fixture::StderrCapture capture;
        what = press("b2");
        for (const QString& line : capture.take())
            failureReports << (line.startsWith(reportPrefix) ? line.mid(reportPrefix.size()) : line);
    }
    const QStringList report =
        expected.kind == Shown::Failure ? QStringList{expected.error} : QStringList{};
    reportProblem_ = failureReports == report
                         ? QString()
                         : QStringLiteral("expected the report %1 on stderr, got %2")
                               .arg(quoted(report.join(QLatin1Char('|'))),
                                    quoted(failureReports.join(QLatin1Char('|'))));
    return what + QStringLiteral(" expecting ") + describe(expected);
}

QString RandomSession::act()
{
    const QList<QWidget*> windows = referenceWindows(true);
    const int roll = below(100);
    if (roll < 6) {
        // Fills in every field the way the worked examples do, so that the presses that follow
        // have a fair chance to calculate.
        for (QLineEdit* edit : visibleFields())
            type(edit, numberFor(edit->objectName()), true);
        return QStringLiteral("filled in every field with numbers");
    }
    if (roll < 45) {
        // Users fill empty fields first.
        QList<QLineEdit*> fields = visibleFields();
        QList<QLineEdit*> empty;
        for (QLineEdit* edit : fields)
            if (edit->text().isEmpty())
                empty << edit;
        if (!empty.isEmpty() && below(3))
            fields = empty;
        QLineEdit* edit = fields[below(int(fields.size()))];
        const QString text = randomText(edit->objectName());
        type(edit, text);
        return QStringLiteral("typed %1 into %2, which now reads %3")
            .arg(quoted(text), edit->objectName(), quoted(edit->text()));
    }
    if (roll < 52) {
        auto* menu = find<QComboBox>(QStringLiteral("popupMenu"));
        if (below(2))
            menu->setCurrentIndex(below(menu->count()));
        else // the keyboard way
            QTest::keyClick(menu, below(2) ? Qt::Key_Down : Qt::Key_Up);
        return QStringLiteral("chose fluid \"%1\"").arg(menu->currentText());
    }
    if (roll < 60) {
        auto* menu = find<QComboBox>(QStringLiteral("popupMenu1"));
        menu->setCurrentIndex(below(menu->count()));
        return QStringLiteral("chose configuration \"%1\"").arg(menu->currentText());
    }
    if (roll < 68 || !root.currentForm()) {
        expected_ = Shown{}; // a new form starts without results
        return press("b");
    }
    if (roll < 88)
        return pressCalculate();
    if (roll < 94 && windows.size() < maxReferenceWindows) {
        const bool fouling = find<QPushButton>(QStringLiteral("b3")) && below(2);
        return press(fouling ? "b3" : "b1");
    }
    if (windows.isEmpty())
        return QStringLiteral("nothing to close");
    QWidget* w = windows[below(int(windows.size()))];
    const QString name = w->objectName();
    w->close();
    return QStringLiteral("closed a reference window %1").arg(name);
}

QString RandomSession::check() const
{
    if (!reportProblem_.isEmpty())
        return reportProblem_;

    // Only the newest form is shown: each of its widgets once, and no leftover of an older one.
    static const QStringList formNames{
        "e1",         "e2",         "e3",         "e4",         "e5",         "e6",
        "e7",         "e8",         "e1_caption", "e2_caption", "e3_caption", "e4_caption",
        "e5_caption", "e6_caption", "e7_caption", "e8_caption", "b1",         "b2",
        "b3",         "C10",        "C11",        "Ui_caption", "Ui_value",   "Uo_caption",
        "Uo_value",   "error_line"};
    for (const QString& name : formNames) {
        int visible = 0;
        for (QWidget* w : root.findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly))
            visible += w->isVisible();
        if (visible > 1)
            return QStringLiteral("%1 widgets called %2 are visible").arg(visible).arg(name);
    }
    if (const form::SecondStageForm* form = root.currentForm()) {
        for (int i = int(Field::e1); i < thermal::fieldCount; ++i) {
            const QString name = nameOf(Field(i));
            auto* shown = find<QLineEdit>(name);
            QLineEdit* own = form->field(Field(i));
            if (own && (!own->isVisible() || shown != own))
                return QStringLiteral("the form's field %1 is not the one shown").arg(name);
            if (!own && shown && shown->isVisible())
                return QStringLiteral("a field %1 is shown that configuration %2 has not")
                    .arg(name)
                    .arg(form->configuration());
        }
        auto* b2 = find<QPushButton>(QStringLiteral("b2"));
        if (!b2 || !b2->isVisible())
            return QStringLiteral("the form shows no \"Calculate Properties\"");
    }

    // The results of the last press stand until the next press of "Calculate Properties" or
    // "Enter inputs".
    auto* ui = find<QLabel>(QStringLiteral("Ui_value"));
    auto* uo = find<QLabel>(QStringLiteral("Uo_value"));
    auto* error = find<QLabel>(QStringLiteral("error_line"));
    switch (expected_.kind) {
    case Shown::Nothing:
        if (ui || uo || error)
            return QStringLiteral("results are shown after \"Enter inputs\"");
        break;
    case Shown::Values:
        if (error)
            return QStringLiteral("the error line %1 stands beside results")
                .arg(quoted(error->text()));
        if (!ui || !uo || !ui->isVisible() || !uo->isVisible())
            return QStringLiteral("Ui or Uo is not shown; expected %1").arg(describe(expected_));
        if (ui->text() != expected_.ui || uo->text() != expected_.uo)
            return QStringLiteral("shown Ui %1, Uo %2; expected %3")
                .arg(ui->text(), uo->text(), describe(expected_));
        break;
    case Shown::Failure:
        if (ui || uo)
            return QStringLiteral("Ui or Uo is shown after a failed press; expected %1")
                .arg(describe(expected_));
        if (!error || !error->isVisible())
            return QStringLiteral("no error line is shown; expected %1").arg(describe(expected_));
        if (!error->text().contains(expected_.error))
            return QStringLiteral("the error line reads %1; expected it to contain %2")
                .arg(quoted(error->text()), quoted(expected_.error));
        break;
    }

    // The windows the user closed are gone, not merely hidden.
    const qsizetype open = referenceWindows(false).size();
    if (open > maxReferenceWindows)
        return QStringLiteral("%1 reference windows exist, more than the %2 the session opened")
            .arg(open)
            .arg(maxReferenceWindows);
    return {};
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestSession : public QObject {
    Q_OBJECT
private slots:
    void randomActions();
};

void TestSession::randomActions()
{
    std::uint32_t seed = defaultSeed;
    bool ok = false;
    if (const uint fromEnv = qEnvironmentVariable("DPU_SESSION_SEED").toUInt(&ok); ok)
        seed = fromEnv;
    qInfo("session seed %u", seed);
    const auto bySeed = [seed](const QString& what) {
        return QStringLiteral("seed %1 (DPU_SESSION_SEED): %2").arg(seed).arg(what);
    };


    QList<QPointer<QWidget>> everyReferenceWindow;
    {
        RandomSession s(seed);
        s.root.show();
        QVERIFY2(QTest::qWaitForWindowExposed(&s.root), qPrintable(bySeed("no window")));
        settle();
        const qint64 startKiB = residentKiB();
        const qint64 startBoundedKiB = boundedKiB();
        qInfo("resident memory at the start: %lld KiB", startKiB);

        for (int i = 0; i < actionCount; ++i) {
            const QString action = s.act();
            s.remember(action);
            settle();
            const QString problem = s.check();
            QVERIFY2(problem.isEmpty(), qPrintable(s.context() + problem));
            for (QWidget* w : s.referenceWindows(false))
                if (!everyReferenceWindow.contains(w))
                    everyReferenceWindow << w;
            if ((i + 1) % 1000 == 0)
                qInfo("after %d actions: %lld KiB resident, %lld reference windows open", i + 1,
                      residentKiB(), qint64(s.referenceWindows(false).size()));
        }
        qInfo("\"Calculate Properties\" pressed %d times: %d showed Ui and Uo, %d failed",
              s.calculated + s.failed, s.calculated, s.failed);
        QVERIFY2(s.calculated > 0 && s.failed > 0,
                 qPrintable(bySeed("the session should see presses of both outcomes")));

        // The same state as at the start, memory-wise: no reference window open.
        for (QWidget* w : s.referenceWindows(true))
            w->close();
        settle();
        const qint64 endKiB = residentKiB();
        qInfo("resident memory at the end: %lld KiB (%+lld KiB); %lld reference windows in all",
              endKiB, endKiB - startKiB, qint64(everyReferenceWindow.size()));
        const qint64 growth = boundedKiB() - startBoundedKiB;
#if defined(DPU_ADDRESS_SANITIZER)
        qInfo("heap in use grew by %+lld KiB", growth);
#endif
        QVERIFY2(growth <= maxGrowthKiB,
                 qPrintable(bySeed(QStringLiteral("memory grew by %1 KiB").arg(growth))));

        // Closing the main window takes the reference windows with it.
        if (!s.root.currentForm())
            QTest::mouseClick(s.root.findChild<QPushButton*>(QStringLiteral("b")), Qt::LeftButton);
        for (const char* name : {"b1", "b3"})
            if (auto* b = s.root.findChild<QPushButton*>(QLatin1String(name),
                                                         Qt::FindDirectChildrenOnly))
                QTest::mouseClick(b, Qt::LeftButton);
        const QList<QWidget*> open = s.referenceWindows(true);
        QVERIFY2(!open.isEmpty(), qPrintable(bySeed("\"b1\" opened no reference window")));
        for (QWidget* w : open)
            everyReferenceWindow << w;
        s.root.close();
        settle();
        QVERIFY2(!s.root.isVisible(), qPrintable(bySeed("the main window did not close")));
        // Closed means deleted, picture and all, while the main window object still exists.
        const qsizetype left = s.referenceWindows(false).size();
        QVERIFY2(left == 0, qPrintable(bySeed(
                                QStringLiteral("%1 reference windows outlived closing the main window")
                                    .arg(left))));
    }
    settle();
    for (const QPointer<QWidget>& w : everyReferenceWindow)
        QVERIFY2(w.isNull(), qPrintable(bySeed("a reference window outlived the main window")));
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(),
                 qPrintable(bySeed(QStringLiteral("%1 is still visible").arg(w->objectName()))));
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
