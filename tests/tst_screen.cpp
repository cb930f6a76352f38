// The main window on screens of different sizes: where it goes and how big it is, on a laptop
// screen too small for it (it fits the screen and scrolls) and on a large one (nothing differs
// from the main window on its own), moving between them, and closing.
//
// The test sets up its own screens, side by side, on the offscreen platform:
//   laptop 1366 × 768 at (0, 0), desk 1920 × 1080 at (1366, 0), small 1280 × 720 at (3286, 0).
// That platform gives every window a 2-pixel frame on each side and has no panels, so the free
// area is the whole screen; the Fusion style's scroll bars are 14 pixels thick.
#include "app/host.h"
#include "app/mainwindow.h"
#include "tests/screens.h"
#include "pictures/display.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <map>

Q_DECLARE_METATYPE(windowfit::Placement)

namespace {

const QSize content(1500, 725);
const QString copiedUi =
    QStringLiteral("Ui = 19.683 W/(m²·K)\n"); // configuration 2, the texts below

QScreen* screenNamed(const QString& name) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == name) return s;
    return nullptr;
}

template <class T> T* find(app::MainWindow* root, const QString& name) {
    return root->findChild<T*>(name, Qt::FindDirectChildrenOnly);
}

// "Enter inputs" for the wall-only form, then the calculation of air between 20 and 60 °C;
// false if it shows no results.
bool calculate(app::MainWindow* root) {
    auto* configuration = find<QComboBox>(root, QStringLiteral("popupMenu1"));
    configuration->setCurrentIndex(1);
    root->solve();
    const std::map<QString, QString> texts{
        {"L_i", "2"},   {"L_o", "2"},  {"e_i", "0.05"}, {"e_o", "0.05"}, {"T_bi", "60"},
        {"T_bo", "20"}, {"v_i", "10"}, {"v_o", "5"},    {"e1", "20"},    {"e2", "50"},
        {"e3", "25"},   {"e4", "55"},  {"e5", "1"},     {"e6", "1"}};
    for (const auto& [name, text] : texts)
        find<QLineEdit>(root, name)->setText(text);
    find<QPushButton>(root, QStringLiteral("b2"))->click();
    const auto* copy = find<QPushButton>(root, QStringLiteral("copy_results"));
    return copy && copy->isEnabled(); // a failed press leaves it there, with nothing to copy
}

// Where `widget` lies in the host's viewport, the window onto the content.
QRect inView(const app::Host& host, const QWidget* widget) {
    return QRect(widget->mapTo(host.viewport(), QPoint(0, 0)), widget->size());
}

// Shows the host with its frame at (40, 30) on `screen`, before it is fitted there.
bool showOn(app::Host& host, const QString& screen) {
    QScreen* s = screenNamed(screen);
    if (!s) return false;
    host.move(s->geometry().topLeft() + QPoint(40, 30));
    host.show();
    return QTest::qWaitForWindowActive(&host);
}

QImage grabActive(QWidget& window) {
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return {};
    return window.grab().toImage();
}

} // namespace

class TestScreen : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void placement_data();
    void placement();
    void smallScreens_data();
    void smallScreens();
    void largeScreenChangesNothing();
    void followsItsScreen();
    void closingClosesAll();
};

void TestScreen::init() {
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible());
}

void TestScreen::placement_data() {
    // Worked out by hand: the room inside a frame (4, 30, 4, 4) is the free area less 8 × 34;
    // bars are 14 thick; a frame placed inside the free area keeps where it was when it can.
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("frameAt");
    QTest::addColumn<windowfit::Placement>("expected");
    // The client size makes room for the bars the content needs; the host's own scroll bars are
    // checked on real screens below.
    const auto moved = [](int w, int h, QPoint at) {
        return windowfit::Placement{QSize(w, h), at};
    };
    const windowfit::Placement whole{content, std::nullopt};
    QTest::newRow("1920 x 1080: whole, unmoved")
        << QRect(0, 0, 1920, 1080) << QPoint(100, 50) << whole;
    QTest::newRow("room to the pixel") << QRect(0, 0, 1508, 759) << QPoint(100, 50) << whole;
    // 724 rows: a vertical bar, whose 14 columns then leave 1486 of the 1500 needed.
    QTest::newRow("a row short") << QRect(0, 0, 1508, 758) << QPoint(100, 50)
                                 << moved(1500, 724, {0, 0});
    // A GNOME-like top bar: 1358 × 707 of room under it.
    QTest::newRow("1366 x 768 under a panel")
        << QRect(0, 27, 1366, 741) << QPoint(200, 300) << moved(1358, 707, {0, 27});
    // 725 + 14 = 739 rows fit in 739: the sideways bar alone.
    QTest::newRow("narrow, tall enough for the bar")
        << QRect(0, 0, 1366, 773) << QPoint(0, 0) << moved(1358, 739, {0, 0});
    // 1280 × 773 with the frame: from y = 100 it ends above 1024; from y = 400, raised to 251.
    QTest::newRow("1280 x 1024, kept where it was")
        << QRect(0, 0, 1280, 1024) << QPoint(300, 100) << moved(1272, 739, {0, 100});
    QTest::newRow("1280 x 1024, raised")
        << QRect(0, 0, 1280, 1024) << QPoint(300, 400) << moved(1272, 739, {0, 251});
    // 706 rows: a vertical bar; 1514 columns fit in 1592; 1522 wide, from x = 100 back to 78.
    QTest::newRow("wide, short") << QRect(0, 0, 1600, 740) << QPoint(100, 20)
                                 << moved(1514, 706, {78, 0});
    QTest::newRow("second screen on the right")
        << QRect(1920, 0, 1366, 768) << QPoint(2000, 10) << moved(1358, 734, {1920, 0});
}

void TestScreen::placement() {
    QFETCH(QRect, available);
    QFETCH(QPoint, frameAt);
    QFETCH(windowfit::Placement, expected);
    const windowfit::Placement p = windowfit::place(content, available, QMargins(4, 30, 4, 4), 14, frameAt);
    QCOMPARE(p.client, expected.client);
    QCOMPARE(p.frameAt.has_value(), expected.frameAt.has_value());
    if (expected.frameAt) QCOMPARE(*p.frameAt, *expected.frameAt);
}

void TestScreen::smallScreens_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QRect>("frame"); // the host's frame on that screen
    QTest::addColumn<bool>("vertical");
    // 1362 columns inside the frame; 725 + 14 = 739 rows fit in 764: the sideways bar alone.
    QTest::newRow("1366 x 768") << "laptop" << QRect(0, 25, 1366, 743) << false;
    // 716 rows: both bars, the frame filling the screen.
    QTest::newRow("1280 x 720") << "small" << QRect(3286, 0, 1280, 720) << true;
}

void TestScreen::smallScreens() {
    QFETCH(QString, screen);
    QFETCH(QRect, frame);
    QFETCH(bool, vertical);
    app::Host host;
    QVERIFY(showOn(host, screen));
    QCOMPARE(host.windowTitle(), QStringLiteral("Double Pipe U"));
    QCOMPARE(host.frameGeometry(), frame);
    QVERIFY(host.screen()->availableGeometry().contains(host.frameGeometry()));
    QScrollBar* across = host.horizontalScrollBar();
    QScrollBar* down = host.verticalScrollBar();
    QVERIFY(across->isVisible());
    QCOMPARE(down->isVisible(), vertical);
    app::MainWindow* root = host.mainWindow();
    QCOMPARE(root->size(), content);

    // The copy button at the top right and the banner in the bottom-right corner are out of
    // view at first (the banner fits where nothing scrolls down), and scrolled into it.
    QVERIFY(calculate(root));
    auto* copy = find<QPushButton>(root, QStringLiteral("copy_results"));
    auto* banner = find<pictures::Canvas>(root, QStringLiteral("C7"));
    const QRect view = host.viewport()->rect();
    QVERIFY(!view.contains(inView(host, copy)));
    QCOMPARE(view.contains(inView(host, banner)), !vertical);
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    QCOMPARE(root->mapTo(host.viewport(), QPoint(1500, 725)), view.bottomRight() + QPoint(1, 1));
    QVERIFY(view.contains(inView(host, banner)));
    down->setValue(0);
    QVERIFY(view.contains(inView(host, copy)));
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(copy, Qt::LeftButton);
    QVERIFY(QGuiApplication::clipboard()->text().contains(copiedUi));

    // Ctrl+C in a field with nothing selected copies the results here too.
    QGuiApplication::clipboard()->clear();
    auto* e2 = find<QLineEdit>(root, QStringLiteral("e2"));
    e2->setFocus();
    e2->deselect();
    QTest::keyClick(e2, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QGuiApplication::clipboard()->text().contains(copiedUi));

    // Tab brings the field it reaches into view.
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    auto* e3 = find<QLineEdit>(root, QStringLiteral("e3"));
    QVERIFY(!view.contains(inView(host, e3)));
    QTest::keyClick(e2, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), e3);
    QVERIFY(view.contains(inView(host, e3)));

    // The wheel turned towards the user scrolls down, or sideways where that is all there is.
    across->setValue(0);
    down->setValue(0);
    // As from the mouse, over the banner, which passes the wheel on to the widgets below.
    const QPoint over(5, 5);
    QWheelEvent turn(QPointF(over), QPointF(banner->mapToGlobal(over)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&turn);
    qApp->notify(banner, &turn); // as QTest's own key presses do: sendEvent would unmark it
    QScrollBar* scrolled = vertical ? down : across;
    QVERIFY(scrolled->value() > 0);
    QCOMPARE((vertical ? across : down)->value(), 0);
}

void TestScreen::largeScreenChangesNothing() {
    // The main window on its own, as the program showed it before, and in the host.
    QImage alone, alonePressed;
    {
        app::MainWindow root;
        root.move(screenNamed(QStringLiteral("desk"))->geometry().topLeft() + QPoint(40, 30));
        root.show();
        alone = grabActive(root);
        QVERIFY(calculate(&root));
        alonePressed = grabActive(root);
    }
    app::Host host;
    QVERIFY(showOn(host, QStringLiteral("desk")));
    QCOMPARE(host.size(), content);
    QCOMPARE(host.frameGeometry(),
             QRect(QPoint(1366 + 40, 30), content.grownBy(QMargins(2, 2, 2, 2))));
    QVERIFY(!host.horizontalScrollBar()->isVisible());
    QVERIFY(!host.verticalScrollBar()->isVisible());
    QCOMPARE(host.mainWindow()->mapTo(&host, QPoint(0, 0)), QPoint(0, 0));
    QCOMPARE(host.viewport()->geometry(), QRect(QPoint(0, 0), content));
    QVERIFY(!alone.isNull());
    QCOMPARE(grabActive(host), alone);
    QVERIFY(calculate(host.mainWindow()));
    QCOMPARE(grabActive(host), alonePressed);

    // Made larger than the main window by the user, the window is white beyond it.
    host.resize(1700, 800);
    QTRY_COMPARE(host.viewport()->size(), QSize(1700, 800));
    const QImage larger = grabActive(host);
    QCOMPARE(larger.copy(QRect(QPoint(0, 0), content)), alonePressed);
    for (QPoint beyond : {QPoint(1600, 100), QPoint(100, 760), QPoint(1699, 799)})
        QCOMPARE(larger.pixelColor(beyond), QColor(Qt::white));
}

void TestScreen::followsItsScreen() {
    app::Host host;
    QVERIFY(showOn(host, QStringLiteral("desk")));
    QCOMPARE(host.size(), content);

    // Onto the laptop at (100, 100): the 1366 × 743 frame can only stand at x = 0, and is raised
    // to y = 25 to end at the screen's bottom.
    host.move(100, 100);
    QTRY_COMPARE(host.frameGeometry(), QRect(0, 25, 1366, 743));
    QTRY_VERIFY(host.horizontalScrollBar()->isVisible());

    // A size the user chooses stays while the window moves on the same screen.
    host.resize(1200, 600);
    host.move(50, 60);
    QTRY_COMPARE(host.frameGeometry().topLeft(), QPoint(50, 60));
    QTest::qWait(20);
    QCOMPARE(host.size(), QSize(1200, 600));

    // Back on the large screen: the main window's own size and no bars.
    host.move(1366 + 300, 200);
    QTRY_COMPARE(host.size(), content);
    QTRY_VERIFY(!host.horizontalScrollBar()->isVisible());
    QVERIFY(!host.verticalScrollBar()->isVisible());
    QCOMPARE(host.frameGeometry().topLeft(), QPoint(1366 + 300, 200));
}

void TestScreen::closingClosesAll() {
    QSignalSpy last(qApp, &QGuiApplication::lastWindowClosed);
    QPointer<QWidget> pipes, fouling;
    int ended = -1;
    bool closedWithIt = false;
    {
        app::Host host;
        QVERIFY(showOn(host, QStringLiteral("laptop")));
        app::MainWindow* root = host.mainWindow();
        root->solve();
        find<QPushButton>(root, QStringLiteral("b1"))->click();
        find<QPushButton>(root, QStringLiteral("b3"))->click();
        pipes = root->findChild<QWidget*>(QStringLiteral("newwin"));
        fouling = root->findChild<QWidget*>(QStringLiteral("newwin1"));
        QVERIFY(pipes && pipes->isVisible() && fouling && fouling->isVisible());
        // The program's event loop, with the window closed as the user would close it; it
        // ends by itself once no window is left, or is stopped with 1 after ten seconds.
        QApplication::setQuitOnLastWindowClosed(true);
        QTimer::singleShot(0, &host, [&] {
            host.close();
            // At once, not only when the ending program closes whatever is left.
            closedWithIt = (!pipes || !pipes->isVisible()) && (!fouling || !fouling->isVisible());
        });
        QTimer stop;
        stop.setSingleShot(true);
        connect(&stop, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        stop.start(10000);
        ended = QApplication::exec();
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(!host.isVisible());
    }
    QVERIFY(closedWithIt);
    QCOMPARE(ended, 0);
    QCOMPARE(last.count(), 1);
    QTRY_VERIFY(pipes.isNull() && fouling.isNull());
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible());
}

int main(int argc, char** argv) {
    QTemporaryDir dir;
    if (!fixture::useTestScreens(dir)) return 1;
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The windows are closed by the tests; the application stays for the next one.
    QApplication::setQuitOnLastWindowClosed(false);
    // A steady text cursor: grabs of two windows taken at different times compare equal.
    QApplication::setCursorFlashTime(0);
    TestScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screen.moc"
