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
// button that opens a window is there.
struct Session {
    explicit Session(const QString& screen)
    {
        host.move(screenNamed(screen)->geometry().topLeft() + QPoint(40, 30));
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        app::MainWindow* root = host.mainWindow();
        for (const auto& [name, text] : fixture::airInputs)
            root->findChild<QLineEdit*>(name)->setText(text);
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

} // namespace

class TestWindowFit : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void beside_data();
    void beside();
    void windows_data();
    void windows();
    void opensBesideWhereThereIsRoom();
};

void TestWindowFit::init()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible());
}

void TestWindowFit::beside_data()
{
    // Worked out by hand: a 1104 × 904 frame beside a main window's frame of 1504 × 729.
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("expected");
    const QRect wide(0, 0, 3840, 2160);
    QTest::newRow("right of it") << QRect(40, 30, 1504, 729) << wide << QPoint(1544, 30);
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
        {"exchanger_button", "exchanger", {1220, 760}, false},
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
    // On its main window's screen, wholly inside the free area, frame and all.
    QVERIFY(on->availableGeometry().contains(w->frameGeometry()));
    const QSize room = on->availableGeometry().size().shrunkBy(QMargins(2, 2, 2, 2));
    if (natural.width() <= room.width() && natural.height() <= room.height()) {
        QCOMPARE(w->size(), natural);
    } else {
        // As tall as the screen allows, as wide as the content and a bar, and not wider.
        QCOMPARE(w->height(), room.height());
        QCOMPARE(w->width(), std::min(room.width(), natural.width() + (scrolls ? 14 : 0)));
    }
    if (auto* area = qobject_cast<QScrollArea*>(w); area && scrolls) {
        // The table keeps its size and scrolls to its last row.
        QCOMPARE(area->widget()->size(), natural);
        QScrollBar* down = area->verticalScrollBar();
        QCOMPARE(down->isVisible(), natural.height() > room.height());
        down->setValue(down->maximum());
        QCOMPARE(area->widget()->mapTo(area->viewport(), QPoint(0, natural.height())).y(),
                 area->viewport()->height());
    } else {
        // Laid out smaller: every button it has is inside the window.
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->isVisible())
                QVERIFY2(w->rect().contains(QRect(b->mapTo(w, QPoint(0, 0)), b->size())),
                         qPrintable(b->objectName()));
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
                                       std::pair{"exchanger_button", "exchanger"}, std::pair{"help_button", "help"}}) {
        QWidget* w = s.open(button, name);
        QVERIFY2(w, name);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->frameGeometry().topLeft(), QPoint(main.right() + 1, main.top()));
        QVERIFY(!w->frameGeometry().intersects(main));
        w->close();
    }
    // On the desk screen there is no room on any side: the window stands against the right
    // edge, and the form's fields on the main window's left stay uncovered.
    Session desk(QStringLiteral("desk"));
    QWidget* w = desk.open("explore_button", "explore");
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QRect area = screenNamed(QStringLiteral("desk"))->availableGeometry();
    QCOMPARE(w->frameGeometry().right(), area.right());
    QCOMPARE(w->frameGeometry().top(), desk.host.frameGeometry().top());
    for (const char* field : {"L_i", "e1", "e2", "e8"}) {
        auto* f = desk.host.mainWindow()->findChild<QLineEdit*>(QLatin1String(field));
        const QRect onScreen(f->mapToGlobal(QPoint(0, 0)), f->size());
        QVERIFY2(!w->frameGeometry().intersects(onScreen), field);
    }
    w->close();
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
