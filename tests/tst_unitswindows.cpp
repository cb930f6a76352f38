// The Units menu in the windows: every caption and unit in both systems, the texts converted on a
// switch and given back byte for byte on switching back, a press in US customary units against
// the same press typed in SI, and the choice remembered between runs.
#include "app/casecontrol.h"
#include "app/mainwindow.h"
#include "design/designwindow.h"
#include "exchanger/exchangerwindow.h"
#include "exchanger/profilechart.h"
#include "explore/explorewindow.h"
#include "form/secondstage.h"
#include "pictures/display.h"
#include "reference/pipepicker.h"
#include "streams/streamswindow.h"
#include "tests/windowtexts.h"
#include "streams/bundlewindow.h"
#include "thermal/bundle.h"
#include "thermal/number.h"
#include "thermal/pipes.h"
#include "thermal/unittexts.h"

#include <QApplication>
#include <QClipboard>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

using thermal::Field;
using thermal::Stream;
using thermal::StreamInput;
using thermal::UnitSystem;

namespace {

// Drives real main windows through the Units menu and checks that captions, tooltips, typed texts,
// copied results, charts, reference tables, design tables and saved cases all follow the system
// shown. Each Session builds, shows and exposes its own app::MainWindow; choose() sets the menu
// and raises its activated signal, and pressWater() solves the first stage so the second-stage
// form appears, then presses that form. Settings live in a temporary config directory set once per
// run, and init() clears them before every test, so a choice carries from one Session to a later
// one only inside the same test. allTexts() keys each line edit by its window's and its own object
// name, so whole round trips compare as one map. utf() turns the library's UTF-8 string views into
// QString.
QString utf(std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); }

// Every line edit of `window` and of the windows it owns, by object name, with its text.
std::map<QString, QString> allTexts(const QWidget& window)
{
    std::map<QString, QString> texts;
    // findChildren searches recursively, so edits in owned windows such as the streams window are
    // collected too, each keyed by its own top-level window's name, e.g. "root/L_i" or
    // "streams/inner_pressure"; two edits with the same key leave only the last one found.
    for (const QLineEdit* f : window.findChildren<QLineEdit*>())
        texts[f->window()->objectName() + QLatin1Char('/') + f->objectName()] = f->text();
    return texts;
}

// Several Sessions can live in one test, and each builds its window from whatever settings exist
// then, so a units choice made in an earlier Session decides how a later one starts.
class Session {
public:
    Session()
    {
        // The window is shown and exposed before any test reads geometry such as label and field
        // positions.
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
    }
    // Only direct children of the main window are searched. A missing name gives null, which
    // type() skips. text() expects the label to exist.
    QLineEdit* field(const QString& name) const { return root.findChild<QLineEdit*>(name, Qt::FindDirectChildrenOnly); }
    QString text(const QString& name) const { return root.findChild<QLabel*>(name, Qt::FindDirectChildrenOnly)->text(); }
    // Sets texts in the map's order. Names with no matching line edit are passed over without
    // failing, so one texts map can serve forms that lack some fields.
    void type(const fixture::WindowTexts& texts)
    {
        for (const auto& [name, t] : texts)
            if (QLineEdit* f = field(name))
                f->setText(t);
    }
    // The thick-wall form with fouling of the water example, pressed.
    void pressWater()
    {
        type(fixture::waterInputs);
        // solve() brings up the form of the chosen configuration. Its e-fields can be typed only
        // after that, and solve3() then presses the form.
        root.solve();
        type({{"e1", "20"}, {"e2", "50"}, {"e3", "25"}, {"e7", "0.0001"}, {"e8", "0.0002"}});
        root.currentForm()->solve3();
    }
    // As the user chooses: the menu's entry activated.
    void choose(UnitSystem units)
    {
        // setCurrentIndex alone does not emit activated, which Qt emits only for a user's pick, so
        // the signal is raised by hand after the index is set. The cast assumes the menu lists the
        // systems in UnitSystem's order.
        root.unitsMenu()->setCurrentIndex(static_cast<int>(units));
        emit root.unitsMenu()->activated(static_cast<int>(units));
    }

    // Built when the Session is, so it starts in the units the settings hold at that moment.
    app::MainWindow root;
};

} // namespace

// Each _data function feeds rows to the test of the same name, which runs once per row. init()
// runs before every test function and every row.
class TestUnitsWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void captions_data();
    void captions();
    void formCaptions_data();
    void formCaptions();
    void resultCaptions_data();
    void resultCaptions();
    void switchAndBack();
    void pressAsSi();
    void copiedLines_data();
    void copiedLines();
    void streamsWindow();
    void bundleWindow();
    void buttonTips_data();
    void buttonTips();
    void exchangerWindow();
    void bankChart_data();
    void bankChart();
    void exploreWindow();
    void chartsOfAFailure();
    void designWindow();
    void referenceTables();
    void messages();
    void caseFile();
    void remembered();
};

void TestUnitsWindows::initTestCase()
{
    // Settings of the tests' own, never the user's.
    static QTemporaryDir config;
    // static keeps the directory alive until the program exits, so every Session of every test
    // reads and writes settings there. On XDG platforms QSettings follows XDG_CONFIG_HOME.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
}

void TestUnitsWindows::init()
{
    // Every test starts with no saved choice, so its first Session opens in SI. Within one test
    // the choice still carries from one Session to the next.
    QSettings(QStringLiteral("double-pipe-u"), QStringLiteral("double-pipe-u")).clear();
}

void TestUnitsWindows::captions_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("si");
    QTest::addColumn<QString>("us");
    QTest::newRow("L_i") << Field::L_i << "Length of inner tube, L_i(m)=" << "Length of inner tube, L_i(ft)=";
    QTest::newRow("L_o") << Field::L_o << "Length of outer tube, L_o(m)=" << "Length of outer tube, L_o(ft)=";
    QTest::newRow("e_i") << Field::e_i << "Roughness height for inner pipe, ε_i(mm) ="
                         << "Roughness height for inner pipe, ε_i(in) =";
    QTest::newRow("e_o") << Field::e_o << "Roughness height for outer pipe, ε_o(mm) ="
                         << "Roughness height for outer pipe, ε_o(in) =";
    QTest::newRow("T_bi") << Field::T_bi << "Bulk mean fluid temp for inner tube, T_bi(°C) ="
                          << "Bulk mean fluid temp for inner tube, T_bi(°F) =";
    QTest::newRow("T_bo") << Field::T_bo << "Bulk mean fluid temp for outer tube, T_bo(°C) ="
                          << "Bulk mean fluid temp for outer tube, T_bo(°F) =";
    QTest::newRow("v_i") << Field::v_i << "Inner fluid velocity, v_i(m/s)=" << "Inner fluid velocity, v_i(ft/s)=";
    QTest::newRow("v_o") << Field::v_o << "Outer fluid velocity, v_o(m/s)=" << "Outer fluid velocity, v_o(ft/s)=";
}

void TestUnitsWindows::captions()
{
    QFETCH(Field, field);
    QFETCH(QString, si);
    QFETCH(QString, us);
    // The default argument of firstStageCaption gives the SI caption.
    QCOMPARE(app::firstStageCaption(field), si);
    QCOMPARE(app::firstStageCaption(field, UnitSystem::US), us);
    Session s;
    // A caption label is named after its field plus _caption, e.g. L_i_caption for Field::L_i.
    const QString name = utf(thermal::fieldName(field)) + QStringLiteral("_caption");
    QCOMPARE(s.text(name), si);
    s.choose(UnitSystem::US);
    QCOMPARE(s.text(name), us);
    // The field's accessible name follows the caption. After the switch its tooltip must no longer
    // mention metres per second.
    QCOMPARE(s.field(utf(thermal::fieldName(field)))->accessibleName(), us);
    QVERIFY(!s.field(utf(thermal::fieldName(field)))->toolTip().contains(QStringLiteral(" m/s")));
    s.choose(UnitSystem::SI);
    QCOMPARE(s.text(name), si);
}

void TestUnitsWindows::formCaptions_data()
{
    // Each row gives a configuration from 1 to 4 and its captions in order, SI then US. Rows 2 and
    // 4 have no fouling captions, and row 3's wall captions are fixed texts such as "t₁ = 0 mm".
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QStringList>("si");
    QTest::addColumn<QStringList>("us");
    QTest::newRow("1") << 1
                       << QStringList{"D_i₁(mm)=", "D_i₂(mm)=", "D_o₁(mm)=", "D_o₂(mm)=", "t₁(mm)=", "t₂(mm)=",
                                      "R_fi(m²k/W)=", "R_fo(m²k/W)="}
                       << QStringList{"D_i₁(in)=", "D_i₂(in)=", "D_o₁(in)=", "D_o₂(in)=", "t₁(in)=", "t₂(in)=",
                                      "R_fi(h·ft²·°F/Btu)=", "R_fo(h·ft²·°F/Btu)="};
    QTest::newRow("2") << 2
                       << QStringList{"D_i₁(mm) =", "D_i₂(mm) =", "D_o₁(mm) =", "D_o₂(mm) =", "t₁(mm) =", "t₂(mm) ="}
                       << QStringList{"D_i₁(in) =", "D_i₂(in) =", "D_o₁(in) =", "D_o₂(in) =", "t₁(in) =", "t₂(in) ="};
    QTest::newRow("3") << 3
                       << QStringList{"D₁(mm) =", "D₂(mm) =", "D_o₁ = D_i₁(mm) =", "D_o₂ = D_i₂(mm) =", "t₁ = 0 mm",
                                      "t₂ = 0 mm", "R_fi(m²k/W)=", "R_fo(m²k/W)="}
                       << QStringList{"D₁(in) =", "D₂(in) =", "D_o₁ = D_i₁(in) =", "D_o₂ = D_i₂(in) =", "t₁ = 0 in",
                                      "t₂ = 0 in", "R_fi(h·ft²·°F/Btu)=", "R_fo(h·ft²·°F/Btu)="};
    QTest::newRow("4") << 4 << QStringList{"D₁(mm)=", "D₂(mm)="} << QStringList{"D₁(in)=", "D₂(in)="};
}

void TestUnitsWindows::formCaptions()
{
    QFETCH(int, configuration);
    QFETCH(QStringList, si);
    QFETCH(QStringList, us);
    // The library's caption lists are checked first without any window, in both systems.
    for (const UnitSystem units : {UnitSystem::SI, UnitSystem::US}) {
        QStringList texts;
        for (const form::FormCaption& c : form::formCaptions(configuration, units))
            texts << c.text;
        QCOMPARE(texts, units == UnitSystem::SI ? si : us);
    }
    // The form shown follows the menu, and a form made in US customary units has their captions.
    Session s;
    // The menu's index is one less than the configuration number, e.g. configuration 3 at index 2.
    s.root.configurationMenu()->setCurrentIndex(configuration - 1);
    s.root.solve();
    s.choose(UnitSystem::US);
    QCOMPARE(s.text(QStringLiteral("e1_caption")), us.front());
    // Solving again while US is shown builds the form anew, so its captions come from creation in
    // US rather than from a switch.
    s.root.solve();
    QCOMPARE(s.text(QStringLiteral("e1_caption")), us.front());
    QCOMPARE(s.text(QStringLiteral("e2_caption")), us.at(1));
    s.choose(UnitSystem::SI);
    QCOMPARE(s.text(QStringLiteral("e1_caption")), si.front());
    // Every caption whole and clear of its field in both systems (R_fi(h·ft²·°F/Btu)= is longer
    // than the room before its field), and in SI in the form's own face again.
    for (const UnitSystem units : {UnitSystem::US, UnitSystem::SI}) {
        s.choose(units);
        const std::vector<form::FormCaption> captions = form::formCaptions(configuration, units);
        for (const form::FormCaption& c : captions) {
            const QString name = utf(thermal::fieldName(c.field));
            const QLabel* label = s.root.findChild<QLabel*>(name + QStringLiteral("_caption"));
            const QLineEdit* field = s.field(name);
            // Captions with no label, no field, or marked as having no field are skipped. The
            // others must match the library's text exactly.
            if (!label || !field || !c.hasField)
                continue;
            QCOMPARE(label->text(), c.text);
            // The text's pixel width measured from the label's x and the label's own right edge
            // must both end left of the field's x, so neither a long text nor a wide label
            // overlaps it.
            QVERIFY2(label->x() + label->fontMetrics().horizontalAdvance(label->text()) < field->x()
                         && label->geometry().right() < field->x(),
                     qPrintable(c.text));
            // Only SI captions are required to keep the 12-point font.
            if (units == UnitSystem::SI)
                QCOMPARE(label->font().pointSizeF(), 12.0);
        }
    }
}

void TestUnitsWindows::resultCaptions_data()
{
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QString>("fluid");
    QTest::addColumn<QPoint>("uiValueAt"); // where SI puts the values
    QTest::addColumn<QPoint>("uoValueAt");
    // Builds eight rows, one per configuration and fluid. Only configuration 1 with Air puts
    // values at x 150; the rest use 100. Only configuration 4 with Water puts Uo at y 540 instead
    // of 530. For example, row "4 Water" expects Ui at (100, 510) and Uo at (100, 540).
    for (int c = 1; c <= 4; ++c)
        for (const char* fluid : {"Air", "Water"}) {
            const bool units = c == 1 && QLatin1String(fluid) == QLatin1String("Air");
            const int x = units ? 150 : 100;
            QTest::addRow("%d %s", c, fluid) << c << QString::fromLatin1(fluid) << QPoint(x, 510)
                                             << QPoint(x, c == 4 && !units && QLatin1String(fluid) == QLatin1String("Water") ? 540 : 530);
        }
}

void TestUnitsWindows::resultCaptions()
{
    // Ui and Uo clear of their captions in both systems, "Ui(Btu/(h·ft²·°F)) =" among them, and
    // in SI where they always stood.
    QFETCH(int, configuration);
    QFETCH(QString, fluid);
    QFETCH(QPoint, uiValueAt);
    QFETCH(QPoint, uoValueAt);
    Session s;
    // The fluid is picked by its combo text. findText gives -1 for a name the combo lacks.
    s.root.firstStage().fluid->setCurrentIndex(s.root.firstStage().fluid->findText(fluid));
    s.root.configurationMenu()->setCurrentIndex(configuration - 1);
    s.type(fixture::waterInputs);
    s.root.solve();
    // Holds the e-field texts each form needs. Forms 1 and 2 take e1 to e4, forms 3 and 4 only e1
    // and e2, and forms 1 and 3 add e7 and e8.
    const std::map<int, fixture::WindowTexts> forms{
        {1, {{"e1", "20"}, {"e2", "50"}, {"e3", "25"}, {"e4", "55"}, {"e7", "0.0001"}, {"e8", "0.0002"}}},
        {2, {{"e1", "20"}, {"e2", "50"}, {"e3", "25"}, {"e4", "55"}}},
        {3, {{"e1", "25"}, {"e2", "50"}, {"e7", "0.0001"}, {"e8", "0.0002"}}},
        {4, {{"e1", "25"}, {"e2", "50"}}},
    };
    s.type(forms.at(configuration));
    // SI comes twice so the last pass shows the SI positions return after US, not just that they
    // hold at the start.
    for (const UnitSystem units : {UnitSystem::SI, UnitSystem::US, UnitSystem::SI}) {
        s.choose(units);
        s.root.currentForm()->solve3();
        // Each pass presses again in the system shown and requires a press that succeeded, so Ui
        // and Uo hold values to lay out.
        QVERIFY(!s.root.currentForm()->lastPress()->shown.failed);
        for (const char* result : {"Ui", "Uo"}) {
            const auto* caption = s.root.findChild<QLabel*>(QLatin1String(result) + QStringLiteral("_caption"));
            const auto* value = s.root.findChild<QLabel*>(QLatin1String(result) + QStringLiteral("_value"));
            QVERIFY(caption && value);
            QVERIFY2(caption->x() + caption->fontMetrics().horizontalAdvance(caption->text()) < value->x()
                         && caption->geometry().right() < value->geometry().left(),
                     qPrintable(caption->text()));
            // The row's y holds in every system. The full position is pinned only in SI.
            QCOMPARE(value->y(), (QLatin1String(result) == QLatin1String("Ui") ? uiValueAt : uoValueAt).y());
            if (units == UnitSystem::SI)
                QCOMPARE(value->pos(), QLatin1String(result) == QLatin1String("Ui") ? uiValueAt : uoValueAt);
        }
    }
}

void TestUnitsWindows::switchAndBack()
{
    Session s;
    s.pressWater();
    // The streams and exchanger windows are opened so their fields join allTexts and must
    // round-trip too.
    s.root.openStreams();
    s.root.exchanger();
    // Texts in the field grammar, kept as typed.
    s.field(QStringLiteral("L_i"))->setText(QStringLiteral(" 2.50 "));
    s.field(QStringLiteral("e_i"))->setText(QStringLiteral("4.5e-2"));
    s.field(QStringLiteral("T_bo"))->setText(QStringLiteral("2_0"));
    s.field(QStringLiteral("e8"))->setText(QStringLiteral("x"));
    // The SI snapshot is taken after the odd texts are typed. The switch back must reproduce it
    // exactly.
    const std::map<QString, QString> before = allTexts(s.root);
    const QString ui = s.text(QStringLiteral("Ui_value"));
    s.choose(UnitSystem::US);
    const std::map<QString, QString> us = allTexts(s.root);
    // " 2.50 " m reads as 2.5 m, and 2.5 / 0.3048 gives 8.202099737532809 ft. "2_0" reads as 20
    // °C, and 20 × 9/5 + 32 gives 68 °F.
    QCOMPARE(us.at(QStringLiteral("root/L_i")), QStringLiteral("8.202099737532809"));
    QCOMPARE(us.at(QStringLiteral("root/T_bo")), QStringLiteral("68"));
    QCOMPARE(us.at(QStringLiteral("root/e8")), QStringLiteral("x")); // not a number: as typed
    // The streams window's pressure is compared with the library's own conversion of 1.01325, not
    // with a fixed text.
    QCOMPARE(us.at(QStringLiteral("streams/inner_pressure")),
             utf(thermal::convertText(thermal::Quantity::Pressure, UnitSystem::SI, UnitSystem::US, "1.01325")));
    // Ui shown in Btu/(h·ft²·°F), to three decimals.
    const QString usUi = s.text(QStringLiteral("Ui_value"));
    QVERIFY(usUi != ui);
    // section gives the digits after the first dot, or an empty string when there is none, so a
    // whole-number text passes too.
    QCOMPARE(usUi.section(QLatin1Char('.'), 1).size() <= 3, true);
    s.choose(UnitSystem::SI);
    // Switching back gives every field's SI text exactly as it was, not a reconversion of the US
    // number.
    QCOMPARE(allTexts(s.root), before);
    QCOMPARE(s.text(QStringLiteral("Ui_value")), ui);
    // Over and back again, and once more after an edit: the edited text converted, the others
    // as they were.
    s.choose(UnitSystem::US);
    // A second switch to US gives the same texts as the first.
    QCOMPARE(allTexts(s.root), us);
    s.field(QStringLiteral("L_o"))->setText(QStringLiteral("10"));
    s.choose(UnitSystem::SI);
    // Only the field edited while US was shown is converted back: 10 ft × 0.3048 = 3.048 m. Every
    // other text returns as captured before.
    std::map<QString, QString> edited = before;
    edited[QStringLiteral("root/L_o")] = QStringLiteral("3.048");
    const std::map<QString, QString> after = allTexts(s.root);
    for (const auto& [name, text] : after)
        QVERIFY2(edited.at(name) == text, qPrintable(name + QStringLiteral(": ") + text));
}

void TestUnitsWindows::pressAsSi()
{
    // The water example typed in US customary units calculates as the same typed in SI: the
    // same Ui, written in Btu/(h·ft²·°F).
    Session si;
    si.pressWater();
    // A copy of the SI press's inputs, taken before the second Session exists.
    const thermal::InputTexts siTexts = *si.root.inputs();
    Session us;
    // The second Session switches to US before solving, so its form is built with US captions.
    us.choose(UnitSystem::US);
    us.root.solve();
    // The SI texts are converted into US texts, as a user typing the same case in US units would
    // type them.
    thermal::InputTexts typed = siTexts;
    thermal::convertTexts(typed, UnitSystem::SI, UnitSystem::US);
    // The first eight Field values are looked up among the main window's fields, the rest on the
    // current form. A field that neither returns is skipped.
    for (int f = 0; f < thermal::fieldCount; ++f)
        if (QLineEdit* field = f < 8 ? us.field(utf(thermal::fieldName(Field(f)))) : us.root.currentForm()->field(Field(f)))
            field->setText(QString::fromStdString(typed[Field(f)]));
    us.root.currentForm()->solve3();
    const auto& press = us.root.currentForm()->lastPress();
    QVERIFY(press && !press->shown.failed);
    // Both presses are recomputed through the library. The US press's stored inputs must give a Ui
    // within a relative 1e-12 of the SI texts' Ui.
    const thermal::Road a = thermal::calculate(press->inputs.view());
    const thermal::Road b = thermal::calculate(siTexts.view());
    QVERIFY(std::abs(a.Ui - b.Ui) <= 1e-12 * b.Ui);
    // The shown Ui must equal the library's shown text of the SI result converted to US, so
    // display and calculation agree.
    QCOMPARE(us.text(QStringLiteral("Ui_value")),
             QString::fromStdString(thermal::shownText(
                 thermal::fromSI(thermal::Quantity::HeatTransferCoefficient, UnitSystem::US, a.Ui))));
    // The details name the US units, and the copy too.
    const QString copied = us.root.currentForm()->copiedText();
    // 6.561679790026246 ft is 2 m divided by 0.3048.
    QVERIFY2(copied.contains(QStringLiteral("L_i = 6.561679790026246 ft")), qPrintable(copied));
    QVERIFY(copied.contains(QStringLiteral("Btu/(h·ft²·°F)")));
    QVERIFY(!copied.contains(QStringLiteral("W/(m²·K)")));
}

void TestUnitsWindows::copiedLines_data()
{
    QTest::addColumn<thermal::Model>("model");
    QTest::addColumn<QString>("material");
    QTest::addColumn<QStringList>("us"); // lines of the copy in US customary units
    QTest::addColumn<QStringList>("si"); // the same in SI
    // 20 °F in the annulus: below the water fit's 0 °C, which the note names.
    QTest::newRow("Classic's note") << thermal::Model::Classic << QString()
                                    << QStringList{"note = The water properties are fitted for 32 to 212 °F. T_bo = 20 °F is below that range."}
                                    << QStringList{"note = The water properties are fitted for 0 to 100 °C. T_bo = -6.667 °C is below that range."};
    // The refined row checks only captions and unit suffixes, with no numbers. Its SI list holds
    // units alone.
    QTest::newRow("a refined model's wall") << thermal::Model::Refined << QStringLiteral("Copper")
                                            << QStringList{"k_wall = ", " Btu/(h·ft·°F)", "T_metal = ", " °F"}
                                            << QStringList{" W/(m·K)", " °C"};
}

void TestUnitsWindows::copiedLines()
{
    // Every line of Copy results in the units shown: the notes, their typed numbers as typed, and
    // the wall's lines too.
    QFETCH(thermal::Model, model);
    QFETCH(QString, material);
    QFETCH(QStringList, us);
    QFETCH(QStringList, si);
    Session s;
    s.choose(UnitSystem::US);
    s.root.firstStage().fluid->setCurrentIndex(s.root.firstStage().fluid->findText(QStringLiteral("Water")));
    s.root.setModel(model);
    if (!material.isEmpty())
        s.root.setMaterial(material);
    s.type(fixture::waterInputs);
    // 140 °F is 60 °C.
    s.field(QStringLiteral("T_bi"))->setText(QStringLiteral("140"));
    // Classic takes T_bo 20 °F, below the water fit, so its note appears. (20 − 32) × 5/9 = −6.667
    // °C is how the SI copy names it.
    s.field(QStringLiteral("T_bo"))->setText(model == thermal::Model::Classic ? QStringLiteral("20") : QStringLiteral("68"));
    s.root.solve();
    // The form's texts are in inches and h·ft²·°F/Btu, since US was chosen before solve() built
    // the form.
    s.type({{"e1", "0.787"}, {"e2", "1.97"}, {"e3", "0.984"}, {"e7", "0.0006"}, {"e8", "0.001"}});
    s.root.currentForm()->solve3();
    QVERIFY(!s.root.currentForm()->lastPress()->shown.failed);
    // The copy is taken in US. For Classic, the note label must equal the first expected line
    // without its "note = " prefix, whose seven characters mid(7) drops.
    const QString copied = s.root.currentForm()->copiedText();
    // The note under Ui, as copied, names T_bo as typed.
    if (model == thermal::Model::Classic)
        QCOMPARE(s.text(QStringLiteral("notes")), us.front().mid(7));
    for (const QString& part : us)
        QVERIFY2(copied.contains(part), qPrintable(part + QStringLiteral("\n") + copied));
    // No SI unit may appear in the US copy. The leading space in " mm" means only a separate unit
    // matches.
    for (const QString& unit : {QStringLiteral("°C"), QStringLiteral("W/(m·K)"), QStringLiteral(" mm")})
        QVERIFY2(!copied.contains(unit), qPrintable(unit + QStringLiteral("\n") + copied));
    // The same press, switched to SI without pressing again, must copy in SI.
    s.choose(UnitSystem::SI);
    const QString siCopied = s.root.currentForm()->copiedText();
    for (const QString& part : si)
        QVERIFY2(siCopied.contains(part), qPrintable(part + QStringLiteral("\n") + siCopied));
}

void TestUnitsWindows::streamsWindow()
{
    Session s;
    s.root.openStreams();
    streams::StreamsWindow* w = s.root.streamsWindow();
    const std::vector<std::pair<StreamInput, QString>> labels{
        {StreamInput::Pressure, "Pressure (psia)"},        {StreamInput::MassFlow, "Mass flow (lb/h)"},
        {StreamInput::Density, "Density (lb/ft³)"},        {StreamInput::Viscosity, "Viscosity (cP)"},
        {StreamInput::SpecificHeat, "Specific heat (Btu/(lb·°F))"}, {StreamInput::Conductivity, "Conductivity (Btu/(h·ft·°F))"},
        {StreamInput::Fraction, "Glycol mass fraction (%)"},
    };
    std::vector<QString> si;
    // SI captions are collected, but only the pressure caption is pinned.
    for (const auto& [i, text] : labels)
        si.push_back(w->label(i)->text());
    QCOMPARE(si.front(), QStringLiteral("Pressure (bar)"));
    s.choose(UnitSystem::US);
    for (const auto& [i, text] : labels)
        QCOMPARE(w->label(i)->text(), text);
    // Air's range, and its pressure as the texts hold it.
    const QString range = w->rangeLine(Stream::Inner)->text();
    // The range line must quote the stored pressure text verbatim, followed by psia.
    QVERIFY2(range.contains(QStringLiteral("°F at ") + utf(s.root.streams().inner.pressure) + QStringLiteral(" psia")),
             qPrintable(range));
    QVERIFY(!range.contains(QStringLiteral("°C")));
    // A fluid of one's own typed in US customary units: Kern's benzene at 100 °F.
    thermal::StreamsTexts t = s.root.streams();
    t.inner.fluid = thermal::fluids::text(thermal::fluids::Kind::Own);
    t.inner.flow = thermal::flowTexts[1];
    t.inner.mass_flow = "9820";
    t.inner.density = "54.9";
    t.inner.viscosity = "0.5";
    t.inner.specific_heat = "0.425";
    t.inner.conductivity = "0.091";
    // setStreams pushes the texts into the open streams window, whose viscosity edit must then
    // read exactly 0.5.
    s.root.setStreams(t);
    QCOMPARE(static_cast<QLineEdit*>(w->control(Stream::Inner, StreamInput::Viscosity))->text(), QStringLiteral("0.5"));
    // inSI reads the US texts as SI: 0.5 cP is 0.0005 Pa·s, and 0.425 Btu/(lb·°F) times 4186.8
    // gives J/(kg·K), each written by roundTripText.
    const thermal::InputTexts in = thermal::inSI(s.root.firstStage().inputs(), UnitSystem::US);
    QCOMPARE(in.streams.inner.viscosity, thermal::roundTripText(0.0005));
    QCOMPARE(in.streams.inner.specific_heat, thermal::roundTripText(0.425 * 4186.8));
    s.root.setModel(thermal::Model::Refined);
    QVERIFY2(s.text(QStringLiteral("streams_summary")).contains(QStringLiteral("9820 lb/h")),
             qPrintable(s.text(QStringLiteral("streams_summary"))));
    // Back in SI the stored text becomes the converted 0.0005. Switching to US again restores the
    // typed 0.5 rather than a reconversion.
    s.choose(UnitSystem::SI);
    QCOMPARE(w->label(StreamInput::Viscosity)->text(), QStringLiteral("Viscosity (Pa·s)"));
    QCOMPARE(s.root.streams().inner.viscosity, thermal::roundTripText(0.0005));
    s.choose(UnitSystem::US);
    QCOMPARE(s.root.streams().inner.viscosity, std::string("0.5"));
}

void TestUnitsWindows::bundleWindow()
{
    // The fins' texts follow the switch like every other input, the window names inches, and a
    // run that starts in US customary units starts with the fins' 12.7 × 0.9 mm in inches.
    const QString thickness = utf(thermal::convertText(thermal::Quantity::SmallLength, UnitSystem::SI, UnitSystem::US, "0.9"));
    {
        Session s;
        s.root.setModel(thermal::Model::Refined);
        // One tube, four fins, fin height 12.7 mm and thickness 0.9 mm, as the summary later reads
        // them.
        s.root.setBundle(thermal::BundleTexts{"1", "4", "12.7", "0.9"});
        s.root.openBundle();
        auto* w = s.root.findChild<streams::BundleWindow*>();
        QVERIFY(w);
        auto* height = w->findChild<QLineEdit*>(QStringLiteral("fin_height"));
        QVERIFY(height);
        // A form layout returns the label for a field as a QWidget, hence the casts. The first
        // QFormLayout found in the window is used.
        const auto caption = [w](const QLineEdit* field) {
            return static_cast<QLabel*>(w->findChild<QFormLayout*>()->labelForField(const_cast<QLineEdit*>(field)))->text();
        };
        QCOMPARE(caption(height), QStringLiteral("Fin height (mm)"));
        s.choose(UnitSystem::US);
        // 12.7 mm / 25.4 gives exactly 0.5 in.
        QCOMPARE(s.root.bundle().fin_height, std::string("0.5"));
        QCOMPARE(QString::fromStdString(s.root.bundle().fin_thickness), thickness);
        QCOMPARE(height->text(), QStringLiteral("0.5"));
        QCOMPARE(caption(height), QStringLiteral("Fin height (in)"));
        QCOMPARE(height->accessibleName(), QStringLiteral("Fin height (in)"));
        QCOMPARE(caption(w->findChild<QLineEdit*>(QStringLiteral("fin_thickness"))), QStringLiteral("Fin thickness (in)"));
        QVERIFY2(height->toolTip().contains(QStringLiteral("in in, typically 0.5 to")), qPrintable(height->toolTip()));
        QVERIFY(!height->toolTip().contains(QStringLiteral("mm")));
        QCOMPARE(s.text(QStringLiteral("bundle_summary")), QStringLiteral("1 tube, 4 fins, 0.5 × %1 in").arg(thickness));
        // Read as typed, the same fins.
        const thermal::Bundle b = thermal::readBundle(s.root.bundle(), UnitSystem::US);
        // Read back as US, 0.5 in and the converted thickness must land within 1e-17 m of 0.0127 m
        // and 0.0009 m.
        QVERIFY(std::abs(b.height - 0.0127) < 1e-17 && std::abs(b.thickness - 0.0009) < 1e-17);
        s.choose(UnitSystem::SI);
        // Switching back restores the four SI texts unchanged.
        QVERIFY(s.root.bundle() == (thermal::BundleTexts{"1", "4", "12.7", "0.9"}));
        QCOMPARE(caption(height), QStringLiteral("Fin height (mm)"));
        QCOMPARE(s.text(QStringLiteral("bundle_summary")), QStringLiteral("1 tube, 4 fins, 12.7 × 0.9 mm"));
        // Ending the block in US saves that choice, which the next Session reads.
        s.choose(UnitSystem::US);
    }
    // A fresh Session starts in US and shows the default fins in inches, the same texts the switch
    // gave.
    Session us;
    QCOMPARE(us.root.units(), UnitSystem::US);
    QCOMPARE(us.root.bundle().fin_height, std::string("0.5"));
    QCOMPARE(QString::fromStdString(us.root.bundle().fin_thickness), thickness);
    us.root.openBundle();
    QCOMPARE(us.root.findChild<streams::BundleWindow*>()->findChild<QLineEdit*>(QStringLiteral("fin_height"))->accessibleName(),
             QStringLiteral("Fin height (in)"));
}

void TestUnitsWindows::buttonTips_data()
{
    QTest::addColumn<QString>("name"); // the widget's, in the main window or Explore U
    QTest::addColumn<QString>("si");   // a part of its tip in each system
    QTest::addColumn<QString>("us");
    QTest::addColumn<QStringList>("notUs"); // what its US tip must not say
    QTest::newRow("Streams") << "streams_button" << "mass flow in kg/s" << "mass flow in lb/h" << QStringList{"kg/s"};
    QTest::newRow("Exchanger") << "exchanger_button" << "the duty Q in W, the outlet temperatures in °C, and the length in m"
                               << "the duty Q in Btu/h, the outlet temperatures in °F, and the length in ft"
                               << QStringList{"°C", " in W", " in m "};
    QTest::newRow("pipe sizes") << "b1" << "DN, outside diameter D_o, wall t and inside diameter D_i, in mm."
                                << "NPS, outside diameter D_o, wall t and inside diameter D_i, in inches." << QStringList{"mm"};
    QTest::newRow("fouling") << "b3" << "in m²K/W." << "in h·ft²·°F/Btu." << QStringList{"m²K/W"};
    // The material row forbids nothing in US. Its US tip keeps the SI k and adds 34.7
    // Btu/(h·ft·°F), the 60 W/(m·K) converted.
    QTest::newRow("material") << "material" << "Steel, k = 60 W/(m·K) is what Classic always takes."
                              << "Steel, k = 60 W/(m·K) (34.7 Btu/(h·ft·°F)) is what Classic always takes."
                              << QStringList{};
    // As a temperature difference, 5 K is 5 × 9/5 = 9 °F.
    QTest::newRow("Explore's tabs") << "tabs" << "(temperatures 5 K)" << "(temperatures 9 °F)" << QStringList{" K)"};
}

void TestUnitsWindows::buttonTips()
{
    // Each tip in the units shown, after a switch and in a run that starts in them, after a press
    // that fails too.
    QFETCH(QString, name);
    QFETCH(QString, si);
    QFETCH(QString, us);
    QFETCH(QStringList, notUs);
    // Looks in the main window first, then in Explore U if it is open. "(none)" puts a missing
    // widget into the failure text and fails every contains check.
    const auto tip = [&name](Session& s) {
        QWidget* w = s.root.findChild<QWidget*>(name);
        if (!w && s.root.exploreWindow())
            w = s.root.exploreWindow()->findChild<QWidget*>(name);
        return w ? w->toolTip() : QStringLiteral("(none)");
    };
    // Explore needs a pressed form. The refined model is set before pressing.
    const auto open = [](Session& s) {
        s.root.setModel(thermal::Model::Refined);
        s.pressWater();
        s.root.explore();
    };
    {
        Session s;
        open(s);
        QVERIFY2(tip(s).contains(si), qPrintable(tip(s)));
        s.choose(UnitSystem::US);
        QVERIFY2(tip(s).contains(us), qPrintable(tip(s)));
        for (const QString& word : notUs)
            QVERIFY2(!tip(s).contains(word), qPrintable(tip(s)));
        s.choose(UnitSystem::SI);
        QVERIFY2(tip(s).contains(si), qPrintable(tip(s)));
        // Left in US, so the next Session starts in US.
        s.choose(UnitSystem::US);
    }
    Session s;
    QCOMPARE(s.root.units(), UnitSystem::US);
    s.root.setModel(thermal::Model::Refined);
    // No first-stage texts are typed. This Session presses the texts it starts with, then the form
    // with its texts in inches.
    s.root.solve();
    s.type({{"e1", "0.787"}, {"e2", "1.97"}, {"e3", "0.984"}, {"e7", "0.0006"}, {"e8", "0.001"}});
    s.root.currentForm()->solve3();
    s.root.explore();
    QVERIFY2(tip(s).contains(us), qPrintable(tip(s)));
}

void TestUnitsWindows::exchangerWindow()
{
    Session s;
    s.pressWater();
    s.choose(UnitSystem::US);
    s.root.exchanger();
    exchanger::ExchangerWindow* w = s.root.exchangerWindow();
    // The inlets start as the main window's bulk temperatures, in °F.
    QCOMPARE(w->texts().T_i_in, std::string("140"));
    // The target unit follows the asked mode, here a temperature shown in °F.
    QCOMPARE(w->targetUnit(), QStringLiteral("°F"));
    QVERIFY(!w->greyed());
    // Every shown line must avoid SI units. At least one line must be the duty Q in Btu/h, and at
    // least one must carry hp.
    bool sawDuty = false, sawLength = false;
    for (const auto& line : w->shownLines()) {
        QVERIFY2(line.unit != QStringLiteral("W") && line.unit != QStringLiteral("°C") && line.unit != QStringLiteral("Pa"),
                 qPrintable(line.caption));
        sawDuty |= line.caption == QStringLiteral("Q") && line.unit == QStringLiteral("Btu/h");
        sawLength |= line.unit == QStringLiteral("hp");
    }
    QVERIFY(sawDuty && sawLength);
    // The same exchange as in SI, each line converted.
    thermal::ExchangerTexts t = w->texts();
    // The window's texts are read into SI and fed to the library for the reference duty. The
    // second shown line must be its US conversion written by sixDigits.
    const thermal::ExchangerResult r =
        thermal::exchange(*s.root.inputs(), thermal::inSI(t, UnitSystem::US));
    QCOMPARE(w->shownLines().at(1).value,
             QString::fromStdString(thermal::sixDigits(thermal::fromSI(thermal::Quantity::Power, UnitSystem::US, r.Q))));
    // A duty in Btu/h.
    t.mode = thermal::askedTexts[3];
    t.target = "1000";
    w->setTexts(t);
    QCOMPARE(w->targetUnit(), QStringLiteral("Btu/h"));
    // A message names the typed number as typed, in its units.
    t.mode = thermal::askedTexts[1];
    t.target = "500";
    w->setTexts(t);
    // A target of 500 in mode askedTexts[1] greys the window, and the message must not mention °C.
    QVERIFY(w->greyed());
    QVERIFY2(!w->message().contains(QStringLiteral("°C")), qPrintable(w->message()));
    // Switching back gives the texts back.
    s.choose(UnitSystem::SI);
    // 140 °F comes back as the 60 °C that was shown, not as a recomputed text.
    QCOMPARE(w->texts().T_i_in, std::string("60"));
    QCOMPARE(w->targetUnit(), QStringLiteral("°C"));
}

void TestUnitsWindows::bankChart_data()
{
    QTest::addColumn<UnitSystem>("units");
    QTest::newRow("SI") << UnitSystem::SI;
    QTest::newRow("US customary") << UnitSystem::US;
}

void TestUnitsWindows::bankChart()
{
    // A bank's chart: its axes and every point in the units shown.
    QFETCH(UnitSystem, units);
    Session s;
    s.pressWater();
    thermal::ExchangerTexts t{"Counterflow", "60", "20", "Outlets of the typed lengths", ""};
    t.construction = thermal::constructionTexts[1];
    t.leg_length = "3";
    t.hairpin_count = "4";
    t.inner_branches = "1";
    t.annulus_branches = "1";
    // The result is computed in SI straight from the texts, without any window. drawBank then
    // converts it for the row's system.
    const thermal::ExchangerResult r = thermal::exchange(*s.root.inputs(), t);
    QVERIFY(r.bank && !r.bank->rows.empty());
    exchanger::ProfileChart chart;
    chart.drawBank(r, units);
    // x and T turn SI metres and °C into the row's system, so each expected point is written once
    // for both rows.
    const auto x = [units](double m) { return thermal::fromSI(thermal::Quantity::Length, units, m); };
    const auto T = [units](double c) { return thermal::fromSI(thermal::Quantity::Temperature, units, c); };
    const QList<QPointF> inner = chart.innerCurve().first()->points();
    // Five points run from the first row's inner inlet at x 0 to the last row's inner outlet at 24
    // m.
    QCOMPARE(inner.size(), 5);
    QCOMPARE(inner.front(), QPointF(0, T(r.bank->rows.front().T_i_in)));
    QCOMPARE(inner.back(), QPointF(x(24), T(r.bank->rows.back().T_i_out)));
    QVERIFY(chart.xAxis()->max() >= x(24));
    // The x axis title must start with the library's length unit for the system, e.g. ft in US.
    const QString length = utf(thermal::unitText(thermal::Quantity::Length, units));
    QVERIFY2(chart.xAxis()->titleText().startsWith(QStringLiteral("x (%1)").arg(length)),
             qPrintable(chart.xAxis()->titleText()));
    QVERIFY(chart.accessibleDescription().contains(utf(thermal::unitText(thermal::Quantity::Temperature, units))));
}

void TestUnitsWindows::exploreWindow()
{
    Session s;
    s.pressWater();
    s.root.explore();
    auto* w = s.root.findChild<explore::ExploreWindow*>();
    QVERIFY(w);
    auto* from = w->findChild<QLineEdit*>(QStringLiteral("from"));
    auto* to = w->findChild<QLineEdit*>(QStringLiteral("to"));
    // v_i of 1 m/s: swept from 0.1 to 10 m/s.
    QCOMPARE(from->text(), QStringLiteral("0.1"));
    // A copy of the SI sweep, compared with the sweep after the switch.
    const thermal::Sweep si = w->currentSweep();
    s.choose(UnitSystem::US);
    // The from field shows 0.1 m/s converted by the library.
    QCOMPARE(from->text(), utf(thermal::convertText(thermal::Quantity::Velocity, UnitSystem::SI, UnitSystem::US, "0.1")));
    // The same sweep, calculated in SI from the range typed in ft/s.
    const thermal::Sweep& us = w->currentSweep();
    QCOMPARE(us.points.size(), si.points.size());
    // The sweep's x stays in m/s: from 0.1 to 10 within 1e-15 and 1e-14. Point 7's Ui must agree
    // within a relative 1e-12.
    QVERIFY(std::abs(us.points.front().x - 0.1) < 1e-15 && std::abs(us.points.back().x - 10) < 1e-14);
    QVERIFY(std::abs(us.points[7].Ui - si.points[7].Ui) <= 1e-12 * si.points[7].Ui);
    w->copyTable();
    const QString table = QApplication::clipboard()->text();
    // copyTable puts tab-separated text on the clipboard. The header must start with v_i and Ui in
    // US units, and some line must end with dP_o in psi.
    QVERIFY2(table.startsWith(QStringLiteral("v_i (ft/s)\tUi (Btu/(h·ft²·°F))")), qPrintable(table.left(80)));
    QVERIFY(table.contains(QStringLiteral("dP_o (psi)\n")));
    // Typed in ft/s: 1 to 10 ft/s sweeps 0.3048 to 3.048 m/s.
    from->setText(QStringLiteral("1"));
    to->setText(QStringLiteral("10"));
    // 1 ft/s × 0.3048 = 0.3048 m/s, and 10 ft/s gives 3.048 m/s. QCOMPARE on doubles allows a
    // fuzzy match.
    QCOMPARE(w->currentSweep().points.front().x, 0.3048);
    QCOMPARE(w->currentSweep().points.back().x, 3.048);
    s.choose(UnitSystem::SI);
    // The typed 1 ft/s shows as 0.3048 in SI and returns as typed, 1, on the way back.
    QCOMPARE(from->text(), QStringLiteral("0.3048"));
    s.choose(UnitSystem::US);
    QCOMPARE(from->text(), QStringLiteral("1"));
    // Opened in US customary units, the range starts a tenth and ten times the number typed.
    Session opening;
    // The first Session last chose US, so this one starts in US.
    QCOMPARE(opening.root.units(), UnitSystem::US);
    opening.type(fixture::waterInputs);
    opening.root.solve();
    opening.type({{"e1", "0.787"}, {"e2", "1.97"}, {"e3", "0.984"}, {"e7", "0.0006"}, {"e8", "0.001"}});
    opening.root.currentForm()->solve3();
    opening.root.explore();
    auto* opened = opening.root.findChild<explore::ExploreWindow*>();
    QCOMPARE(opened->findChild<QLineEdit*>(QStringLiteral("from"))->text(), QStringLiteral("0.1"));
    QCOMPARE(opened->findChild<QLineEdit*>(QStringLiteral("to"))->text(), QStringLiteral("10"));
}

void TestUnitsWindows::chartsOfAFailure()
{
    // A press that fails draws nothing on the charts of Explore U and the Exchanger: their axes
    // still name the units shown.
    Session s;
    s.choose(UnitSystem::US);
    s.root.firstStage().fluid->setCurrentIndex(s.root.firstStage().fluid->findText(QStringLiteral("Water")));
    s.root.setModel(thermal::Model::Refined);
    s.type(fixture::waterInputs); // 20 °F of water in the annulus: frozen
    s.root.solve();
    s.type({{"e1", "0.787"}, {"e2", "1.97"}, {"e3", "0.984"}, {"e7", "0.0006"}, {"e8", "0.001"}});
    s.root.currentForm()->solve3();
    // The frozen annulus makes the press fail, so the charts have no data to draw.
    QVERIFY(s.root.currentForm()->lastPress()->shown.failed);
    s.root.explore();
    s.root.exchanger();
    // Joins every axis title with '|'. The sweep's expected text means four titles, the first and
    // last empty, e.g. "", "Ui, Uo (…)", "ΔP (psi)", "".
    const auto titles = [](const QChartView* view) {
        QStringList t;
        for (const QAbstractAxis* axis : view->chart()->axes())
            t << axis->titleText();
        return t.join(QLatin1Char('|'));
    };
    const QChartView* sweep = s.root.exploreWindow()->findChild<QChartView*>(QStringLiteral("sweepChart"));
    const QChartView* profile = s.root.exchangerWindow()->findChild<QChartView*>(QStringLiteral("profileChart"));
    QVERIFY(sweep && profile);
    QCOMPARE(titles(sweep), QStringLiteral("|Ui, Uo (Btu/(h·ft²·°F))|ΔP (psi)|"));
    QVERIFY2(titles(profile).contains(QStringLiteral("x (ft)")) && titles(profile).contains(QStringLiteral("T (°F)")),
             qPrintable(titles(profile)));
    s.choose(UnitSystem::SI);
    QCOMPARE(titles(sweep), QStringLiteral("|Ui, Uo (W/(m²·K))|ΔP (Pa)|"));
    QVERIFY2(titles(profile).contains(QStringLiteral("x (m)")) && titles(profile).contains(QStringLiteral("T (°C)")),
             qPrintable(titles(profile)));
}

void TestUnitsWindows::designWindow()
{
    Session s;
    s.pressWater();
    // Water from 60 to 40 °C in the tube, water entering the annulus at 20 °C.
    s.root.setExchangerTexts(thermal::ExchangerTexts{"Counterflow", "60", "20", "Length for an inner outlet", "40"});
    // design() opens the window, which searches on its own and uses the exchanger texts just set.
    s.root.design();
    auto* w = s.root.findChild<design::DesignWindow*>();
    QVERIFY(w);
    // The search does not block the test. QTRY polls for up to 20 s until the search has stopped
    // and left a result.
    QTRY_VERIFY_WITH_TIMEOUT(!w->searching() && w->result(), 20000);
    const thermal::DesignTexts si = w->texts();
    QCOMPARE(si.section_length, std::string("6"));
    // Kept so the number of pairings can be compared after the switch, when result() may hold
    // another object.
    const std::shared_ptr<const thermal::DesignResult> before = w->result();
    w->copyTable();
    const QString siTable = QApplication::clipboard()->text();
    QVERIFY(siTable.startsWith(QStringLiteral("inner DN\tinner NPS\tinner t (mm)")));
    s.choose(UnitSystem::US);
    // 6 m of section, 70 kPa of pressure drop: in ft and psi.
    const thermal::DesignTexts us = w->texts();
    // The default 6 m section and 70 kPa limit become the library's ft and psi texts. inner_dn_min
    // is left as it was.
    QCOMPARE(us.section_length, thermal::convertText(thermal::Quantity::Length, UnitSystem::SI, UnitSystem::US, "6"));
    QCOMPARE(us.dp_max_i, thermal::convertText(thermal::Quantity::PressureDropKPa, UnitSystem::SI, UnitSystem::US, "70"));
    QCOMPARE(us.inner_dn_min, si.inner_dn_min);
    // Waits again before reading the result after the switch.
    QTRY_VERIFY_WITH_TIMEOUT(!w->searching(), 20000);
    // The same search: the texts read in SI are the same numbers.
    QCOMPARE(w->result()->pairings.size(), before->pairings.size());
    w->copyTable();
    const QString usTable = QApplication::clipboard()->text();
    QVERIFY2(usTable.startsWith(QStringLiteral("inner DN\tinner NPS\tinner t (in)")), qPrintable(usTable.left(200)));
    // Each unit must appear in the header, the copy's first line. The unit string itself is the
    // failure text.
    for (const char* unit : {"(ft/s)", "(Btu/(h·ft²·°F))", "L needed (ft)", "(psi)", "pumping power (hp)", "steel (lb)"})
        QVERIFY2(usTable.section(QLatin1Char('\n'), 0, 0).contains(QString::fromUtf8(unit)), unit);
    // Why a pairing is out: its pressure drop in psi against the limit as typed, in the table
    // shown and in the copy.
    const QString limit = QStringLiteral(" psi is above the largest, %1 psi").arg(utf(us.dp_max_o));
    QVERIFY2(siTable.contains(QStringLiteral(" kPa is above the largest, 70 kPa")), qPrintable(siTable.left(2000)));
    QVERIFY2(usTable.contains(limit), qPrintable(usTable.left(2000)));
    QVERIFY(!usTable.contains(QStringLiteral("kPa")));
    // Every cell of the shown table's model is scanned: none may say kPa, and at least one must
    // carry the limit text.
    const QAbstractItemModel* model = w->findChild<QAbstractItemView*>()->model();
    bool named = false;
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString cell = model->index(r, c).data().toString();
            QVERIFY2(!cell.contains(QStringLiteral("kPa")), qPrintable(cell));
            named |= cell.contains(limit);
        }
    QVERIFY(named);
    s.choose(UnitSystem::SI);
    // Back in SI the design texts equal the first SI texts field by field, and the exchanger's
    // target stays 40.
    QVERIFY(w->texts() == si);
    QCOMPARE(s.root.exchangerTexts()->target, std::string("40"));
    // "Use this design" in US customary units types the pipes in inches: back in SI, the pipe
    // table's millimetres as the SI window types them.
    s.choose(UnitSystem::US);
    QTRY_VERIFY_WITH_TIMEOUT(!w->searching(), 20000);
    int feasible = -1;
    // Picks the first feasible pairing. -1 means none was found, which fails the next check.
    for (std::size_t i = 0; i < w->result()->pairings.size() && feasible < 0; ++i)
        if (w->result()->pairings[i].feasible())
            feasible = int(i);
    QVERIFY(feasible >= 0);
    w->selectPairing(feasible);
    w->useDesign();
    // The pairing's inner index points into pipeRows(). Its inside diameter, kept in hundredths of
    // a millimetre, is formatted as the mm text the SI window types.
    const thermal::PipeRow& inner = thermal::pipeRows()[std::size_t(w->result()->pairings[std::size_t(feasible)].inner)];
    const QString mm = utf(thermal::formatHundredths(inner.diHundredths()));
    // In US, e1 must hold that mm text converted to inches. Back in SI it must hold the mm text
    // itself.
    QCOMPARE(s.root.currentForm()->field(Field::e1)->text(),
             utf(thermal::convertText(thermal::Quantity::SmallLength, UnitSystem::SI, UnitSystem::US, mm.toStdString())));
    s.choose(UnitSystem::SI);
    QCOMPARE(s.root.currentForm()->field(Field::e1)->text(), mm);
}

void TestUnitsWindows::referenceTables()
{
    // The pipe sizes and the fouling factors open in the units shown, and follow a switch while
    // they are open: each its SI picture or its US customary twin, its tooltip naming the unit.
    Session s;
    s.root.solve(); // the thick-wall form with fouling, whose buttons open the two tables
    // Finds the table canvas inside a top-level child window of the main window, by window name.
    // It gives null when that window is not open.
    const auto table = [&](const char* window) {
        QWidget* w = s.root.findChild<QWidget*>(QLatin1String(window), Qt::FindDirectChildrenOnly);
        return w ? w->findChild<pictures::Canvas*>(QStringLiteral("table")) : nullptr;
    };
    // A canvas shows a picture when its photo's pixels equal the stored picture decoded through
    // the same pixmap round trip.
    const auto shows = [](const pictures::Canvas* canvas, pictures::Picture picture) {
        return canvas->photo.toImage() == QPixmap::fromImage(pictures::decode(pictures::storedText(picture))).toImage();
    };
    s.choose(UnitSystem::US);
    QTest::mouseClick(s.root.findChild<QPushButton*>(QStringLiteral("b1")), Qt::LeftButton);
    QTest::mouseClick(s.root.findChild<QPushButton*>(QStringLiteral("b3")), Qt::LeftButton);
    // newwin holds the pipe sizes and newwin1 the fouling factors, as the clicks on b1 and b3
    // opened them.
    pictures::Canvas* pipes = table("newwin");
    pictures::Canvas* fouling = table("newwin1");
    QVERIFY(pipes && fouling);
    QVERIFY(shows(pipes, pictures::Picture::PipeSizesUs));
    QVERIFY(shows(fouling, pictures::Picture::FoulingFactorsUs));
    QVERIFY(pipes->toolTip().contains(QStringLiteral("in inches")));
    QVERIFY(pipes->toolTip().contains(QStringLiteral("Click a row")));
    QVERIFY(fouling->toolTip().contains(QStringLiteral("in h·ft²·°F/Btu")));
    // The list under the picture: every pipe by NPS, in inches as the picture prints them.
    const auto* list = pipes->parentWidget()->findChild<QListWidget*>(QStringLiteral("pipe_list"));
    const auto* heading = pipes->parentWidget()->findChild<QLabel*>(QStringLiteral("pipe_list_heading"));
    QVERIFY(list && heading);
    const auto listed = [list] {
        QStringList lines;
        for (int k = 0; k < list->count(); ++k)
            lines << list->item(k)->text();
        return lines;
    };
    // In US each row leads with NPS, then DN, with sizes in inches to three decimals. There is one
    // row per library pipe row.
    QCOMPARE(list->item(0)->text(), QStringLiteral("NPS ½ (DN 15) Sch 5S — D_o 0.840, t 0.065, D_i 0.710 in"));
    QCOMPARE(list->count(), int(thermal::pipeRows().size()));
    QVERIFY(listed().contains(QStringLiteral("NPS 1¼ (DN 32) Sch 40 — D_o 1.660, t 0.140, D_i 1.380 in")));
    QVERIFY(listed().filter(QStringLiteral("mm")).isEmpty());
    QCOMPARE(heading->text(), QStringLiteral("Every pipe of the table, by NPS, DN and schedule:"));
    s.choose(UnitSystem::SI);
    // In SI the same first row leads with DN, with sizes in mm to two decimals.
    QCOMPARE(list->item(0)->text(), QStringLiteral("DN 15 (NPS ½) Sch 5S — D_o 21.34, t 1.65, D_i 18.04 mm"));
    QVERIFY(listed().filter(QStringLiteral(" in")).isEmpty());
    QCOMPARE(heading->text(), QStringLiteral("Every pipe of the table, by DN, NPS and schedule:"));
    QVERIFY(shows(pipes, pictures::Picture::PipeSizes));
    QVERIFY(shows(fouling, pictures::Picture::FoulingFactors));
    QVERIFY(pipes->toolTip().contains(QStringLiteral("in mm")));
    QVERIFY(pipes->toolTip().contains(QStringLiteral("Click a row")));
    QVERIFY(fouling->toolTip().contains(QStringLiteral("in m²K/W")));
    // The picture keeps its place, the pipe rows found where they were.
    QCOMPARE(pipes->offset, QPoint(0, -13));

    // A row chosen in US customary units types its diameters and wall in inches.
    s.choose(UnitSystem::US);
    auto* picker = static_cast<reference::PipeTable*>(pipes);
    auto* menu = picker->findChild<QMenu*>(QStringLiteral("pipe_menu"));
    QVERIFY(menu);
    // The click point is taken relative to the picture's offset and opens the pipe menu for that
    // row.
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(3, 82) + picker->offset); // DN 15 × 1.65
    QVERIFY(menu->isVisible());
    // use_inner_pipe types the row's inside diameter into e1, its outside diameter into e3 and its
    // wall into e5.
    menu->findChild<QAction*>(QStringLiteral("use_inner_pipe"))->trigger();
    menu->hide();
    const auto inches = [](const char* mm) {
        return utf(thermal::convertText(thermal::Quantity::SmallLength, UnitSystem::SI, UnitSystem::US, mm));
    };
    QCOMPARE(s.field(QStringLiteral("e1"))->text(), inches("18.04"));
    QCOMPARE(s.field(QStringLiteral("e3"))->text(), inches("21.34"));
    QCOMPARE(s.field(QStringLiteral("e5"))->text(), inches("1.65"));
    // 21.34 mm / 25.4 = 0.84015…, so the text starts with 0.840, as the list prints it.
    QVERIFY(s.field(QStringLiteral("e3"))->text().startsWith(QStringLiteral("0.840")));
}

void TestUnitsWindows::messages()
{
    // A press that fails names the typed number as typed, in the units shown.
    Session s;
    s.choose(UnitSystem::US);
    // Water in both streams, the refined model: 250 °F is above its boiling point at 1 atm.
    s.root.firstStage().fluid->setCurrentIndex(s.root.firstStage().fluid->findText(QStringLiteral("Water")));
    s.root.setModel(thermal::Model::Refined);
    s.type(fixture::waterInputs);
    s.root.solve();
    s.type({{"e1", "0.787"}, {"e2", "1.97"}, {"e3", "0.984"}, {"e7", "0.0006"}, {"e8", "0.001"}});
    s.field(QStringLiteral("T_bi"))->setText(QStringLiteral("250"));
    s.field(QStringLiteral("T_bo"))->setText(QStringLiteral("250"));
    s.root.currentForm()->solve3();
    const auto& press = s.root.currentForm()->lastPress();
    QVERIFY(press && press->shown.failed);
    // The failure line must quote 250 °F as typed, give the pressure in psia and name no °C.
    QVERIFY2(press->shown.failureLine.contains(QStringLiteral("250 °F")), qPrintable(press->shown.failureLine));
    QVERIFY2(!press->shown.failureLine.contains(QStringLiteral("°C")), qPrintable(press->shown.failureLine));
    QVERIFY2(press->shown.failureLine.contains(QStringLiteral(" psia")), qPrintable(press->shown.failureLine));
}

void TestUnitsWindows::caseFile()
{
    // A case saved in US customary units opens in them, every text as typed, and calculates to
    // the same bits.
    QTemporaryDir dir;
    // The case files live in a temporary directory, removed when dir goes out of scope at the end
    // of the test.
    const QString path = dir.filePath(QStringLiteral("us.dpu"));
    QString siUi;
    {
        Session s;
        s.pressWater();
        siUi = s.text(QStringLiteral("Ui_value"));
        s.choose(UnitSystem::US);
        // L_i is typed with spaces in US, and the form is pressed again so the saved case holds
        // that press.
        s.field(QStringLiteral("L_i"))->setText(QStringLiteral(" 6.5 "));
        s.root.currentForm()->solve3();
        QVERIFY(s.root.cases()->saveTo(path));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file must mark US units and version 3 and keep texts as typed, spaces included.
    QVERIFY2(bytes.contains("\"units\": \"US customary\"") && bytes.contains("\"version\": 3,"), bytes.constData());
    QVERIFY(bytes.contains("\"L_i\": \" 6.5 \""));
    QVERIFY(bytes.contains("\"T_bi\": \"140\""));
    // A run that starts in SI.
    QSettings(QStringLiteral("double-pipe-u"), QStringLiteral("double-pipe-u")).clear();
    Session s;
    // With settings cleared this Session starts in SI. Opening the US case switches it to US.
    QCOMPARE(s.root.units(), UnitSystem::SI);
    QVERIFY(s.root.cases()->open(path));
    QCOMPARE(s.root.units(), UnitSystem::US);
    QCOMPARE(s.field(QStringLiteral("L_i"))->text(), QStringLiteral(" 6.5 "));
    QCOMPARE(s.field(QStringLiteral("T_bi"))->text(), QStringLiteral("140"));
    // Opening leaves the case unmodified. Its shown Ui must equal the library's result from the
    // press's inputs, converted to US.
    QVERIFY(!s.root.cases()->isModified());
    const thermal::Road r = thermal::calculate(s.root.currentForm()->lastPress()->inputs.view());
    QCOMPARE(s.text(QStringLiteral("Ui_value")),
             QString::fromStdString(thermal::shownText(
                 thermal::fromSI(thermal::Quantity::HeatTransferCoefficient, UnitSystem::US, r.Ui))));
    // Switched to SI, the case is modified: its texts are others.
    s.choose(UnitSystem::SI);
    // Switching units changes the texts, e.g. 140 °F becoming 60, so the case counts as modified.
    QVERIFY(s.root.cases()->isModified());
    QCOMPARE(s.field(QStringLiteral("T_bi"))->text(), QStringLiteral("60"));
    // An SI case opened switches back to SI.
    const QString siPath = dir.filePath(QStringLiteral("si.dpu"));
    QVERIFY(s.root.cases()->saveTo(siPath));
    Session t;
    t.choose(UnitSystem::US);
    QVERIFY(t.root.cases()->open(siPath));
    QCOMPARE(t.root.units(), UnitSystem::SI);
    QFile si(siPath);
    QVERIFY(si.open(QIODevice::ReadOnly));
    // A case saved in SI carries no units key, and opening it switches a US window back to SI.
    QVERIFY(!si.readAll().contains("units"));
}

void TestUnitsWindows::remembered()
{
    {
        Session s;
        // init() cleared the settings, so the first Session starts in SI. Choosing US saves the
        // choice for the next Session.
        QCOMPARE(s.root.units(), UnitSystem::SI);
        s.choose(UnitSystem::US);
    }
    Session again;
    QCOMPARE(again.root.units(), UnitSystem::US);
    // The menu's text and a caption both follow the remembered choice.
    QCOMPARE(again.root.unitsMenu()->currentText(), QStringLiteral("US customary"));
    QCOMPARE(again.text(QStringLiteral("L_i_caption")), QStringLiteral("Length of inner tube, L_i(ft)="));
    // A setting that names no system of the menu starts in SI.
    QSettings(QStringLiteral("double-pipe-u"), QStringLiteral("double-pipe-u")).setValue(QStringLiteral("units"), QStringLiteral("Imperial"));
    Session other;
    // "Imperial" is no entry of the menu, so the unknown value falls back to SI.
    QCOMPARE(other.root.units(), UnitSystem::SI);
}

// QTEST_MAIN creates the application that widgets and the clipboard need, then runs each private
// slot as a test.
QTEST_MAIN(TestUnitsWindows)
#include "tst_unitswindows.moc"
