// Every top-level window on screens of different sizes: the reference windows, Explore U, the
// Exchanger and the help keep their size where the screen holds them and fit it where it does
// not, and a new window opens beside the main window where there is room.
//
// The test sets up its own screens (tests/screens.h), the wide one included; the Fusion style's
// scroll bars are 14 pixels thick.
#include "app/host.h"
#include "app/mainwindow.h"
#include "tests/screens.h"
#include "tests/windowtexts.h"
#include "windowfit/windowfit.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>
#include <QWindow>

namespace {

QScreen* screenNamed(const QString& name)
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == name)
            return s;
    return nullptr;
}

// The main window in its host at (40, 30) of `screen`, with a calculated air case, so that every
// button that opens a window is there; with `failing`, a press that fails on v_i.
struct Session {
    explicit Session(const QString& screen, bool failing = false)
    {
        host.move(screenNamed(screen)->geometry().topLeft() + QPoint(40, 30));
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        app::MainWindow* root = host.mainWindow();
        for (const auto& [name, text] : fixture::airInputs)
            root->findChild<QLineEdit*>(name)->setText(text);
        if (failing)
            root->findChild<QLineEdit*>(QStringLiteral("v_i"))->setText(QStringLiteral("fast"));
        root->solve();
        for (const auto& [name, text] : fixture::airForm)
            root->findChild<QLineEdit*>(name)->setText(text);
        root->currentForm()->solve3();
    }
    QPushButton* button(const char* name) const
    {
        return host.mainWindow()->findChild<QPushButton*>(QLatin1String(name));
    }
    // Presses `name` and returns the new window it opened.
    QWidget* open(const char* name, const char* window)
    {
        QTest::mouseClick(button(name), Qt::LeftButton);
        for (QWidget* w : host.mainWindow()->findChildren<QWidget*>(QLatin1String(window)))
            if (w->isWindow() && w->isVisible() && !seen.contains(w)) {
                seen << w;
                return w;
            }
        return nullptr;
    }
    app::Host host;
    QList<QWidget*> seen;
};

// The main window's fields a window must leave in view: the form's for the pipe and fouling
// tables, which fill them or are read for them; every field for the others, which read them.
QRect neededBy(const QWidget* window, const app::MainWindow* root)
{
    const bool table = window->objectName().startsWith(QLatin1String("newwin"));
    return windowfit::fieldsOnScreen(root, [table](const QLineEdit* f) {
        return !table || (f->objectName().size() == 2 && f->objectName().startsWith(QLatin1Char('e')));
    });
}

// Where a window stands once open on `on`: wholly on the free area, frame and all; its natural
// size where that fits beside the main window; otherwise against the right edge, clear of the
// fields it needs unless it cannot be narrower, as tall as the screen allows and never wider than
// its content and a bar; every button inside a window laid out smaller.
void checkPlacement(QWidget* w, QSize natural, bool scrolls, const Session& s, QScreen* on)
{
    const QRect area = on->availableGeometry();
    const QRect outer = w->frameGeometry();
    QVERIFY2(area.contains(outer), qPrintable(w->objectName()));
    const QSize room = area.size().shrunkBy(QMargins(2, 2, 2, 2));
    const QRect main = s.host.frameGeometry();
    const bool besideMain = outer.left() > main.right() || outer.right() < main.left();
    if (besideMain) {
        QCOMPARE(w->size(), natural);
    } else {
        QCOMPARE(outer.right(), area.right());
        QVERIFY(w->width() <= natural.width() + (scrolls ? 14 : 0));
        const bool narrowed = w->width() < std::min(room.width(), natural.width());
        QCOMPARE(w->height(), std::min(room.height(), natural.height() + (scrolls && narrowed ? 14 : 0)));
        const int narrowest = scrolls ? 360 : w->minimumSizeHint().width();
        const QRect needed = neededBy(w, s.host.mainWindow());
        QVERIFY(!needed.isEmpty());
        // Over them only where even its narrowest would not fit right of them (a frame of 2
        // pixels a side, a gap of 4).
        if (outer.intersects(needed))
            QVERIFY2(area.right() - needed.right() - 4 < narrowest + 4,
                     qPrintable(QStringLiteral("%1: %2 wide, covers the fields it needs").arg(w->objectName()).arg(w->width())));
    }
    if (!scrolls)
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->isVisible())
                QVERIFY2(w->rect().contains(QRect(b->mapTo(w, QPoint(0, 0)), b->size())),
                         qPrintable(b->objectName()));
}

} // namespace

class TestWindowFit : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void place_data();
    void place();
    void beside_data();
    void beside();
    void windows_data();
    void windows();
    void opensBesideWhereThereIsRoom();
    void besideTheFields_data();
    void besideTheFields();
    void afterAFailedPress_data();
    void afterAFailedPress();
    void aWindowThatGrowsStaysOnScreen();
};

void TestWindowFit::init()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible());
}

void TestWindowFit::place_data()
{
    // On the laptop's 1366 × 768 with a 2-pixel frame (1362 × 764 inside it) and 14-pixel bars,
    // the frame standing at (40, 30).
    QTest::addColumn<QSize>("content");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QPoint>("frameAt"); // (-1, -1): left where it is
    const QPoint unmoved(-1, -1);
    QTest::newRow("fits exactly") << QSize(1362, 764) << QSize(1362, 764) << unmoved;
    QTest::newRow("too wide, its bar fits below") << QSize(1500, 700) << QSize(1362, 714)
                                                  << QPoint(0, 30);
    QTest::newRow("too wide, its bar makes it too tall")
        << QSize(1500, 755) << QSize(1362, 764) << QPoint(0, 0);
    QTest::newRow("too tall, its bar fits beside") << QSize(1000, 900) << QSize(1014, 764)
                                                   << QPoint(40, 0);
    QTest::newRow("too tall, its bar makes it too wide")
        << QSize(1355, 900) << QSize(1362, 764) << QPoint(0, 0);
    QTest::newRow("too large both ways") << QSize(1500, 900) << QSize(1362, 764) << QPoint(0, 0);
}

void TestWindowFit::place()
{
    QFETCH(QSize, content);
    QFETCH(QSize, client);
    QFETCH(QPoint, frameAt);
    const windowfit::Placement p =
        windowfit::place(content, QRect(0, 0, 1366, 768), QMargins(2, 2, 2, 2), 14, QPoint(40, 30));
    QCOMPARE(p.client, client);
    QCOMPARE(p.frameAt.value_or(QPoint(-1, -1)), frameAt);
}

void TestWindowFit::beside_data()
{
    // Worked out by hand: a 1104 × 904 frame beside a main window's frame of 1504 × 729.
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("expected");
    const QRect wide(0, 0, 3840, 2160);
    QTest::newRow("right of it") << QRect(40, 30, 1504, 729) << wide << QPoint(1544, 30);
    // 1544 + 1104 columns: it fits there to the last one.
    QTest::newRow("exactly right of it") << QRect(40, 30, 1504, 729) << QRect(0, 0, 2648, 1000)
                                         << QPoint(1544, 30);
    QTest::newRow("left of it") << QRect(2300, 30, 1504, 729) << wide << QPoint(1196, 30);
    // Room below only: 1640 rows hold 729 + 904.
    QTest::newRow("below it") << QRect(0, 0, 1504, 729) << QRect(0, 0, 1920, 1640) << QPoint(0, 729);
    QTest::newRow("above it") << QRect(0, 911, 1504, 729) << QRect(0, 0, 1920, 1640) << QPoint(0, 7);
    // No room on any side: against the right edge, level with the main window, moved up so as
    // to end on the screen.
    QTest::newRow("no room, 1920 x 1080") << QRect(1406, 30, 1504, 729) << QRect(1366, 0, 1920, 1080)
                                          << QPoint(1366 + 1920 - 1104, 30);
    QTest::newRow("no room, raised") << QRect(0, 300, 1366, 729) << QRect(0, 0, 1366, 1000)
                                     << QPoint(262, 1000 - 904);
}

void TestWindowFit::beside()
{
    QFETCH(QRect, anchor);
    QFETCH(QRect, available);
    QFETCH(QPoint, expected);
    QCOMPARE(windowfit::beside(QSize(1104, 904), anchor, available), expected);
}

void TestWindowFit::windows_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("natural"); // the size it keeps where there is room
    QTest::addColumn<bool>("scrolls");
    const struct {
        const char *button, *window;
        QSize natural;
        bool scrolls;
    } windows[] = {
        {"b1", "newwin", {1100, 900}, true},
        {"b3", "newwin1", {1100, 900}, true},
        {"explore_button", "explore", {1150, 820}, false},
        {"exchanger_button", "exchanger", {560, 760}, false},
        {"design_button", "design", {640, 740}, false},
        {"help_button", "help", {760, 860}, false},
    };
    for (const char* screen : {"laptop", "small", "desk"})
        for (const auto& w : windows)
            QTest::addRow("%s on %s", w.window, screen)
                << screen << w.button << w.window << w.natural << w.scrolls;
}

void TestWindowFit::windows()
{
    QFETCH(QString, screen);
    QFETCH(QString, button);
    QFETCH(QString, window);
    QFETCH(QSize, natural);
    QFETCH(bool, scrolls);
    Session s(screen);
    QWidget* w = s.open(button.toLatin1().constData(), window.toLatin1().constData());
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QScreen* on = screenNamed(screen);
    QTRY_COMPARE(w->screen(), on);
    const QSize room = on->availableGeometry().size().shrunkBy(QMargins(2, 2, 2, 2));
    checkPlacement(w, natural, scrolls, s, on);
    if (auto* area = qobject_cast<QScrollArea*>(w); area && scrolls) {
        // The table keeps its size and scrolls to its last row.
        QCOMPARE(area->widget()->size(), natural);
        QScrollBar* down = area->verticalScrollBar();
        QCOMPARE(down->isVisible(), natural.height() > room.height());
        down->setValue(down->maximum());
        QCOMPARE(area->widget()->mapTo(area->viewport(), QPoint(0, natural.height())).y(),
                 area->viewport()->height());
    }
    w->close();
}

void TestWindowFit::opensBesideWhereThereIsRoom()
{
    // On the 4K screen the main window leaves room on its right for every window: each opens
    // there, level with it, clear of the form.
    Session s(QStringLiteral("wide"));
    const QRect main = s.host.frameGeometry();
    for (const auto& [button, name] : {std::pair{"b1", "newwin"}, std::pair{"explore_button", "explore"},
                                       std::pair{"exchanger_button", "exchanger"}, std::pair{"design_button", "design"},
                                       std::pair{"help_button", "help"}}) {
        QWidget* w = s.open(button, name);
        QVERIFY2(w, name);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->frameGeometry().topLeft(), QPoint(main.right() + 1, main.top()));
        QVERIFY(!w->frameGeometry().intersects(main));
        w->close();
    }
}

void TestWindowFit::besideTheFields_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::newRow("Explore U on the desk") << "desk" << "explore_button" << "explore";
    QTest::newRow("the Exchanger on the desk") << "desk" << "exchanger_button" << "exchanger";
    QTest::newRow("the Exchanger on the laptop") << "laptop" << "exchanger_button" << "exchanger";
    QTest::newRow("the Design window on the laptop") << "laptop" << "design_button" << "design";
}

void TestWindowFit::besideTheFields()
{
    // No room on any side: the window stands against the right edge, and every field of the
    // main window stays uncovered.
    QFETCH(QString, screen);
    QFETCH(QString, button);
    QFETCH(QString, window);
    Session s(screen);
    QWidget* w = s.open(button.toLatin1().constData(), window.toLatin1().constData());
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QRect area = screenNamed(screen)->availableGeometry();
    QCOMPARE(w->frameGeometry().right(), area.right());
    // Level with the main window, or raised so as to end on the screen.
    QCOMPARE(w->frameGeometry().top(), std::min(s.host.frameGeometry().top(),
                                                area.bottom() + 1 - w->frameGeometry().height()));
    int fields = 0;
    for (QLineEdit* f : s.host.mainWindow()->findChildren<QLineEdit*>())
        if (f->isVisible() && f->window() == s.host.window()) {
            const QRect onScreen(f->mapToGlobal(QPoint(0, 0)), f->size());
            QVERIFY2(!w->frameGeometry().intersects(onScreen), qPrintable(f->objectName()));
            ++fields;
        }
    QCOMPARE(fields, 8 + 8); // the first stage and the form of configuration 1
    w->close();
}

void TestWindowFit::afterAFailedPress_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("pipe sizes") << "b1" << "newwin" << true;
    QTest::newRow("fouling factors") << "b3" << "newwin1" << true;
    QTest::newRow("Explore U") << "explore_button" << "explore" << false;
    QTest::newRow("Exchanger") << "exchanger_button" << "exchanger" << false;
    QTest::newRow("Design") << "design_button" << "design" << false;
    QTest::newRow("Help") << "help_button" << "help" << false;
    QTest::newRow("Streams") << "streams_button" << "streams" << false;
}

void TestWindowFit::afterAFailedPress()
{
    // On the 1366 × 768 laptop after a press that failed: the buttons under the results are
    // there and can be scrolled to, and each window opens wholly on the screen, beside the fields
    // it needs, every button of its own inside it.
    QFETCH(QString, button);
    QFETCH(QString, window);
    QFETCH(bool, scrolls);
    Session s(QStringLiteral("laptop"), true);
    app::MainWindow* root = s.host.mainWindow();
    QVERIFY(root->findChild<QLabel*>(QStringLiteral("error_line")));
    for (const char* name : {"copy_results", "explore_button", "exchanger_button", "design_button"}) {
        QPushButton* b = s.button(name);
        QVERIFY2(b && b->isVisible(), name);
        s.host.ensureWidgetVisible(b);
        QVERIFY2(s.host.viewport()->rect().contains(QRect(b->mapTo(s.host.viewport(), QPoint(0, 0)), b->size())), name);
    }
    QVERIFY(!s.button("copy_results")->isEnabled()); // nothing to copy
    s.host.ensureWidgetVisible(root->findChild<QLineEdit*>(QStringLiteral("L_i")));
    QWidget* w = s.open(button.toLatin1().constData(), window.toLatin1().constData());
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QScreen* on = screenNamed(QStringLiteral("laptop"));
    QTRY_COMPARE(w->screen(), on);
    auto* fitter = w->findChild<windowfit::Fitter*>();
    QVERIFY(fitter);
    checkPlacement(w, fitter->natural(), scrolls, s, on);
    // The fields it needs in view of it, the pipe tables' form fields among them, the pipes'
    // diameters included.
    QVERIFY(!w->frameGeometry().intersects(neededBy(w, root)));
    for (const char* name : {"e2", "e4", "e6"}) {
        auto* f = root->findChild<QLineEdit*>(QLatin1String(name));
        QVERIFY2(!w->frameGeometry().intersects(QRect(f->mapToGlobal(QPoint(0, 0)), f->size())), name);
    }
    w->close();
}

void TestWindowFit::aWindowThatGrowsStaysOnScreen()
{
    // A window near the screen's foot whose content asks for more room (a line of text grown
    // longer) grows downward; it is moved up so that its frame stays on the free area.
    QScreen* laptop = screenNamed(QStringLiteral("laptop"));
    QWidget anchor;
    anchor.setGeometry(QRect(laptop->geometry().topLeft() + QPoint(10, 10), QSize(100, 100)));
    QWidget window(&anchor, Qt::Window);
    auto* layout = new QVBoxLayout(&window);
    auto* line = new QLabel(QStringLiteral("one line"), &window);
    layout->addWidget(line);
    window.resize(300, 200);
    windowfit::fit(&window);
    window.move(laptop->geometry().topLeft() + QPoint(100, 500));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    line->setMinimumHeight(400);
    QTRY_VERIFY(window.height() >= 400);
    QTRY_VERIFY2(laptop->availableGeometry().contains(window.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3×%4").arg(window.frameGeometry().x()).arg(window.frameGeometry().y())
                                .arg(window.frameGeometry().width()).arg(window.frameGeometry().height())));
    QCOMPARE(window.frameGeometry().x(), laptop->geometry().x() + 100);
    window.close();
}

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    if (!fixture::useTestScreens(dir, true))
        return 1;
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setQuitOnLastWindowClosed(false);
    TestWindowFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowfit.moc"
