// The "Exchanger" window as a user meets it beside the main window: opened from its button once,
// starting from the main window's bulk temperatures or a case's inputs, following edits live,
// the copied tables reading back, a failure shown greyed, and the profile chart made without a
// window. Expected values come from the calculation of the same texts (thermal/exchanger.h),
// itself checked against independent values in tst_exchanger.
#include "app/mainwindow.h"
#include "exchanger/exchangerwindow.h"
#include "exchanger/profilechart.h"
#include "tests/windowtexts.h"
#include "thermal/number.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>

#include <map>

using thermal::Field;

namespace {

using Texts = fixture::WindowTexts;

// Water in the thin-wall form, both streams turbulent.
const Texts waterForm{{"e1", "25"}, {"e2", "50"}};

class Session {
  public:
    Session() {
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
    }

    QLineEdit* field(const QString& name) const {
        return root.findChild<QLineEdit*>(name, Qt::FindDirectChildrenOnly);
    }
    QPushButton* button(const char* name) const {
        return root.findChild<QPushButton*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    }
    void type(QLineEdit* f, const QString& text) {
        f->clear();
        QTest::keyClicks(f, text);
    }
    void type(const Texts& texts) {
        for (const auto& [name, text] : texts)
            type(field(name), text);
    }
    // The water example in the thin-wall form, calculated once: the "Exchanger" button is there.
    void calculateWater() {
        type(fixture::waterInputs);
        root.findChild<QComboBox*>(QStringLiteral("popupMenu"))->setCurrentIndex(1);
        root.findChild<QComboBox*>(QStringLiteral("popupMenu1"))->setCurrentIndex(3);
        QTest::mouseClick(button("b"), Qt::LeftButton);
        type(waterForm);
        QTest::mouseClick(button("b2"), Qt::LeftButton);
    }
    void open() {
        QTest::mouseClick(button("exchanger_button"), Qt::LeftButton);
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    exchanger::ExchangerWindow* window() const { return root.exchangerWindow(); }
    template <class T> T* in(const char* name) const {
        return window()->findChild<T*>(QLatin1String(name));
    }
    QString value(const char* quantity) const {
        return in<QLabel>((std::string("value_") + quantity).c_str())->text();
    }
    // What the window's own inputs and the main window's give, worked out without the window.
    thermal::ExchangerResult expected() const {
        return thermal::exchange(*root.inputs(), window()->texts());
    }
    QString copied(const char* buttonName) const {
        QApplication::clipboard()->clear();
        QTest::mouseClick(in<QPushButton>(buttonName), Qt::LeftButton);
        return QApplication::clipboard()->text();
    }

    app::MainWindow root;
};

std::map<QString, QString> cells(const QString& table) {
    std::map<QString, QString> out;
    for (const QString& line : table.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out[line.section(QLatin1Char('\t'), 0, 0)] = line.section(QLatin1Char('\t'), 1, 1);
    return out;
}

double number(const QString& text) {
    return thermal::readNumber(text.toStdString());
}

} // namespace

class TestExchangerWindow : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void openedOnceFromItsButton();
    void everyControlNamedAndExplained();
    void startsFromTheHeldTexts();
    void followsLive();
    void copiedTablesReadBack();
    void failureShownGreyed();
    void profileChartWithoutAWindow_data();
    void profileChartWithoutAWindow();
    void closesWithTheMainWindow();
};

void TestExchangerWindow::init() {
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible());
}

void TestExchangerWindow::openedOnceFromItsButton() {
    Session s;
    s.calculateWater();
    QPushButton* button = s.button("exchanger_button");
    QVERIFY(button && button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("Exchanger"));
    // Under "Copy results", as wide, and clear of everything else in the main window.
    QCOMPARE(button->pos(), QPoint(1290, 672));
    QCOMPARE(button->width(), s.button("copy_results")->width());
    for (QWidget* other : s.root.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (other != button && other->isVisible() && !other->isWindow())
            QVERIFY2(!other->geometry().intersects(button->geometry()),
                     qPrintable(other->objectName()));
    QVERIFY(button->geometry().bottom() < s.root.height());

    s.open();
    QWidget* first = s.window();
    QVERIFY(first->isWindow() && !first->isModal());
    QCOMPARE(first->windowTitle(), QStringLiteral("Exchanger"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(s.root.findChildren<exchanger::ExchangerWindow*>().size(), 1);
    QCOMPARE(s.window(), first);
    // It starts from the main window's T_bi and T_bo, counterflow, rating the typed lengths.
    QCOMPARE(s.in<QLineEdit>("t_i_in")->text(), QStringLiteral("60"));
    QCOMPARE(s.in<QLineEdit>("t_o_in")->text(), QStringLiteral("20"));
    QCOMPARE(s.in<QComboBox>("arrangement")->currentText(), QStringLiteral("Counterflow"));
    QCOMPARE(s.in<QComboBox>("mode")->currentText(),
             QStringLiteral("Outlets of the typed lengths"));
    QVERIFY(!s.in<QLineEdit>("target")->isEnabled());
    QVERIFY(!s.window()->greyed());
    QCOMPARE(s.value("Q"), QString::number(s.expected().Q, 'g', 6));
    first->close();
    QTRY_VERIFY(!s.window());
}

void TestExchangerWindow::everyControlNamedAndExplained() {
    Session s;
    s.calculateWater();
    s.open();
    const std::pair<const char*, const char*> controls[] = {
        {"arrangement", "Arrangement"},
        {"t_i_in", "T_i,in"},
        {"t_o_in", "T_o,in"},
        {"mode", "Asked for"},
        {"target", "Target"},
        {"copy_exchanger", "Copy results"},
        {"copy_profile", "Copy profile"},
        {"copy_image", "Copy image"},
        {"exchanger_message", "Message"},
    };
    for (const auto& [name, accessible] : controls) {
        QWidget* w = s.in<QWidget>(name);
        QVERIFY2(w, name);
        QCOMPARE(w->accessibleName(), QString::fromUtf8(accessible));
        if (QByteArray(name) != "exchanger_message") QVERIFY2(!w->toolTip().isEmpty(), name);
    }
    QStringList arrangements, modes;
    for (int i = 0; i < s.in<QComboBox>("arrangement")->count(); ++i)
        arrangements << s.in<QComboBox>("arrangement")->itemText(i);
    for (int i = 0; i < s.in<QComboBox>("mode")->count(); ++i)
        modes << s.in<QComboBox>("mode")->itemText(i);
    QCOMPARE(arrangements, (QStringList{"Counterflow", "Parallel flow"}));
    QCOMPARE(modes, (QStringList{"Outlets of the typed lengths", "Length for an inner outlet",
                                 "Length for an annulus outlet", "Length for a duty"}));
    // The target's unit and tip follow the question.
    s.in<QComboBox>("mode")->setCurrentIndex(3);
    QCOMPARE(s.in<QLabel>("target_unit")->text(), QStringLiteral("W"));
    QVERIFY(s.in<QLineEdit>("target")->toolTip().contains(QStringLiteral("W")));
    s.in<QComboBox>("mode")->setCurrentIndex(1);
    QCOMPARE(s.in<QLabel>("target_unit")->text(), QStringLiteral("°C"));
    QVERIFY(s.in<QLineEdit>("target")->isEnabled());
    QVERIFY(s.button("exchanger_button")->toolTip().contains(QStringLiteral("Exchanger")));
}

void TestExchangerWindow::startsFromTheHeldTexts() {
    Session s;
    s.calculateWater();
    const thermal::ExchangerTexts held{"Parallel flow", "85", "15", "Length for a duty", "30000"};
    s.root.setExchangerTexts(held);
    s.open();
    QCOMPARE(s.window()->texts(), held);
    QCOMPARE(s.in<QLineEdit>("target")->text(), QStringLiteral("30000"));
    // While it is open the main window reads from it and writes into it.
    s.type(s.in<QLineEdit>("t_i_in"), QStringLiteral("90"));
    QCOMPARE(s.root.exchangerTexts()->T_i_in, std::string("90"));
    const thermal::ExchangerTexts other{"Counterflow", "70", "10", "Length for an annulus outlet",
                                        "30"};
    s.root.setExchangerTexts(other);
    QCOMPARE(s.window()->texts(), other);
    QCOMPARE(s.value("T_o_out"), QStringLiteral("30"));
    // Closed, it leaves its last texts held, and opens on them again.
    s.type(s.in<QLineEdit>("target"), QStringLiteral("25"));
    s.window()->close();
    QTRY_VERIFY(!s.window());
    QCOMPARE(s.root.exchangerTexts()->target, std::string("25"));
    s.open();
    QCOMPARE(s.in<QLineEdit>("target")->text(), QStringLiteral("25"));
}

void TestExchangerWindow::followsLive() {
    Session s;
    s.calculateWater();
    s.open();
    const QString Ui = s.root.findChild<QLabel*>(QStringLiteral("Ui_value"))->text();
    const double before = s.window()->result()->Q;
    // A key press in the main window: the exchange follows, the main window's results do not.
    s.type(s.field(QStringLiteral("v_o")), QStringLiteral("0.8"));
    QVERIFY(s.window()->result()->Q != before);
    QCOMPARE(s.window()->result()->Q, s.expected().Q);
    QCOMPARE(s.value("T_o_out"), QString::number(s.expected().T_o_out, 'g', 6));
    QCOMPARE(s.root.findChild<QLabel*>(QStringLiteral("Ui_value"))->text(), Ui);
    // The typed T_bi is not what the exchange takes its properties at, but it is what the main
    // window's Ui beside it stands for.
    s.type(s.field(QStringLiteral("T_bi")), QStringLiteral("30"));
    QCOMPARE(s.window()->result()->Q, s.expected().Q);
    const thermal::Road typed = thermal::calculate(s.root.inputs()->view());
    QVERIFY(typed.Ui != s.window()->result()->Ui);
    QCOMPARE(s.in<QLabel>("beside_Ui")->text(),
             QStringLiteral("at the typed T_bi and T_bo: ") + QString::number(typed.Ui, 'g', 6));
    // The window's own edits never reach the main window's fields.
    s.type(s.in<QLineEdit>("t_i_in"), QStringLiteral("75"));
    QCOMPARE(s.field(QStringLiteral("T_bi"))->text(), QStringLiteral("30"));
    QCOMPARE(s.window()->result()->T_i_in, 75.0);
    // Another form: the window follows it too.
    s.root.findChild<QComboBox*>(QStringLiteral("popupMenu1"))->setCurrentIndex(2);
    QTest::mouseClick(s.button("b"), Qt::LeftButton);
    QVERIFY(s.window()->greyed()); // the new form's fields are empty
    s.type({{"e1", "25"}, {"e2", "50"}, {"e7", "0.0002"}, {"e8", "0.0001"}});
    QVERIFY(!s.window()->greyed());
    QCOMPARE(s.window()->result()->Q, s.expected().Q);
    QCOMPARE(s.window()->result()->road.R_fi, 0.0002 / s.window()->result()->road.Ai);
}

void TestExchangerWindow::copiedTablesReadBack() {
    Session s;
    s.calculateWater();
    s.open();
    s.in<QComboBox>("mode")->setCurrentIndex(1);
    s.type(s.in<QLineEdit>("target"), QStringLiteral("45"));
    const thermal::ExchangerResult r = s.expected();
    const QString table = s.copied("copy_exchanger");
    QCOMPARE(table, QString::fromStdString(
                        thermal::exchangerCopyText(*s.root.inputs(), s.window()->texts())));
    const auto c = cells(table);
    QCOMPARE(number(c.at("T_i_out")), 45.0);
    QCOMPARE(number(c.at("Q")), r.Q);
    QCOMPARE(number(c.at("L_i")), r.L_i);
    QCOMPARE(number(c.at("sections")), std::ceil(r.L_i / number(fixture::waterInputs.at("L_i"))));
    QCOMPARE(c.at("hot"), QStringLiteral("inner"));
    QCOMPARE(table.split('\n', Qt::SkipEmptyParts).size(), 24);

    const QStringList profile = s.copied("copy_profile").split('\n', Qt::SkipEmptyParts);
    QCOMPARE(profile.size(), 102);
    QCOMPARE(profile.front(), QStringLiteral("x (m)\tT_i (°C)\tT_o (°C)"));
    const QStringList last = profile.back().split('\t');
    QCOMPARE(number(last[0]), r.L_i);
    QVERIFY(std::abs(number(last[1]) - 45) < 1e-9);
    QCOMPARE(number(last[2]), r.profile.at(r.L_i).T_o);
    // The chart draws the same rows.
    auto* chart = s.in<exchanger::ProfileChart>("profileChart");
    QCOMPARE(chart->innerCurve().first()->count(), 101);
    QCOMPARE(chart->innerCurve().first()->at(50).y(), number(profile[51].split('\t')[1]));
    QVERIFY(chart->targetLine()->isVisible());
    QCOMPARE(chart->targetLine()->at(0).y(), 45.0);

    QApplication::clipboard()->clear();
    QTest::mouseClick(s.in<QPushButton>("copy_image"), Qt::LeftButton);
    const QImage image = QApplication::clipboard()->image();
    QVERIFY(!image.isNull());
    QCOMPARE(image.size() / image.devicePixelRatio(), chart->size());
}

void TestExchangerWindow::failureShownGreyed() {
    Session s;
    s.calculateWater();
    s.open();
    s.in<QComboBox>("mode")->setCurrentIndex(1);
    s.type(s.in<QLineEdit>("target"), QStringLiteral("45"));
    auto* chart = s.in<exchanger::ProfileChart>("profileChart");
    const QList<QPointF> drawn = chart->innerCurve().first()->points();
    const QString Q = s.value("Q");
    // Below the annulus inlet, 20 °C: out of reach of counterflow.
    s.type(s.in<QLineEdit>("target"), QStringLiteral("10"));
    QVERIFY(s.window()->greyed());
    QVERIFY(chart->greyed());
    auto* message = s.in<QLabel>("exchanger_message");
    QCOMPARE(message->text(),
             QStringLiteral("Target T_i,out: counterflow brings the inner stream at most to "
                            "the annulus inlet, 20 °C"));
    QVERIFY(message->styleSheet().contains(QStringLiteral("#b00000")));
    QVERIFY(!s.in<QGroupBox>("exchanger_results")->isEnabled());
    // The last results and chart stay as they were.
    QCOMPARE(s.value("Q"), Q);
    QCOMPARE(chart->innerCurve().first()->points(), drawn);
    QCOMPARE(s.copied("copy_exchanger"),
             QStringLiteral("failure\t") + message->text() + QLatin1Char('\n'));
    QCOMPARE(s.copied("copy_profile"),
             QStringLiteral("failure\t") + message->text() + QLatin1Char('\n'));
    // A main window field that fails is shown the same way; mended, everything comes back.
    s.type(s.in<QLineEdit>("target"), QStringLiteral("45"));
    QVERIFY(!s.window()->greyed());
    s.type(s.field(QStringLiteral("v_i")), QStringLiteral("fast"));
    QVERIFY(s.window()->greyed());
    QCOMPARE(s.window()->message(), QStringLiteral("v_i: \"fast\" is not a number"));
    s.type(s.field(QStringLiteral("v_i")), QStringLiteral("1"));
    QVERIFY(!s.window()->greyed());
    QCOMPARE(s.window()->message(), QString());
    QVERIFY(s.in<QGroupBox>("exchanger_results")->isEnabled());
}

void TestExchangerWindow::profileChartWithoutAWindow_data() {
    QTest::addColumn<QString>("arrangement");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("annulusName");
    QTest::newRow("counterflow rating") << "Counterflow"
                                        << "Outlets of the typed lengths"
                                        << ""
                                        << "T_o, annulus ←";
    QTest::newRow("parallel, inner outlet") << "Parallel flow"
                                            << "Length for an inner outlet"
                                            << "65"
                                            << "T_o, annulus →";
}

void TestExchangerWindow::profileChartWithoutAWindow() {
    QFETCH(QString, arrangement);
    QFETCH(QString, mode);
    QFETCH(QString, target);
    QFETCH(QString, annulusName);
    thermal::InputTexts in;
    in.configuration = 4;
    in.fluid = "Water";
    for (const auto& [name, text] : fixture::waterInputs)
        for (int i = 0; i < thermal::fieldCount; ++i)
            if (QString::fromUtf8(thermal::fieldName(Field(i)).data()) == name)
                in[Field(i)] = text.toStdString();
    in[Field::e1] = "25";
    in[Field::e2] = "50";
    const thermal::ExchangerResult r = thermal::exchange(
        in, {arrangement.toStdString(), "80", "20", mode.toStdString(), target.toStdString()});
    exchanger::ProfileChart chart;
    chart.resize(640, 420);
    chart.draw(r);
    QCOMPARE(chart.innerCurve().first()->count(), thermal::profileRows);
    QCOMPARE(chart.annulusCurve().first()->name(), annulusName);
    QCOMPARE(chart.innerCurve().first()->at(0), QPointF(0, 80));
    QCOMPARE(chart.innerCurve().first()->at(100).x(), r.L_i);
    QCOMPARE(chart.targetLine()->isVisible(), !target.isEmpty());
    QCOMPARE(chart.accessibleDescription(), exchanger::profileDescription(r));
    QVERIFY(chart.accessibleDescription().startsWith(arrangement));
    QVERIFY(chart.accessibleDescription().contains(QStringLiteral("from 80 °C at x = 0")));
    QVERIFY(chart.accessibleDescription().contains(QStringLiteral("Q = ") +
                                                   QString::number(r.Q, 'g', 4)));
    // Drawn onto an image as a page would take it.
    QImage page(640, 420, QImage::Format_ARGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    chart.render(&painter);
    painter.end();
    int coloured = 0;
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2)
            if (QColor(page.pixel(x, y)).saturation() > 100) ++coloured;
    QVERIFY(coloured > 100); // the curves are there, in colour
}

void TestExchangerWindow::closesWithTheMainWindow() {
    QPointer<QWidget> window;
    {
        Session s;
        s.calculateWater();
        s.open();
        window = s.window();
        s.root.close();
        QVERIFY(!window || !window->isVisible());
    }
    QTRY_VERIFY(window.isNull());
}

QTEST_MAIN(TestExchangerWindow)
#include "tst_exchangerwindow.moc"
