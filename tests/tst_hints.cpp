// What tells a new user what is going on: the line over results that no longer belong to the
// inputs, the note on a negative wall, a tooltip on every field, menu and button, the help
// window, and the keyboard (Return on a focused button, the first field focused and shown so).
#include "app/helpwindow.h"
#include "app/mainwindow.h"
#include "form/results.h"
#include "pictures/stored.h"
#include "tests/holman.h"
#include "tests/windowtexts.h"
#include "thermal/exchanger.h"
#include "thermal/number.h"
#include "thermal/refined.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include <functional>

namespace {

using fixture::airForm;
using fixture::airInputs;
using Texts = fixture::WindowTexts;

const QString staleText = QStringLiteral("Inputs changed since this result: press Calculate Properties");
const QString forTheRecord = QStringLiteral("Not read by the calculation: it is on the form for the record.");

// One main window per test function, shown offscreen.
class Session {
  public:
    Session()
    {
        root.show();
        root.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&root));
    }
    template <class T> T* find(const QString& name) const
    {
        return root.findChild<T*>(name, Qt::FindDirectChildrenOnly);
    }
    QLineEdit* field(const QString& name) const { return find<QLineEdit>(name); }
    QPushButton* button(const QString& name) const { return find<QPushButton>(name); }
    QLabel* stale() const { return find<QLabel>(QStringLiteral("stale_line")); }

    void type(const Texts& texts)
    {
        for (const auto& [name, text] : texts) {
            QLineEdit* f = field(name);
            // Form fields the form shown lacks are passed over.
            if (!f && name.startsWith(QLatin1Char('e')) && name.size() == 2)
                continue;
            QVERIFY2(f, qPrintable(name));
            f->setText(text);
        }
    }
    void enter(int configuration)
    {
        find<QComboBox>(QStringLiteral("popupMenu1"))->setCurrentIndex(configuration - 1);
        QTest::mouseClick(button(QStringLiteral("b")), Qt::LeftButton);
    }
    // The air example of configuration 1, calculated.
    void calculated()
    {
        type(airInputs);
        enter(1);
        type(airForm);
        QTest::mouseClick(button(QStringLiteral("b2")), Qt::LeftButton);
        QVERIFY(button(QStringLiteral("copy_results")));
    }
    QString copied() const
    {
        QApplication::clipboard()->clear();
        QTest::mouseClick(button(QStringLiteral("copy_results")), Qt::LeftButton);
        return QApplication::clipboard()->text();
    }

    app::MainWindow root;
};

// Every widget a user can act on: fields, menus, spin boxes and buttons, shown.
QList<QWidget*> controls(QWidget* window)
{
    QList<QWidget*> found;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible() && w->window() == window
            && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w)
                || qobject_cast<QAbstractSpinBox*>(w))
            // The line edit inside a spin box is the spin box's.
            && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            found << w;
    return found;
}

} // namespace

class TestHints : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void staleLine_data();
    void staleLine();
    void staleLineGoesWithThePress();
    void negativeWallNote();
    void toolTips_data();
    void toolTips();
    void unreadFieldsSaySo_data();
    void unreadFieldsSaySo();
    void helpWindow();
    void helpWorkedExample_data();
    void helpWorkedExample();
    void helpTextbookExamples_data();
    void helpTextbookExamples();
    void readmeFirstCalculation();
    void helpBalanceExample();
    void helpIsTheManual_data();
    void helpIsTheManual();
    void helpLinks_data();
    void helpLinks();
    void helpPictures_data();
    void helpPictures();
    void returnPressesAButton();
    void startsInTheFirstField();
};

void TestHints::init()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible());
}

void TestHints::staleLine_data()
{
    // A change made after the press, and whether the results still belong to the inputs.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stale");
    QTest::newRow("a first-stage field") << "v_i" << "12" << true;
    QTest::newRow("a form field") << "e1" << "21" << true;
    QTest::newRow("a fouling field") << "e8" << "0.0003" << true;
    QTest::newRow("the same text again") << "e1" << "20" << false;
    QTest::newRow("the fluid") << "popupMenu" << "Water" << true;
    QTest::newRow("the configuration menu") << "popupMenu1" << "Negligible wall thickness" << true;
    // Nothing reads D_o₂, t₁ and t₂: the results are still those of the fields.
    QTest::newRow("D_o₂, unread") << "e4" << "55" << false;
    QTest::newRow("t₂, unread") << "e6" << "abc" << false;
}

void TestHints::staleLine()
{
    QFETCH(QString, change);
    QFETCH(QString, text);
    QFETCH(bool, stale);
    Session s;
    s.calculated();
    QVERIFY(!s.stale());
    auto* area = s.find<QScrollArea>(QStringLiteral("details_area"));
    const QRect before = area->geometry();
    const QString copiedBefore = s.copied();
    QVERIFY(!copiedBefore.contains(staleText));

    if (auto* menu = s.find<QComboBox>(change)) {
        const QString was = menu->currentText();
        menu->setCurrentIndex(menu->findText(text));
        QCOMPARE(menu->currentText(), text);
        text = was; // what takes the change back
    } else {
        QLineEdit* f = s.field(change);
        const QString was = f->text();
        f->clear();
        QTest::keyClicks(f, text);
        text = was;
    }
    QCOMPARE(bool(s.stale()), stale);
    if (stale) {
        // At the top of the details column, which moves down under it and still ends above the
        // banner; the copied text starts with the same line, then what it copied before.
        QLabel* line = s.stale();
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), staleText);
        QCOMPARE(line->geometry().topLeft(), before.topLeft());
        QCOMPARE(area->y(), line->geometry().bottom() + 3);
        QVERIFY(area->geometry().bottom() <= before.bottom());
        QCOMPARE(s.copied(), staleText + QLatin1Char('\n') + copiedBefore);
    } else {
        QCOMPARE(area->geometry(), before);
        QCOMPARE(s.copied(), copiedBefore);
    }

    // Taken back, the results belong to the inputs again.
    if (auto* menu = s.find<QComboBox>(change))
        menu->setCurrentIndex(menu->findText(text));
    else
        s.field(change)->setText(text);
    QVERIFY(!s.stale());
    QCOMPARE(area->geometry(), before);
    QCOMPARE(s.copied(), copiedBefore);
}

void TestHints::staleLineGoesWithThePress()
{
    Session s;
    s.calculated();
    s.field(QStringLiteral("T_bi"))->setText(QStringLiteral("70"));
    QVERIFY(s.stale());
    QTest::mouseClick(s.button(QStringLiteral("b2")), Qt::LeftButton);
    QVERIFY(!s.stale());
    QVERIFY(!s.copied().contains(staleText));

    // A press that fails shows no results, and so nothing stale, whatever changes after it.
    s.field(QStringLiteral("e1"))->setText(QStringLiteral("x"));
    QTest::mouseClick(s.button(QStringLiteral("b2")), Qt::LeftButton);
    QVERIFY(s.find<QLabel>(QStringLiteral("error_line")));
    s.field(QStringLiteral("e1"))->setText(QStringLiteral("20"));
    QVERIFY(!s.stale());

    // Nor does a new form: its results are gone.
    s.calculated();
    s.field(QStringLiteral("v_o"))->setText(QStringLiteral("6"));
    QVERIFY(s.stale());
    s.enter(2);
    QVERIFY(!s.stale());
    QVERIFY(!s.find<QScrollArea>(QStringLiteral("details_area")));
}

void TestHints::negativeWallNote()
{
    // The calculation goes on with the negative wall term; the note under Ui and Uo says so.
    Session s;
    s.type(airInputs);
    s.enter(2);
    s.type({{"e1", "20.9"}, {"e2", "50"}, {"e3", "18"}});
    QTest::mouseClick(s.button(QStringLiteral("b2")), Qt::LeftButton);
    QVERIFY(s.find<QLabel>(QStringLiteral("Ui_value")));
    auto* notes = s.find<QLabel>(QStringLiteral("notes"));
    QVERIFY(notes && notes->isVisible());
    QCOMPARE(notes->text(), QStringLiteral("D_o₁ = 18 mm is smaller than D_i₁ = 20.9 mm: the wall term comes out negative"));
    // Not in the thin-wall forms, which read no D_o₁.
    s.enter(3);
    s.type(airForm);
    s.type({{"e3", "1"}});
    QTest::mouseClick(s.button(QStringLiteral("b2")), Qt::LeftButton);
    QVERIFY(s.find<QLabel>(QStringLiteral("Ui_value")));
    QVERIFY(!s.find<QLabel>(QStringLiteral("notes")));
}

void TestHints::toolTips_data()
{
    QTest::addColumn<int>("configuration");
    for (int c = 1; c <= 4; ++c)
        QTest::addRow("configuration %d", c) << c;
}

void TestHints::toolTips()
{
    // Every field, menu and button of every window the user can open from this configuration's
    // form has a tooltip that says what it is; fields say their unit.
    QFETCH(int, configuration);
    Session s;
    s.calculated();
    s.enter(configuration);
    s.type(airForm);
    QTest::mouseClick(s.button(QStringLiteral("b2")), Qt::LeftButton);
    QVERIFY(s.button(QStringLiteral("explore_button")));
    QTest::mouseClick(s.button(QStringLiteral("b1")), Qt::LeftButton);
    QTest::mouseClick(s.button(QStringLiteral("explore_button")), Qt::LeftButton);
    QTest::mouseClick(s.button(QStringLiteral("exchanger_button")), Qt::LeftButton);
    QTest::mouseClick(s.button(QStringLiteral("help_button")), Qt::LeftButton);
    QList<QWidget*> windows{&s.root};
    for (QWidget* w : s.root.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isWindow() && w->isVisible())
            windows << w;
    QCOMPARE(windows.size(), 5); // the pipe sizes, Explore U, the Exchanger, the help
    int counted = 0;
    for (QWidget* window : windows) {
        for (QWidget* control : controls(window)) {
            const QString tip = control->toolTip();
            const QString where = window->objectName() + QLatin1Char('/') + control->objectName();
            QVERIFY2(tip.size() > 30, qPrintable(where));
            if (qobject_cast<QLineEdit*>(control) && window == &s.root)
                QVERIFY2(tip.contains(QStringLiteral(", in ")), qPrintable(where + QStringLiteral(": ") + tip));
            ++counted;
        }
    }
    // The eight first-stage fields, two menus and two buttons at least, and the tables' pictures.
    QVERIFY(counted > 12);
    for (QWidget* window : windows)
        if (auto* table = window->findChild<QWidget*>(QStringLiteral("table")))
            QVERIFY(table->toolTip().contains(QStringLiteral("in mm")));
    for (QWidget* w : windows.mid(1))
        w->close();
}

void TestHints::unreadFieldsSaySo_data()
{
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QStringList>("unread");
    QTest::addColumn<QStringList>("read");
    QTest::newRow("1") << 1 << QStringList{"e4", "e5", "e6"} << QStringList{"e1", "e2", "e3", "e7", "e8"};
    QTest::newRow("2") << 2 << QStringList{"e4", "e5", "e6"} << QStringList{"e1", "e2", "e3"};
    // The thin-wall form's second diameters repeat the first; it has no t₁, t₂ fields.
    QTest::newRow("3") << 3 << QStringList{"e3", "e4"} << QStringList{"e1", "e2", "e7", "e8"};
    QTest::newRow("4") << 4 << QStringList{} << QStringList{"e1", "e2"};
}

void TestHints::unreadFieldsSaySo()
{
    QFETCH(int, configuration);
    QFETCH(QStringList, unread);
    QFETCH(QStringList, read);
    Session s;
    s.enter(configuration);
    for (const QString& name : unread)
        QVERIFY2(s.field(name)->toolTip().endsWith(forTheRecord), qPrintable(name));
    for (const QString& name : read) {
        QVERIFY2(!s.field(name)->toolTip().contains(QStringLiteral("Not read")), qPrintable(name));
        QVERIFY2(s.field(name)->toolTip().contains(QStringLiteral(", in m")), qPrintable(name));
    }
}

void TestHints::helpWindow()
{
    // The button and F1 open one window, which renders docs/help.md.
    Session s;
    QPushButton* help = s.button(QStringLiteral("help_button"));
    QVERIFY(help && help->isVisible());
    QCOMPARE(help->text(), QStringLiteral("Help"));
    QCOMPARE(help->pos(), QPoint(400, 84));
    QCOMPARE(help->size(), help->sizeHint());
    for (QWidget* other : s.root.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (other != help && other->isVisible() && !other->isWindow())
            QVERIFY2(!other->geometry().intersects(help->geometry()), qPrintable(other->objectName()));
    QVERIFY(!s.root.helpWindow());
    QTest::mouseClick(help, Qt::LeftButton);
    auto* browser = qobject_cast<QTextBrowser*>(s.root.helpWindow());
    QVERIFY(browser && browser->isVisible() && browser->isWindow());
    browser->close();
    QTRY_VERIFY(!s.root.helpWindow());

    s.root.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &s.root);
    s.field(QStringLiteral("L_i"))->setFocus();
    QTest::keyClick(s.field(QStringLiteral("L_i")), Qt::Key_F1);
    browser = qobject_cast<QTextBrowser*>(s.root.helpWindow());
    QVERIFY(browser && browser->isVisible());
    // F1 again raises the same window.
    QTest::keyClick(s.field(QStringLiteral("L_i")), Qt::Key_F1);
    QCOMPARE(s.root.helpWindow(), browser);

    // Rendered as Markdown: headings and a table, not the marks; what it explains.
    const QString markdown = app::HelpWindow::text();
    QVERIFY(markdown.startsWith(QStringLiteral("# Double Pipe U")));
    const QString shown = browser->toPlainText();
    QVERIFY(!shown.contains(QStringLiteral("## ")));
    QVERIFY(!shown.contains(QStringLiteral("\\_")));
    for (const char* part : {"How to use", "The model", "Limits", "T_film", "Gnielinski (1976)",
                             "Dittus and Boelter (1930)", "Haaland", "k = 60 W/(m·K)", "π = 3.14", "Nu = 3.66",
                             "D_o₂, t₁ and t₂ are on the form for the record"})
        QVERIFY2(shown.contains(QString::fromUtf8(part)), part);
    QVERIFY(browser->document()->toHtml().contains(QStringLiteral("<table")));
    // It tells of every window and of the command line, and no longer that the exchanger's
    // temperatures are not followed.
    for (const char* part : {"Explore U", "The Exchanger", "Typed Uo", "Cases in files",
                             "The calculation sheet", "The command line", "--calculate",
                             "--report OUT.pdf FILE", "Recent files"})
        QVERIFY2(shown.contains(QString::fromUtf8(part)), part);
    QVERIFY(!shown.contains(QStringLiteral("not followed")));

    // Escape closes it, wherever the focus is in it.
    browser->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), browser);
    QTest::keyClick(browser, Qt::Key_Escape);
    QTRY_VERIFY(!s.root.helpWindow());
}

void TestHints::helpWorkedExample_data()
{
    QTest::addColumn<thermal::Model>("model");
    QTest::newRow("Refined") << thermal::Model::Refined;
    QTest::newRow("Refined with entrance effects") << thermal::Model::RefinedWithEntrance;
}

void TestHints::helpWorkedExample()
{
    // The help's worked example states what the program calculates from the texts it tells a
    // user to type: engine oil in the annulus cooled by water in a thin tube, both by mass flow.
    QFETCH(thermal::Model, model);
    thermal::InputTexts in;
    in.configuration = 4;
    in.fluid = "Air"; // the fluid menu's first entry, which the refined models do not read
    in.model = model;
    for (const auto& [field, text] : {std::pair{thermal::Field::L_i, "65.9"}, {thermal::Field::L_o, "65.9"},
                                      {thermal::Field::e_i, "0"}, {thermal::Field::e_o, "0"},
                                      {thermal::Field::T_bi, "35"}, {thermal::Field::T_bo, "80"},
                                      {thermal::Field::e1, "25"}, {thermal::Field::e2, "45"}})
        in[field] = text;
    in.streams = thermal::startingStreams("Air");
    in.streams.inner.fluid = "Water";
    in.streams.inner.flow = "Mass flow";
    in.streams.inner.mass_flow = "0.2";
    in.streams.annulus.fluid = "Engine oil";
    in.streams.annulus.flow = "Mass flow";
    in.streams.annulus.mass_flow = "0.1";
    const thermal::RefinedRoad road = *thermal::calculateWhole(in).refined();
    const QString help = app::HelpWindow::text();
    const QString results = QStringLiteral("**Ui = %1** and **Uo = %2** W/(m²·K)")
                                .arg(QString::fromStdString(thermal::shownText(road.Ui)),
                                     QString::fromStdString(thermal::shownText(road.Uo)));
    QVERIFY2(help.contains(results), qPrintable(results));
    // Each stream's correlation, by the name the details give it.
    for (const std::string_view correlation : {road.inner.correlation, road.annulus.correlation})
        QVERIFY2(help.contains(QString::fromUtf8(correlation.data(), qsizetype(correlation.size()))),
                 correlation.data());
}

Q_DECLARE_METATYPE(thermal::InputTexts)
Q_DECLARE_METATYPE(pictures::Picture)

namespace {

// A book's double-pipe problem as the help tells a user to type it: configuration 4 (thin wall,
// no fouling), water in the tube and engine oil (or `annulusFluid`) in the annulus, both by mass
// flow.
thermal::InputTexts bookProblem(const char* L, const char* T_bi, const char* D1, const char* D2,
                                const char* water, const char* oil,
                                const char* annulusFluid = "Engine oil", const char* T_bo = "80") {
    thermal::InputTexts in;
    in.configuration = 4;
    in.fluid = "Air";
    in.model = thermal::Model::Textbook;
    for (const auto& [field, text] : {std::pair{thermal::Field::L_i, L},
                                      {thermal::Field::L_o, L},
                                      {thermal::Field::e_i, "0"},
                                      {thermal::Field::e_o, "0"},
                                      {thermal::Field::T_bi, T_bi},
                                      {thermal::Field::T_bo, T_bo},
                                      {thermal::Field::e1, D1},
                                      {thermal::Field::e2, D2}})
        in[field] = text;
    in.streams = thermal::startingStreams("Air");
    in.streams.inner.fluid = "Water";
    in.streams.inner.flow = "Mass flow";
    in.streams.inner.mass_flow = water;
    in.streams.annulus.fluid = annulusFluid;
    in.streams.annulus.flow = "Mass flow";
    in.streams.annulus.mass_flow = oil;
    return in;
}

// A question of the Exchanger window, counterflow: `asked` with `target`, or the outlets.
thermal::ExchangerTexts bookQuestion(const char* T_i_in, const char* T_o_in, thermal::Asked asked,
                                     const char* target = "") {
    thermal::ExchangerTexts question;
    question.T_i_in = T_i_in;
    question.T_o_in = T_o_in;
    question.mode = std::string(thermal::askedText(asked));
    question.target = target;
    return question;
}

} // namespace

Q_DECLARE_METATYPE(thermal::ExchangerTexts)

void TestHints::helpTextbookExamples_data() {
    // Each line of the worked examples' "Textbook" parts that states a number of the program,
    // with the number's place named; the test fills it in from the calculation.
    QTest::addColumn<thermal::InputTexts>("in");
    QTest::addColumn<thermal::ExchangerTexts>("question");
    QTest::addColumn<QString>("line");
    const thermal::InputTexts incropera = bookProblem("65.9", "35", "25", "45", "0.2", "0.1");
    const thermal::InputTexts cengel = bookProblem("10", "45", "20", "30", "0.5", "0.8");
    // Incropera's question: the oil from 100 to 60 °C, the water in at 30 °C.
    const thermal::ExchangerTexts oilTo60 =
        bookQuestion("30", "100", thermal::Asked::AnnulusOutlet, "60");
    const QStringList incroperaLines{
        "**Ui = {Ui}** and **Uo = {Uo}**",
        "{inner correlation}, Nu = {inner Nu}, h = {inner h} W/(m²·K) (the",
        "{annulus correlation}, Nu = {annulus Nu} at",
        "D_i/D_o = 25/45, h = {annulus h} W/(m²·K) (the book 5.63",
        "needs **L_i = L_o = {L} m**, against the",
        "book's 65.9 m; with \"Refined\" {L refined} m:",
        "The water leaves at {T_i,out} °C, as in the book.",
        "μ = {inner μ e6}·10⁻⁶ Pa·s, k = {inner k} W/(m·K), Pr = {inner Pr}, against",
        "give h_i = {inner h} against 2250 W/(m²·K).",
        "annulus: Nu = {annulus Nu} at D_i/D_o = {a}, the book's 5.63",
    };
    for (const QString& line : incroperaLines)
        QTest::addRow("Incropera 11.1: %s", qPrintable(line)) << incropera << oilTo60 << line;
    const QStringList cengelLines{
        "The program shows **Ui = {Ui}** and **Uo = {Uo}** W/(m²·K). The water, heated:",
        "Nu = {inner Nu} (the book 240.6), h = {inner h} W/(m²·K) against 7663, IAPWS's k = {inner "
        "k} W/(m·K)",
        "The oil, laminar at Re = {annulus Re}: Nu = {annulus Nu} at",
        "D_i/D_o = 2/3 (the book 5.45), h = {annulus h} W/(m²·K) against 75.2.",
        "inputs give **Ui = {Ui refined}** W/(m²·K)",
        "with the oil's viscosity at the wall, Nu = {annulus Nu refined}.",
    };
    for (const QString& line : cengelLines)
        QTest::addRow("Çengel 11-1: %s", qPrintable(line)) << cengel << oilTo60 << line;
    // Çengel's solar air heater: water in the 12 mm tube, air in a 4 in. schedule 40 pipe, the
    // outlets of 12 m, with the book's U typed and with each model's own.
    const thermal::InputTexts airWater =
        bookProblem("12", "25", "12", "102.26", "0.1", "0.3", "Air", "86");
    const thermal::ExchangerTexts outlets = bookQuestion("22", "90", thermal::Asked::Outlets);
    const QStringList airWaterLines{
        "**Q = {typed Q} W**, **T_i,out = {typed T_i,out} °C** and",
        "**T_o,out = {typed T_o,out} °C**, the book's data's 2231 W",
        "The main window shows **Ui = {Ui}** and **Uo = {Uo}** W/(m²·K); the air",
        "is the stream being cooled, {annulus correlation}, Re = {annulus Re e5}·10⁵, "
        "Nu = {annulus Nu},",
        "h = {annulus h} W/(m²·K) over the hydraulic diameter",
        "{inner correlation}, h = {inner h} W/(m²·K). With \"Refined\", **Ui = {Ui refined}** "
        "W/(m²·K):",
        "gives the air Nu = {annulus Nu refined}, and",
        "| book's U typed | 80 | {typed Q} | {typed T_i,out} | {typed T_o,out} |",
        "| \"Textbook\" | {textbook Uo} | {textbook Q} | {textbook T_i,out} | {textbook T_o,out} |",
        "| \"Refined\" | {refined Uo} | {refined Q} | {refined T_i,out} | {refined T_o,out} |",
        "| \"Refined with entrance effects\" | {entrance Uo} | {entrance Q} | {entrance T_i,out} | "
        "{entrance T_o,out} |",
    };
    for (const QString& line : airWaterLines)
        QTest::addRow("Çengel, air and water: %s", qPrintable(line)) << airWater << outlets << line;
}

void TestHints::helpTextbookExamples() {
    // The help states what the program calculates from the texts it tells a user to type, with
    // "Textbook" and "Refined", in the main window and, for Incropera's length, the Exchanger.
    QFETCH(thermal::InputTexts, in);
    QFETCH(thermal::ExchangerTexts, question);
    QFETCH(QString, line);
    thermal::InputTexts refinedIn = in;
    refinedIn.model = thermal::Model::Refined;
    const thermal::RefinedRoad road = *thermal::calculateWhole(in).refined();
    const thermal::RefinedRoad refined = *thermal::calculateWhole(refinedIn).refined();
    const auto g = [](double x) { return QString::fromStdString(thermal::significantText(x, 4)); };
    const auto u = [](double x) { return QString::fromStdString(thermal::shownText(x)); };
    const auto name = [](std::string_view t) {
        return QLatin1Char('"') + QString::fromUtf8(t.data(), qsizetype(t.size())) +
               QLatin1Char('"');
    };
    QString expected = line;
    const auto fill = [&](const char* place, const std::function<QString()>& value) {
        const QString key = QLatin1Char('{') + QString::fromUtf8(place) + QLatin1Char('}');
        if (expected.contains(key)) expected.replace(key, value());
    };
    fill("Ui", [&] { return u(road.Ui); });
    fill("Uo", [&] { return u(road.Uo); });
    fill("Ui refined", [&] { return u(refined.Ui); });
    fill("inner correlation", [&] { return name(road.inner.correlation); });
    fill("annulus correlation", [&] { return name(road.annulus.correlation); });
    fill("inner Nu", [&] { return g(road.inner.Nu); });
    fill("inner h", [&] { return g(road.inner.h); });
    fill("inner k", [&] { return g(road.inner.bulk.conductivity); });
    fill("inner Pr", [&] { return g(road.inner.bulk.Pr); });
    fill("inner μ e6", [&] { return g(road.inner.bulk.viscosity * 1e6); });
    fill("annulus Nu", [&] { return g(road.annulus.Nu); });
    fill("annulus Nu refined", [&] { return g(refined.annulus.Nu); });
    fill("annulus h", [&] { return g(road.annulus.h); });
    fill("annulus Re", [&] { return g(road.annulus.Re); });
    fill("annulus Re e5", [&] { return g(road.annulus.Re / 1e5); });
    fill("a", [&] { return g(road.a); });
    fill("L", [&] { return g(thermal::exchange(in, question).L_i); });
    fill("L refined", [&] { return g(thermal::exchange(refinedIn, question).L_i); });
    fill("T_i,out", [&] { return g(thermal::exchange(in, question).T_i_out); });
    // The Exchanger's answers in a model, or with the book's U typed: "{refined Q}".
    thermal::ExchangerTexts typedU = question;
    typedU.typed_Uo = "80";
    const std::pair<const char*, thermal::Model> models[] = {
        {"textbook", thermal::Model::Textbook},
        {"refined", thermal::Model::Refined},
        {"entrance", thermal::Model::RefinedWithEntrance},
        {"typed", thermal::Model::Textbook}};
    for (const auto& [word, model] : models) {
        thermal::InputTexts modelIn = in;
        modelIn.model = model;
        const thermal::ExchangerTexts& asked =
            std::string_view(word) == "typed" ? typedU : question;
        const auto x = [&] { return thermal::exchange(modelIn, asked); };
        const QString prefix = QString::fromUtf8(word) + QLatin1Char(' ');
        fill(qPrintable(prefix + "Uo"), [&] { return u(x().Uo); });
        fill(qPrintable(prefix + "Q"), [&] { return g(x().Q); });
        fill(qPrintable(prefix + "T_i,out"), [&] { return g(x().T_i_out); });
        fill(qPrintable(prefix + "T_o,out"), [&] { return g(x().T_o_out); });
    }
    QVERIFY2(!expected.contains(QLatin1Char('{')), qPrintable(expected));
    // The sizing gives both lengths alike.
    if (line.contains(QLatin1String("{L}"))) {
        const thermal::ExchangerResult x = thermal::exchange(in, question);
        QCOMPARE(x.L_o, x.L_i);
    }
    const QString help = app::HelpWindow::text();
    QVERIFY2(help.contains(expected), qPrintable(expected));
}

void TestHints::helpBalanceExample() {
    // Holman's given-U problem in the help, typed as it tells: the oil's flow from the energy
    // balance, with the typed U and with the calculated one.
    const thermal::InputTexts in = fixture::holmanInputs();
    thermal::ExchangerTexts x = fixture::holmanQuestion("320");
    const QString help = app::HelpWindow::text();
    const auto six = [](double v) { return QString::fromStdString(thermal::sixDigits(v)); };
    const thermal::ExchangerResult typed = thermal::exchange(in, x);
    QVERIFY(typed.LMTD);
    for (const QString& part :
         {QStringLiteral("**Q = %1 W**").arg(six(typed.Q)),
          QStringLiteral("c_p = %1 J/(kg·K) at 55 °C").arg(six(typed.c_p_i)),
          QStringLiteral("**ṁ_o = %1 kg/s**").arg(six(typed.m_dot_o)),
          QStringLiteral("LMTD of %1 K").arg(six(*typed.LMTD)),
          QStringLiteral("**A_o = %1 m²** (%2 m").arg(six(typed.A_o), six(typed.L_o)),
          QStringLiteral("68/60 · %1 · 40 = %2 W").arg(six(typed.c_p_i), six(typed.Q)),
          QStringLiteral("ṁ = %1/(1900 · 35) =\n%2 kg/s").arg(six(typed.Q), six(typed.m_dot_o)),
          QStringLiteral("= %1/(320 · %2) = %3 m²")
              .arg(six(typed.Q), six(*typed.LMTD), six(typed.A_o))})
        QVERIFY2(help.contains(part), qPrintable(part));
    x.typed_Uo.clear();
    const thermal::ExchangerResult refined = thermal::exchange(in, x);
    const QString part =
        QStringLiteral("**Uo = %1 W/(m²·K)** and %2 m").arg(six(refined.Uo), six(refined.L_o));
    QVERIFY2(help.contains(part), qPrintable(part));
}

void TestHints::readmeFirstCalculation()
{
    // The README's first calculation, the air example of the main window's picture, states what
    // the program calculates from the texts it tells a user to type.
    thermal::InputTexts in;
    in.configuration = 1;
    in.fluid = "Air";
    for (const auto& [field, text] : {std::pair{thermal::Field::L_i, "2"}, {thermal::Field::L_o, "2"},
                                      {thermal::Field::e_i, "0.05"}, {thermal::Field::e_o, "0.05"},
                                      {thermal::Field::T_bi, "60"}, {thermal::Field::T_bo, "20"},
                                      {thermal::Field::v_i, "10"}, {thermal::Field::v_o, "5"},
                                      {thermal::Field::e1, "20"}, {thermal::Field::e3, "25"},
                                      {thermal::Field::e2, "50"}, {thermal::Field::e7, "0.0001"},
                                      {thermal::Field::e8, "0.0002"}})
        in[field] = text;
    in.streams = thermal::startingStreams("Air");
    const thermal::Road road = *thermal::calculateWhole(in).classic();
    QFile file(QStringLiteral(DOCS_DIR "/../README.md"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString readme = QString::fromUtf8(file.readAll());
    for (const char* step : {"L_i = 2, L_o = 2 (m), ε_i = 0.05, ε_o = 0.05 (mm), T_bi = 60, T_bo = 20 (°C),",
                             "v_i = 10, v_o = 5 (m/s).", "D_i₁ = 20, D_o₁ = 25, D_i₂ = 50 (mm), R_fi = 0.0001, R_fo = 0.0002",
                             "\"Consider wall thickness and fouling factor\""})
        QVERIFY2(readme.contains(QString::fromUtf8(step)), step);
    const QString results = QStringLiteral("Ui = %1 and Uo = %2 W/(m²·K)")
                                .arg(QString::fromStdString(thermal::shownText(road.Ui)),
                                     QString::fromStdString(thermal::shownText(road.Uo)));
    QVERIFY2(readme.contains(results), qPrintable(results));
}

void TestHints::helpIsTheManual_data()
{
    QTest::addColumn<QString>("page");
    // The pages of docs/ that are for those who build the program, not for its users.
    const QStringList forDevelopers{QStringLiteral("building.md"), QStringLiteral("performance.md"),
                                    QStringLiteral("pictures.md")};
    const QStringList pages = app::HelpWindow::pages();
    for (const QString& page : QDir(QStringLiteral(DOCS_DIR)).entryList({QStringLiteral("*.md")})) {
        QVERIFY2(pages.contains(page) != forDevelopers.contains(page), qPrintable(page));
        if (pages.contains(page))
            QTest::newRow(qPrintable(page)) << page;
    }
    for (const QString& page : pages)
        QVERIFY2(QFile::exists(QStringLiteral(DOCS_DIR "/") + page), qPrintable(page));
}

void TestHints::helpIsTheManual()
{
    // The help says what the manual says: every line of each page of docs/ stands in the help,
    // its headings one level down, but for the lines that hold a link to a file or a picture.
    QFETCH(QString, page);
    QFile file(QStringLiteral(DOCS_DIR "/") + page);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString help = app::HelpWindow::text();
    const QStringList helpLines = help.split(QLatin1Char('\n'));
    int lines = 0;
    static const QRegularExpression fileLink(QStringLiteral(R"(\]\((?!#)[^)]*\))"));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.contains(fileLink))
            continue;
        const QString shown = line.startsWith(QLatin1Char('#')) ? QLatin1Char('#') + line : line;
        QVERIFY2(helpLines.contains(shown), qPrintable(line));
        ++lines;
    }
    QVERIFY(lines > 10);
}

void TestHints::helpLinks_data()
{
    // Every link of the help: to a heading of the help, or to the web; no file. Its pictures
    // are the program's own, named "picture:NAME" (helpPictures).
    QTest::addColumn<QString>("anchor");
    const QString help = app::HelpWindow::text();
    static const QRegularExpression picture(QStringLiteral(R"(!\[[^\]]*\]\(([^)]*)\))"));
    for (auto it = picture.globalMatch(help); it.hasNext();)
        QVERIFY2(it.next().captured(1).startsWith(QStringLiteral("picture:")), "a picture not the program's own");
    static const QRegularExpression link(QStringLiteral(R"(\]\(([^)]*)\))"));
    QStringList anchors;
    for (auto it = link.globalMatch(help); it.hasNext();) {
        const QString target = it.next().captured(1);
        if (target.startsWith(QStringLiteral("https://")) || target.startsWith(QStringLiteral("picture:")))
            continue;
        QVERIFY2(target.startsWith(QLatin1Char('#')), qPrintable(target));
        if (!anchors.contains(target.mid(1)))
            anchors += target.mid(1);
    }
    QVERIFY(anchors.size() > 10);
    for (const QString& anchor : anchors)
        QTest::newRow(qPrintable(anchor)) << anchor;
}

void TestHints::helpLinks()
{
    // Clicked, a link scrolls the help to the one heading it names.
    QFETCH(QString, anchor);
    Session s;
    QTest::mouseClick(s.button(QStringLiteral("help_button")), Qt::LeftButton);
    auto* help = qobject_cast<app::HelpWindow*>(s.root.helpWindow());
    QVERIFY(help);
    QTextBlock heading;
    for (QTextBlock block = help->document()->begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() > 0 && app::HelpWindow::anchorOf(block.text()) == anchor) {
            QVERIFY2(!heading.isValid(), "two headings with one anchor");
            heading = block;
        }
    QVERIFY(heading.isValid());
    help->verticalScrollBar()->setValue(help->verticalScrollBar()->maximum() / 2);
    emit help->anchorClicked(QUrl(QLatin1Char('#') + anchor));
    QCOMPARE(help->textCursor().block().blockNumber(), heading.blockNumber());
    const QRect shown = help->cursorRect();
    QVERIFY(help->viewport()->rect().contains(shown.topLeft()));
    QVERIFY(shown.top() < help->viewport()->height() / 2 || help->verticalScrollBar()->value() ==
                                                                 help->verticalScrollBar()->maximum());
    QVERIFY(!help->showHeading(anchor + QStringLiteral("-none")));
    help->close();
}

void TestHints::helpPictures_data()
{
    QTest::addColumn<pictures::Picture>("picture");
    QTest::addColumn<QString>("alt");
    QTest::newRow("the bank") << pictures::Picture::HairpinBank
                              << "A bank of 4 hairpins in counterflow: the inner stream in 2 parallel branches, "
                                 "the annulus in series";
    QTest::newRow("tubes and fins") << pictures::Picture::BundleSections
                                    << "A tube with 20 fins 12.7 × 0.9 mm, and seven bare tubes, each in its shell";
}

void TestHints::helpPictures()
{
    // The help shows the manual's pictures drawn by the picture maker, from their stored texts,
    // each once; the manual's screenshots, wider than the window, it leaves out.
    QFETCH(pictures::Picture, picture);
    QFETCH(QString, alt);
    const QString help = app::HelpWindow::text();
    const QString url = QStringLiteral("picture:") + QLatin1String(pictures::pictureName(picture));
    QCOMPARE(help.count(QStringLiteral("![%1](%2)").arg(alt, url)), 1);
    QVERIFY(!help.contains(QStringLiteral(".png")));
    Session s;
    QTest::mouseClick(s.button(QStringLiteral("help_button")), Qt::LeftButton);
    auto* window = qobject_cast<app::HelpWindow*>(s.root.helpWindow());
    QVERIFY(window);
    const QVariant shown = window->document()->resource(QTextDocument::ImageResource, QUrl(url));
    QVERIFY(shown.canConvert<QImage>());
    QCOMPARE(shown.value<QImage>(), pictures::decode(pictures::storedText(picture)));
    bool placed = false;
    for (QTextBlock block = window->document()->begin(); block.isValid() && !placed; block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()
                && it.fragment().charFormat().toImageFormat().name() == url)
                placed = true;
    QVERIFY(placed);
    window->close();
}

void TestHints::returnPressesAButton()
{
    // As Space does, on the focused button of any window; in a field, Return still calculates.
    Session s;
    s.type(airInputs);
    s.find<QComboBox>(QStringLiteral("popupMenu1"))->setCurrentIndex(1);
    QPushButton* enter = s.button(QStringLiteral("b"));
    enter->setFocus();
    QTest::keyClick(enter, Qt::Key_Return);
    QVERIFY(s.root.currentForm());
    QCOMPARE(s.root.currentForm()->configuration(), 2);
    s.type({{"e1", "20"}, {"e2", "50"}, {"e3", "25"}});
    QPushButton* calculate = s.button(QStringLiteral("b2"));
    calculate->setFocus();
    QTest::keyClick(calculate, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(s.find<QLabel>(QStringLiteral("Ui_value")));

    // A button of another window: Explore U's copy button.
    QPushButton* explore = s.button(QStringLiteral("explore_button"));
    explore->setFocus();
    QTest::keyClick(explore, Qt::Key_Return);
    QWidget* window = s.root.exploreWindow();
    QVERIFY(window && window->isVisible());
    auto* copy = window->findChild<QPushButton*>(QStringLiteral("copyTable"));
    window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), window);
    copy->setFocus();
    QApplication::clipboard()->clear();
    QTest::keyClick(copy, Qt::Key_Return);
    QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("v_i (m/s)\t")));
    window->close();

    // With a modifier, or on a button without the focus, Return does nothing.
    s.root.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &s.root);
    QPushButton* pipes = s.button(QStringLiteral("b1"));
    pipes->setFocus();
    QTest::keyClick(pipes, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(!s.root.findChild<QWidget*>(QStringLiteral("newwin")));
    QTest::keyClick(pipes, Qt::Key_Return);
    QWidget* table = s.root.findChild<QWidget*>(QStringLiteral("newwin"));
    QVERIFY(table && table->isVisible());
    table->close();
}

void TestHints::startsInTheFirstField()
{
    // The first field has the focus, and its border shows it: it differs from the same field
    // without the focus.
    Session s;
    QLineEdit* first = s.field(QStringLiteral("L_i"));
    QCOMPARE(QApplication::focusWidget(), first);
    const QImage focused = first->grab().toImage();
    s.field(QStringLiteral("L_o"))->setFocus();
    QVERIFY(!first->hasFocus());
    const QImage unfocused = first->grab().toImage();
    QVERIFY(focused != unfocused);
    // The border, not only the text cursor: a pixel of the left border changes colour.
    QVERIFY(focused.pixelColor(2, first->height() / 2) != unfocused.pixelColor(2, first->height() / 2));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The windows are closed by the tests; the application stays for the next one.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setCursorFlashTime(0);
    TestHints test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hints.moc"
