// The model and the streams in the windows: the Model menu, "Streams…" and the Streams window, a
// refined press typed in as a user would, its failures and the inputs they mark, and the stale
// line following the streams and the model.
#include "app/mainwindow.h"
#include "form/details.h"
#include "form/detailspanel.h"
#include "form/style.h"
#include "pictures/display.h"
#include "streams/bundlewindow.h"
#include "streams/streamswindow.h"
#include "tests/marks.h"
#include "tests/stderrcapture.h"
#include "tests/windowtexts.h"
#include "thermal/number.h"
#include "thermal/refined.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <utility>
#include <vector>

using thermal::Field;
using thermal::Model;
using thermal::Stream;
using thermal::StreamInput;

namespace {

using Texts = fixture::WindowTexts;

// Water in the tube, oil in the annulus: the first stage and a thick-wall form with fouling.
const Texts firstStage{{"L_i", "3"},    {"L_o", "2.5"}, {"e_i", "0.045"}, {"e_o", "0.045"},
                       {"T_bi", "30"},  {"T_bo", "80"}, {"v_i", "1.2"},   {"v_o", "0.8"}};
const Texts thickForm{{"e1", "20.93"}, {"e2", "52.5"}, {"e3", "26.67"}, {"e7", "0.0001"}, {"e8", "0.0002"}};

// What a user sets in the Streams window, by the control's name; menus by their text.
using StreamEdits = std::vector<std::pair<QString, QString>>; // in the order a user sets them

// Drives one main window the way a user would. It finds widgets by object name, types texts, picks
// menu entries and presses buttons. A QVERIFY that fails inside one of these helpers returns from
// that helper only, so the calling test goes on after the failure is recorded.
class Session {
public:
    Session()
    {
        root.show();
        // The window must be exposed before the QTest clicks and key presses made through it.
        QVERIFY(QTest::qWaitForWindowExposed(&root));
    }
    template <class T> T* find(const QString& name) const
    {
        // Finds only widgets parented directly on the main window. Gives nullptr when no such
        // child exists or it is not a T. Controls of the Streams and bundle windows need control()
        // or their own lookup.
        return root.findChild<T*>(name, Qt::FindDirectChildrenOnly);
    }
    QLineEdit* field(const QString& name) const { return find<QLineEdit>(name); }
    QLabel* label(const QString& name) const { return find<QLabel>(name); }
    QPushButton* button(const QString& name) const { return find<QPushButton>(name); }
    QString value(const QString& name) const
    {
        QLabel* l = label(name);
        // A label that is absent reads as an empty string. Tests also use a label's absence, such
        // as error_line's, as the result they check.
        return l ? l->text() : QString();
    }
    void type(const Texts& texts)
    {
        // A name with no field on the main window is skipped without a failure. This lets one
        // Texts list mix names of fields that come and go with the form.
        for (const auto& [name, text] : texts) {
            QLineEdit* f = field(name);
            if (!f)
                continue;
            // The field is cleared first, so the typed keys replace its text rather than add to
            // it.
            f->clear();
            QTest::keyClicks(f, text);
        }
    }
    void choose(const QString& menu, const QString& text)
    {
        auto* combo = find<QComboBox>(menu);
        QVERIFY2(combo, qPrintable(menu));
        // findText matches the whole text exactly. A text not in the menu gives -1, which fails
        // here instead of leaving the menu as it was.
        const int index = combo->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        combo->setCurrentIndex(index);
    }
    // The model's menu text comes from thermal::text. The menu must hold exactly that text for
    // choose() to find it.
    void chooseModel(Model m) { choose(QStringLiteral("model"), QString::fromUtf8(thermal::text(m).data())); }
    void enter(int configuration)
    {
        // Configurations are numbered from 1 and configurationTexts from 0, so configuration 1
        // picks entry 0. The "b" button then enters the chosen configuration's form.
        choose(QStringLiteral("popupMenu1"), QString::fromUtf8(thermal::configurationTexts[configuration - 1].data()));
        QTest::mouseClick(button(QStringLiteral("b")), Qt::LeftButton);
    }
    streams::StreamsWindow* openStreams()
    {
        QTest::mouseClick(button(QStringLiteral("streams_button")), Qt::LeftButton);
        // Reads the window back from the main window after the press. A second press gives the
        // same window, as marksWhenOpened checks.
        return root.streamsWindow();
    }
    QWidget* control(const QString& name) const
    {
        // Searches the Streams window's children at any depth. Gives nullptr while that window is
        // not open.
        return root.streamsWindow() ? root.streamsWindow()->findChild<QWidget*>(name) : nullptr;
    }
    // Sets each control of the Streams window as a user would: a menu's entry, a field's text typed.
    void edit(const StreamEdits& edits)
    {
        // Edits are applied in the list's order. A later control may be enabled only by an earlier
        // choice; for example, a stream's mass-flow field is disabled until its flow menu says
        // "Mass flow".
        for (const auto& [name, text] : edits) {
            QWidget* w = control(name);
            QVERIFY2(w, qPrintable(name));
            // An edit to a disabled control fails here rather than silently doing nothing.
            QVERIFY2(w->isEnabled(), qPrintable(name));
            if (auto* menu = qobject_cast<QComboBox*>(w)) {
                const int index = menu->findText(text);
                QVERIFY2(index >= 0, qPrintable(text));
                menu->setCurrentIndex(index);
            } else {
                // Every control that is not a menu is taken to be a line edit. selectAll makes the
                // typed keys replace the current text.
                auto* f = qobject_cast<QLineEdit*>(w);
                f->selectAll();
                QTest::keyClicks(f, text);
                // Catches keys that a validator or the field refused: the field must end up
                // holding exactly the text typed.
                QCOMPARE(f->text(), text);
            }
        }
    }
    // Water in the fluid menu, so that the streams start as water; the first stage, with
    // `fields` over it; configuration 1's form; the model.
    void setUp(Model model, const Texts& fields = {})
    {
        // The fluid menu comes first because choosing it restarts the streams from that fluid (see
        // fluidMenuStartsTheStreams). Then the first stage with `fields` typed over it. Then the
        // configuration, whose form must exist before thickForm's fields can be typed. The model
        // comes last.
        choose(QStringLiteral("popupMenu"), QStringLiteral("Water"));
        type(firstStage);
        type(fields);
        enter(1);
        type(thickForm);
        chooseModel(model);
    }
    // "b2" is the press that calculates.
    void calculate() { QTest::mouseClick(button(QStringLiteral("b2")), Qt::LeftButton); }
    QString details() const
    {
        // Unlike find(), this searches at any depth.
        auto* panel = root.findChild<form::DetailsPanel*>(QStringLiteral("details"));
        return panel ? panel->text() : QString();
    }
    // Reads false when no form is current, as well as when the current one is up to date.
    bool stale() const { return root.currentForm() && root.currentForm()->stale(); }

    app::MainWindow root;
};

// The inputs a user typed, built here from the same texts, not read from the windows.
thermal::InputTexts expected(Model model, const StreamEdits& edits, const Texts& fields)
{
    // Rebuilt from the same texts the test typed. Comparing it with the window's inputs then
    // checks what the windows pass on, not what they show.
    thermal::InputTexts in;
    in.configuration = 1;
    in.fluid = "Water";
    // Indices 0 to 7 are the first-stage fields. A text is placed where its name equals
    // thermal::fieldName of that index.
    for (const auto& [name, text] : firstStage)
        for (int i = 0; i < 8; ++i)
            if (name == QLatin1String(thermal::fieldName(Field(i)).data()))
                in.text[i] = text.toStdString();
    // Written after firstStage, so a row's `fields` override the first stage's texts of the same
    // name. For example, T_bi "-5" replaces "30".
    for (const auto& [name, text] : fields)
        for (int i = 0; i < 8; ++i)
            if (name == QLatin1String(thermal::fieldName(Field(i)).data()))
                in.text[i] = text.toStdString();
    // The form's fields take indices 8 up to fieldCount, kept apart from the first stage's eight.
    for (const auto& [name, text] : thickForm)
        for (int i = 8; i < thermal::fieldCount; ++i)
            if (name == QLatin1String(thermal::fieldName(Field(i)).data()))
                in.text[i] = text.toStdString();
    in.model = model;
    // Matches setUp, which chooses Water in the fluid menu and so starts both streams as Water.
    in.streams = thermal::startingStreams("Water");
    // An edit lands in a stream only when its name equals that stream's key, an underscore and the
    // input's key. Names matching no stream input change nothing here.
    for (const auto& [name, text] : edits)
        for (const Stream s : {Stream::Inner, Stream::Annulus})
            for (int n = 0; n < thermal::streamInputCount; ++n) {
                const auto i = static_cast<StreamInput>(n);
                if (name == QString::fromUtf8(thermal::streamKey(s).data()) + QLatin1Char('_')
                                + QString::fromUtf8(thermal::streamInputKey(i).data()))
                    in.streams[s][i] = text.toStdString();
            }
    return in;
}

const QString massFlow = QStringLiteral("Mass flow");
// Each flow menu is set before its mass-flow field, since edit() fails on the field while it is
// still disabled.
const StreamEdits waterOil{{"inner_flow", massFlow},
                           {"inner_mass_flow", "0.2"},
                           {"annulus_fluid", "Engine oil"},
                           {"annulus_flow", massFlow},
                           {"annulus_mass_flow", "0.1"}};

} // namespace

// Needed so that QTest::addColumn and QFETCH can carry these types.
Q_DECLARE_METATYPE(StreamEdits)
Q_DECLARE_METATYPE(thermal::Model)

class TestStreams : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs every private slot as a test. A slot ending in _data supplies the rows, and the
    // slot of the same name without it runs once per row.
    void refinedPress_data();
    void refinedPress();
    void modelMenu();
    void failureMarks_data();
    void failureMarks();
    void marksWhenOpened();
    void followsAndIsFollowed();
    void staleLine();
    void classicDisables();
    void balanceOneStreamAtATime();
    void fluidMenuStartsTheStreams();
    void rangeOfTheFluidTyped_data();
    void rangeOfTheFluidTyped();
    void materialMenu();
    void tubesAndFins();
};

// The columns are fetched by name and type in refinedPress, so each row must give the four values
// in this order.
void TestStreams::refinedPress_data()
{
    QTest::addColumn<Model>("model");
    QTest::addColumn<StreamEdits>("edits");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<Texts>("fields");
    // With a stream by mass flow, the summary gives its kg/s. With a stream by velocity, it names
    // v_i instead, as the second and third rows show.
    QTest::newRow("water and oil by mass flow")
        << Model::Refined << waterOil << QStringLiteral("Inner: Water, 0.2 kg/s · Annulus: Engine oil, 0.1 kg/s")
        << Texts{};
    QTest::newRow("entrance effects, glycol by velocity, water at 3 bar")
        << Model::RefinedWithEntrance
        << StreamEdits{{"inner_fluid", "Ethylene glycol–water"},
                       {"inner_fraction", "40"},
                       {"annulus_pressure", "3"},
                       {"annulus_flow", massFlow},
                       {"annulus_mass_flow", "0.35"}}
        << QStringLiteral("Inner: Ethylene glycol–water 40 %, v_i · Annulus: Water, 0.35 kg/s")
        << Texts{{"T_bi", "-5"}, {"T_bo", "35"}};
    // All four properties of the own fluid are typed before the mass flow. The summary shows the
    // mass flow exactly as typed, "1_0e-1" included.
    QTest::newRow("own fluid in the annulus")
        << Model::Refined
        << StreamEdits{{"annulus_fluid", "Fluid of your own"},
                       {"annulus_density", "870"},
                       {"annulus_viscosity", "0.03"},
                       {"annulus_specific_heat", "2100"},
                       {"annulus_conductivity", "0.14"},
                       {"annulus_flow", massFlow},
                       {"annulus_mass_flow", "1_0e-1"}}
        << QStringLiteral("Inner: Water, v_i · Annulus: Fluid of your own, 1_0e-1 kg/s") << Texts{{"L_o", "3"}};
    // The Textbook model goes through the same checks. refinedPress dereferences its refined()
    // road as for the other rows.
    QTest::newRow("Textbook, water and oil by mass flow")
        << Model::Textbook << waterOil
        << QStringLiteral("Inner: Water, 0.2 kg/s · Annulus: Engine oil, 0.1 kg/s") << Texts{};
}

// Checks the menu and the main window follow each other both ways: a menu index sets the model,
// and setModel moves the menu.
void TestStreams::modelMenu() {
    // The four models in the menu's order, "Textbook …" the fourth, each read back by its index.
    Session s;
    auto* menu = s.find<QComboBox>(QStringLiteral("model"));
    QVERIFY(menu);
    const QStringList expected{QStringLiteral("Classic"), QStringLiteral("Refined"),
                               QStringLiteral("Refined with entrance effects"),
                               QStringLiteral("Textbook (fully developed, no wall correction)")};
    QStringList items;
    for (int i = 0; i < menu->count(); ++i)
        items << menu->itemText(i);
    QCOMPARE(items, expected);
    menu->setCurrentIndex(3);
    QCOMPARE(s.root.model(), Model::Textbook);
    s.root.setModel(Model::Refined);
    QCOMPARE(menu->currentIndex(), 1);
}

// Each row sets up, edits the streams, presses, and then compares the shown results and the
// details. These are compared with a calculation made directly from the inputs rebuilt by
// expected().
void TestStreams::refinedPress()
{
    QFETCH(Model, model);
    QFETCH(StreamEdits, edits);
    QFETCH(QString, summary);
    QFETCH(Texts, fields);
    Session s;
    s.setUp(model, fields);
    QVERIFY(s.openStreams());
    s.edit(edits);
    QCOMPARE(s.label(QStringLiteral("streams_summary"))->accessibleName(), summary);
    s.calculate();
    // On success there is no error_line label at all. If one exists, its text is printed with the
    // failure.
    QVERIFY2(!s.label(QStringLiteral("error_line")), qPrintable(s.value(QStringLiteral("error_line"))));

    // What the calculation gives for the same texts, typed nowhere.
    const thermal::InputTexts in = expected(model, edits, fields);
    // sameCalculation must accept the independently rebuilt inputs as those the windows hold.
    // Otherwise the numbers compared below would prove nothing.
    QVERIFY(thermal::sameCalculation(in, *s.root.inputs()));
    const thermal::Calculation c = thermal::calculate(model, in.view(), in.streams);
    // Dereferenced without a check. Every row's model, Textbook included, must give a refined
    // road.
    const thermal::RefinedRoad& road = *c.refined();
    QCOMPARE(s.value(QStringLiteral("Ui_value")), QString::fromStdString(thermal::shownText(road.Ui)));
    QCOMPARE(s.value(QStringLiteral("Uo_value")), QString::fromStdString(thermal::shownText(road.Uo)));
    // Where Classic's stand.
    QCOMPARE(s.label(QStringLiteral("Ui_value"))->pos(), QPoint(100, 510));

    // The details side by side, stream by stream, from the road's numbers.
    const QString details = s.details();
    // A details row is the symbol, then the inner value, then the annulus value, separated by tabs
    // and each formatted by form::significant. The panel must use the same formatting for
    // contains() to match.
    const auto row = [&](const QString& symbol, double inner, double annulus) {
        return symbol + QLatin1Char('\t') + form::significant(inner) + QLatin1Char('\t') + form::significant(annulus);
    };
    const QStringList lines = details.split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(row(QStringLiteral("T_b (°C)"), road.inner.bulk.T, road.annulus.bulk.T)), qPrintable(details));
    QVERIFY(lines.contains(row(QStringLiteral("μ (Pa·s)"), road.inner.bulk.viscosity, road.annulus.bulk.viscosity)));
    QVERIFY(lines.contains(row(QStringLiteral("Pr_w"), road.inner.wall.Pr, road.annulus.wall.Pr)));
    QVERIFY(lines.contains(row(QStringLiteral("T_w (°C)"), road.inner.T_w, road.annulus.T_w)));
    QVERIFY(lines.contains(row(QStringLiteral("K"), road.inner.K, road.annulus.K)));
    QVERIFY(lines.contains(row(QStringLiteral("ṁ (kg/s)"), road.inner.mass_flow, road.annulus.mass_flow)));
    QVERIFY(lines.contains(row(QStringLiteral("Re"), road.inner.Re, road.annulus.Re)));
    QVERIFY(lines.contains(row(QStringLiteral("Nu"), road.inner.Nu, road.annulus.Nu)));
    QVERIFY(lines.contains(row(QStringLiteral("h (W/(m²·K))"), road.inner.h, road.annulus.h)));
    // The pressure drops are optionals. The test expects both to hold a value for every row.
    QVERIFY(lines.contains(row(QStringLiteral("ΔP (Pa)"), *road.inner.hydraulics.dP, *road.annulus.hydraulics.dP)));
    QVERIFY(lines.contains(QString::fromUtf8(road.annulus.correlation.data())));
    // The wall's share is a fraction shown as a percent. A share of 0.25 is passed to significant
    // as 25.
    QVERIFY(lines.contains(QStringLiteral("wall\t%1 K/W\t%2 %").arg(form::significant(road.R_wall.R),
                                                                     form::significant(100 * road.R_wall.share))));
    QVERIFY(lines.contains(QStringLiteral("L\t") + form::significant(road.L) + QStringLiteral(" m")));
    QVERIFY(lines.contains(QStringLiteral("inner tube: ") + form::fluidText(in.streams.inner)));

    // The notes under Ui and Uo are the road's.
    QStringList notes;
    // The notes label must hold the road's notes in their order, one per line.
    for (const thermal::Note& note : road.notes)
        notes << QString::fromStdString(note.text);
    QCOMPARE(s.value(QStringLiteral("notes")), notes.join(QLatin1Char('\n')));

    // "Copy results" copies it all, Ui and Uo as shown.
    QVERIFY(s.root.currentForm()->copyResults());
    const QStringList copied = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    // The first copied line always names the model, by the same text the menu shows.
    QCOMPARE(copied.first(), QStringLiteral("model = ") + QString::fromUtf8(thermal::text(model).data()));
    QVERIFY(copied.contains(QStringLiteral("Ui = %1 W/(m²·K)").arg(s.value(QStringLiteral("Ui_value")))));
    QVERIFY(copied.contains(QStringLiteral("annulus Re = ") + form::significant(road.annulus.Re)));
    QVERIFY(copied.contains(QStringLiteral("annulus correlation = ") + QString::fromUtf8(road.annulus.correlation.data())));
    QVERIFY(copied.contains(QStringLiteral("heated length L = %1 m").arg(form::significant(road.L))));
    // Menu choices are skipped. Every typed stream input must end some copied line after " = ".
    // The line may be any copied line, not one bound to the input's name.
    for (const auto& [name, text] : edits) {
        if (name.endsWith(QLatin1String("_fluid")) || name.endsWith(QLatin1String("_flow")))
            continue;
        // Each stream's input as typed.
        bool found = false;
        for (const QString& line : copied)
            found = found || line.endsWith(QStringLiteral(" = ") + text);
        QVERIFY2(found, qPrintable(name));
    }
    // The velocity a mass flow replaces is not among the inputs copied.
    const bool innerByMass = in.streams.inner.flow == "Mass flow";
    QCOMPARE(copied.contains(QStringLiteral("v_i = 1.2 m/s")), !innerByMass);
}

// `marked` is looked up first among the main window's fields, then among the Streams window's
// controls. `named` is a substring of the message, so "nnulus mass flow" matches whether that word
// starts in upper or lower case.
void TestStreams::failureMarks_data()
{
    QTest::addColumn<StreamEdits>("edits");
    QTest::addColumn<Texts>("fields");
    QTest::addColumn<QString>("marked");   // a control of the Streams window, or a main-window field
    QTest::addColumn<QString>("named");    // what the message says
    QTest::newRow("inner mass flow not a number")
        << StreamEdits{{"inner_flow", massFlow}, {"inner_mass_flow", "0,2"}} << Texts{} << "inner_mass_flow"
        << "Inner mass flow (kg/s)";
    QTest::newRow("annulus mass flow zero")
        << StreamEdits{{"annulus_flow", massFlow}, {"annulus_mass_flow", "0"}} << Texts{} << "annulus_mass_flow"
        << "nnulus mass flow";
    QTest::newRow("annulus pressure negative")
        << StreamEdits{{"annulus_pressure", "-1"}} << Texts{} << "annulus_pressure" << "Annulus pressure (bar)";
    // No stream edit is made. Only T_bo changes, and the annulus's fluid menu is the control
    // expected to be marked.
    QTest::newRow("annulus water boils")
        << StreamEdits{} << Texts{{"T_bo", "142"}} << "annulus_fluid" << "annulus";
    QTest::newRow("own fluid's density")
        << StreamEdits{{"inner_fluid", "Fluid of your own"}, {"inner_density", "-3"}, {"inner_viscosity", "0.001"},
                       {"inner_specific_heat", "4180"}, {"inner_conductivity", "0.6"}}
        << Texts{} << "inner_density" << "Inner density";
    // A failure in a main-window field marks that field. The last two rows check this with no
    // stream edit at all.
    QTest::newRow("inner velocity zero") << StreamEdits{} << Texts{{"v_i", "0"}} << "v_i" << "v_i";
    QTest::newRow("inner temperature not a number") << StreamEdits{} << Texts{{"T_bi", "hot"}} << "T_bi" << "T_bi";
}

// Each row presses a calculation that must fail. It checks the message, stderr and the marks
// against the calculation's own Failure, then shows that a successful press clears them.
void TestStreams::failureMarks()
{
    QFETCH(StreamEdits, edits);
    QFETCH(Texts, fields);
    QFETCH(QString, marked);
    QFETCH(QString, named);
    Session s;
    s.setUp(Model::Refined, fields);
    streams::StreamsWindow* window = s.openStreams();
    s.edit(edits);
    // Capturing starts just before the press, so only what that press writes to stderr is taken.
    fixture::StderrCapture errors;
    s.calculate();
    QLabel* line = s.label(QStringLiteral("error_line"));
    QVERIFY(line);
    QVERIFY2(line->text().contains(named), qPrintable(line->text()));
    QVERIFY(!s.label(QStringLiteral("Ui_value")));
    // Exactly one stderr line is expected: the prefix followed by the error line's text from its
    // 19th character on.
    QCOMPARE(errors.take(), QStringList{QStringLiteral("double-pipe-u: cannot calculate: ") + line->text().mid(18)});

    // The marks are the calculation's own, in both windows.
    thermal::InputTexts in = *s.root.inputs();
    thermal::Marks fails;
    try {
        thermal::calculateWhole(in);
    } catch (const thermal::Failure& failure) {
        fails = failure.fields;
    }
    // If calculateWhole does not throw, `fails` stays empty and this check fails.
    QVERIFY(fails);
    if (QLineEdit* f = s.field(marked)) {
        QVERIFY(form::isMarked(f));
    } else {
        QWidget* c = s.control(marked);
        QVERIFY2(c && form::isMarked(c), qPrintable(marked));
    }
    // The union of every stream input's bit for both streams. Masking the failure with it keeps
    // only the marks that belong to the Streams window.
    thermal::Marks streamBits;
    for (const Stream st : {Stream::Inner, Stream::Annulus})
        for (int n = 0; n < thermal::streamInputCount; ++n)
            streamBits |= thermal::bit(st, static_cast<StreamInput>(n));
    // The window marks exactly the failure's stream inputs, no more and no fewer.
    QCOMPARE(window->marked(), fails & streamBits);
    // Each of the eight first-stage fields is marked exactly when the failure holds its bit.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(form::isMarked(s.root.firstStage().fields[i]), bool(fails & thermal::bit(Field(i))));

    // A press that calculates takes the marks away.
    s.root.setStreams(thermal::startingStreams("Water"));
    s.type({{"T_bi", "30"}, {"T_bo", "80"}, {"v_i", "1.2"}});
    s.calculate();
    QVERIFY(s.label(QStringLiteral("Ui_value")));
    QCOMPARE(window->marked(), thermal::Marks{});
    QVERIFY(!form::isMarked(s.field(QStringLiteral("v_i"))));
}

// Marks are set on a press even while the Streams window is closed. Opening it afterwards must
// show them.
void TestStreams::marksWhenOpened()
{
    Session s;
    s.setUp(Model::Refined);
    thermal::StreamsTexts streams = s.root.streams();
    streams.annulus.flow = "Mass flow";
    streams.annulus.mass_flow = "lots";
    // The streams are set on the main window directly, without the window, which is checked to be
    // still closed.
    s.root.setStreams(streams);
    QVERIFY(!s.root.streamsWindow());
    s.calculate();
    QVERIFY(s.label(QStringLiteral("error_line")));
    // Marked when the window opens, not before: opening it is not needed to read the message.
    streams::StreamsWindow* window = s.openStreams();
    QVERIFY(window);
    QVERIFY(form::isMarked(window->control(Stream::Annulus, StreamInput::MassFlow)));
    QVERIFY(!form::isMarked(window->control(Stream::Inner, StreamInput::MassFlow)));
    // One window at a time, raised when pressed again.
    QCOMPARE(s.openStreams(), window);
}

// Edits in either window reach the other. A programmatic change of streams or model shows up in
// the open window.
void TestStreams::followsAndIsFollowed()
{
    Session s;
    s.setUp(Model::Refined);
    streams::StreamsWindow* window = s.openStreams();
    QVERIFY(window && window->isVisible());
    // Counts inputsChanged. Each single edit or setStreams call must emit it exactly once.
    QSignalSpy changed(&s.root, &app::MainWindow::inputsChanged);
    // An edit in the window is an edit of the main window's inputs.
    s.edit({{"annulus_fluid", "Glycerin"}});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(s.root.streams().annulus.fluid, std::string("Glycerin"));
    QCOMPARE(s.root.inputs()->streams.annulus.fluid, std::string("Glycerin"));
    QVERIFY(!window->control(Stream::Annulus, StreamInput::Pressure)->isEnabled()); // glycerin's data are at 1 atm
    QCOMPARE(window->rangeLine(Stream::Annulus)->text(),
             QString::fromStdString(thermal::fluids::rangeText({thermal::fluids::Kind::Glycerin})));
    s.edit({{"inner_pressure", "0.5"}});
    thermal::fluids::Fluid lowWater;
    // 0.5 bar typed is 0.5e5 Pa in the Fluid compared. Every other member keeps its default, so
    // the range line must match water at that pressure.
    lowWater.pressure = 0.5e5;
    QCOMPARE(window->rangeLine(Stream::Inner)->text(), QString::fromStdString(thermal::fluids::rangeText(lowWater)));
    s.edit({{"inner_pressure", "-"}});
    // A pressure that is not a number makes the range line report the field instead of a range.
    QVERIFY(window->rangeLine(Stream::Inner)->text().startsWith(QStringLiteral("Inner pressure (bar)")));

    // The window follows the main window: a case's streams, a model.
    thermal::StreamsTexts given = thermal::startingStreams("Air");
    given.inner.flow = "Mass flow";
    given.inner.mass_flow = "0.05";
    given.annulus.fluid = "Propylene glycol–water";
    given.annulus.fraction = "25";
    changed.clear();
    s.root.setStreams(given);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(window->texts(), given);
    QCOMPARE(qobject_cast<QComboBox*>(window->control(Stream::Annulus, StreamInput::Fluid))->currentText(),
             QStringLiteral("Propylene glycol–water"));
    QCOMPARE(qobject_cast<QLineEdit*>(window->control(Stream::Inner, StreamInput::MassFlow))->text(),
             QStringLiteral("0.05"));
    QVERIFY(window->control(Stream::Annulus, StreamInput::Fraction)->isEnabled());
    // The inner stream is by mass flow here, so the main window's v_i is disabled and its tooltip
    // says it is not read. The annulus is still by velocity, so v_o stays enabled.
    QVERIFY(!s.field(QStringLiteral("v_i"))->isEnabled());
    QVERIFY(s.field(QStringLiteral("v_i"))->toolTip().contains(QStringLiteral("Not read")));
    QVERIFY(s.field(QStringLiteral("v_o"))->isEnabled());
    // Under Classic the stream controls are disabled, and v_i is enabled again for the Classic
    // calculation.
    s.chooseModel(Model::Classic);
    QCOMPARE(s.root.model(), Model::Classic);
    QVERIFY(!window->control(Stream::Annulus, StreamInput::Fluid)->isEnabled());
    QVERIFY(window->findChild<QLabel*>(QStringLiteral("classic_line"))->isVisible());
    QVERIFY(s.field(QStringLiteral("v_i"))->isEnabled());
    // setModel called from code must move the menu, re-enable the stream controls and reach the
    // inputs.
    s.root.setModel(Model::RefinedWithEntrance);
    QCOMPARE(s.find<QComboBox>(QStringLiteral("model"))->currentText(), QStringLiteral("Refined with entrance effects"));
    QVERIFY(window->control(Stream::Annulus, StreamInput::Fluid)->isEnabled());
    QCOMPARE(s.root.inputs()->model, Model::RefinedWithEntrance);
    // Closed, it is gone; the streams stay the main window's.
    window->close();
    // QTRY_VERIFY processes events until the pointer clears or its timeout passes.
    QTRY_VERIFY(!s.root.streamsWindow());
    // Closing the window must not change the streams the main window holds.
    QCOMPARE(s.root.streams(), given);
}

// The stale line compares the current inputs with those of the last press. It does not depend on
// whether any edit was made.
void TestStreams::staleLine()
{
    Session s;
    s.setUp(Model::Refined);
    s.openStreams();
    s.edit(waterOil);
    s.calculate();
    QVERIFY(s.label(QStringLiteral("Ui_value")));
    QVERIFY(!s.stale());
    // A stream's input that is read: the line comes, and goes when it is typed back.
    s.edit({{"annulus_mass_flow", "0.15"}});
    QVERIFY(s.stale());
    QVERIFY(s.label(QStringLiteral("stale_line")));
    s.edit({{"annulus_mass_flow", "0.1"}});
    QVERIFY(!s.stale());
    QVERIFY(!s.label(QStringLiteral("stale_line")));
    // The velocity a mass flow replaces is not read (nor typed into: it is disabled).
    QLineEdit* v_o = s.field(QStringLiteral("v_o"));
    QVERIFY(!v_o->isEnabled());
    // setText bypasses the disabled state. An input that is not read still must not make the
    // results stale.
    v_o->setText(QStringLiteral("9"));
    QVERIFY(!s.stale());
    // The model: another refined one, and Classic.
    s.chooseModel(Model::RefinedWithEntrance);
    QVERIFY(s.stale());
    s.chooseModel(Model::Refined);
    QVERIFY(!s.stale());
    s.chooseModel(Model::Classic);
    QVERIFY(s.stale());
    // Classic reads none of the streams: a press, then stream edits change nothing.
    s.calculate();
    QCOMPARE(s.value(QStringLiteral("Ui_value")),
             QString::fromStdString(thermal::shownText(thermal::calculate(s.root.inputs()->view()).Ui)));
    QVERIFY(!s.stale());
    s.root.setStreams(thermal::startingStreams("Air"));
    QVERIFY(!s.stale());
}

// The third flow entry, "From the energy balance", can be taken by one stream at a time.
void TestStreams::balanceOneStreamAtATime() {
    // The third flow: offered to either stream, to the other no longer once one takes it.
    Session s;
    s.chooseModel(Model::Refined);
    streams::StreamsWindow* window = s.openStreams();
    auto* inner = qobject_cast<QComboBox*>(window->control(Stream::Inner, StreamInput::Flow));
    auto* annulus = qobject_cast<QComboBox*>(window->control(Stream::Annulus, StreamInput::Flow));
    const QString balance = QStringLiteral("From the energy balance");
    for (QComboBox* menu : {inner, annulus}) {
        QCOMPARE(menu->count(), 3);
        QCOMPARE(menu->itemText(2), balance);
    }
    // Relies on the menu's model being a QStandardItemModel, which is what a QComboBox uses by
    // default. A disabled item stays listed but cannot be chosen.
    const auto offered = [](QComboBox* menu) {
        return qobject_cast<QStandardItemModel*>(menu->model())->item(2)->isEnabled();
    };
    QVERIFY(offered(inner));
    QVERIFY(offered(annulus));
    // Once the inner stream takes the balance, the annulus's entry is disabled while the inner's
    // stays enabled.
    s.edit({{"inner_flow", balance}});
    QVERIFY(offered(inner));
    QVERIFY(!offered(annulus));
    // Neither the velocity nor a mass flow is read: the Exchanger finds the flow.
    QVERIFY(!window->control(Stream::Inner, StreamInput::MassFlow)->isEnabled());
    QVERIFY(!s.field(QStringLiteral("v_i"))->isEnabled());
    // The annulus is still by velocity, so v_o stays enabled.
    QVERIFY(s.field(QStringLiteral("v_o"))->isEnabled());
    QVERIFY2(s.value(QStringLiteral("streams_summary"))
                 .startsWith(QStringLiteral("Inner: Air, flow from the energy balance")),
             qPrintable(s.value(QStringLiteral("streams_summary"))));
    // Giving the inner stream a mass flow frees the balance for the annulus. The annulus taking it
    // then disables the inner's entry.
    s.edit({{"inner_flow", massFlow}});
    QVERIFY(offered(annulus));
    s.edit({{"annulus_flow", balance}});
    QVERIFY(!offered(inner));
}

// A fresh window starts with Classic. Under Classic every stream control is disabled but still
// carries its tooltip and a stream-prefixed accessible name.
void TestStreams::classicDisables()
{
    Session s;
    auto* model = s.find<QComboBox>(QStringLiteral("model"));
    QVERIFY(model && model->isVisible());
    QCOMPARE(model->accessibleName(), QStringLiteral("Model"));
    QCOMPARE(model->currentText(), QStringLiteral("Classic"));
    QCOMPARE(s.value(QStringLiteral("streams_summary")), QStringLiteral("Classic: one fluid, the menu's, at T_film"));
    auto* fluid = s.find<QComboBox>(QStringLiteral("popupMenu"));
    const QString classicTip = fluid->toolTip();
    QVERIFY(fluid->isEnabled());
    streams::StreamsWindow* window = s.openStreams();
    QVERIFY(window->findChild<QLabel*>(QStringLiteral("classic_line"))->isVisible());
    for (const Stream st : {Stream::Inner, Stream::Annulus})
        for (int n = 0; n < thermal::streamInputCount; ++n) {
            QWidget* c = window->control(st, static_cast<StreamInput>(n));
            QVERIFY(!c->isEnabled());
            // A tooltip longer than 30 characters is taken as one that explains the control. The
            // object name is printed on failure.
            QVERIFY2(c->toolTip().size() > 30, qPrintable(c->objectName()));
            QVERIFY(c->accessibleName().startsWith(st == Stream::Inner ? QStringLiteral("Inner ")
                                                                        : QStringLiteral("Annulus ")));
        }
    s.chooseModel(Model::Refined);
    // With a refined model the main fluid menu is disabled. Its tooltip changes to mention the own
    // fluid.
    QVERIFY(!fluid->isEnabled());
    QVERIFY(fluid->toolTip().contains(QStringLiteral("own fluid")));
    QVERIFY(!window->findChild<QLabel*>(QStringLiteral("classic_line"))->isVisible());
    // Enabled where read: the fraction only for a glycol solution, the mass flow for a mass flow.
    QVERIFY(window->control(Stream::Inner, StreamInput::Fluid)->isEnabled());
    QVERIFY(window->control(Stream::Inner, StreamInput::Pressure)->isEnabled());
    QVERIFY(!window->control(Stream::Inner, StreamInput::Fraction)->isEnabled());
    QVERIFY(!window->control(Stream::Inner, StreamInput::MassFlow)->isEnabled());
    QVERIFY(!window->control(Stream::Inner, StreamInput::Density)->isEnabled());
    // Choosing a glycol solution enables its fraction, which starts at "30". Choosing a mass flow
    // enables the mass-flow field.
    s.edit({{"inner_fluid", "Propylene glycol–water"}, {"inner_flow", massFlow}});
    QVERIFY(window->control(Stream::Inner, StreamInput::Fraction)->isEnabled());
    QVERIFY(window->control(Stream::Inner, StreamInput::MassFlow)->isEnabled());
    QCOMPARE(qobject_cast<QLineEdit*>(window->control(Stream::Inner, StreamInput::Fraction))->text(), QStringLiteral("30"));
    s.chooseModel(Model::Classic);
    QVERIFY(fluid->isEnabled());
    // Back under Classic, the fluid menu gets back the exact tooltip it had before.
    QCOMPARE(fluid->toolTip(), classicTip);
    QVERIFY(s.field(QStringLiteral("v_i"))->isEnabled());
    QCOMPARE(s.value(QStringLiteral("streams_summary")), QStringLiteral("Classic: one fluid, the menu's, at T_film"));
}

// The streams start as Air. Choosing Water in the fluid menu restarts them as Water.
void TestStreams::fluidMenuStartsTheStreams()
{
    Session s;
    QCOMPARE(s.root.streams(), thermal::startingStreams("Air"));
    s.choose(QStringLiteral("popupMenu"), QStringLiteral("Water"));
    QCOMPARE(s.root.streams(), thermal::startingStreams("Water"));
    // Streams of their own stay when the menu changes.
    s.chooseModel(Model::Refined);
    s.openStreams();
    // A stream edited on its own is kept when the fluid menu changes later. The inner stream keeps
    // Water from the earlier restart.
    s.edit({{"annulus_fluid", "Engine oil"}});
    s.chooseModel(Model::Classic);
    s.choose(QStringLiteral("popupMenu"), QStringLiteral("Air"));
    QCOMPARE(s.root.streams().annulus.fluid, std::string("Engine oil"));
    QCOMPARE(s.root.streams().inner.fluid, std::string("Water"));
}

// Each row's `lines` must have an entry for every edit, since the test indexes it by edit number.
void TestStreams::rangeOfTheFluidTyped_data()
{
    // Edits made one after the other in the open window, the annulus's "Holds" line after each.
    QTest::addColumn<StreamEdits>("edits");
    QTest::addColumn<QStringList>("lines"); // what each line begins with, an edit each
    const QString own = QStringLiteral("Fluid of your own");
    const QString any = QStringLiteral("any temperature");
    // The prefixes show the line naming the first property still missing until all four are typed.
    // Then it reads "any temperature".
    QTest::newRow("a light oil typed in")
        << StreamEdits{{"annulus_fluid", own},
                       {"annulus_density", "850"},
                       {"annulus_viscosity", "0.0025"},
                       {"annulus_specific_heat", "2000"},
                       {"annulus_conductivity", "0.13"}}
        << QStringList{"Annulus density (kg/m³)", "Annulus viscosity (Pa·s)", "Annulus specific heat (J/(kg·K))",
                       "Annulus conductivity (W/(m·K))", any};
    // A density of "0" makes the line report that field's error. "1e3" mends it, and choosing
    // Glycerin switches the line to Glycerin's range text.
    QTest::newRow("a property made wrong and mended")
        << StreamEdits{{"annulus_fluid", own},
                       {"annulus_density", "850"},
                       {"annulus_viscosity", "2.5e-4"},
                       {"annulus_specific_heat", "1270"},
                       {"annulus_conductivity", "64"},
                       {"annulus_density", "0"},
                       {"annulus_density", "1e3"},
                       {"annulus_fluid", "Glycerin"}}
        << QStringList{"Annulus density (kg/m³)", "Annulus viscosity (Pa·s)", "Annulus specific heat (J/(kg·K))",
                       "Annulus conductivity (W/(m·K))", any,
                       "Annulus density (kg/m³): must be a positive finite number, here \"0\"", any,
                       QString::fromStdString(thermal::fluids::rangeText({thermal::fluids::Kind::Glycerin}))};
}

void TestStreams::rangeOfTheFluidTyped()
{
    // The line asks the range of the fluid as typed, its own properties included, follows every
    // edit, and is shown whole however many lines it takes.
    QFETCH(StreamEdits, edits);
    // Each expected line is compared by prefix only, so its tail may vary.
    QFETCH(QStringList, lines);
    Session s;
    s.setUp(Model::Refined);
    streams::StreamsWindow* window = s.openStreams();
    QVERIFY(window && QTest::qWaitForWindowExposed(window));
    QLabel* line = window->rangeLine(Stream::Annulus);
    for (int n = 0; n < int(edits.size()); ++n) {
        // One edit at a time, so the line is checked after each one.
        s.edit({edits[std::size_t(n)]});
        QVERIFY2(line->text().startsWith(lines[n]), qPrintable(line->text()));
        // Laid out as the window shows it: every line of the text inside the label, the label
        // inside the window.
        QTRY_VERIFY2(line->height() >= line->heightForWidth(line->width()), qPrintable(line->text()));
        // The label's rectangle, mapped into the window's coordinates, must lie wholly inside the
        // window.
        QTRY_VERIFY2(window->rect().contains(QRect(line->mapTo(window, QPoint(0, 0)), line->size())),
                     qPrintable(line->text()));
    }
    // A fluid the line says holds at any temperature is one the press takes.
    if (lines.last() == QStringLiteral("any temperature")) {
        s.calculate();
        QVERIFY2(!s.label(QStringLiteral("error_line")), qPrintable(s.value(QStringLiteral("error_line"))));
        QVERIFY(!s.value(QStringLiteral("Ui_value")).isEmpty());
    }
}

// "Tubes and fins…": one window at a time, its summary beside the button, what a press reads
// of it and the inputs a failure marks there; with Classic its controls disabled, saying why.
void TestStreams::tubesAndFins()
{
    // The Streams window is given water and oil by mass flow before the bundle window is opened.
    Session s;
    s.setUp(Model::Refined);
    s.openStreams();
    s.edit(waterOil);
    QLabel* summary = s.label(QStringLiteral("bundle_summary"));
    QVERIFY(summary);
    // With nothing set, the summary reads "1 bare tube".
    QCOMPARE(summary->text(), QStringLiteral("1 bare tube"));
    QTest::mouseClick(s.button(QStringLiteral("bundle_button")), Qt::LeftButton);
    streams::BundleWindow* window = s.root.bundleWindow();
    QVERIFY(window);
    // A second press keeps the same window, and only one exists among the main window's children.
    QTest::mouseClick(s.button(QStringLiteral("bundle_button")), Qt::LeftButton);
    QCOMPARE(s.root.bundleWindow(), window);
    QCOMPARE(s.root.findChildren<streams::BundleWindow*>().size(), 1);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tubes and fins"));
    auto* tubes = window->findChild<QSpinBox*>(QStringLiteral("tubes"));
    auto* fins = window->findChild<QSpinBox*>(QStringLiteral("fins"));
    auto* height = window->findChild<QLineEdit*>(QStringLiteral("fin_height"));
    auto* thickness = window->findChild<QLineEdit*>(QStringLiteral("fin_thickness"));
    QVERIFY(tubes && fins && height && thickness);
    QVERIFY(!height->isEnabled()); // no fins, nothing of them read
    // The cross-sections of a finned and a multi-tube annulus, whole, under the window's controls.
    auto* sections = window->findChild<pictures::Canvas*>(QStringLiteral("bundle_sections"));
    QVERIFY(sections);
    const pictures::Picture picture = pictures::Picture::BundleSections;
    // The canvas must show exactly the decoded stored picture, at the picture's own size.
    QCOMPARE(sections->photo.toImage(),
             QPixmap::fromImage(pictures::decode(pictures::storedText(picture))).toImage());
    QCOMPARE(sections->size(), pictures::pictureSize(picture));
    QVERIFY(window->rect().contains(sections->geometry()));
    // Every control sits above the picture, with its bottom edge higher than the picture's top.
    for (const QWidget* control : std::initializer_list<const QWidget*>{tubes, fins, height, thickness})
        QVERIFY(control->geometry().bottom() < sections->geometry().top());

    // Seven finned tubes do not fit in the 52.5 mm shell: the press fails and marks them.
    tubes->setValue(7);
    fins->setValue(20);
    // The fin height and thickness keep their starting texts, 12.7 and 0.9. The summary and the
    // inputs carry them once fins are set.
    QCOMPARE(summary->text(), QStringLiteral("7 tubes, 20 fins each, 12.7 × 0.9 mm"));
    QVERIFY(height->isEnabled());
    QCOMPARE(s.root.inputs()->bundle, (thermal::BundleTexts{"7", "20", "12.7", "0.9"}));
    s.calculate();
    // The "failed" property marks a control. Here the tubes and fin height are marked and the
    // thickness is not.
    QVERIFY(window->findChild<QSpinBox*>(QStringLiteral("tubes"))->property("failed").toBool());
    QVERIFY(height->property("failed").toBool());
    QVERIFY(!thickness->property("failed").toBool());

    // One tube with eight fins 10 × 1 mm fits: the details show the fins.
    tubes->setValue(1);
    // Keys are typed into height and thickness after selectAll, so "10" and "1" replace 12.7 and
    // 0.9.
    fins->setValue(8);
    height->selectAll();
    QTest::keyClicks(height, QStringLiteral("10"));
    thickness->selectAll();
    QTest::keyClicks(thickness, QStringLiteral("1"));
    QCOMPARE(summary->text(), QStringLiteral("1 tube, 8 fins, 10 × 1 mm"));
    s.calculate();
    QVERIFY(!tubes->property("failed").toBool());
    // The details gain fin rows such as η_f and the finned-annulus resistance term.
    QVERIFY2(s.details().contains(QStringLiteral("η_f")), qPrintable(s.details()));
    QVERIFY(s.details().contains(QStringLiteral("1/(η_o·h_o·A_t)")));
    // The summary must not overlap these three main-window widgets.
    for (const char* below : {"popupMenu1", "b", "b1"})
        QVERIFY2(!summary->geometry().intersects(s.find<QWidget>(QLatin1String(below))->geometry()), below);

    // Classic reads none of it.
    s.chooseModel(Model::Classic);
    // Under Classic the summary says a bare tube, and the bundle controls are disabled.
    QCOMPARE(summary->text(), QStringLiteral("Classic: one bare tube"));
    QVERIFY(!tubes->isEnabled() && !fins->isEnabled() && !height->isEnabled());
    QVERIFY(window->findChild<QLabel*>(QStringLiteral("bundle_classic_line"))->isVisible());
    // Clear of the row under the band, the longest summaries shown.
    for (const char* below : {"popupMenu1", "b", "b1"})
        QVERIFY2(!summary->geometry().intersects(s.find<QWidget>(QLatin1String(below))->geometry()), below);
}

// QTEST_MAIN expands to main(). The slot defined below it is still declared in the class, so
// QtTest runs it like the others.
QTEST_MAIN(TestStreams)
void TestStreams::materialMenu()
{
    // The tube material's menu: every material, the default first; disabled with Classic, which
    // always takes the default steel; clear of every other widget. With a refined model a material
    // chosen is what the press calculates with, shown in the details and copied.
    Session s;
    // Found as a direct child of the main window, like the model menu.
    auto* menu = s.find<QComboBox>(QStringLiteral("material"));
    QVERIFY(menu);
    QCOMPARE(menu->accessibleName(), QStringLiteral("Tube material"));
    QStringList items;
    for (int i = 0; i < menu->count(); ++i)
        items << menu->itemText(i);
    QStringList entries;
    // The menu lists thermal::materials' texts in the table's order, with nothing added.
    for (const thermal::MaterialEntry& m : thermal::materials)
        entries << QString::fromUtf8(m.text.data());
    QCOMPARE(items, entries);
    QCOMPARE(menu->currentText(), QStringLiteral("Steel, k = 60 W/(m·K)"));
    // No visible direct child may overlap the menu. Windows are skipped because their geometry is
    // in screen coordinates, not the main window's.
    for (QWidget* other : s.root.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (other != menu && other->isVisible() && !other->isWindow())
            QVERIFY2(!other->geometry().intersects(menu->geometry()), qPrintable(other->objectName()));
    QVERIFY(!menu->isEnabled());
    QVERIFY(menu->toolTip().contains(QStringLiteral("Not read by the Classic model")));

    // A refined model enables the menu. Steel's conductivity then appears as a details line.
    s.setUp(Model::Refined);
    QVERIFY(menu->isEnabled());
    QVERIFY(menu->toolTip().contains(QStringLiteral("Incropera")));
    s.calculate();
    const QString steelUi = s.value(QStringLiteral("Ui_value"));
    QVERIFY(s.details().split(QLatin1Char('\n')).contains(QStringLiteral("\tk = 60 W/(m·K)")));
    // Choosing a material changes a read input, so the last results become stale and the inputs
    // carry "Copper".
    s.choose(QStringLiteral("material"), QStringLiteral("Copper"));
    QVERIFY(s.stale());
    QCOMPARE(s.root.inputs()->material, std::string("Copper"));
    s.calculate();

    // expected() leaves the material unset, so Copper is set here to match what was chosen.
    thermal::InputTexts in = expected(Model::Refined, {}, {});
    in.material = "Copper";

    QVERIFY(thermal::sameCalculation(in, *s.root.inputs()));
    const thermal::RefinedRoad road = *thermal::calculate(Model::Refined, in.view(), in.streams).refined();
    QCOMPARE(road.material, thermal::Material::Copper);
    QCOMPARE(s.value(QStringLiteral("Ui_value")), QString::fromStdString(thermal::shownText(road.Ui)));
    // Copper's Ui must differ from steel's, showing the material changed the calculation.
    QVERIFY(s.value(QStringLiteral("Ui_value")) != steelUi);
    const QStringList lines = s.details().split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(QStringLiteral("\tk_wall = %1 W/(m·K)").arg(form::significant(road.k_wall))),
             qPrintable(s.details()));
    QVERIFY(s.root.currentForm()->copyResults());
    const QStringList copied = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    QVERIFY(copied.contains(QStringLiteral("material = Copper")));
    // The copied k_wall uses thermal::roundTripText, while the details line uses
    // form::significant.
    QVERIFY(copied.contains(QStringLiteral("k_wall = %1 W/(m·K)").arg(QString::fromStdString(thermal::roundTripText(road.k_wall)))));
    // Classic again: the menu keeps its choice, unread.
    s.chooseModel(Model::Classic);
    QVERIFY(!menu->isEnabled());
    QCOMPARE(menu->currentText(), QStringLiteral("Copper"));
}

#include "tst_streams.moc"
