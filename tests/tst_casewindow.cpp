// Cases in the main window as a user meets them: the file buttons and where they stand, saving
// and opening again to the same texts and results, files refused with the window left as it was,
// a save that fails, the title's file name and modified mark, the question on closing, recent
// files, and a case dropped on the window.
#include "app/casecontrol.h"
#include "app/host.h"
#include "app/mainwindow.h"
#include "cases/case.h"
#include "design/designwindow.h"
#include "exchanger/exchangerwindow.h"
#include "streams/streamswindow.h"
#include "thermal/refined.h"
#include "tests/specialfiles.h"
#include "tests/windowtexts.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <bit>
#include <functional>

using thermal::Field;

namespace {

using Texts = fixture::WindowTexts;

// The four file buttons in the left-to-right order the buttons test expects; buttonsCoverNothing
// walks the same list to check that none of them overlaps another widget.
const QStringList rowA{"open_button", "save_button", "save_as_button", "recent_button"};

// Answers every modal dialog that comes up with `answer` and keeps the message boxes' texts.
class Answerer : public QObject {
public:
    // Polls every 5 ms rather than waiting on a signal. A modal dialog runs its own event loop, so
    // the timer keeps firing while open(), saveTo() or close() is blocked inside the dialog. That
    // lets the test answer the dialog from inside that call. Each tick that still finds the box
    // visible adds its text again, so counts of texts hold only when the answer closes the box on
    // the first tick.
    explicit Answerer(std::function<void(QWidget*)> answer) : answer_(std::move(answer))
    {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] {
            // activeModalWidget is null when no modal is up. The visibility check passes over a
            // dialog that is still listed but already hidden while it closes.
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            // The text is kept before answering, because answering closes the box.
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                texts << box->text();
            // answer_ is called for every kind of modal, file dialogs included; each answer
            // decides for itself what to do with the widget.
            answer_(modal);
        });
        // Ticks only come while an event loop runs, so nothing is answered until the code under
        // test spins one.
        timer_.start();
    }
    // Presses `button` in every message box.
    explicit Answerer(QMessageBox::StandardButton button = QMessageBox::Ok)
        : Answerer([button](QWidget* modal) {
              // Modals that are not message boxes are left alone here, so a file dialog would stay
              // open under this answer; shortcuts() passes functions of its own for those.
              if (auto* box = qobject_cast<QMessageBox*>(modal))
                  box->button(button)->click();
          })
    {
    }
    // Every message-box text seen while this object lived, in the order shown; tests compare its
    // size to count questions and messages.
    QStringList texts;

private:
    std::function<void(QWidget*)> answer_;
    // Owned by value, so destroying the Answerer at the end of its scope stops the polling and
    // later dialogs go unanswered.
    QTimer timer_;
};

// One main window, shown offscreen.
class Session {
public:
    // Showing the window is what makes isVisible and geometry checks meaningful. Waiting for
    // exposure makes sure layout has run before a test reads positions.
    Session()
    {
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
    }

    // Only widgets whose parent is the main window itself are found. Controls of the Streams,
    // exchanger and design windows are reached through those windows instead.
    template <class T> T* find(const QString& name) const
    {
        return root.findChild<T*>(name, Qt::FindDirectChildrenOnly);
    }
    QLineEdit* field(const QString& name) const { return find<QLineEdit>(name); }
    QPushButton* button(const QString& name) const { return find<QPushButton>(name); }
    app::CaseControl* cases() const { return root.cases(); }
    // An empty text stands both for a label that is absent and for one that is blank, so tests
    // that check emptiness do not tell these apart.
    QString label(const char* name) const
    {
        QLabel* l = find<QLabel>(QLatin1String(name));
        return l ? l->text() : QString();
    }

    // Sets each text as typing it would; form fields the form lacks are passed over.
    void type(const Texts& texts)
    {
        // setText emits textChanged but not textEdited, the same way for each field, so only
        // window code that listens to textChanged sees these edits.
        for (const auto& [name, text] : texts)
            if (QLineEdit* f = field(name))
                f->setText(text);
    }
    // configuration is counted from 1 and the menu index from 0: configuration 3 becomes index 2,
    // as openingIsAPressByHand checks after opening. The fluid is picked before the click on "b",
    // so the form built by that click sees it.
    void enter(int configuration, const char* fluid = "Air")
    {
        find<QComboBox>(QStringLiteral("popupMenu"))->setCurrentText(QLatin1String(fluid));
        root.configurationMenu()->setCurrentIndex(configuration - 1);
        QTest::mouseClick(button(QStringLiteral("b")), Qt::LeftButton);
    }
    // Clicks "b2", the button that exists only once a form is shown; openingWithoutAForm checks
    // that it is gone.
    void calculate() { QTest::mouseClick(button(QStringLiteral("b2")), Qt::LeftButton); }

    // What the user sees of the case and its results.
    struct State {
        // The case as CaseControl reports it after the window is built from it.
        cases::Case shown;
        QString ui, uo, error, copied, title;
        bool modified = false;
        // Defaulted equality compares every member, so a refused open must leave the texts, the
        // results, the error line, the copied text, the title and the mark exactly as they were.
        bool operator==(const State&) const = default;
    };
    State state() const
    {
        // copied starts empty and is filled only when a form exists and has been pressed, so two
        // states without a press compare equal on it.
        State s{cases()->shown(), label("Ui_value"), label("Uo_value"), label("error_line"), {},
                root.windowTitle(), root.isWindowModified()};
        if (form::SecondStageForm* form = root.currentForm(); form && form->lastPress())
            s.copied = form->lastPress()->shown.copyText;
        return s;
    }

    // Held by value: the window dies with the Session at the end of its scope. That is why init()
    // can require that no top-level widget is still visible when the next test starts.
    app::MainWindow root;
};


// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed open fails the running test and returns from this helper without writing; the caller
// goes on and finds the file absent.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A case to open, with results: water in configuration `configuration`.
cases::Case waterCase(int configuration)
{
    // formShown set to true means opening this case builds the second-stage form;
    // openingWithoutAForm clears it to test the other path.
    cases::Case c;
    c.inputs.configuration = configuration;
    c.inputs.fluid = "Water";
    c.formShown = true;
    // Each fixture text lands on the field among the first eight whose name matches it. A fixture
    // text whose name none of those eight has is dropped.
    for (const auto& [name, text] : fixture::waterInputs)
        for (int i = 0; i < 8; ++i)
            if (name == QString::fromUtf8(thermal::fieldName(Field(i)).data()))
                c.inputs.text[i] = text.toStdString();
    // With a wall, e1 is "20" and e3 is "25"; without one, e1 is "25" and e3 keeps whatever it
    // held before, so every configuration gets texts its form reads.
    const bool wall = thermal::hasWall(configuration);
    c.inputs[Field::e1] = wall ? "20" : "25";
    c.inputs[Field::e2] = "50";
    if (wall)
        c.inputs[Field::e3] = "25";
    // e7 and e8 are set only for configurations with fouling.
    if (thermal::hasFouling(configuration)) {
        c.inputs[Field::e7] = "0.0001";
        c.inputs[Field::e8] = "0.0002";
    }
    return c;
}

// A stream's input and its text, as typed into the Streams window.
struct StreamEntry {
    // Which stream's control is meant, together with input below; window.control looks the control
    // up by this pair.
    thermal::Stream stream;
    thermal::StreamInput input;
    // For a menu this is the exact entry text to pick; for a field it is the text to type.
    QString text;
};
using StreamEntries = std::vector<StreamEntry>;

// Types `entries` into the controls of `window`, as a user picks and types them.
void typeStreams(streams::StreamsWindow& window, const StreamEntries& entries)
{
    // Entries are applied in order, so a later entry can depend on an earlier one, such as a mass
    // flow typed after "Mass flow" was picked.
    for (const StreamEntry& e : entries) {
        QWidget* control = window.control(e.stream, e.input);
        if (auto* menu = qobject_cast<QComboBox*>(control)) {
            // findText matches exactly and case-sensitively by default. A text the menu lacks
            // gives -1 and fails with the text in the message.
            const int index = menu->findText(e.text);
            QVERIFY2(index >= 0, qPrintable(e.text));
            menu->setCurrentIndex(index);
        } else {
            auto* field = qobject_cast<QLineEdit*>(control);
            QVERIFY(field);
            field->setText(e.text);
        }
    }
}

// What the controls of `window` hold.
thermal::StreamsTexts controlTexts(const streams::StreamsWindow& window)
{
    // Reads every input of both streams, index 0 up to streamInputCount. A menu gives its current
    // text and a field its text, so the result can be compared with root.streams() to show that
    // the controls and the model agree.
    thermal::StreamsTexts texts;
    for (const thermal::Stream s : {thermal::Stream::Inner, thermal::Stream::Annulus})
        for (int i = 0; i < thermal::streamInputCount; ++i) {
            QWidget* control = window.control(s, thermal::StreamInput(i));
            const auto* menu = qobject_cast<QComboBox*>(control);
            const auto* field = qobject_cast<QLineEdit*>(control);
            texts[s][thermal::StreamInput(i)] = (menu ? menu->currentText() : field->text()).toStdString();
        }
    return texts;
}

// The bits of Ui and Uo of what the last press of `window` read, calculated again; or its
// failure's message.
QString pressBits(const app::MainWindow& window)
{
    // Without a form or a press there is nothing to recalculate, and the fixed text "no press"
    // makes two such windows compare equal.
    const form::SecondStageForm* form = window.currentForm();
    if (!form || !form->lastPress())
        return QStringLiteral("no press");
    try {
        // Recalculates from the inputs the last press read, not from the widgets. What is compared
        // is therefore what was calculated, even if a field changed after the press.
        const thermal::Calculation c = thermal::calculateWhole(form->lastPress()->inputs);
        // A refined result is preferred when present; otherwise the classic one is read.
        const auto [Ui, Uo] = c.refined() ? std::pair{c.refined()->Ui, c.refined()->Uo}
                                          : std::pair{c.classic()->Ui, c.classic()->Uo};
        // bit_cast turns each double into its exact 64 bits, so results that differ only in the
        // last bit give different strings. Two NaNs with the same bits compare equal here, where
        // comparing the doubles themselves would never be equal.
        return QStringLiteral("%1 %2").arg(std::bit_cast<quint64>(Ui)).arg(std::bit_cast<quint64>(Uo));
    } catch (const thermal::Failure& failure) {
        // A failed calculation is compared through its message, so two windows that fail the same
        // way still match.
        return QString::fromUtf8(failure.what());
    }
}

// Water in the tube by its mass flow, engine oil in the annulus: a refined case of
// configuration 2.
cases::Case refinedCase()
{
    // Starts from the classic water case of configuration 2 and keeps its texts, changing only the
    // model and the streams. It serves both as a valid refined case to open and as the source of
    // bytes that the refused rows edit.
    cases::Case c = waterCase(2);
    c.inputs.model = thermal::Model::Refined;
    // The starting streams come first so that only the two inputs set below differ from them.
    c.inputs.streams = thermal::startingStreams("Water");
    c.inputs.streams.inner.flow = "Mass flow";
    c.inputs.streams.inner.mass_flow = "0.2";
    c.inputs.streams.annulus.fluid = "Engine oil";
    return c;
}

} // namespace

// Registered so that QTest data columns and QFETCH can carry these types.
Q_DECLARE_METATYPE(Texts)
Q_DECLARE_METATYPE(StreamEntries)

class TestCaseWindow : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs the private slots in the order they are declared. initTestCase runs once before
    // all of them, init before each test function, and each *_data slot supplies rows to the
    // function of the same name.
    void initTestCase();
    void init();
    void buttons();
    void buttonsCoverNothing_data();
    void buttonsCoverNothing();
    void roundTrip_data();
    void roundTrip();
    void openingIsAPressByHand();
    void openingWithoutAForm();
    void refusedLeavesTheWindow_data();
    void refusedLeavesTheWindow();
    void streamsRoundTrip_data();
    void streamsRoundTrip();
    void refusedStreamsLeaveTheWindows_data();
    void refusedStreamsLeaveTheWindows();
    void classicCaseOverStreamsOfTheirOwn();
    void failedSave();
    void titleAndMark();
    void closeQuestion();
    void recentFiles();
    void dropOpens();
    void shortcuts();
    void exchangerWindow();
    void designTexts();
    void openingStartsTheWindowsOver();

private:
    // One temporary folder for the whole run holds every case file and the settings file. Rows of
    // the same test overwrite files of the same name, and roundTrip and streamsRoundTrip add the
    // data tag to keep theirs apart.
    QTemporaryDir dir_;
};

// Must run before any QSettings is built so that the recent-files list never touches the user's
// own settings. The check confirms the settings file really lies under the folder.
void TestCaseWindow::initTestCase()
{
    // The recent files go to a settings file of the test's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("config"))));
    QVERIFY(QSettings(QStringLiteral("double-pipe-u"), QStringLiteral("double-pipe-u"))
                .fileName()
                .startsWith(dir_.path()));
}

// Clearing the settings before each test makes the recent-files list start empty. A window left
// visible from an earlier test could take focus or modal answers, so its presence fails the test
// at once.
void TestCaseWindow::init()
{
    QSettings(QStringLiteral("double-pipe-u"), QStringLiteral("double-pipe-u")).clear();
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible());
}

void TestCaseWindow::buttons()
{
    // The buttons start at x 300, y 48. Each one after that stands 6 px right of the one before:
    // if "Open…" is 80 px wide at x 300, "Save" stands at x 386.
    Session s;
    const QStringList texts{"Open…", "Save", "Save as…", "Recent files"};
    int x = 300;
    for (int i = 0; i < rowA.size(); ++i) {
        QPushButton* b = s.button(rowA[i]);
        QVERIFY2(b, qPrintable(rowA[i]));
        QCOMPARE(b->text(), texts[i]);
        QCOMPARE(b->pos(), QPoint(x, 48));
        // Size equal to sizeHint means no layout stretched or squeezed the button.
        QCOMPARE(b->size(), b->sizeHint());
        QVERIFY(b->isVisible());
        QVERIFY(!b->accessibleName().isEmpty());
        QVERIFY(!b->toolTip().isEmpty());
        x += b->width() + 6;
    }
    QVERIFY(s.button("recent_button")->menu());
    // A button with a menu is as wide as its text and the menu's arrow.
    QVERIFY(s.button("recent_button")->width()
            > s.button("recent_button")->fontMetrics().horizontalAdvance(texts[3]) + 12);
    QStringList keys;
    // findChildren searches the whole tree here, so shortcuts owned by any descendant count.
    // toString gives the portable form, such as "Ctrl+Shift+S".
    for (QShortcut* shortcut : s.root.findChildren<QShortcut*>())
        keys << shortcut->key().toString();
    for (const char* key : {"Ctrl+O", "Ctrl+S", "Ctrl+Shift+S"})
        QVERIFY2(keys.contains(QLatin1String(key)), key);
    QVERIFY(s.button("save_button")->toolTip().contains(QLatin1String("Ctrl+S")));
}

void TestCaseWindow::buttonsCoverNothing_data()
{
    // A configuration of 0 stands for the window before any form. Four configurations times three
    // outcomes plus that row gives 13 rows.
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("before the first form") << 0 << "";
    for (int configuration = 1; configuration <= 4; ++configuration)
        for (const char* outcome : {"results", "failure", "notes"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(configuration).arg(QLatin1String(outcome))))
                << configuration << QString::fromLatin1(outcome);
}

void TestCaseWindow::buttonsCoverNothing()
{
    QFETCH(int, configuration);
    QFETCH(QString, outcome);
    Session s;
    if (configuration > 0) {
        cases::Case c = waterCase(configuration);
        // "fast" is no number, so the calculation fails and the error line is filled.
        if (outcome == QLatin1String("failure"))
            c.inputs[Field::v_i] = "fast";
        if (outcome == QLatin1String("notes")) {
            // Notes on a line each under the results: a reversed annulus flow, water beyond 100 °C.
            c.inputs[Field::v_o] = "-0.5";
            c.inputs[Field::T_bi] = "250";
        }
        s.cases()->show(c);
        // The error line is expected to be empty for results and notes alike, and filled only for
        // the failure row.
        QCOMPARE(s.label("error_line").isEmpty(), outcome != QLatin1String("failure"));
        if (outcome == QLatin1String("notes"))
            QVERIFY(!s.label("notes").isEmpty());
    }
    // Each file button is checked against every other visible direct child of the window, in the
    // window's coordinates.
    for (const QString& name : rowA) {
        QPushButton* b = s.button(name);
        for (QWidget* w : s.root.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Widgets that are windows are skipped: their geometry is in screen coordinates, and
            // they do not lie on the main window.
            if (w == b || !w->isVisible() || w->isWindow())
                continue;
            QVERIFY2(!b->geometry().intersects(w->geometry()),
                     qPrintable(name + QStringLiteral(" covers ") + w->objectName()));
        }
    }
}

void TestCaseWindow::roundTrip_data()
{
    // Per configuration there are three rows, results with Water, NaN with Air and a failure with
    // Air, 12 rows in all.
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QString>("fluid");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<QString>("outcome");
    // Texts the number grammar reads in unusual spellings, texts no field of the form reads,
    // and texts that fail.
    const Texts awkward{{"L_i", "2_0"},       {"L_o", " 20 "},   {"e_i", " .05"}, {"e_o", "5e-2"},
                        {"T_bi", "\u00a060"}, {"T_bo", "2_0.0"}, {"v_i", "1e-0"}, {"v_o", "0.5\t"}};
    // e1 gets "2_5" only where there is no wall. e6 is empty, so an empty text must come back
    // empty rather than be dropped.
    for (int configuration = 1; configuration <= 4; ++configuration) {
        const bool wall = thermal::hasWall(configuration);
        Texts form{{"e1", wall ? "20" : "2_5"}, {"e2", "5e1"}, {"e3", "25"}, {"e4", "日本 µm"},
                   {"e5", "≈ 2"}, {"e6", ""}, {"e7", "1e-4"}, {"e8", "0.000_2"}};
        Texts all = awkward;
        all.insert(form.begin(), form.end());
        const QString n = QString::number(configuration);
        QTest::newRow(qPrintable(n + " results")) << configuration << "Water" << all << "results";
        Texts nan = all;
        // A NaN speed is still expected to give results, so a saved NaN text must also come back
        // as the same text.
        nan["v_o"] = "NaN";
        QTest::newRow(qPrintable(n + " nan")) << configuration << "Air" << nan << "results";
        Texts failing = all;
        failing["e2"] = "５０"; // full-width digits are not digits to the grammar
        QTest::newRow(qPrintable(n + " failure")) << configuration << "Air" << failing << "failure";
    }
}

void TestCaseWindow::roundTrip()
{
    QFETCH(int, configuration);
    QFETCH(QString, fluid);
    QFETCH(Texts, texts);
    QFETCH(QString, outcome);
    // The data tag is part of the name, so each row writes a file of its own.
    const QString path = dir_.filePath(QStringLiteral("round %1.dpu").arg(QTest::currentDataTag()));
    Session::State saved;
    {
        Session s;
        s.enter(configuration, fluid.toLatin1());
        s.type(texts);
        // The exchanger texts include a full-width digit and spaces; the last check of this test
        // expects them back unchanged.
        s.root.setExchangerTexts(thermal::ExchangerTexts{"Parallel flow", "８0", " 15", "Length for a duty", "1_000"});
        s.calculate();
        // The error line is empty exactly for the "results" rows.
        QCOMPARE(s.label("error_line").isEmpty(), outcome == QLatin1String("results"));
        QVERIFY(s.cases()->saveTo(path));
        // The state is taken after saving, when the window is unmarked and its title names the
        // file.
        saved = s.state();
    }
    Session again;
    // configuration % 4 + 1 gives a different configuration: 1 becomes 2 and 4 becomes 1. The open
    // therefore has to replace a form already built, with other texts in it.
    again.enter(configuration % 4 + 1); // another form, with other texts, to be replaced
    again.type(fixture::airInputs);
    QVERIFY(again.cases()->open(path));
    const Session::State opened = again.state();
    // The same texts, character for character, and the same results to the last digit.
    QVERIFY(opened.shown == saved.shown);
    // Fields the opened form lacks are skipped, so each text is compared only where the form shows
    // it.
    for (const auto& [name, text] : texts)
        if (QLineEdit* f = again.field(name))
            QCOMPARE(f->text(), text);
    QCOMPARE(opened.ui, saved.ui);
    QCOMPARE(opened.uo, saved.uo);
    QCOMPARE(opened.error, saved.error);
    QCOMPARE(opened.copied, saved.copied);
    // tkvar1 is expected to hold the case's fluid, not the "Air" that enter() picked by default.
    QCOMPARE(again.root.tkvar1(), fluid);
    QCOMPARE(again.root.currentForm()->configuration(), configuration);
    QCOMPARE(again.root.exchangerTexts()->T_i_in, std::string("８0"));
}

void TestCaseWindow::openingIsAPressByHand()
{
    // Opening shows what typing the same and pressing "Calculate Properties" shows.
    const QString path = dir_.filePath(QStringLiteral("press.dpu"));
    const cases::Case c = waterCase(3);
    // writeFile returns an empty string on success and a message otherwise.
    QCOMPARE(cases::writeFile(path, c), QString());
    Session byHand;
    byHand.enter(3, "Water");
    Texts texts;
    // Every field is typed by name, including those configuration 3's form lacks; type() passes
    // over those.
    for (int i = 0; i < thermal::fieldCount; ++i)
        texts[QString::fromUtf8(thermal::fieldName(Field(i)).data())] = QString::fromStdString(c.inputs.text[i]);
    byHand.type(texts);
    byHand.calculate();
    QVERIFY(!byHand.label("Ui_value").isEmpty());

    // This window starts with the configuration 1 form, so the open must build configuration 3 in
    // its place.
    Session s;
    s.enter(1);
    QVERIFY(s.cases()->open(path));
    QCOMPARE(s.root.configurationMenu()->currentIndex(), 2);
    QCOMPARE(s.label("Ui_value"), byHand.label("Ui_value"));
    QCOMPARE(s.label("Uo_value"), byHand.label("Uo_value"));
    QCOMPARE(s.state().copied, byHand.state().copied);
    // The form's fields are the new form's: one of each name, and the pictures of its own.
    QCOMPARE(s.root.findChildren<QLineEdit*>(QStringLiteral("e1"), Qt::FindDirectChildrenOnly).size(), 1);
    // Configuration 3's form has no e5, so the field must be gone after the switch from
    // configuration 1.
    QVERIFY(!s.field(QStringLiteral("e5")));
    QCOMPARE(s.cases()->filePath(), path);
    // waterCase sets no exchanger texts, so after the open the window holds none.
    QVERIFY(!s.root.exchangerTexts());
}

void TestCaseWindow::openingWithoutAForm()
{
    const QString path = dir_.filePath(QStringLiteral("no form.dpu"));
    cases::Case c = waterCase(4);
    c.formShown = false;
    // Texts from index 8 on are the form's fields; they are cleared because a case without a form
    // has none to keep.
    for (int i = 8; i < thermal::fieldCount; ++i)
        c.inputs.text[i].clear();
    c.exchanger = thermal::ExchangerTexts{};
    QCOMPARE(cases::writeFile(path, c), QString());
    Session s;
    // The window first shows a form and a calculation, so the open has to remove both.
    s.enter(1);
    s.calculate();
    QVERIFY(s.cases()->open(path));
    // As before the first "Enter inputs": no form, no results, the menu at the case's configuration.
    QVERIFY(!s.root.currentForm());
    QVERIFY(!s.field(QStringLiteral("e1")));
    QVERIFY(!s.button(QStringLiteral("b2")));
    QVERIFY(s.label("Ui_value").isEmpty() && s.label("error_line").isEmpty());
    // Index 3 of the configuration texts belongs to configuration 4, the case's configuration.
    QCOMPARE(s.root.tkvar2(), QString::fromUtf8(thermal::configurationTexts[3].data()));
    // The first-stage fields stay direct children of the window even without a form, and they show
    // the case's texts.
    QCOMPARE(s.field(QStringLiteral("v_o"))->text(), QStringLiteral("0.5"));
    // The shown case equals the written one, cleared form texts and formShown false included.
    QVERIFY(s.cases()->shown() == c);
    QVERIFY(!s.root.isWindowModified());
}

void TestCaseWindow::refusedLeavesTheWindow_data()
{
    // Each row edits a copy of valid bytes. QByteArray::replace changes the array in place, so the
    // copy keeps good intact for the rows that follow.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QByteArray good = cases::write(waterCase(2));
    QTest::newRow("a key the form lacks") << QByteArray(good).replace("\"e1\"", "\"e7\"") << "has no field \"e7\"";
    QTest::newRow("newer version") << QByteArray(good).replace("\"version\": 1", "\"version\": 7") << "newer than this program reads";
    QTest::newRow("wrong type") << QByteArray(good).replace("\"configuration\": 2", "\"configuration\": [2]") << "must be a number, not an array";
    QTest::newRow("unknown fluid") << QByteArray(good).replace("\"Water\"", "\"Mercury\"") << "the fluid \"Mercury\" does not exist";
    QTest::newRow("unknown configuration") << QByteArray(good).replace("\"configuration\": 2", "\"configuration\": 9") << "configuration 9 does not exist";
    // Cutting off the last three bytes leaves JSON that does not parse.
    QTest::newRow("not JSON") << good.left(good.size() - 3) << "not JSON";
    // The literal is split after \xe9 because a hex escape goes on through every hex digit.
    // Without the split, the 5 would become part of the escape. The byte is left alone in the
    // middle of the text, which is not valid UTF-8.
    QTest::newRow("not UTF-8") << QByteArray(good).replace("\"0.5\"", "\"0\xe9" "5\"") << "not UTF-8";
    // 1 << 20 is 1048576 spaces. Spaces are valid JSON whitespace, so only the size makes this
    // file refused.
    QTest::newRow("over 1 MiB") << QByteArray(good).append(QByteArray(1 << 20, ' ')) << "larger than 1 MiB";
    QTest::newRow("another format") << QByteArray(good).replace("double-pipe-u case", "double-pipe-u report") << "not a Double Pipe U case";
    // A case with a design, so the design rows can edit design keys.
    cases::Case designed = waterCase(2);
    designed.design = thermal::DesignTexts{};
    designed.design->m_i = "0.5";
    const QByteArray design = cases::write(designed);
    QTest::newRow("unknown design input") << QByteArray(design).replace("\"m_o\"", "\"m_dot_o\"")
                                          << "the design has no input \"m_dot_o\"";
    QTest::newRow("design input not a text") << QByteArray(design).replace("\"m_i\": \"0.5\"", "\"m_i\": 0.5")
                                             << "design input \"m_i\" must be a text, not a number";
}

void TestCaseWindow::refusedLeavesTheWindow()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // The window first opens a valid configuration-1 case so that there is a file, a title and a
    // recent list that the refused open must leave alone.
    const QString shownPath = dir_.filePath(QStringLiteral("shown.dpu"));
    QCOMPARE(cases::writeFile(shownPath, waterCase(1)), QString());
    const QString path = dir_.filePath(QStringLiteral("refused.dpu"));
    writeFile(path, bytes);

    Session s;
    s.root.show();
    QVERIFY(s.cases()->open(shownPath));
    // Exchanger and design texts are set by hand so that their survival can be checked separately
    // from the form.
    s.root.setExchangerTexts(thermal::ExchangerTexts{"Counterflow", "80", "15", "Length for an inner outlet", "60"});
    thermal::DesignTexts design;
    design.m_o = "0.8";
    s.root.setDesignTexts(design);
    s.type({{"v_i", "1.5"}}); // a change not saved
    // Taken after the unsaved edit, so "before" is the modified state. The refused open must
    // neither save it nor discard it.
    const Session::State before = s.state();
    const QStringList recent = s.cases()->recentFiles();
    QVERIFY(before.modified);
    {
        Answerer ok;
        QVERIFY(!s.cases()->open(path));
        QCOMPARE(ok.texts.size(), 1); // the message alone: no question about the changes
        QVERIFY2(ok.texts[0].contains(message), qPrintable(ok.texts[0]));
        // The message names the refused file's path, not only the reason.
        QVERIFY2(ok.texts[0].contains(path), qPrintable(ok.texts[0]));
    }
    QVERIFY(s.state() == before);
    QCOMPARE(s.cases()->filePath(), shownPath);
    // A refused file is not added to the recent list.
    QCOMPARE(s.cases()->recentFiles(), recent);
    QCOMPARE(s.root.exchangerTexts()->target, std::string("60"));
    QVERIFY(s.root.designTexts() == design);
    // A file that is not there at all, likewise.
    Answerer ok;
    QVERIFY(!s.cases()->open(dir_.filePath(QStringLiteral("nowhere.dpu"))));
    // value(0) gives an empty string when no message came, so the check fails without reading past
    // the list.
    QVERIFY(ok.texts.value(0).contains(QLatin1String("No such file")));
    QVERIFY(s.state() == before);
}

void TestCaseWindow::streamsRoundTrip_data()
{
    using thermal::Stream;
    using thermal::StreamInput;
    QTest::addColumn<int>("configuration");
    // The menu index is later cast to thermal::Model, so index 0 must be Classic and the menu's
    // order must follow the enum's order.
    QTest::addColumn<int>("model"); // the "Model" menu's index
    QTest::addColumn<StreamEntries>("entries");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("water by mass flow, engine oil")
        << 2 << 1
        << StreamEntries{{Stream::Inner, StreamInput::Pressure, "2_0"},
                         {Stream::Inner, StreamInput::Flow, "Mass flow"},
                         {Stream::Inner, StreamInput::MassFlow, " 0.2 "},
                         {Stream::Annulus, StreamInput::Fluid, "Engine oil"}}
        << "results";
    QTest::newRow("glycol, fluid of one's own, entrance effects")
        << 1 << 2
        << StreamEntries{{Stream::Annulus, StreamInput::Fluid, "Ethylene glycol–water"},
                         {Stream::Annulus, StreamInput::Fraction, "4e1"},
                         {Stream::Inner, StreamInput::Fluid, "Fluid of your own"},
                         {Stream::Inner, StreamInput::Flow, "Mass flow"},
                         {Stream::Inner, StreamInput::MassFlow, "0.1"},
                         {Stream::Inner, StreamInput::Density, "870"},
                         {Stream::Inner, StreamInput::Viscosity, "3e-2"},
                         {Stream::Inner, StreamInput::SpecificHeat, "2_100"},
                         {Stream::Inner, StreamInput::Conductivity, ".14"}}
        << "results";
    // Under Classic the streams are not read, so even a pressure with no number must be saved and
    // opened as typed while the results still come.
    QTest::newRow("Classic, streams of their own kept unread")
        << 3 << 0
        << StreamEntries{{Stream::Annulus, StreamInput::Fluid, "Glycerin"},
                         {Stream::Inner, StreamInput::Pressure, "日本"}}
        << "results";
    // A mass flow of zero makes the calculation fail, and the failure message goes through the
    // round trip as well.
    QTest::newRow("a mass flow that fails")
        << 4 << 1
        << StreamEntries{{Stream::Annulus, StreamInput::Flow, "Mass flow"},
                         {Stream::Annulus, StreamInput::MassFlow, "0"}}
        << "failure";
}

void TestCaseWindow::streamsRoundTrip()
{
    QFETCH(int, configuration);
    QFETCH(int, model);
    QFETCH(StreamEntries, entries);
    QFETCH(QString, outcome);
    const QString path = dir_.filePath(QStringLiteral("streams %1.dpu").arg(QTest::currentDataTag()));
    Session::State saved;
    QString savedBits;
    thermal::StreamsTexts typed;
    QByteArray bytes;
    {
        Session s;
        s.enter(configuration, "Water");
        s.type(fixture::waterInputs);
        // All eight form texts are typed, so whichever configuration the row has, each field it
        // shows is filled; fields it lacks are skipped.
        s.type({{"e1", "20"}, {"e2", "50"}, {"e3", "25"}, {"e4", "60"}, {"e5", "2.5"}, {"e6", "3"},
                {"e7", "0.0001"}, {"e8", "0.0002"}});
        // The model is picked before the Streams window opens, so that window starts under the
        // row's model.
        s.find<QComboBox>(QStringLiteral("model"))->setCurrentIndex(model);
        s.root.openStreams();
        typeStreams(*s.root.streamsWindow(), entries);
        typed = s.root.streams();
        // Fails if the entries changed nothing, which would make the comparison below trivial.
        QVERIFY(typed != thermal::startingStreams("Water"));
        s.calculate();
        QCOMPARE(s.label("error_line").isEmpty(), outcome == QLatin1String("results"));
        QVERIFY(s.cases()->saveTo(path));
        saved = s.state();
        savedBits = pressBits(s.root);
        bytes = readAll(path);
    }
    // Version 2, every text as typed, written again to the same bytes.
    QVERIFY2(bytes.contains("\n    \"version\": 2,\n"), bytes.constData());
    const cases::Reading read = cases::read(bytes);
    QVERIFY2(read.value, qPrintable(read.message));
    QVERIFY(read.value->inputs.streams == typed);
    QCOMPARE(read.value->inputs.model, thermal::Model(model));
    // Writing what was read must give the same bytes: the writer keeps a fixed layout and the
    // reader keeps every text as it was.
    QCOMPARE(cases::write(*read.value), bytes);

    Session again;
    // Built as Air and Classic on another form, so the open has to change the model, the fluid and
    // the form.
    again.enter(configuration % 4 + 1, "Air"); // another form and fluid, Classic, to be replaced
    again.type(fixture::airInputs);
    // The Streams window is open before the case, so its controls must be refilled from the file,
    // which controlTexts checks below.
    again.root.openStreams();
    QVERIFY(again.cases()->open(path));
    const Session::State opened = again.state();
    QVERIFY(opened.shown == saved.shown);
    QCOMPARE(again.root.model(), thermal::Model(model));
    QCOMPARE(again.find<QComboBox>(QStringLiteral("model"))->currentIndex(), model);
    QVERIFY(again.root.streams() == typed);
    QVERIFY(controlTexts(*again.root.streamsWindow()) == typed);
    // The same results to the bit.
    QCOMPARE(opened.ui, saved.ui);
    QCOMPARE(opened.uo, saved.uo);
    QCOMPARE(opened.error, saved.error);
    QCOMPARE(opened.copied, saved.copied);
    QCOMPARE(pressBits(again.root), savedBits);
    QVERIFY(!again.root.isWindowModified());
    // Saved again, the same bytes.
    const QString second = dir_.filePath(QStringLiteral("streams again %1.dpu").arg(QTest::currentDataTag()));
    QVERIFY(again.cases()->saveTo(second));
    QCOMPARE(readAll(second), bytes);
    // A stream's edit in the Streams window is a change to the case.
    typeStreams(*again.root.streamsWindow(), {{thermal::Stream::Inner, thermal::StreamInput::Pressure, "3"}});
    QVERIFY(again.root.isWindowModified());
}

void TestCaseWindow::refusedStreamsLeaveTheWindows_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QByteArray good = cases::write(refinedCase());
    // These rows edit version-2 bytes, so good must contain a model and streams.
    QVERIFY(good.contains("\"version\": 2"));
    QTest::newRow("unknown model") << QByteArray(good).replace("\"Refined\"", "\"Exact\"") << "the model \"Exact\" does not exist";
    QTest::newRow("unknown fluid") << QByteArray(good).replace("\"Engine oil\"", "\"Olive oil\"")
                                   << "the fluid \"Olive oil\" of stream \"annulus\" does not exist";
    QTest::newRow("unknown flow") << QByteArray(good).replace("\"Mass flow\"", "\"Volume flow\"")
                                  << "the flow \"Volume flow\" of stream \"inner\" does not exist";
    QTest::newRow("unknown stream") << QByteArray(good).replace("\"annulus\": {", "\"shell\": {") << "there is no stream \"shell\"";
    QTest::newRow("unknown input") << QByteArray(good).replace("\"mass_flow\": \"0.2\"", "\"mass_flux\": \"0.2\"")
                                   << "stream \"inner\" has no input \"mass_flux\"";
    QTest::newRow("wrong type") << QByteArray(good).replace("\"0.2\"", "0.2") << "\"mass_flow\" of stream \"inner\" must be a text, not a number";
    // Streams only belong to version 2; a version-1 file that still has them is refused by its
    // first extra key.
    QTest::newRow("streams in version 1") << QByteArray(good).replace("\"version\": 2", "\"version\": 1")
                                          << "a case of version 1 has no key \"model\"";
}

void TestCaseWindow::refusedStreamsLeaveTheWindows()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString shownPath = dir_.filePath(QStringLiteral("shown refined.dpu"));
    QCOMPARE(cases::writeFile(shownPath, refinedCase()), QString());
    const QString path = dir_.filePath(QStringLiteral("refused refined.dpu"));
    writeFile(path, bytes);

    Session s;
    s.root.openStreams();
    // The Streams window is open first, so a refused open must leave its controls as they are too.
    QVERIFY(s.cases()->open(shownPath));
    // An unsaved stream change, so "before" is a modified state with streams that differ from the
    // file.
    typeStreams(*s.root.streamsWindow(), {{thermal::Stream::Annulus, thermal::StreamInput::Fluid, "Glycerin"}});
    const Session::State before = s.state();
    const thermal::StreamsTexts streams = s.root.streams();
    QVERIFY(before.modified);
    {
        Answerer ok;
        QVERIFY(!s.cases()->open(path));
        QCOMPARE(ok.texts.size(), 1);
        QVERIFY2(ok.texts[0].contains(message), qPrintable(ok.texts[0]));
    }
    QVERIFY(s.state() == before);
    QCOMPARE(s.root.model(), thermal::Model::Refined);
    QVERIFY(s.root.streams() == streams);
    QVERIFY(controlTexts(*s.root.streamsWindow()) == streams);
    QCOMPARE(s.cases()->filePath(), shownPath);
}

void TestCaseWindow::classicCaseOverStreamsOfTheirOwn()
{
    // A case of version 1 has Classic and the starting streams: opened over a refined case, it
    // calculates as it always did.
    const QString refinedPath = dir_.filePath(QStringLiteral("over refined.dpu"));
    QCOMPARE(cases::writeFile(refinedPath, refinedCase()), QString());
    const QString classicPath = dir_.filePath(QStringLiteral("classic.dpu"));
    QCOMPARE(cases::writeFile(classicPath, waterCase(1)), QString());
    QVERIFY(readAll(classicPath).contains("\n    \"version\": 1,\n"));
    // A window that only ever opened the classic case gives the state to compare against.
    Session fresh;
    QVERIFY(fresh.cases()->open(classicPath));
    Session s;
    s.root.openStreams();
    // Opening the refined case first leaves Refined and its own streams behind. The classic open
    // must replace both, and the press must then give the same bits as in the fresh window.
    QVERIFY(s.cases()->open(refinedPath));
    QCOMPARE(s.root.model(), thermal::Model::Refined);
    QVERIFY(s.cases()->open(classicPath));
    QCOMPARE(s.root.model(), thermal::Model::Classic);
    QVERIFY(s.root.streams() == thermal::startingStreams("Water"));
    QVERIFY(controlTexts(*s.root.streamsWindow()) == thermal::startingStreams("Water"));
    QVERIFY(s.state() == fresh.state());
    QCOMPARE(pressBits(s.root), pressBits(fresh.root));
}

void TestCaseWindow::failedSave()
{
    // Into a folder that cannot exist, for root too: under a regular file.
    writeFile(dir_.filePath(QStringLiteral("plain")), "x");
    Session s;
    s.enter(2, "Water");
    s.type({{"L_i", "3"}, {"e1", "20"}});
    // Taken before the failed save, so the state must not move even though a message was shown.
    const Session::State before = s.state();
    Answerer ok;
    QVERIFY(!s.cases()->saveTo(dir_.filePath(QStringLiteral("plain/case.dpu"))));
    QCOMPARE(ok.texts.size(), 1);
    QVERIFY2(ok.texts[0].contains(QLatin1String("cannot be saved")) && ok.texts[0].contains(QLatin1String("directory")),
             qPrintable(ok.texts[0]));
    // The texts stay, and the window is still without a file.
    QVERIFY(s.state() == before);
    QVERIFY(s.cases()->filePath().isEmpty());
    QCOMPARE(s.root.windowTitle(), QStringLiteral("Double Pipe U"));
    // A failed save is not added to the recent list.
    QVERIFY(s.cases()->recentFiles().isEmpty());

    // A case saved before stays the window's file when saving elsewhere fails.
    const QString path = dir_.filePath(QStringLiteral("kept.dpu"));
    QVERIFY(s.cases()->saveTo(path));
    // L_i changes from "3" to "4" after the save to kept.dpu. After the failed save the window
    // must still be marked, and the file must still say "3".
    s.type({{"L_i", "4"}});
    // The test expects saving a new file under /proc to fail.
    QVERIFY(!s.cases()->saveTo(QStringLiteral("/proc/kept.dpu")));
    QCOMPARE(s.cases()->filePath(), path);
    QVERIFY(s.root.isWindowModified());
    QCOMPARE(cases::readFile(path).value->inputs[Field::L_i], std::string("3"));

    // Never in place of what is not a regular file: it stays, and the window keeps its file.
    using fixture::Special;
    // Each kind of special file is tried under the .dpu name; the save must refuse it and leave it
    // of the same kind.
    for (const Special kind : {Special::Folder, Special::Fifo, Special::Socket, Special::Device}) {
        const QString special = dir_.filePath(QLatin1String(fixture::specialName(kind)) + QStringLiteral(".dpu"));
        // Only a device may fail to be made, since that needs root; every other kind must be made,
        // or the test fails.
        if (!fixture::makeSpecial(kind, special)) {
            QCOMPARE(kind, Special::Device); // needs root
            continue;
        }
        const mode_t type = fixture::fileType(special);
        // The count before the save, so exactly one new message is expected for each kind.
        const qsizetype seen = ok.texts.size();
        QVERIFY(!s.cases()->saveTo(special));
        QCOMPARE(ok.texts.size(), seen + 1);
        QVERIFY2(ok.texts.last().startsWith(QStringLiteral("The case cannot be saved to %1: it is a ").arg(special)),
                 qPrintable(ok.texts.last()));
        QCOMPARE(fixture::fileType(special), type);
        QCOMPARE(s.cases()->filePath(), path);
    }
}

void TestCaseWindow::titleAndMark()
{
    // Host holds the main window; the title is read from the host's platform window, which is what
    // the desktop shows.
    app::Host host;
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    app::MainWindow& root = *host.mainWindow();
    app::CaseControl* cases = root.cases();
    const auto shownTitle = [&host] { return host.windowHandle()->title(); };
    QCOMPARE(shownTitle(), QStringLiteral("Double Pipe U"));
    const auto type = [&root](const char* name, const QString& text) {
        root.findChild<QLineEdit*>(QLatin1String(name))->setText(text);
    };
    // Before any file, changes leave no mark.
    type("L_i", QStringLiteral("2"));
    QVERIFY(!root.isWindowModified() && !host.isWindowModified());

    const QString path = dir_.filePath(QStringLiteral("title.dpu"));
    QVERIFY(cases->saveTo(path));
    // The title shows the file's name without its folder.
    QCOMPARE(shownTitle(), QStringLiteral("title.dpu — Double Pipe U"));
    type("L_i", QStringLiteral("25"));
    QVERIFY(root.isWindowModified() && host.isWindowModified());
    QCOMPARE(shownTitle(), QStringLiteral("title.dpu* — Double Pipe U"));
    // Typed back as it was saved, the mark goes.
    type("L_i", QStringLiteral("2"));
    QCOMPARE(shownTitle(), QStringLiteral("title.dpu — Double Pipe U"));
    // The fluid, the configuration menu before the first form, and a new form are changes too.
    for (const std::function<void()>& change : std::initializer_list<std::function<void()>>{
             [&] { root.firstStage().fluid->setCurrentIndex(1); },
             [&] { root.configurationMenu()->setCurrentIndex(3); },
             [&] { root.solve(); }}) {
        change();
        QVERIFY(host.isWindowModified());
        QVERIFY(cases->save());
        QVERIFY(!host.isWindowModified());
    }
    QCOMPARE(cases::readFile(path).value->inputs.configuration, 4);
    QVERIFY(cases::readFile(path).value->formShown);
    // Saved as another file, the title follows it.
    const QString other = dir_.filePath(QStringLiteral("other name.dpu"));
    QVERIFY(cases->saveTo(other));
    QCOMPARE(shownTitle(), QStringLiteral("other name.dpu — Double Pipe U"));
    // Opened, a case shows unmarked, whatever the press showed.
    type("e1", QStringLiteral("x"));
    // Discard drops the change to e1 so that the open goes ahead; exactly one question is
    // expected.
    Answerer discard(QMessageBox::Discard);
    QVERIFY(cases->open(path));
    QCOMPARE(discard.texts.size(), 1); // asked about the change to "other name.dpu"
    QCOMPARE(shownTitle(), QStringLiteral("title.dpu — Double Pipe U"));
    QVERIFY(!host.isWindowModified());
}

void TestCaseWindow::closeQuestion()
{
    // A session that never opened or saved a case closes without asking.
    {
        // This window never had a file, so closing asks nothing even with typed texts. A question
        // answered with Cancel would have kept it open and made close() return false.
        Session s;
        s.enter(1);
        s.type({{"L_i", "2"}, {"e1", "20"}});
        Answerer cancel(QMessageBox::Cancel);
        QVERIFY(s.root.close());
        QVERIFY(cancel.texts.isEmpty());
    }
    const QString path = dir_.filePath(QStringLiteral("close.dpu"));
    QCOMPARE(cases::writeFile(path, waterCase(4)), QString());
    // Opened and unchanged: no question either.
    {
        Session s;
        QVERIFY(s.cases()->open(path));
        Answerer cancel(QMessageBox::Cancel);
        QVERIFY(s.root.close());
        QVERIFY(cancel.texts.isEmpty());
    }
    // Changed: Cancel keeps the window, Discard closes it, Save saves and closes.
    app::Host host;
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    app::MainWindow& root = *host.mainWindow();
    QVERIFY(root.cases()->open(path));
    // Only the exchanger texts change, and that alone must bring the question.
    root.setExchangerTexts(thermal::ExchangerTexts{}); // the exchanger's inputs count too
    {
        Answerer cancel(QMessageBox::Cancel);
        QVERIFY(!host.close());
        // The question names the file without its folder.
        QCOMPARE(cancel.texts, QStringList{"The case close.dpu has changes that are not saved."});
        QVERIFY(host.isVisible() && root.isVisible());
    }
    // A real change to the form before the Save answer, so the saved file shows it.
    root.findChild<QLineEdit*>(QStringLiteral("e2"))->setText(QStringLiteral("60"));
    {
        Answerer save(QMessageBox::Save);
        QVERIFY(host.close());
        QCOMPARE(save.texts.size(), 1);
    }
    const cases::Reading saved = cases::readFile(path);
    QCOMPARE(saved.value->inputs[Field::e2], std::string("60"));
    // Save on closing writes the exchanger texts set above as well.
    QVERIFY(saved.value->exchanger);

    Session s;
    QVERIFY(s.cases()->open(path));
    s.type({{"e2", "70"}});
    // Discard closes without writing, so the file still holds "60".
    Answerer discard(QMessageBox::Discard);
    QVERIFY(s.root.close());
    QCOMPARE(discard.texts.size(), 1);
    QCOMPARE(cases::readFile(path).value->inputs[Field::e2], std::string("60"));
}

void TestCaseWindow::recentFiles()
{
    Session s;
    QStringList paths;
    for (int i = 0; i < 10; ++i) {
        // The "&" in each name tests how menu texts show it. The configurations cycle 1 to 4
        // through i % 4 + 1.
        paths << dir_.filePath(QStringLiteral("recent %1 & more.dpu").arg(i));
        QCOMPARE(cases::writeFile(paths.last(), waterCase(i % 4 + 1)), QString());
        QVERIFY(s.cases()->open(paths.last()));
    }
    // The last eight, the latest first.
    QStringList expected;
    // Ten opens keep only the last eight, paths 9 down to 2.
    for (int i = 9; i >= 2; --i)
        expected << paths[i];
    QCOMPARE(s.cases()->recentFiles(), expected);
    // Opening one again brings it to the top, once.
    QVERIFY(s.cases()->open(paths[5]));
    expected.removeAll(paths[5]);
    expected.prepend(paths[5]);
    QCOMPARE(s.cases()->recentFiles(), expected);

    QMenu* menu = s.button(QStringLiteral("recent_button"))->menu();
    // The menu is filled on aboutToShow, so the signal is emitted to build it without showing it.
    emit menu->aboutToShow();
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), 8 + 2); // the files, a separator and "Clear the list"
    // The menu text gets a "&1 " mnemonic and doubles the file's own "&", so "recent 5 & more.dpu"
    // shows as written.
    QCOMPARE(actions[0]->text(), QStringLiteral("&1 recent 5 && more.dpu"));
    // After paths[5] moved to the top, the list reads 5, 9, 8, …, so the second entry is paths[9].
    // The tooltip holds the full path.
    QCOMPARE(actions[1]->toolTip(), paths[9]);
    // The third entry is paths[8], whose case has configuration 8 % 4 + 1 = 1.
    actions[2]->trigger();
    QCOMPARE(s.cases()->filePath(), paths[8]);
    QCOMPARE(s.root.currentForm()->configuration(), 8 % 4 + 1);

    // A file gone since is refused, and taken off the list.
    QVERIFY(QFile::remove(paths[7]));
    emit menu->aboutToShow();
    {
        Answerer ok;
        for (QAction* action : menu->actions())
            if (action->toolTip() == paths[7])
                action->trigger();
        QCOMPARE(ok.texts.size(), 1);
    }
    QVERIFY(!s.cases()->recentFiles().contains(paths[7]));
    // A refused recent file leaves the window's current file as it was.
    QCOMPARE(s.cases()->filePath(), paths[8]);
    // Saved files are remembered too; a later window finds the list.
    QVERIFY(s.cases()->saveTo(dir_.filePath(QStringLiteral("saved.dpu"))));
    // A new window reads the list from the settings file, where the save has already put saved.dpu
    // at the top.
    Session later;
    QCOMPARE(later.cases()->recentFiles().value(0), dir_.filePath(QStringLiteral("saved.dpu")));
    QMenu* laterMenu = later.button(QStringLiteral("recent_button"))->menu();
    emit laterMenu->aboutToShow();
    laterMenu->actions().last()->trigger(); // "Clear the list"
    QVERIFY(later.cases()->recentFiles().isEmpty());
    emit laterMenu->aboutToShow();
    // With the list cleared, the menu holds a single disabled entry.
    QCOMPARE(laterMenu->actions().size(), 1);
    QVERIFY(!laterMenu->actions()[0]->isEnabled());
}

void TestCaseWindow::dropOpens()
{
    // The upper-case ".DPU" tests that the extension is matched without regard to case.
    const QString path = dir_.filePath(QStringLiteral("dropped.DPU"));
    QCOMPARE(cases::writeFile(path, waterCase(2)), QString());
    Session s;
    QLineEdit* field = s.field(QStringLiteral("L_i"));
    // Sends the drag-enter and the drop straight to target, then runs pending events, and reports
    // whether the enter was accepted.
    const auto drag = [&](QWidget* target, const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        data.setText(urls.value(0).toString()); // as file managers offer it
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QCoreApplication::processEvents();
        return enter.isAccepted();
    };
    // Another kind of file is not taken.
    writeFile(dir_.filePath(QStringLiteral("notes.txt")), "text");
    // A .txt file is refused at drag-enter, and no file is taken.
    QVERIFY(!drag(&s.root, {QUrl::fromLocalFile(dir_.filePath(QStringLiteral("notes.txt")))}));
    QVERIFY(s.cases()->filePath().isEmpty());
    // Dropped on a field, the case opens; the field does not take the file's name as text.
    QVERIFY(drag(field, {QUrl::fromLocalFile(path)}));
    // QTRY_COMPARE waits, since opening may happen after the drop has returned.
    QTRY_COMPARE(s.cases()->filePath(), path);
    // "2" is the case's L_i, not the URL text that the drop offered.
    QCOMPARE(field->text(), QStringLiteral("2"));
    QCOMPARE(s.root.currentForm()->configuration(), 2);
    QVERIFY(!s.label("Ui_value").isEmpty());
    // On the window itself, too.
    const QString second = dir_.filePath(QStringLiteral("second.dpu"));
    QCOMPARE(cases::writeFile(second, waterCase(3)), QString());
    QVERIFY(drag(&s.root, {QUrl::fromLocalFile(second)}));
    QTRY_COMPARE(s.cases()->filePath(), second);
}

void TestCaseWindow::shortcuts()
{
    Session s;
    // A shortcut in the window context fires only while its window is active, so the window is
    // activated before each key click.
    s.root.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.root));
    s.enter(4, "Water");
    s.type({{"e1", "25"}, {"e2", "50"}});
    // Ctrl+Shift+S asks for a file; the case goes there, with .dpu added.
    const QString chosen = dir_.filePath(QStringLiteral("by keys"));
    {
        // Picks the chosen name in the file dialog. accept is called by name through the
        // meta-object, as it is a slot.
        Answerer choose([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                dialog->selectFile(chosen);
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        QTest::keyClick(s.field(QStringLiteral("e2")), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    }
    // The name was chosen without an extension, and ".dpu" was added to it.
    QCOMPARE(s.cases()->filePath(), chosen + QStringLiteral(".dpu"));
    QCOMPARE(cases::readFile(chosen + QStringLiteral(".dpu")).value->inputs[Field::e1], std::string("25"));
    // Ctrl+S saves to it, asking nothing.
    s.root.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.root));
    s.type({{"e1", "26"}});
    {
        // Closes any modal that comes up. Zero texts means Ctrl+S on a case that already has a
        // file showed no message box.
        Answerer none([](QWidget* modal) { modal->close(); });
        QTest::keyClick(s.field(QStringLiteral("e2")), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(none.texts.size(), 0);
    }
    QCOMPARE(cases::readFile(chosen + QStringLiteral(".dpu")).value->inputs[Field::e1], std::string("26"));
    QVERIFY(!s.root.isWindowModified());
    // Ctrl+O asks for a file to open; cancelled, nothing changes.
    s.root.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.root));
    bool asked = false;
    {
        // Records whether a file dialog came up, then closes it, which cancels the open.
        Answerer cancel([&](QWidget* modal) {
            asked = asked || qobject_cast<QFileDialog*>(modal);
            modal->close();
        });
        QTest::keyClick(s.field(QStringLiteral("e2")), Qt::Key_O, Qt::ControlModifier);
    }
    QVERIFY(asked);
    QCOMPARE(s.cases()->filePath(), chosen + QStringLiteral(".dpu"));
}

void TestCaseWindow::exchangerWindow()
{
    // The exchanger window, when open, takes a case's exchanger inputs; its own edits are changes
    // of the case, and saving keeps them.
    const QString path = dir_.filePath(QStringLiteral("exchanger.dpu"));
    cases::Case c = waterCase(1);
    c.exchanger = thermal::ExchangerTexts{"Parallel flow", "85", "10", "Length for an annulus outlet", "30"};
    QCOMPARE(cases::writeFile(path, c), QString());
    Session s;
    // The exchanger window opens before the case, so the open must fill a window already shown.
    s.root.exchanger();
    exchanger::ExchangerWindow* window = s.root.exchangerWindow();
    QVERIFY(window);
    QVERIFY(s.cases()->open(path));
    QVERIFY(window->texts() == *c.exchanger);
    QVERIFY(!window->greyed());
    QVERIFY(!s.root.isWindowModified());
    auto* inlet = window->findChild<QLineEdit*>(QStringLiteral("t_i_in"));
    QVERIFY(inlet);
    // An edit in the exchanger window alone must mark the main window.
    inlet->setText(QStringLiteral("90"));
    QVERIFY(s.root.isWindowModified());
    QVERIFY(s.cases()->save());
    QCOMPARE(cases::readFile(path).value->exchanger->T_i_in, std::string("90"));
    // Closed, the window's inputs stay the case's.
    window->close();
    // QTRY_VERIFY waits until the window is gone, since closing may remove it only after events
    // run.
    QTRY_VERIFY(!s.root.exchangerWindow());
    // With the window gone, its last texts are still written with the case.
    QVERIFY(s.cases()->saveTo(path));
    QCOMPARE(cases::readFile(path).value->exchanger->T_i_in, std::string("90"));
}

void TestCaseWindow::designTexts()
{
    // The design's inputs are part of the case: saved as the window holds them, a change of them
    // marks the title, and opening a case gives the window the case's design, or none.
    const QString path = dir_.filePath(QStringLiteral("design.dpu"));
    // Spaces, an exponent, an underscore and non-Latin text check that design texts are saved
    // exactly as held.
    thermal::DesignTexts design;
    design.m_i = " 0.5";
    design.m_o = "8e-1";
    design.dp_max_o = "5_0";
    design.outer_dn_max = "日本";
    Session s;
    s.enter(2, "Water");
    s.type(fixture::waterInputs);
    s.root.setExchangerTexts(thermal::ExchangerTexts{"Counterflow", "20", "100", "Length for an annulus outlet", "60"});
    s.root.setDesignTexts(design);
    QVERIFY(s.cases()->saveTo(path));
    const cases::Reading saved = cases::readFile(path);
    QVERIFY2(saved.value && saved.value->design, qPrintable(saved.message));
    QVERIFY(*saved.value->design == design);
    QVERIFY(!s.root.isWindowModified());
    thermal::DesignTexts changed = design;
    changed.section_length = "4.5";
    // Changing one input marks the title; setting the saved texts back removes the mark; no design
    // at all is a change too.
    s.root.setDesignTexts(changed);
    QVERIFY(s.root.isWindowModified());
    s.root.setDesignTexts(design);
    QVERIFY(!s.root.isWindowModified());
    s.root.setDesignTexts(std::nullopt);
    QVERIFY(s.root.isWindowModified());

    Session again;
    // A design set beforehand must be replaced by the file's design, leaving the window unmarked.
    again.root.setDesignTexts(changed);
    QVERIFY(again.cases()->open(path));
    QVERIFY(again.root.designTexts() && *again.root.designTexts() == design);
    QVERIFY(!again.root.isWindowModified());
    const QString without = dir_.filePath(QStringLiteral("without design.dpu"));
    QCOMPARE(cases::writeFile(without, waterCase(2)), QString());
    // waterCase has no design, so opening it leaves the window with none.
    QVERIFY(again.cases()->open(without));
    QVERIFY(!again.root.designTexts());
}

void TestCaseWindow::openingStartsTheWindowsOver()
{
    // With every window open, a case of streams, an exchanger and a design of its own, then one
    // without them: each window then holds what it starts with for the second case, and a save
    // writes nothing of the first.
    cases::Case full = refinedCase();
    // An exchanger with a sixth text, so every exchanger input differs from what a window starts
    // with.
    full.exchanger = thermal::ExchangerTexts{"Parallel flow", "90", "10", "Length for a duty", "1000", "300"};
    thermal::DesignTexts design;
    design.m_i = "0.9";
    design.m_o = "1.7";
    design.section_length = "3";
    design.dp_max_i = "5";
    design.dp_max_o = "";
    design.R_fi = "0.0002";
    design.inner_dn_min = "20";
    design.outer_dn_max = "80";
    full.design = design;
    cases::Case bare = waterCase(2);
    // These temperatures are expected to reappear as the exchanger window's starting inlets, 55
    // and 25.
    bare.inputs[Field::T_bi] = "55";
    bare.inputs[Field::T_bo] = "25";
    const QString fullPath = dir_.filePath(QStringLiteral("everything.dpu"));
    const QString barePath = dir_.filePath(QStringLiteral("bare.dpu"));
    QCOMPARE(cases::writeFile(fullPath, full), QString());
    QCOMPARE(cases::writeFile(barePath, bare), QString());

    Session s;
    // All three windows are open before either case, so each must be refilled rather than built
    // afresh.
    s.root.openStreams();
    s.root.exchanger();
    s.root.design();
    auto* designWindow = qobject_cast<design::DesignWindow*>(s.root.designWindow());
    QVERIFY(designWindow && s.root.exchangerWindow() && s.root.streamsWindow());
    QVERIFY(s.cases()->open(fullPath));
    QVERIFY(designWindow->texts() == design);
    QVERIFY(s.root.exchangerWindow()->texts() == *full.exchanger);
    QVERIFY(s.root.streamsWindow()->texts() == full.inputs.streams);

    QVERIFY(s.cases()->open(barePath));
    // The starting design depends on the form's inputs, so it is worked out from the bare case's
    // form.
    const thermal::DesignTexts starting = thermal::startingDesign(s.root.currentForm()->inputs());
    QCOMPARE(designWindow->texts().dp_max_i, std::string("70"));
    QVERIFY(designWindow->texts() == starting);
    QVERIFY(*s.root.designTexts() == starting);
    thermal::ExchangerTexts exchanger;
    exchanger.T_i_in = "55";
    exchanger.T_o_in = "25";
    // Apart from the inlet temperatures taken from the main window, the exchanger window holds
    // default-constructed texts.
    QVERIFY(s.root.exchangerWindow()->texts() == exchanger);
    QVERIFY(s.root.streamsWindow()->texts() == thermal::startingStreams("Water"));
    QVERIFY(!s.root.isWindowModified());
    // The mass flows follow the main window's again, as in a window just opened.
    s.field(QStringLiteral("v_i"))->setText(QStringLiteral("2"));
    QCOMPARE(designWindow->texts().m_i, thermal::startingDesign(s.root.currentForm()->inputs()).m_i);
    QVERIFY(designWindow->texts().m_i != starting.m_i);

    const QString again = dir_.filePath(QStringLiteral("bare again.dpu"));
    QVERIFY(s.cases()->saveTo(again));
    const cases::Reading saved = cases::readFile(again);
    QVERIFY2(saved.value, qPrintable(saved.message));
    // A design or exchanger written with the bare case must match default-constructed texts, so
    // nothing of the first case is written.
    QVERIFY(!saved.value->design || saved.value->design->section_length == thermal::DesignTexts().section_length);
    QVERIFY(!saved.value->exchanger || saved.value->exchanger->arrangement == thermal::ExchangerTexts().arrangement);
    QVERIFY(saved.value->inputs.streams == thermal::startingStreams("Water"));
    s.root.close();
}

// Builds a QApplication for the widgets and runs the slots of TestCaseWindow in order.
QTEST_MAIN(TestCaseWindow)
#include "tst_casewindow.moc"
