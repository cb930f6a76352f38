// The windows as a user meets them: the main window's widgets, the four forms, a whole press of
// "Calculate Properties", a failed press, and the reference windows.
#include "app/mainwindow.h"
#include "form/details.h"
#include "form/detailspanel.h"
#include "form/results.h"
#include "form/style.h"
#include "pictures/display.h"
#include "pictures/stored.h"
#include "tests/stderrcapture.h"
#include "tests/windowtexts.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <map>

using thermal::Field;

namespace {

using Texts = fixture::WindowTexts;
using fixture::airForm;
using fixture::airInputs;
using fixture::waterInputs;


// One main window per test function, shown offscreen.
class Session {
public:
    // Builds the main window and shows it. It then waits until the window is exposed, because
    // later checks read positions, visibility, childAt hits and grabbed pixels, and none of these
    // are settled before exposure.
    Session()
    {
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
    }

    // Searches only the main window's direct children. A widget of the same name deeper down,
    // inside a scroll area or a reference window's table, is never returned. Where several direct
    // children share a name, the one returned follows Qt's search order.
    template <class T> T* find(const QString& name) const
    {
        return root.findChild<T*>(name, Qt::FindDirectChildrenOnly);
    }
    // Typed shorthands over find. Each returns null where the window has no direct child of that
    // name and type. Several tests check for null on purpose: no form before "Enter inputs", and
    // no results after a failed press.
    QLineEdit* field(const QString& name) const { return find<QLineEdit>(name); }
    QLabel* label(const QString& name) const { return find<QLabel>(name); }
    QPushButton* button(const QString& name) const { return find<QPushButton>(name); }

    // Types each text into its field; form fields the shown form lacks are passed over.
    void type(const Texts& texts)
    {
        // Texts is walked as name and text pairs, in the container's own order, so fields are
        // filled in that order.
        for (const auto& [name, text] : texts) {
            QLineEdit* f = field(name);
            // Only a two-character name starting with 'e' (e1 to e8) may be missing. Forms of
            // configurations 2 to 4 lack some of these, so one shared input set can be typed into
            // any form. First-stage names such as e_i are longer and must always exist.
            if (!f && name.startsWith(QLatin1Char('e')) && name.size() == 2)
                continue;
            // Any other missing field fails the test, with the field's name in the message.
            QVERIFY2(f, qPrintable(name));
            // The field is cleared first, so the typed text replaces what it held instead of
            // extending it. The text then goes in as key events, the same path a user's typing
            // takes.
            f->clear();
            QTest::keyClicks(f, text);
        }
    }
    // Picks a menu entry by its visible text. A text the menu lacks gives index -1 and fails the
    // check, instead of silently leaving the old choice selected.
    void choose(const char* menu, const QString& text)
    {
        auto* combo = find<QComboBox>(QLatin1String(menu));
        const int index = combo->findText(text);
        QVERIFY(index >= 0);
        combo->setCurrentIndex(index);
    }
    // Configurations are counted from 1 and the texts table from 0, so configuration 1 selects
    // entry 0. The menu choice alone changes nothing; the press on "Enter inputs" (button b)
    // builds the form.
    void enter(int configuration)
    {
        choose("popupMenu1", QString::fromUtf8(thermal::configurationTexts[configuration - 1].data()));
        QTest::mouseClick(button("b"), Qt::LeftButton);
    }
    // Presses "Calculate Properties". That button only exists once a form is shown, so calling
    // this earlier hands a null button to mouseClick.
    void calculate() { QTest::mouseClick(button("b2"), Qt::LeftButton); }
    // Returns an empty string where the label is absent. A missing result then fails by comparison
    // instead of through a null pointer.
    QString value(const char* name) const
    {
        QLabel* l = label(QLatin1String(name));
        return l ? l->text() : QString();
    }
    // Widgets called `name` that a user can see: only the newest form's are ever shown.
    int visibleCount(const QString& name) const
    {
        // isVisible() adds 1 for each shown widget and 0 for each hidden one. Hidden widgets that
        // still exist under the same name are not counted.
        int n = 0;
        for (QWidget* w : root.findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly))
            n += w->isVisible();
        return n;
    }

    // The window is a member, not a pointer, so it is destroyed with the Session at the end of
    // each test function, along with every child window parented to it.
    app::MainWindow root;
};

} // namespace

// Registers the fixture's list of name and text pairs as a meta-type, so it can be held in a
// QVariant as data-driven test values are.
Q_DECLARE_METATYPE(Texts)

class TestWindows : public QObject {
    Q_OBJECT
private slots:
    // init runs before every test function. Each name_data slot supplies the rows that the slot of
    // the same name runs once per row.
    void init();
    void mainWindowLabels_data();
    void mainWindowLabels();
    void firstStageFields_data();
    void firstStageFields();
    void menusAndBanner();
    void laterWidgetsLieOnTop();
    void captionsEndBeforeTheirFields_data();
    void captionsEndBeforeTheirFields();
    void forms_data();
    void forms();
    void enterWithEmptyFields();
    void formStaysWithItsConfiguration();
    void fluidIsReadAtThePress();
    void calculateTwice();
    void enterBlanksTheResults();
    void resultCaptions_data();
    void resultCaptions();
    void failedPress();
    void detailsPanel();
    void newDetailsInTheirArea();
    void notesUnderTheResults();
    void returnCalculates();
    void tabWalksTheFields();
    void copyResults();
    void exploreButtonOpensOneWindow();
    void referenceWindows();
    void closingTheMainWindowClosesAll();
};

// Runs again before each data row too. A window left visible by an earlier function therefore
// fails here, where the cause is plain.
void TestWindows::init()
{
    // Leftover windows of an earlier test would confuse the window counts.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible());
}

// One row per fixed label of the main window: object name, exact text, point size, bold and italic
// flags, text colour, and top-left position in window coordinates.
void TestWindows::mainWindowLabels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QPoint>("at");
    // An SVG colour name that QColor parses. Captions compare against it exactly, so the palette
    // must use the same colour value.
    const QColor maroon("maroon");
    // The heading's text ends in a space, and the exact text comparison keeps that space.
    QTest::newRow("heading") << "heading" << "Determination of U of a double Pipe " << 20 << true << true << QColor(Qt::blue) << QPoint(120, 5);
    QTest::newRow("section") << "section" << "Inputs:" << 18 << true << true << QColor(Qt::red) << QPoint(5, 50);
    QTest::newRow("prompt") << "prompt" << "Select a fluid:" << 14 << false << false << maroon << QPoint(50, 90);
    // First-stage captions stand in two columns, x = 10 on the left and x = 350 on the right.
    // Their rows are 30 pixels apart, from y = 140 to y = 230.
    QTest::newRow("L_i") << "L_i_caption" << "Length of inner tube, L_i(m)=" << 12 << false << false << maroon << QPoint(10, 140);
    QTest::newRow("L_o") << "L_o_caption" << "Length of outer tube, L_o(m)=" << 12 << false << false << maroon << QPoint(350, 140);
    QTest::newRow("e_i") << "e_i_caption" << "Roughness height for inner pipe, ε_i(mm) =" << 12 << false << false << maroon << QPoint(10, 170);
    QTest::newRow("e_o") << "e_o_caption" << "Roughness height for outer pipe, ε_o(mm) =" << 12 << false << false << maroon << QPoint(350, 170);
    QTest::newRow("T_bi") << "T_bi_caption" << "Bulk mean fluid temp for inner tube, T_bi(°C) =" << 12 << false << false << maroon << QPoint(10, 200);
    QTest::newRow("T_bo") << "T_bo_caption" << "Bulk mean fluid temp for outer tube, T_bo(°C) =" << 12 << false << false << maroon << QPoint(350, 200);
    QTest::newRow("v_i") << "v_i_caption" << "Inner fluid velocity, v_i(m/s)=" << 12 << false << false << maroon << QPoint(10, 230);
    QTest::newRow("v_o") << "v_o_caption" << "Outer fluid velocity, v_o(m/s)=" << 12 << false << false << maroon << QPoint(350, 230);
}

void TestWindows::mainWindowLabels()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QColor, foreground);
    QFETCH(QPoint, at);
    Session s;
    // The main window has a fixed size. The background pixels sampled below and the banner's
    // bounds are all judged against 1500 × 725.
    QCOMPARE(s.root.size(), QSize(1500, 725));
    // The window's background, where nothing stands on it, is white (right of the file buttons'
    // row under the heading, too).
    const QImage shown = s.root.grab().toImage();
    // grab() renders the window as drawn, so these checks test painted pixels, not just the
    // palette. (1400, 700) and (5, 720) lie near the lower corners, inside the 1500 × 725 frame.
    for (QPoint blank : {QPoint(1400, 700), QPoint(690, 60), QPoint(5, 720)})
        QCOMPARE(shown.pixelColor(blank), QColor(Qt::white));
    QLabel* label = s.label(name);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->pos(), at);
    // The family string must match as set. The QFontInfo check that follows looks at the face the
    // font actually resolves to.
    QCOMPARE(label->font().family(), QStringLiteral("times"));
    // The family resolves to a Times face, not a fallback.
    QVERIFY2(QFontInfo(label->font()).family().contains(QLatin1String("Nimbus Roman"))
                 || QFontInfo(label->font()).family().contains(QLatin1String("Times")),
             qPrintable(QFontInfo(label->font()).family()));
    QCOMPARE(label->font().pointSize(), points);
    QCOMPARE(label->font().bold(), bold);
    QCOMPARE(label->font().italic(), italic);
    QCOMPARE(label->palette().color(QPalette::WindowText), foreground);
    // Each label carries a white window colour in its palette, matching the white background
    // sampled above.
    QCOMPARE(label->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(label->isVisible());
}

// Each entry stands on its caption's row. Left-column fields are at x = 300 and right-column
// fields at x = 650, 290 and 300 pixels after their captions.
void TestWindows::firstStageFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("L_i") << "L_i" << QPoint(300, 140);
    QTest::newRow("L_o") << "L_o" << QPoint(650, 140);
    QTest::newRow("e_i") << "e_i" << QPoint(300, 170);
    QTest::newRow("e_o") << "e_o" << QPoint(650, 170);
    QTest::newRow("T_bi") << "T_bi" << QPoint(300, 200);
    QTest::newRow("T_bo") << "T_bo" << QPoint(650, 200);
    QTest::newRow("v_i") << "v_i" << QPoint(300, 230);
    QTest::newRow("v_o") << "v_o" << QPoint(650, 230);
}

void TestWindows::firstStageFields()
{
    QFETCH(QString, name);
    QFETCH(QPoint, at);
    Session s;
    QLineEdit* f = s.field(name);
    QVERIFY(f);
    QCOMPARE(f->pos(), at);
    // First-stage fields start empty; nothing is filled in before the user types.
    QVERIFY(f->text().isEmpty());
    // The field's accessible name repeats its caption's exact text, so the caption is what an
    // assistive tool announces.
    QCOMPARE(f->accessibleName(), s.label(name + QStringLiteral("_caption"))->text());
    // Five digits fit inside the border; the field lies on top of its caption's end.
    QVERIFY(f->contentsRect().width() >= f->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    // Upper bound on the width: seven '0' advances plus 24 pixels. With an 8-pixel '0' that is 7 ×
    // 8 + 24 = 80, so a field stretched to 100 pixels would fail.
    QVERIFY(f->width() < f->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 24);
}

void TestWindows::menusAndBanner()
{
    Session s;
    // popupMenu is the fluid menu and popupMenu1 is the configuration menu. Each is found by
    // object name among the window's direct children.
    auto* fluid = s.find<QComboBox>(QStringLiteral("popupMenu"));
    auto* configuration = s.find<QComboBox>(QStringLiteral("popupMenu1"));
    QCOMPARE(fluid->pos(), QPoint(200, 80));
    QCOMPARE(configuration->pos(), QPoint(10, 300));
    // The accessors report the current menu choices. At start these are Air and the first
    // configuration's text.
    QCOMPARE(s.root.tkvar1(), QStringLiteral("Air"));
    QCOMPARE(s.root.tkvar2(), QStringLiteral("Consider wall thickness and fouling factor"));
    QStringList entries;
    for (int i = 0; i < configuration->count(); ++i)
        entries << configuration->itemText(i);
    QCOMPARE(entries, (QStringList{"Consider wall thickness and fouling factor", "Do not consider wall fouling factor",
                                   "Negligible wall thickness", "Negligible wall thickness and no fouling factor"}));
    // Only two fluids are offered. The first is checked through the Air default above, the second
    // here.
    QCOMPARE(fluid->count(), 2);
    QCOMPARE(fluid->itemText(1), QStringLiteral("Water"));
    QCOMPARE(s.button("b")->text(), QStringLiteral("Enter inputs"));
    QCOMPARE(s.button("b")->pos(), QPoint(340, 300));
    // C7 is the banner canvas. Its 370 × 69 photo, drawn at offset (5, 8), ends at (375, 77),
    // inside the 400 × 80 canvas.
    auto* banner = s.find<pictures::Canvas>(QStringLiteral("C7"));
    QVERIFY(banner);
    QCOMPARE(banner->geometry(), QRect(880, 620, 400, 80));
    QCOMPARE(banner->photo.size(), QSize(370, 69));
    QCOMPARE(banner->offset, QPoint(5, 8));
    // 880 + 400 = 1280 and 620 + 80 = 700, both within 1500 × 725, so the banner is never clipped.
    QVERIFY(s.root.rect().contains(banner->geometry()));
    QCOMPARE(s.root.windowTitle(), QStringLiteral("Double Pipe U"));
    // No form before "Enter inputs".
    QVERIFY(!s.button("b2"));
}

void TestWindows::laterWidgetsLieOnTop()
{
    Session s;
    // Configuration 1 is used because its form has the fouling button, b3, whose overlap with e2
    // is checked below.
    s.enter(1);
    // Each first-stage entry is made after its caption and lies above it: every pixel of the
    // field belongs to the field. The long temperature captions are narrowed to end before it.
    for (const char* name : {"L_i", "e_i", "T_bi", "T_bo", "v_o"}) {
        QLineEdit* entry = s.field(QLatin1String(name));
        QLabel* caption = s.label(QLatin1String(name) + QStringLiteral("_caption"));
        const QRect covered = entry->geometry() & caption->geometry();
        QVERIFY2(covered.isEmpty(), name);
        // childAt returns the topmost child at a point, so a caption stacked above the field would
        // come back instead of the field. A probe point counts only where the field itself
        // contains it.
        for (const QPoint p : {entry->geometry().topLeft(), entry->geometry().center(), covered.center()})
            if (entry->geometry().contains(p))
                QVERIFY2(s.root.childAt(p) == entry || entry->isAncestorOf(s.root.childAt(p)), name);
    }
    // "See table for fouling factors" is made after the form's fields and lies above e2's end.
    QPushButton* b3 = s.button(QStringLiteral("b3"));
    QLineEdit* e2 = s.field(QStringLiteral("e2"));
    // b3 and e2 must really overlap, so the stacking check below has a shared point to test.
    const QRect overlap = b3->geometry() & e2->geometry();
    QVERIFY(!overlap.isEmpty());
    // At the centre of the overlap, b3 is the widget hit. A press there reaches the button, not
    // the field.
    QCOMPARE(s.root.childAt(overlap.center()), b3);
}

void TestWindows::captionsEndBeforeTheirFields_data()
{
    QTest::addColumn<int>("configuration");
    // One row per configuration, 1 to 4. Each builds a different form with its own set of
    // captions.
    for (int configuration = 1; configuration <= 4; ++configuration)
        QTest::addRow("configuration %d", configuration) << configuration;
}

void TestWindows::captionsEndBeforeTheirFields()
{
    // Every caption with a field, the first stage's and the form's, is drawn whole before its
    // field in the face the window has: none runs under the field that follows it.
    QFETCH(int, configuration);
    Session s;
    s.enter(configuration);
    int captions = 0;
    // Walks every field the thermal code knows, first stage and form alike. Only pairs of caption
    // and field that are present and shown are checked.
    for (int i = 0; i < thermal::fieldCount; ++i) {
        const QString name = QString::fromUtf8(thermal::fieldName(Field(i)).data());
        QLabel* caption = s.label(name + QStringLiteral("_caption"));
        QLineEdit* field = s.field(name);
        // Skipped: captions with no field (configuration 3's "t₁ = 0 mm"), fields the form lacks,
        // and hidden fields.
        if (!caption || !field || !field->isVisible())
            continue;
        // The end is measured in the caption's own font metrics. A caption at x = 10 whose text
        // advances 280 pixels ends at 290, which must not pass a field starting at 300.
        const int end = caption->x() + QFontMetrics(caption->font()).horizontalAdvance(caption->text());
        QVERIFY2(end <= field->x(), qPrintable(QStringLiteral("%1 ends at %2, its field starts at %3")
                                                   .arg(caption->text()).arg(end).arg(field->x())));
        // The label's whole box must also stay clear of the field, not just its text. This is
        // stricter than the end check above.
        QVERIFY2(!caption->geometry().intersects(field->geometry()), qPrintable(caption->text()));
        QCOMPARE(caption->font().pointSize(), 12);
        ++captions;
    }
    // Eight first-stage captions plus at least two form captions, since configuration 4 has only
    // e1 and e2.
    QVERIFY(captions >= 8 + 2);
}

void TestWindows::forms_data()
{
    // Each form as rows "name|caption|caption x,y|entry x,y" (entry "-" for a caption alone).
    QTest::addColumn<int>("configuration");
    // Each row is split on '|' in the test into name, caption text, caption position and entry
    // position.
    QTest::addColumn<QStringList>("rows");
    // Size of the C10 schematic picture. Configurations 1 and 2 share one size, and 3 and 4 share
    // another.
    QTest::addColumn<QSize>("schematic");
    // Whether the form carries "See table for fouling factors" (b3). Only configurations 1 and 3
    // do.
    QTest::addColumn<bool>("foulingButton");
    // Eight fields in two columns. Captions stand at x = 10 and 300, entries at 100 and 390, on
    // rows 30 pixels apart from y = 340.
    QTest::newRow("1 wall and fouling") << 1
        << QStringList{"e1|D_i₁(mm)=|10,340|100,340", "e2|D_i₂(mm)=|300,340|390,340",
                       "e3|D_o₁(mm)=|10,370|100,370", "e4|D_o₂(mm)=|300,370|390,370",
                       "e5|t₁(mm)=|10,400|100,400", "e6|t₂(mm)=|300,400|390,400",
                       "e7|R_fi(m²k/W)=|10,430|100,430", "e8|R_fo(m²k/W)=|300,430|390,430"}
        << QSize(445, 302) << true;
    // The same six wall fields as configuration 1, without R_fi and R_fo. These captions have a
    // space before '='.
    QTest::newRow("2 wall only") << 2
        << QStringList{"e1|D_i₁(mm) =|10,340|100,340", "e2|D_i₂(mm) =|300,340|390,340",
                       "e3|D_o₁(mm) =|10,370|100,370", "e4|D_o₂(mm) =|300,370|390,370",
                       "e5|t₁(mm) =|10,400|100,400", "e6|t₂(mm) =|300,400|390,400"}
        << QSize(445, 302) << false;
    // e5 and e6 are captions alone, with no entry. The remaining entries sit further right, at 120
    // and 410.
    QTest::newRow("3 thin walls and fouling") << 3
        << QStringList{"e1|D₁(mm) =|10,340|120,340", "e2|D₂(mm) =|300,340|410,340",
                       "e3|D_o₁ = D_i₁(mm) =|10,370|120,370", "e4|D_o₂ = D_i₂(mm) =|300,370|410,370",
                       "e5|t₁ = 0 mm|10,400|-", "e6|t₂ = 0 mm|300,400|-",
                       "e7|R_fi(m²k/W)=|10,430|120,430", "e8|R_fo(m²k/W)=|300,430|410,430"}
        << QSize(457, 297) << true;
    // Only the two diameters, with their entries at 100 and 390.
    QTest::newRow("4 thin walls only") << 4
        << QStringList{"e1|D₁(mm)=|10,340|100,340", "e2|D₂(mm)=|300,340|390,340"}
        << QSize(457, 297) << false;
}

void TestWindows::forms()
{
    QFETCH(int, configuration);
    QFETCH(QStringList, rows);
    QFETCH(QSize, schematic);
    QFETCH(bool, foulingButton);
    Session s;
    s.enter(configuration);
    // Parses "x,y" into a point, for example "390,370" gives QPoint(390, 370).
    const auto point = [](const QString& xy) {
        const QStringList p = xy.split(QLatin1Char(','));
        return QPoint(p[0].toInt(), p[1].toInt());
    };
    QStringList present;
    for (const QString& row : rows) {
        // r[0] is the object name, r[1] the caption text, r[2] the caption's position and r[3] the
        // entry's position or "-".
        const QStringList r = row.split(QLatin1Char('|'));
        QLabel* caption = s.label(r[0] + QStringLiteral("_caption"));
        QVERIFY2(caption, qPrintable(row));
        QCOMPARE(caption->text(), r[1]);
        QCOMPARE(caption->pos(), point(r[2]));
        QCOMPARE(caption->font().pointSize(), 12);
        QCOMPARE(caption->palette().color(QPalette::WindowText), QColor("maroon"));
        QLineEdit* entry = s.field(r[0]);
        // "-" means the caption stands alone, so no entry of that name may exist at all.
        if (r[3] == QLatin1String("-")) {
            QVERIFY2(!entry, qPrintable(row));
            continue;
        }
        QVERIFY2(entry, qPrintable(row));
        // Collects the names that do have entries, for the completeness check after the loop.
        present << r[0];
        QCOMPARE(entry->pos(), point(r[3]));
        QVERIFY(entry->text().isEmpty());
        QCOMPARE(entry->accessibleName(), r[1]);
        // Six digits must fit inside each form entry's border, one more than the first-stage
        // fields are checked for.
        QVERIFY(entry->contentsRect().width() >= entry->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
    }
    // A field exists for exactly the names given an entry in the rows, which catches a stray field
    // the rows never mention.
    for (int i = 1; i <= 8; ++i) {
        const QString name = QStringLiteral("e%1").arg(i);
        QCOMPARE(bool(s.field(name)), present.contains(name));
    }
    // The schematic canvas has the same place in every form. Only its photo size changes with the
    // configuration.
    auto* c10 = s.find<pictures::Canvas>(QStringLiteral("C10"));
    QVERIFY(c10);
    QCOMPARE(c10->geometry(), QRect(700, 0, 500, 370));
    QCOMPARE(c10->photo.size(), schematic);
    QCOMPARE(c10->offset, QPoint(5, 8));
    QCOMPARE(s.button("b2")->text(), QStringLiteral("Calculate Properties"));
    QCOMPARE(s.button("b2")->pos(), QPoint(100, 460));
    QCOMPARE(s.button("b1")->text(), QStringLiteral("See Standard pipe sizes to enter below"));
    QCOMPARE(s.button("b1")->pos(), QPoint(450, 300));
    QCOMPARE(bool(s.button("b3")), foulingButton);
    if (foulingButton) {
        QCOMPARE(s.button("b3")->text(), QStringLiteral("See table for fouling factors"));
        QCOMPARE(s.button("b3")->pos(), QPoint(450, 340));
    }

    // The fields the calculation does not read may hold anything.
    s.type(airInputs);
    // Configurations 1 and 2 take the full air form. For 3 and 4, e7 and e8 are passed over by
    // type where the form lacks them.
    s.type(configuration <= 2 ? airForm : Texts{{"e1", "25"}, {"e2", "50"}, {"e7", "0"}, {"e8", "0"}});
    // A field that exists but is not read for this configuration gets non-numeric text. The press
    // must still succeed. The index comes from the name's digit: "e5" gives Field::e1 + 4.
    for (const char* unread : {"e3", "e4", "e5", "e6"})
        if (s.field(QLatin1String(unread)) && !thermal::reads(configuration, Field(int(Field::e1) + unread[1] - '1')))
            s.type({{QLatin1String(unread), "not read"}});
    s.calculate();
    // The failure message shows the error line's text, or nothing where there is none.
    QVERIFY2(!s.label("error_line"), qPrintable(s.value("error_line")));
    // A non-empty Ui value shows that the press produced results.
    QVERIFY(!s.value("Ui_value").isEmpty());
}

void TestWindows::enterWithEmptyFields()
{
    Session s;
    // From here to the end of the function, any warning fails the test. Pressing "Enter inputs"
    // with every field empty must therefore log nothing.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); // "Enter inputs" reads no field
    s.enter(1);
    QVERIFY(s.button("b2"));
    // One e1 is shown once the form exists.
    QCOMPARE(s.visibleCount(QStringLiteral("e1")), 1);
    // Twice with the same configuration: a new, empty form in place of the old one.
    s.type({{"e1", "20"}});
    // Typing into e1 and pressing again checks that the typed value does not carry over into the
    // new form.
    s.enter(1);
    QCOMPARE(s.visibleCount(QStringLiteral("e1")), 1);
    QVERIFY(s.field(QStringLiteral("e1"))->text().isEmpty());
    // Only one schematic canvas exists, so the old form's picture does not stay stacked under the
    // new one.
    QCOMPARE(s.root.findChildren<pictures::Canvas*>(QStringLiteral("C10")).size(), 1);
}

void TestWindows::formStaysWithItsConfiguration()
{
    Session s;
    s.enter(2);
    s.type(airInputs);
    s.type(airForm);
    // A new choice in the menu changes nothing until "Enter inputs".
    s.choose("popupMenu1", QStringLiteral("Negligible wall thickness and no fouling factor"));
    // e3 and the missing b3 both still match configuration 2: configuration 4 has no e3, and the
    // menu change has not rebuilt the form.
    QVERIFY(s.field(QStringLiteral("e3")));
    QVERIFY(!s.button("b3"));
    s.calculate();
    // Configuration 2 with the air inputs. copyResults expects the same two numbers.
    QCOMPARE(s.value("Ui_value"), QStringLiteral("19.683"));
    QCOMPARE(s.value("Uo_value"), QStringLiteral("15.746"));
    // The form still reports the configuration it was built for, not the menu's new choice.
    QCOMPARE(s.root.currentForm()->configuration(), 2);
}

void TestWindows::fluidIsReadAtThePress()
{
    Session s;
    s.enter(4);
    s.type(waterInputs);
    s.type({{"e1", "25"}, {"e2", "50"}});
    // The fluid is chosen after typing and before the press, which is when it is read.
    s.choose("popupMenu", QStringLiteral("Water"));
    s.calculate();
    // Configuration 4 neglects both wall and fouling, so Ui and Uo come out equal.
    QCOMPARE(s.value("Ui_value"), QStringLiteral("1753.572"));
    QCOMPARE(s.value("Uo_value"), QStringLiteral("1753.572"));
    // Switching back to Air and pressing again gives a different result without a new "Enter
    // inputs".
    s.choose("popupMenu", QStringLiteral("Air"));
    s.calculate();
    QVERIFY(s.value("Ui_value") != QStringLiteral("1753.572"));
    QVERIFY(!s.value("Ui_value").isEmpty());
}

void TestWindows::calculateTwice()
{
    Session s;
    s.enter(1);
    s.type(airInputs);
    s.type(airForm);
    s.calculate();
    const QString ui = s.value("Ui_value");
    s.calculate();
    // The same inputs pressed twice give the same result.
    QCOMPARE(s.value("Ui_value"), ui);
    // One set of results and one formula picture, not two on top of each other.
    QCOMPARE(s.root.findChildren<QLabel*>(QStringLiteral("Ui_value")).size(), 1);
    const auto formulas = s.root.findChildren<pictures::Canvas*>(QStringLiteral("C11"));
    QCOMPARE(formulas.size(), 1);
    // The formula picture stands at (700, 380), below the schematic, whose canvas ends at y = 370.
    QCOMPARE(formulas[0]->geometry().topLeft(), QPoint(700, 380));
    QCOMPARE(formulas[0]->photo.size(), QSize(383, 205));
    // Configuration 1's picture is shown whole.
    QVERIFY(formulas[0]->width() >= 5 + 383);
    // The canvas height is fixed at 220, whatever the configuration's picture size.
    QVERIFY(formulas[0]->height() == 220);
}

void TestWindows::enterBlanksTheResults()
{
    Session s;
    s.enter(2);
    s.type(airInputs);
    s.type(airForm);
    s.calculate();
    QVERIFY(s.label("Ui_value"));
    // A second "Enter inputs", even with the same configuration, removes both caption and value
    // labels and the formula picture.
    s.enter(2);
    QVERIFY(!s.label("Ui_caption") && !s.label("Ui_value") && !s.label("Uo_caption") && !s.label("Uo_value"));
    QVERIFY(!s.find<pictures::Canvas>(QStringLiteral("C11")));
}

void TestWindows::resultCaptions_data()
{
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QString>("fluid");
    QTest::addColumn<QString>("uiCaption");
    QTest::addColumn<QPoint>("uiValueAt");
    QTest::addColumn<QString>("uoCaption");
    QTest::addColumn<QPoint>("uoCaptionAt");
    QTest::addColumn<QPoint>("uoValueAt");
    // Only configuration 1 with air writes the unit into its captions. This pushes both values
    // from x = 100 to x = 150.
    QTest::newRow("1 air names the unit") << 1 << "Air" << "Ui(W/m²k) =" << QPoint(150, 510) << "Uo(W/m²k) =" << QPoint(20, 530) << QPoint(150, 530);
    QTest::newRow("1 water") << 1 << "Water" << "Ui =" << QPoint(100, 510) << "Uo =" << QPoint(20, 530) << QPoint(100, 530);
    QTest::newRow("2 air") << 2 << "Air" << "Ui =" << QPoint(100, 510) << "Uo =" << QPoint(20, 530) << QPoint(100, 530);
    QTest::newRow("3 water") << 3 << "Water" << "Ui =" << QPoint(100, 510) << "Uo =" << QPoint(20, 530) << QPoint(100, 530);
    QTest::newRow("4 air") << 4 << "Air" << "Ui =" << QPoint(100, 510) << "Uo =" << QPoint(20, 530) << QPoint(100, 530);
    // Configuration 4 with water sets the Uo row at y = 540 instead of 530.
    QTest::newRow("4 water sets Uo lower") << 4 << "Water" << "Ui =" << QPoint(100, 510) << "Uo =" << QPoint(20, 540) << QPoint(100, 540);
}

void TestWindows::resultCaptions()
{
    QFETCH(int, configuration);
    QFETCH(QString, fluid);
    QFETCH(QString, uiCaption);
    QFETCH(QPoint, uiValueAt);
    QFETCH(QString, uoCaption);
    QFETCH(QPoint, uoCaptionAt);
    QFETCH(QPoint, uoValueAt);
    Session s;
    s.enter(configuration);
    s.type(fluid == QLatin1String("Air") ? airInputs : waterInputs);
    // Both diameters are typed for every configuration. The inputs below are typed only where the
    // form has those fields.
    s.type({{"e1", "20"}, {"e2", "50"}});
    // e3 is needed only where the wall is considered. Fouling factors are entered only where the
    // form has e7 and e8.
    if (thermal::hasWall(configuration))
        s.type({{"e3", "25"}});
    if (thermal::hasFouling(configuration))
        s.type({{"e7", "0.0001"}, {"e8", "0.0002"}});
    // The fluid is chosen just before the press, which is when it is read.
    s.choose("popupMenu", fluid);
    s.calculate();
    QLabel* uiC = s.label(QStringLiteral("Ui_caption"));
    QLabel* uiV = s.label(QStringLiteral("Ui_value"));
    QLabel* uoC = s.label(QStringLiteral("Uo_caption"));
    QLabel* uoV = s.label(QStringLiteral("Uo_value"));
    QVERIFY(uiC && uiV && uoC && uoV);
    QCOMPARE(uiC->text(), uiCaption);
    // The Ui caption always stands at (20, 510). Only the value's and Uo's positions vary between
    // rows.
    QCOMPARE(uiC->pos(), QPoint(20, 510));
    QCOMPARE(uiV->pos(), uiValueAt);
    QCOMPARE(uoC->text(), uoCaption);
    QCOMPARE(uoC->pos(), uoCaptionAt);
    QCOMPARE(uoV->pos(), uoValueAt);
    // Both captions are red, 15 points, bold and italic.
    for (QLabel* caption : {uiC, uoC}) {
        QCOMPARE(caption->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(caption->font().pointSize(), 15);
        QVERIFY(caption->font().bold() && caption->font().italic());
    }
    // Both values are blue, 15 points and plain, and each shows a decimal point.
    for (QLabel* value : {uiV, uoV}) {
        QCOMPARE(value->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QCOMPARE(value->font().pointSize(), 15);
        QVERIFY(!value->font().bold() && !value->font().italic());
        QVERIFY(value->text().contains(QLatin1Char('.')));
    }
    // The configuration's own formula picture, decoded from its stored text.
    const pictures::Picture formula[] = {pictures::Picture::Formula1, pictures::Picture::Formula2,
                                         pictures::Picture::Formula3, pictures::Picture::Formula4};
    // C11 holds the configuration's formula picture once a press succeeds.
    auto* c11 = s.find<pictures::Canvas>(QStringLiteral("C11"));
    QVERIFY(c11);
    // Both images are converted to ARGB32 first, so a mere difference of pixel format does not
    // count as a difference of picture.
    QCOMPARE(c11->photo.toImage().convertToFormat(QImage::Format_ARGB32),
             pictures::decode(pictures::storedText(formula[configuration - 1])).convertToFormat(QImage::Format_ARGB32));
    // The picture must also differ from every other configuration's picture, so a single image
    // shared by all four would fail.
    for (int other = 1; other <= 4; ++other)
        if (other != configuration)
            QVERIFY(c11->photo.toImage().convertToFormat(QImage::Format_ARGB32)
                    != pictures::decode(pictures::storedText(formula[other - 1])).convertToFormat(QImage::Format_ARGB32));
    // The widget order puts each value after its caption, Ui before Uo.
    const QObjectList children = s.root.children();
    // indexOf gives -1 for a missing child, but all four labels were verified above, so each index
    // is a real position.
    QVERIFY(children.indexOf(uiC) < children.indexOf(uiV));
    QVERIFY(children.indexOf(uiV) < children.indexOf(uoC));
    QVERIFY(children.indexOf(uoC) < children.indexOf(uoV));
}

void TestWindows::failedPress()
{
    Session s;
    s.enter(1);
    s.type(airInputs);
    s.type(airForm);
    s.calculate();
    // A first successful press, so the failed press below has results to remove.
    QVERIFY(s.label("Ui_value"));

    // An empty R_fo: the earlier result goes, a red line says why, the field is marked.
    s.field(QStringLiteral("e8"))->clear();
    // Collects lines written to the standard error stream while it lives. take() returns the lines
    // so far and empties the list.
    fixture::StderrCapture stderrLines;
    s.calculate();
    // One line straight to the standard error stream, not through Qt's logging.
    QCOMPARE(stderrLines.take(), QStringList{"double-pipe-u: cannot calculate: R_fo: the field is empty"});
    // The earlier results and their formula picture go; no stale numbers stay beside the error
    // line.
    QVERIFY(!s.label("Ui_caption") && !s.label("Ui_value") && !s.label("Uo_value"));
    QVERIFY(!s.find<pictures::Canvas>(QStringLiteral("C11")));
    QLabel* line = s.label(QStringLiteral("error_line"));
    QVERIFY(line && line->isVisible());
    QVERIFY(line->text().contains(QStringLiteral("R_fo: the field is empty")));
    // The error line takes the Ui caption's place at (20, 510).
    QCOMPARE(line->pos(), QPoint(20, 510));
    // Any colour with a red component above 150 passes. Only a reddish shade is required, not one
    // exact colour.
    QCOMPARE(line->palette().color(QPalette::WindowText).red() > 150, true);
    // Only the empty field is marked; its neighbour e7 is not.
    QVERIFY(form::isMarked(s.field(QStringLiteral("e8"))));
    QVERIFY(!form::isMarked(s.field(QStringLiteral("e7"))));

    // A step failure marks the fields it involves, and clears the earlier mark.
    s.type({{"e8", "0.0002"}, {"v_i", "0"}});
    // e8 is mended in the same typing, so the only problem left is v_i = 0.
    s.calculate();
    QCOMPARE(stderrLines.take(),
             QStringList{"double-pipe-u: cannot calculate: a zero inner velocity v_i gives a Reynolds number of zero"});
    // The new failure moves the mark from e8 to v_i.
    QVERIFY(form::isMarked(s.field(QStringLiteral("v_i"))));
    QVERIFY(!form::isMarked(s.field(QStringLiteral("e8"))));
    // The second failure replaces the error line instead of adding another.
    QCOMPARE(s.root.findChildren<QLabel*>(QStringLiteral("error_line")).size(), 1);

    // The window stays usable: mend the field and the next press shows results again.
    s.type({{"v_i", "10"}});
    s.calculate();
    // A successful press writes nothing to the standard error stream.
    QCOMPARE(stderrLines.take(), QStringList{});
    QVERIFY(!s.label("error_line"));
    // Configuration 1 with the air inputs and v_i = 10. referenceWindows expects the same value.
    QCOMPARE(s.value("Ui_value"), QStringLiteral("19.583"));
    QVERIFY(!form::isMarked(s.field(QStringLiteral("v_i"))));
}

void TestWindows::detailsPanel()
{
    Session s;
    s.enter(1);
    s.type(airInputs);
    s.type(airForm);
    s.calculate();
    // The details stand in their own scroll area, found by name among the window's direct
    // children.
    auto* area = s.find<QScrollArea>(QStringLiteral("details_area"));
    QVERIFY(area && area->isVisible());
    // The scroll area's widget is the details panel itself, named "details".
    auto* details = dynamic_cast<form::DetailsPanel*>(area->widget());
    QVERIFY(details && details->objectName() == QLatin1String("details"));
    // A few lines worked out by hand: Re = ρvD/μ, h from Dittus–Boelter inside and Gnielinski in
    // the annulus, and the wall's share of R.
    const QStringList lines = details->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("Calculation details"));
    // Each expected line is a row of tab-separated columns. fromUtf8 keeps the superscripts and
    // middle dots in these strings.
    for (const char* line : {"Re\t1.162·10⁴\t7265", "h (W/(m²·K))\t48.80\t26.42", "wall\t2.961·10⁻⁴ K/W\t0.07283 %",
                             "Pr\t0.7057", "Ui\t19.58 W/(m²·K)", "Uo\t15.67 W/(m²·K)"})
        QVERIFY2(lines.contains(QString::fromUtf8(line)), line);
    // The wall's k on the line under its value.
    QCOMPARE(lines.value(lines.indexOf(QStringLiteral("wall\t2.961·10⁻⁴ K/W\t0.07283 %")) + 1),
             QStringLiteral("\tk = 60 W/(m·K)"));
    // Same size and colour as the captions: 12 points, maroon.
    QCOMPARE(details->font().pointSize(), 12);
    QCOMPARE(details->palette().color(QPalette::WindowText), QColor("maroon"));
    // In the free right-hand column, clear of the schematic, the formulas and the banner; the
    // details are longer than the column and scroll, each line whole.
    QVERIFY(s.root.rect().contains(area->geometry()));
    for (const char* canvas : {"C10", "C11", "C7"})
        QVERIFY2(!area->geometry().intersects(s.find<QWidget>(QLatin1String(canvas))->geometry()), canvas);
    // The panel is taller than its area, so the column must scroll.
    QVERIFY(details->height() > area->height());
    // The panel is no wider than the viewport, so no line is cut at the right edge.
    QVERIFY2(details->width() <= area->viewport()->width(), qPrintable(QStringLiteral("%1 %2").arg(details->width()).arg(area->viewport()->width())));
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    // Scrolled to the end, the panel's bottom meets the viewport's bottom, so the last line is
    // reachable in full.
    QCOMPARE(details->mapTo(area->viewport(), QPoint(0, details->height())).y(), area->viewport()->height());
    QPushButton* copy = s.button(QStringLiteral("copy_results"));
    QVERIFY(copy && copy->isVisible() && s.root.rect().contains(copy->geometry()));
    // The copy button overlaps neither the details column nor the banner. childAt below shows it
    // is on top at its centre.
    for (QWidget* other : {static_cast<QWidget*>(area), s.find<QWidget>(QStringLiteral("C7"))})
        QVERIFY(!copy->geometry().intersects(other->geometry()));
    QCOMPARE(s.root.childAt(copy->geometry().center()), copy);
    QPushButton* explore = s.button(QStringLiteral("explore_button"));
    QVERIFY(explore && explore->isVisible() && s.root.rect().contains(explore->geometry()));
    // "Explore" must not overlap the copy button. Each is hit at its own centre.
    QCOMPARE(explore->text(), QStringLiteral("Explore"));
    QVERIFY(!explore->geometry().intersects(copy->geometry()));
    QCOMPARE(s.root.childAt(explore->geometry().center()), explore);

    // Blanked with the results: by a failed press, which keeps the buttons that open windows
    // with nothing to copy, and by "Enter inputs".
    s.type({{"L_o", "0"}});
    {
        // Swallows the failed press's line on the standard error stream. The braces end the
        // capture before the next press.
        fixture::StderrCapture quiet;
        s.calculate();
    }
    QVERIFY(!s.find<QWidget>(QStringLiteral("details_area")));
    // After a failed press the copy button stays, but disabled.
    QVERIFY(s.button("copy_results") && !s.button("copy_results")->isEnabled());
    for (const char* name : {"explore_button", "exchanger_button"})
        QVERIFY2(s.button(name) && s.button(name)->isVisible() && s.button(name)->isEnabled(), name);
    // Mending L_o brings the details area back.
    s.type({{"L_o", "2"}});
    s.calculate();
    QVERIFY(s.find<QWidget>(QStringLiteral("details_area")));
    s.enter(2);
    // "Enter inputs" removes the details area and both buttons entirely, not just their contents.
    QVERIFY(!s.find<QWidget>(QStringLiteral("details_area")) && !s.button("copy_results") && !s.button("explore_button"));
}

void TestWindows::newDetailsInTheirArea()
{
    // A second press puts its own details in the column, from their top, whatever the first
    // press's were scrolled to, and leaves no details of the first behind.
    Session s;
    s.enter(1);
    s.type(airInputs);
    s.type(airForm);
    s.calculate();
    auto* area = s.find<QScrollArea>(QStringLiteral("details_area"));
    QVERIFY(area);
    // The column's geometry, for comparison after the second press.
    const QRect column = area->geometry();
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    // A value above 0 shows the first details really were scrolled before the second press.
    QVERIFY(area->verticalScrollBar()->value() > 0);
    s.type({{"v_i", "20"}});
    s.calculate();
    // Found again after the second press, so the check uses whatever area now stands in the
    // column.
    area = s.find<QScrollArea>(QStringLiteral("details_area"));
    QVERIFY(area && area->isVisible());
    QCOMPARE(area->geometry(), column);
    // The scroll position starts again at the top.
    QCOMPARE(area->verticalScrollBar()->value(), 0);
    const QList<QWidget*> panels = s.root.findChildren<QWidget*>(QStringLiteral("details"));
    QCOMPARE(panels.size(), 1);
    QCOMPARE(area->widget(), panels.front());
    // The one panel sits at the viewport's origin.
    QCOMPARE(panels.front()->mapTo(area->viewport(), QPoint(0, 0)), QPoint(0, 0));
    QVERIFY(panels.front()->isVisible());
    // The details of the second press: Re of the inner tube doubles with its velocity (1.16233·10⁴
    // before).
    const auto* details = dynamic_cast<form::DetailsPanel*>(panels.front());
    QVERIFY(details);
    // Doubling v_i doubles the inner Re: 2 × 1.16233·10⁴ = 2.32466·10⁴, shown as 2.325·10⁴. The
    // annulus value of 7265 is unchanged, since v_o was not changed.
    QVERIFY2(details->text().contains(QStringLiteral("Re\t2.325·10⁴\t7265")), qPrintable(details->text()));
}

void TestWindows::notesUnderTheResults()
{
    Session s;
    s.enter(3);
    s.type(waterInputs);
    // Configuration 3 with water, a negative R_fi, and both bulk temperatures above 100 °C. Each
    // of these produces a note.
    s.type({{"e1", "25"}, {"e2", "50"}, {"e7", "-0.0001"}, {"e8", "0"}, {"T_bi", "150"}, {"T_bo", "130"}});
    s.choose("popupMenu", QStringLiteral("Water"));
    s.calculate();
    QLabel* notes = s.label(QStringLiteral("notes"));
    QVERIFY(notes && notes->isVisible());
    // The note's T_film of 140 °C is the mean of 150 and 130. The second paragraph of the note
    // comes after a line break.
    QCOMPARE(notes->text(), QStringLiteral("The water properties are fitted for 0 to 100 °C, here T_film = 140 °C. "
                                           "T_bi = 150 °C and T_bo = 130 °C are above water's boiling point at 1 atm.\n"
                                           "R_fi = -0.0001 m²K/W is negative; the formulas carry on with it."));
    // The result is still shown, and the notes stay clear of it and of the formulas.
    QVERIFY(!s.value("Ui_value").isEmpty());
    // The notes stay clear of Uo's value and of the formula picture.
    QVERIFY(!notes->geometry().intersects(s.label("Uo_value")->geometry()));
    QVERIFY(!notes->geometry().intersects(s.find<QWidget>(QStringLiteral("C11"))->geometry()));
    // "Copy results" carries them, a line each at its end.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(s.button(QStringLiteral("copy_results")), Qt::LeftButton);
    const QString copied = QGuiApplication::clipboard()->text();
    // Each note line is copied with its own "note = " prefix. Two note lines end the text as
    // "\nnote = first\nnote = second\n".
    QVERIFY2(copied.endsWith(QStringLiteral("\nnote = %1\n").arg(notes->text().replace(QLatin1Char('\n'), QStringLiteral("\nnote = ")))),
             qPrintable(copied));
    // No note where every correlation is used within its range.
    s.type({{"e7", "0"}, {"T_bi", "60"}, {"T_bo", "20"}});
    s.calculate();
    // With nothing out of range there is no notes label at all, not just an empty one.
    QVERIFY(!s.label("notes"));
    // A laminar annulus: the note on its Nusselt number, under the results as the others.
    s.type({{"v_o", "0.02"}});
    s.calculate();
    // Lowering v_o to 0.02 is enough to bring a note back.
    QVERIFY(s.label("notes"));
    QCOMPARE(s.label("notes")->text(),
             QStringLiteral("Annulus: laminar, with Nu = 3.66, the round-tube value; a concentric annulus "
                            "heated on its inner wall has a higher one, for example 5.74 at "
                            "D_in/D_out = 0.5 (Incropera, Table 8.2)."));
    QVERIFY(!s.label("notes")->geometry().intersects(s.find<QWidget>(QStringLiteral("C11"))->geometry()));
    // A field typed "nan": what the arithmetic makes of it is shown, under a note that names it.
    s.type({{"T_bi", "nan"}});
    // "nan" is accepted as input. The results show "nan", and the note explains where it came
    // from.
    s.calculate();
    QCOMPARE(s.value("Ui_value"), QStringLiteral("nan"));
    QVERIFY2(s.label("notes")->text().startsWith(
                 QStringLiteral("T_bi = nan °C is not a finite number: the results carry it through the arithmetic.\n")),
             qPrintable(s.label("notes")->text()));
}

void TestWindows::returnCalculates()
{
    Session s;
    s.enter(4);
    s.type(waterInputs);
    s.type({{"e1", "25"}, {"e2", "50"}});
    s.choose("popupMenu", QStringLiteral("Water"));
    // Return in a form field presses "Calculate Properties".
    QTest::keyClick(s.field(QStringLiteral("e2")), Qt::Key_Return);
    QCOMPARE(s.value("Ui_value"), QStringLiteral("1753.572"));
    // In a first-stage field too, once a form is shown.
    s.type({{"v_i", "2"}});
    // The keypad's Enter key works too, and so does a first-stage field.
    QTest::keyClick(s.field(QStringLiteral("v_i")), Qt::Key_Enter);
    QVERIFY(s.value("Ui_value") != QStringLiteral("1753.572"));
    // Before any form, Return does nothing.
    Session fresh;
    // A second, fresh main window beside the first. Return in a first-stage field there, with no
    // form shown, calculates nothing and reports nothing.
    QTest::keyClick(fresh.field(QStringLiteral("L_i")), Qt::Key_Return);
    QVERIFY(!fresh.label("Ui_value") && !fresh.label("error_line"));
}

void TestWindows::tabWalksTheFields()
{
    Session s;
    s.enter(1);
    // "Enter inputs" leaves the focus in the form's first field.
    QCOMPARE(s.root.focusWidget(), s.field(QStringLiteral("e1")));
    QStringList order;
    QWidget* w = s.field(QStringLiteral("L_i"));
    // Follows the focus chain from L_i and keeps only visible line edits that take Tab focus. It
    // stops at 16 names (8 first-stage, 8 form fields); the 100-step cap ends the walk if fewer
    // are found.
    for (int steps = 0; steps < 100 && order.size() < 16; ++steps, w = w->nextInFocusChain())
        if (qobject_cast<QLineEdit*>(w) && w->isVisible() && (w->focusPolicy() & Qt::TabFocus))
            order << w->objectName();
    QCOMPARE(order, (QStringList{"L_i", "L_o", "e_i", "e_o", "T_bi", "T_bo", "v_i", "v_o",
                                 "e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8"}));
    // The same after a second "Enter inputs": the new form's fields follow the first stage.
    s.enter(3);
    order.clear();
    w = s.field(QStringLiteral("v_o"));
    for (int steps = 0; steps < 100 && order.size() < 7; ++steps, w = w->nextInFocusChain())
        if (qobject_cast<QLineEdit*>(w) && w->isVisible() && (w->focusPolicy() & Qt::TabFocus))
            order << w->objectName();
    // The focus chain for configuration 3 has no entries for e5 and e6, so seven names follow v_o.
    QCOMPARE(order, (QStringList{"v_o", "e1", "e2", "e3", "e4", "e7", "e8"}));
}

void TestWindows::copyResults()
{
    Session s;
    s.enter(2);
    s.type(airInputs);
    s.type(airForm);
    s.calculate();
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(s.button(QStringLiteral("copy_results")), Qt::LeftButton);
    const QString expected = QGuiApplication::clipboard()->text();
    // The copied text starts with the fluid and the configuration, one line each, before any
    // result.
    QVERIFY(expected.startsWith(QStringLiteral("fluid = Air\nconfiguration = Do not consider wall fouling factor\n")));
    QVERIFY(expected.contains(QStringLiteral("\ninner tube Re = 1.162·10⁴\n")));
    QVERIFY(expected.contains(QStringLiteral("\nUi = 19.683 W/(m²·K)\nUo = 15.746 W/(m²·K)\n")));

    // Ctrl+C in a field with nothing selected copies the results ...
    QGuiApplication::clipboard()->clear();
    QLineEdit* e2 = s.field(QStringLiteral("e2"));
    // e2 is focused with nothing selected, so Ctrl+C goes to the results copy instead of copying
    // field text.
    e2->setFocus();
    e2->deselect();
    QTest::keyClick(e2, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    // ... and with a selection, the selection, as in any field.
    e2->selectAll();
    QTest::keyClick(e2, Qt::Key_C, Qt::ControlModifier);
    // The air form's e2 holds 50, so the selection copied is that text.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("50"));

    // Nothing to copy once the results are gone.
    s.enter(2);
    // A known text on the clipboard. If it is unchanged after Ctrl+C, nothing was copied.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::keyClick(s.field(QStringLiteral("e1")), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

void TestWindows::exploreButtonOpensOneWindow()
{
    Session s;
    s.enter(4);
    s.type(waterInputs);
    s.type({{"e1", "25"}, {"e2", "50"}});
    s.calculate();
    // Collects visible top-level windows titled "Explore U", wherever they are parented.
    const auto windows = [&] {
        QList<QWidget*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == QLatin1String("Explore U"))
                found << w;
        return found;
    };
    QVERIFY(windows().isEmpty());
    QTest::mouseClick(s.button(QStringLiteral("explore_button")), Qt::LeftButton);
    QCOMPARE(windows().size(), 1);
    // The window is not modal, so the main window stays usable beside it.
    QVERIFY(!windows()[0]->isModal());
    QWidget* first = windows()[0];
    // A second press brings the same window forward, and the results stay as they were.
    QTest::mouseClick(s.button(QStringLiteral("explore_button")), Qt::LeftButton);
    // The second press brings the same window forward instead of opening another.
    QCOMPARE(windows(), QList<QWidget*>{first});
    // Configuration 4 with water gives equal Ui and Uo. The check shows the press kept the shown
    // results.
    QCOMPARE(s.value("Ui_value"), s.value("Uo_value"));
    QVERIFY(!s.value("Ui_value").isEmpty());
    // Closing the window leaves nothing visible for the next test's init.
    first->close();
}

void TestWindows::referenceWindows()
{
    Session s;
    s.enter(1);
    // Each press of b1 opens a new pipe-size window, so three presses give three windows. b3 is
    // pressed once.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(s.button("b1"), Qt::LeftButton);
    QTest::mouseClick(s.button("b3"), Qt::LeftButton);
    // The reference windows are direct children of the main window that are windows in their own
    // right.
    const auto windows = [&](const char* name) {
        QList<QWidget*> found;
        for (QWidget* w : s.root.findChildren<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly))
            if (w->isWindow() && w->isVisible())
                found << w;
        return found;
    };
    QList<QWidget*> pipes = windows("newwin");
    QCOMPARE(pipes.size(), 3);
    for (QWidget* w : pipes) {
        QCOMPARE(w->windowTitle(), QStringLiteral("composite wall"));
        // The table keeps its 1100 × 900; the window fits the test's small screen and scrolls.
        QCOMPARE(qobject_cast<QScrollArea*>(w)->widget()->size(), QSize(1100, 900));
        QVERIFY(w->screen()->availableGeometry().contains(w->frameGeometry()));
        QVERIFY(!w->isModal());
        auto* canvas = w->findChild<pictures::Canvas*>(QStringLiteral("table"));
        QCOMPARE(canvas->geometry(), QRect(0, 0, 1400, 900));
        // The negative offset draws the pipe table 13 pixels higher than the canvas's top.
        QCOMPARE(canvas->offset, QPoint(0, -13));
        QCOMPARE(canvas->photo.size(), QSize(818, 727));
    }
    const QList<QWidget*> fouling = windows("newwin1");
    QCOMPARE(fouling.size(), 1);
    QCOMPARE(fouling[0]->windowTitle(), QStringLiteral("fouling factors"));
    QCOMPARE(qobject_cast<QScrollArea*>(fouling[0])->widget()->size(), QSize(1100, 900));
    auto* canvas = fouling[0]->findChild<pictures::Canvas*>(QStringLiteral("table"));
    QCOMPARE(canvas->geometry(), QRect(0, 0, 1000, 900));
    QCOMPARE(canvas->offset, QPoint(0, 20));
    QCOMPARE(canvas->photo.size(), QSize(517, 253));

    // With the windows open the main window still calculates.
    s.type(airInputs);
    s.type(airForm);
    s.calculate();
    // The open reference windows do not disturb the calculation, which gives the same value as
    // failedPress.
    QCOMPARE(s.value("Ui_value"), QStringLiteral("19.583"));

    // Closing one deletes it with its picture and leaves the others.
    QPointer<QWidget> closed = pipes[1];
    closed->close();
    QTRY_VERIFY(closed.isNull());
    QCOMPARE(windows("newwin").size(), 2);
    QCOMPARE(windows("newwin1").size(), 1);
    QVERIFY(s.root.isVisible());
    QCOMPARE(s.value("Ui_value"), QStringLiteral("19.583"));
    // "Enter inputs" leaves open windows as they are; forms 2 and 4 have no fouling button.
    s.enter(4);
    QCOMPARE(windows("newwin").size(), 2);
    QVERIFY(!s.button("b3"));
    // The remaining windows are closed so the next test's init finds nothing visible.
    for (QWidget* w : windows("newwin") + windows("newwin1"))
        w->close();
}

void TestWindows::closingTheMainWindowClosesAll()
{
    // These pointers outlive the Session, so they can observe whether the windows are deleted with
    // it.
    QPointer<QWidget> pipe, fouling;
    {
        Session s;
        s.enter(3);
        QTest::mouseClick(s.button("b1"), Qt::LeftButton);
        QTest::mouseClick(s.button("b3"), Qt::LeftButton);
        // findChild searches all descendants by default, not just direct children.
        pipe = s.root.findChild<QWidget*>(QStringLiteral("newwin"));
        fouling = s.root.findChild<QWidget*>(QStringLiteral("newwin1"));
        QVERIFY(pipe && pipe->isVisible() && fouling && fouling->isVisible());
        s.root.close();
        // A window already deleted also passes, since its pointer is null.
        QVERIFY(!pipe || !pipe->isVisible());
        QVERIFY(!fouling || !fouling->isVisible());
    }
    // The reference windows are children of the main window, so destroying the Session deletes
    // them. QTRY lets any deferred deletions run.
    QTRY_VERIFY(pipe.isNull() && fouling.isNull());
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible());
}

// Creates the application object and runs every private slot of TestWindows in declaration order.
QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
