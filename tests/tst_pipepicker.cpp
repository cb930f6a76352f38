// The pipe-size window as a picker: a row of its table clicked and chosen as the inner or the
// outer pipe fills the form shown, as if typed; the row under the pointer is outlined over the
// picture, which itself stays as stored.
#include "app/mainwindow.h"
#include "pictures/stored.h"
#include "reference/pipepicker.h"
#include "tests/windowtexts.h"
#include "thermal/pipes.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <map>

namespace {

using Texts = fixture::WindowTexts;
const QStringList formFields{"e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8"};

// One main window per test function, shown offscreen, with a form and a pipe-size window open.
class Session {
public:
    explicit Session(int configuration)
    {
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        for (const auto& [name, text] : fixture::airInputs)
            field(name)->setText(text);
        enter(configuration);
        QTest::mouseClick(button("b1"), Qt::LeftButton);
        window = root.findChild<QScrollArea*>(QStringLiteral("newwin"));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        table = window->findChild<reference::PipeTable*>(QStringLiteral("table"));
        QVERIFY(table);
        menu = table->findChild<QMenu*>(QStringLiteral("pipe_menu"));
        QVERIFY(menu);
        list = window->findChild<QListWidget*>(QStringLiteral("pipe_list"));
        QVERIFY(list);
        listMenu = list->findChild<QMenu*>(QStringLiteral("pipe_list_menu"));
        QVERIFY(listMenu);
    }
    ~Session() { window->close(); }

    QLineEdit* field(const QString& name) const
    {
        return root.findChild<QLineEdit*>(name, Qt::FindDirectChildrenOnly);
    }
    QPushButton* button(const char* name) const
    {
        return root.findChild<QPushButton*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    }
    void enter(int configuration)
    {
        root.configurationMenu()->setCurrentIndex(configuration - 1);
        QTest::mouseClick(button("b"), Qt::LeftButton);
    }
    // Every field of the form shown, by name.
    Texts formTexts() const
    {
        Texts texts;
        for (const QString& name : formFields)
            if (QLineEdit* f = field(name))
                texts[name] = f->text();
        return texts;
    }

    // The canvas point of a point of the picture, which the window shows raised by 13 pixels.
    QPoint at(QPoint inPicture) const { return inPicture + table->offset; }
    // A click at `inPicture`; whether it offers the menu.
    bool click(QPoint inPicture, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(table, button, {}, at(inPicture));
        return menu->isVisible();
    }
    // The pointer moved to `inPicture`, through the window as the system would.
    void point(QPoint inPicture)
    {
        QTest::mouseMove(window->windowHandle(), table->mapTo(window, at(inPicture)));
    }
    // Chooses an entry of the menu shown (the picture's, or `shown`), with the mouse.
    void choose(const char* action, QMenu* shown = nullptr)
    {
        if (!shown)
            shown = menu;
        QAction* entry = shown->findChild<QAction*>(QLatin1String(action));
        QVERIFY(entry);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(entry).center());
        QTRY_VERIFY(!shown->isVisible());
    }

    app::MainWindow root;
    QPointer<QScrollArea> window;
    reference::PipeTable* table = nullptr;
    QMenu* menu = nullptr;
    QListWidget* list = nullptr;
    QMenu* listMenu = nullptr;
};

} // namespace

Q_DECLARE_METATYPE(Texts)

class TestPipePicker : public QObject {
    Q_OBJECT
private slots:
    void picker_data();
    void picker();
    void theFormShownIsFilled();
    void clickOutsideTheRows_data();
    void clickOutsideTheRows();
    void outlineFollowsThePointer();
    void listNamesEveryRow();
    void listFillsTheForm_data();
    void listFillsTheForm();
};

void TestPipePicker::picker_data()
{
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QPoint>("inPicture"); // a pixel of the row, in the picture
    QTest::addColumn<QString>("action");
    QTest::addColumn<Texts>("filled"); // the fields that change, and their texts

    // The rows as the picture prints them, clicked anywhere on them: their first and last
    // pixels, the rules between rows (which go with the upper row), every column and group.
    QTest::newRow("1, inner: DN 15 × 1.65, top left") << 1 << QPoint(3, 82) << "use_inner_pipe"
        << Texts{{"e1", "18.04"}, {"e3", "21.34"}, {"e5", "1.65"}};
    QTest::newRow("1, outer: DN 200 × 22.2, on its bottom rule") << 1 << QPoint(500, 561) << "use_outer_pipe"
        << Texts{{"e2", "174.7"}, {"e4", "219.1"}, {"e6", "22.2"}};
    QTest::newRow("2, inner: DN 400 × 40.5, last pixel") << 2 << QPoint(813, 721) << "use_inner_pipe"
        << Texts{{"e1", "325.4"}, {"e3", "406.4"}, {"e5", "40.5"}};
    QTest::newRow("2, outer: DN 100 × 6, last of group 1") << 2 << QPoint(228, 700) << "use_outer_pipe"
        << Texts{{"e2", "102.3"}, {"e4", "114.3"}, {"e6", "6"}};
    // Thin walls: D₁ is the inner pipe's outside, D₂ the outer pipe's inside; configuration 3's
    // "D_o₁ = D_i₁" and "D_o₂ = D_i₂" repeat them.
    QTest::newRow("3, inner: DN 20 × 2.87") << 3 << QPoint(100, 217) << "use_inner_pipe"
        << Texts{{"e1", "26.67"}, {"e3", "26.67"}};
    QTest::newRow("3, outer: DN 250 × 25.4, first of group 3") << 3 << QPoint(600, 82) << "use_outer_pipe"
        << Texts{{"e2", "222.2"}, {"e4", "222.2"}};
    QTest::newRow("4, inner: DN 50 × 1.7") << 4 << QPoint(30, 470) << "use_inner_pipe"
        << Texts{{"e1", "60.3"}};
    QTest::newRow("4, outer: DN 150 × 2.8, the group's first rule") << 4 << QPoint(269, 258)
        << "use_outer_pipe" << Texts{{"e2", "162.7"}};
}

void TestPipePicker::picker()
{
    QFETCH(int, configuration);
    QFETCH(QPoint, inPicture);
    QFETCH(QString, action);
    QFETCH(Texts, filled);
    Session s(configuration);
    // A calculated result, and "7" in every field the example leaves empty.
    for (const QString& name : formFields)
        if (QLineEdit* f = s.field(name))
            f->setText(fixture::airForm.contains(name) ? fixture::airForm.at(name) : QStringLiteral("7"));
    QTest::mouseClick(s.button("b2"), Qt::LeftButton);
    QVERIFY(!s.root.currentForm()->lastPress()->shown.failed);
    QVERIFY(!s.root.currentForm()->stale());
    Texts expected = s.formTexts();
    const Texts before = expected;
    for (const auto& [name, text] : filled) {
        QVERIFY2(expected.contains(name), qPrintable(name));
        expected[name] = text;
    }

    QVERIFY(s.click(inPicture));
    QCOMPARE(s.menu->actions().size(), 2);
    QCOMPARE(s.menu->actions()[0]->text(), QStringLiteral("Use as the inner pipe"));
    QCOMPARE(s.menu->actions()[1]->text(), QStringLiteral("Use as the outer pipe"));
    s.choose(qPrintable(action));
    QCOMPARE(s.formTexts(), expected);

    // As if typed: the results say they are stale, and undo in a field takes its text back.
    QVERIFY(s.root.currentForm()->stale());
    auto* staleLine = s.root.findChild<QLabel*>(QStringLiteral("stale_line"));
    QVERIFY(staleLine && staleLine->isVisible());
    const QString first = filled.begin()->first;
    s.field(first)->undo();
    QCOMPARE(s.field(first)->text(), before.at(first));

    // The right button offers the same menu.
    QVERIFY(s.click(inPicture, Qt::RightButton));
    s.menu->hide();
}

void TestPipePicker::theFormShownIsFilled()
{
    // The window fills the form shown when a row is chosen, not the one that opened it, and
    // nothing at all while no form is shown.
    Session s(1);
    const QPoint dn20(100, 217); // DN 20 × 2.87
    s.root.removeForm();
    QVERIFY(!s.root.currentForm());
    Texts firstStage;
    for (const auto& [name, text] : fixture::airInputs)
        firstStage[name] = s.field(name)->text();
    for (const char* action : {"use_inner_pipe", "use_outer_pipe"}) {
        QVERIFY(s.click(dn20));
        s.choose(action);
    }
    QVERIFY(!s.root.currentForm());
    QVERIFY(s.formTexts().empty());
    for (const auto& [name, text] : firstStage)
        QCOMPARE(s.field(name)->text(), text);

    s.enter(4);
    QVERIFY(s.click(dn20));
    s.choose("use_outer_pipe");
    QCOMPARE(s.formTexts(), (Texts{{"e1", ""}, {"e2", "20.93"}}));
}

void TestPipePicker::clickOutsideTheRows_data()
{
    QTest::addColumn<QPoint>("inPicture");
    QTest::newRow("heading") << QPoint(400, 20);
    QTest::newRow("legend") << QPoint(400, 50);
    QTest::newRow("header cell") << QPoint(100, 70);
    QTest::newRow("header's bottom rule") << QPoint(100, 81);
    QTest::newRow("left of group 1") << QPoint(2, 300);
    QTest::newRow("between groups 1 and 2") << QPoint(250, 300);
    QTest::newRow("between groups 2 and 3") << QPoint(539, 300);
    QTest::newRow("right of group 3") << QPoint(814, 300);
    QTest::newRow("empty slot of group 1") << QPoint(100, 715);
    QTest::newRow("empty slot of group 2") << QPoint(400, 706);
    QTest::newRow("below the table") << QPoint(600, 722);
    QTest::newRow("beyond the picture") << QPoint(1000, 500);
}

void TestPipePicker::clickOutsideTheRows()
{
    QFETCH(QPoint, inPicture);
    Session s(1);
    const Texts before = s.formTexts();
    QVERIFY(!s.click(inPicture));
    QVERIFY(!s.click(inPicture, Qt::RightButton));
    QCOMPARE(s.table->outlinedRow(), -1);
    QCOMPARE(s.formTexts(), before);
}

void TestPipePicker::outlineFollowsThePointer()
{
    Session s(2);
    const QImage picture = pictures::decode(pictures::storedText(pictures::Picture::PipeSizes));
    QCOMPARE(s.table->photo.toImage(), picture);
    // The part of the picture in view (its top 13 rows are not) and the canvas as painted there:
    // the same where nothing is outlined.
    const QRect shown = QRect(QPoint(0, 0), picture.size()).translated(s.table->offset) & s.table->rect();
    const QImage stored = picture.copy(shown.translated(-s.table->offset)).convertToFormat(QImage::Format_RGB32);
    const auto painted = [&] {
        return s.table->grab().toImage().copy(shown).convertToFormat(QImage::Format_RGB32);
    };
    QCOMPARE(painted(), stored);

    const auto outlined = [&](int row) {
        // A ring two pixels wide over the row's outer rules and just outside them, whatever the
        // picture has there; inside it, the picture unchanged.
        const QImage image = painted();
        const QColor outline = s.table->palette().color(QPalette::Highlight);
        const QList<QList<int>> boxes{{3, 209, 229, 225}, {540, 161, 813, 177}}; // rows 8, 83
        const QList<int> box = row == 8 ? boxes[0] : boxes[1];
        const QRect ring = QRect(QPoint(box[0] - 1, box[1] - 1), QPoint(box[2] + 1, box[3] + 1))
                               .translated(-shown.topLeft() + s.table->offset);
        for (const QPoint p : {ring.topLeft(), ring.bottomRight(), QPoint(ring.center().x(), ring.top() + 1),
                               QPoint(ring.left() + 1, ring.center().y()), QPoint(ring.right() - 1, ring.bottom() - 1)})
            if (image.pixelColor(p) != outline)
                return false;
        const QRect inside = ring.adjusted(2, 2, -2, -2);
        return image.copy(inside) == stored.copy(inside);
    };

    s.point({100, 217}); // DN 20 × 2.87, row 8
    QTRY_COMPARE(s.table->outlinedRow(), 8);
    QVERIFY(outlined(8));
    s.point({700, 170}); // DN 300 × 8.4, row 83
    QTRY_COMPARE(s.table->outlinedRow(), 83);
    QVERIFY(outlined(83));
    QCOMPARE(s.table->cursor().shape(), Qt::PointingHandCursor);
    s.point({250, 170}); // between groups
    QTRY_COMPARE(s.table->outlinedRow(), -1);
    QCOMPARE(painted(), stored);
    QCOMPARE(s.table->cursor().shape(), Qt::ArrowCursor);

    // While the menu is open the outline stays on its row; off the canvas it goes.
    QVERIFY(s.click({100, 217}));
    QCOMPARE(s.table->outlinedRow(), 8);
    s.menu->hide();
    s.point({700, 170});
    QTRY_COMPARE(s.table->outlinedRow(), 83);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(s.table, &leave);
    QCOMPARE(s.table->outlinedRow(), -1);
    QCOMPARE(painted(), stored);
    // The picture held was never drawn into.
    QCOMPARE(s.table->photo.toImage(), picture);
}

void TestPipePicker::listNamesEveryRow()
{
    // Under the picture, on the window's page and clear of the picture's last row: every row of
    // the table, the sizes the picture lacks among them, each by its name.
    Session s(1);
    QVERIFY(s.list->isVisible());
    const QRect page(QPoint(0, 0), QSize(1100, 900));
    QVERIFY(page.contains(s.list->geometry()));
    QVERIFY(s.list->geometry().top() > 727 - 13);
    const std::vector<thermal::PipeRow>& rows = thermal::pipeRows();
    QCOMPARE(s.list->count(), int(rows.size()));
    for (int k = 0; k < s.list->count(); ++k)
        QCOMPARE(s.list->item(k)->text(), QString::fromStdString(thermal::pipeRowName(rows[std::size_t(k)])));
    QCOMPARE(s.list->item(0)->text(), QStringLiteral("DN 15 (NPS ½) Sch 5S — D_o 21.34, t 1.65, D_i 18.04 mm"));
    QVERIFY(!s.list->findItems(QStringLiteral("DN 32 (NPS 1¼) Sch 40 — D_o 42.16, t 3.56, D_i 35.05 mm"),
                               Qt::MatchExactly)
                 .isEmpty());
}

void TestPipePicker::listFillsTheForm_data()
{
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QString>("name"); // the list's line
    QTest::addColumn<bool>("keyboard"); // chosen with Return rather than a click
    QTest::addColumn<QString>("action");
    QTest::addColumn<Texts>("filled");
    QTest::newRow("1, inner: a size the picture lacks")
        << 1 << "DN 32 (NPS 1¼) Sch 40 — D_o 42.16, t 3.56, D_i 35.05 mm" << false << "use_inner_pipe"
        << Texts{{"e1", "35.05"}, {"e3", "42.16"}, {"e5", "3.56"}};
    QTest::newRow("2, outer: from the keyboard")
        << 2 << "DN 65 (NPS 2½) Sch 80 — D_o 73.03, t 7.01, D_i 59 mm" << true << "use_outer_pipe"
        << Texts{{"e2", "59"}, {"e4", "73.03"}, {"e6", "7.01"}};
    QTest::newRow("3, outer: thin walls repeat D_i₂")
        << 3 << "DN 90 (NPS 3½) Sch 10S — D_o 101.6, t 3.05, D_i 95.5 mm" << false << "use_outer_pipe"
        << Texts{{"e2", "95.5"}, {"e4", "95.5"}};
    QTest::newRow("4, inner: a row of the picture")
        << 4 << "DN 400 (NPS 16) Sch 160 — D_o 406.4, t 40.5, D_i 325.4 mm" << false << "use_inner_pipe"
        << Texts{{"e1", "406.4"}};
}

void TestPipePicker::listFillsTheForm()
{
    QFETCH(int, configuration);
    QFETCH(QString, name);
    QFETCH(bool, keyboard);
    QFETCH(QString, action);
    QFETCH(Texts, filled);
    Session s(configuration);
    for (const QString& field : formFields)
        if (QLineEdit* f = s.field(field))
            f->setText(QStringLiteral("7"));
    Texts expected = s.formTexts();
    for (const auto& [field, text] : filled) {
        QVERIFY2(expected.contains(field), qPrintable(field));
        expected[field] = text;
    }
    const QList<QListWidgetItem*> found = s.list->findItems(name, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    QListWidgetItem* item = found.first();
    s.list->scrollToItem(item);
    if (keyboard) {
        s.list->setFocus();
        s.list->setCurrentItem(item);
        QTest::keyClick(s.list, Qt::Key_Return);
    } else {
        QTest::mouseClick(s.list->viewport(), Qt::LeftButton, {}, s.list->visualItemRect(item).center());
    }
    QTRY_VERIFY(s.listMenu->isVisible());
    QCOMPARE(s.listMenu->actions().size(), 2);
    QCOMPARE(s.listMenu->actions()[0]->text(), QStringLiteral("Use as the inner pipe"));
    QCOMPARE(s.listMenu->actions()[1]->text(), QStringLiteral("Use as the outer pipe"));
    s.choose(qPrintable(action), s.listMenu);
    QCOMPARE(s.formTexts(), expected);
    // As if typed: undo takes the text back.
    const QString first = filled.begin()->first;
    s.field(first)->undo();
    QCOMPARE(s.field(first)->text(), QStringLiteral("7"));
}

QTEST_MAIN(TestPipePicker)
#include "tst_pipepicker.moc"
