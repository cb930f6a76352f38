// The "Design" window as a user meets it beside the main window: opened from its button once,
// starting from the main window's streams or a case's inputs, following the main window and the
// Exchanger live, a newer search replacing an older one, a failure shown greyed, the chart's
// points picking rows, "Use this design" typing the main window, and the copied table. Expected
// values come from the design search of the same texts (thermal/design.h), itself checked against
// a plain loop over the pairings in tst_design.
#include "app/mainwindow.h"
#include "app/reportcontrol.h"
#include "design/designchart.h"
#include "design/designmodel.h"
#include "design/designwindow.h"
#include "tests/windowtexts.h"
#include "thermal/hairpins.h"
#include "thermal/number.h"
#include "thermal/pipes.h"
#include "thermal/sweep.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

using thermal::DesignInput;
using thermal::Field;

Q_DECLARE_METATYPE(thermal::Model)
Q_DECLARE_METATYPE(thermal::DesignTexts)

namespace {

using Texts = fixture::WindowTexts;

// The thick-wall form without fouling: DN 15 × 2.77 (D_i 15.8, D_o 21.3) in DN 40 × 3.68 (D_i 40.9).
const Texts thickForm{{"e1", "15.8"}, {"e2", "40.9"}, {"e3", "21.3"}};
// The exchanger's question: the inner stream from 80 to 50 °C against the annulus entering at 20.
const thermal::ExchangerTexts innerOutlet{"Counterflow", "80", "20", "Length for an inner outlet", "50"};

QString widgetName(DesignInput d)
{
    if (d == DesignInput::m_i)
        return QStringLiteral("design_m_i");
    if (d == DesignInput::m_o)
        return QStringLiteral("design_m_o");
    return QString::fromUtf8(thermal::designInputKey(d).data());
}

class Session {
  public:
    Session()
    {
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
    }

    QLineEdit* field(const QString& name) const { return root.findChild<QLineEdit*>(name); }
    QPushButton* button(const char* name) const
    {
        return root.findChild<QPushButton*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    }
    void type(QLineEdit* f, const QString& text)
    {
        f->clear();
        QTest::keyClicks(f, text);
    }
    void type(const Texts& texts)
    {
        for (const auto& [name, text] : texts)
            type(field(name), text);
    }
    // The water example (v_i 1 m/s, v_o 0.5 m/s) in the form of `configuration`, calculated once.
    void calculateWater(int configuration = 2, const Texts& form = thickForm)
    {
        type(fixture::waterInputs);
        root.findChild<QComboBox*>(QStringLiteral("popupMenu"))->setCurrentIndex(1);
        root.findChild<QComboBox*>(QStringLiteral("popupMenu1"))->setCurrentIndex(configuration - 1);
        QTest::mouseClick(button("b"), Qt::LeftButton);
        type(form);
        QTest::mouseClick(button("b2"), Qt::LeftButton);
    }
    void open()
    {
        QTest::mouseClick(button("design_button"), Qt::LeftButton);
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }
    // Until the search running now has shown its result.
    void idle() const { QTRY_VERIFY_WITH_TIMEOUT(!window()->searching(), 30000); }
    // The water case sized for the inner outlet, ΔP_i limited to 2 kPa so that some pairings are
    // out and their cells empty; once searched.
    void searchWithSomeOut()
    {
        calculateWater();
        root.setExchangerTexts(innerOutlet);
        open();
        type(input(DesignInput::dPMax_i), QStringLiteral("2"));
        idle();
    }

    design::DesignWindow* window() const { return qobject_cast<design::DesignWindow*>(root.designWindow()); }
    template <class T> T* in(const char* name) const { return window()->findChild<T*>(QLatin1String(name)); }
    QLineEdit* input(DesignInput d) const { return window()->findChild<QLineEdit*>(widgetName(d)); }
    QTableView* table() const { return in<QTableView>("design_table"); }
    design::DesignChart* chart() const { return in<design::DesignChart>("design_chart"); }
    const design::DesignModel* model() const { return static_cast<const design::DesignModel*>(table()->model()); }

    // What the window's own inputs and what it follows give, searched without the window.
    thermal::Design design() const
    {
        return thermal::readDesign(*root.inputs(), root.exchangerTexts().value_or(thermal::ExchangerTexts{}),
                                   window()->texts());
    }
    std::string expectedTable() const { return thermal::designTable(thermal::searchDesign(design())); }
    std::string shownTable() const { return thermal::designTable(*window()->result()); }

    app::MainWindow root;
};

} // namespace

class TestDesignWindow : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void openedOnceFromItsButton();
    void everyControlNamedAndExplained();
    void startingTexts_data();
    void startingTexts();
    void followsLive();
    void newerSearchReplacesOlder();
    void failureShownGreyed_data();
    void failureShownGreyed();
    void tableSortsByNumbers();
    void eachColumnSortsByItsOwnValues_data();
    void eachColumnSortsByItsOwnValues();
    void tableNamesNps();
    void chartPointsPickRows();
    void useThisDesign_data();
    void useThisDesign();
    void copies();
    void tryFins();
    void followsTheMaterial();
    void sheetHasThePageWhileOpen();

  private:
    // The searched table that every row of eachColumnSortsByItsOwnValues sorts: searched on the
    // first row, shown during each and hidden between them, gone after the last.
    std::unique_ptr<Session> sorting_;
};

namespace {

// The columns eachColumnSortsByItsOwnValues sorts, a row each.
const char* const sortedColumns[] = {"inner DN", "inner t (mm)", "outer DN", "outer t (mm)", "v_i (m/s)",
                                     "v_o (m/s)", "Ui (W/(m²·K))", "Uo (W/(m²·K))", "L needed (m)", "hairpins",
                                     "over-design (%)", "dP_i (Pa)", "dP_o (Pa)", "pumping power (W)",
                                     "steel (kg)"};

} // namespace

void TestDesignWindow::init()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible());
}

void TestDesignWindow::cleanup()
{
    if (!sorting_)
        return;
    if (qstrcmp(QTest::currentDataTag(), std::end(sortedColumns)[-1]) == 0) {
        sorting_.reset();
    } else {
        if (sorting_->window())
            sorting_->window()->hide();
        sorting_->root.hide();
    }
}

void TestDesignWindow::openedOnceFromItsButton()
{
    Session s;
    s.calculateWater();
    QPushButton* button = s.button("design_button");
    QVERIFY(button && button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("Design"));
    // Beside "Exchanger", under "Explore", as wide, and clear of everything else in the window.
    QPushButton* exchanger = s.button("exchanger_button");
    QPushButton* explore = s.button("explore_button");
    QCOMPARE(button->y(), exchanger->y());
    QCOMPARE(button->x(), explore->x());
    QCOMPARE(button->width(), explore->width());
    for (QWidget* other : s.root.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (other != button && other->isVisible() && !other->isWindow())
            QVERIFY2(!other->geometry().intersects(button->geometry()), qPrintable(other->objectName()));
    QVERIFY(button->geometry().right() < s.root.width());

    s.open();
    QWidget* first = s.window();
    QVERIFY(first->isWindow() && !first->isModal());
    QCOMPARE(first->windowTitle(), QStringLiteral("Design"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(s.root.findChildren<design::DesignWindow*>().size(), 1);
    QCOMPARE(s.window(), first);

    // Edits reach the main window's texts at once, and outlast the window.
    QSignalSpy changed(&s.root, &app::MainWindow::designTextsChanged);
    s.type(s.input(DesignInput::SectionLength), QStringLiteral("4.5"));
    QCOMPARE(changed.size(), 4); // cleared, then three characters
    QCOMPARE(s.root.designTexts()->section_length, std::string("4.5"));
    first->close();
    QTRY_VERIFY(!s.window());
    QCOMPARE(s.root.designTexts()->section_length, std::string("4.5"));
    s.open();
    QCOMPARE(s.input(DesignInput::SectionLength)->text(), QStringLiteral("4.5"));
    // A case's texts replace the open window's.
    thermal::DesignTexts held = *s.root.designTexts();
    held.dp_max_o = "20";
    s.root.setDesignTexts(held);
    QCOMPARE(s.window()->texts(), held);
    QCOMPARE(s.input(DesignInput::dPMax_o)->text(), QStringLiteral("20"));
}

void TestDesignWindow::everyControlNamedAndExplained()
{
    Session s;
    s.calculateWater();
    s.open();
    for (int i = 0; i < thermal::designInputCount; ++i) {
        const DesignInput d = DesignInput(i);
        QLineEdit* f = s.input(d);
        QVERIFY2(f, qPrintable(widgetName(d)));
        QCOMPARE(f->accessibleName(), QString::fromUtf8(thermal::designInputName(d).data()));
        QVERIFY2(!f->toolTip().isEmpty(), qPrintable(widgetName(d)));
    }
    const std::pair<const char*, const char*> controls[] = {
        {"use_design", "Use this design"}, {"copy_table", "Copy table"}, {"copy_image", "Copy image"},
        {"design_open_exchanger", "Exchanger"}, {"design_table", "Pairings"}, {"design_target", "Target"},
        {"design_progress", "Search progress"},
    };
    for (const auto& [name, accessible] : controls) {
        QWidget* w = s.in<QWidget>(name);
        QVERIFY2(w, name);
        QCOMPARE(w->accessibleName(), QString::fromUtf8(accessible));
        QVERIFY2(!w->toolTip().isEmpty(), name);
    }
    QVERIFY(!s.chart()->accessibleName().isEmpty());
    QVERIFY(!s.chart()->accessibleDescription().isEmpty());
    QCOMPARE(s.button("design_button")->accessibleName(), QStringLiteral("Design"));
    QVERIFY(s.button("design_button")->toolTip().contains(QStringLiteral("Design window")));
    // The table's columns are the copied table's, in its order.
    const std::string header = thermal::designTable(thermal::DesignResult{});
    QStringList columns;
    for (int c = 0; c < s.model()->columnCount(); ++c)
        columns << s.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(columns.join(QLatin1Char('\t')) + QLatin1Char('\n'),
             QString::fromStdString(header.substr(0, header.find('\n') + 1)));
    // The Exchanger window opens from here, where the target is asked.
    QTest::mouseClick(s.in<QPushButton>("design_open_exchanger"), Qt::LeftButton);
    QVERIFY(s.root.exchangerWindow() && s.root.exchangerWindow()->isVisible());
}

void TestDesignWindow::startingTexts_data()
{
    QTest::addColumn<thermal::Model>("model");
    QTest::addColumn<int>("configuration");
    QTest::addColumn<bool>("annulusByMass");
    QTest::addColumn<bool>("held");  // a case gave the design's texts
    QTest::addColumn<bool>("early"); // opened before the first form

    QTest::newRow("classic, both by velocity") << thermal::Model::Classic << 2 << false << false << false;
    QTest::newRow("classic with the form's fouling") << thermal::Model::Classic << 1 << false << false << false;
    QTest::newRow("refined, the annulus by its mass flow") << thermal::Model::Refined << 2 << true << false << false;
    QTest::newRow("a case's texts") << thermal::Model::Classic << 2 << false << true << false;
    QTest::newRow("opened before the form") << thermal::Model::Classic << 2 << false << false << true;
}

void TestDesignWindow::startingTexts()
{
    QFETCH(thermal::Model, model);
    QFETCH(int, configuration);
    QFETCH(bool, annulusByMass);
    QFETCH(bool, held);
    QFETCH(bool, early);
    Session s;
    if (early) {
        s.open();
        QCOMPARE(s.window()->texts().m_i, std::string()); // no pipes yet
    }
    s.root.setModel(model);
    if (annulusByMass) {
        thermal::StreamsTexts streams = s.root.streams();
        streams.annulus.flow = thermal::flowTexts[1];
        streams.annulus.mass_flow = "0.80";
        s.root.setStreams(streams);
    }
    Texts form = thickForm;
    if (thermal::hasFouling(configuration)) {
        form[QStringLiteral("e7")] = QStringLiteral("0.0001");
        form[QStringLiteral("e8")] = QStringLiteral("0.0002");
    }
    s.calculateWater(configuration, form);
    thermal::DesignTexts texts;
    texts.m_i = "0.3";
    texts.m_o = "1.1";
    texts.inner_dn_max = "50";
    if (held)
        s.root.setDesignTexts(texts);
    if (!early)
        s.open();

    if (held) {
        QCOMPARE(s.window()->texts(), texts);
        return;
    }
    // The mass flows the main window's own press finds, ρ·Q of each stream, or the Streams
    // window's in its shortest round-trip form.
    const thermal::Calculation c = thermal::calculateWhole(*s.root.inputs());
    const auto massFlow = [&](thermal::Stream stream) {
        if (const thermal::Road* road = c.classic()) {
            const thermal::Hydraulics h = thermal::hydraulics(*road, configuration);
            return *(stream == thermal::Stream::Inner ? h.inner : h.annulus).m_dot;
        }
        return (*c.refined())[stream].mass_flow;
    };
    const thermal::DesignTexts t = s.window()->texts();
    QCOMPARE(thermal::readNumber(t.m_i), massFlow(thermal::Stream::Inner));
    if (annulusByMass)
        QCOMPARE(t.m_o, std::string("0.8"));
    else
        QCOMPARE(thermal::readNumber(t.m_o), massFlow(thermal::Stream::Annulus));
    QCOMPARE(s.input(DesignInput::SectionLength)->text(), QStringLiteral("6"));
    QCOMPARE(t.R_fi, std::string(thermal::hasFouling(configuration) ? "0.0001" : "0"));
    QCOMPARE(t.R_fo, std::string(thermal::hasFouling(configuration) ? "0.0002" : "0"));
    // The pressure drops limited to about 10 psi each; the pipes' bores open.
    for (const DesignInput d : {DesignInput::dPMax_i, DesignInput::dPMax_o}) {
        QCOMPARE(s.input(d)->text(), QStringLiteral("70"));
        QVERIFY(s.input(d)->toolTip().contains(QStringLiteral("70 kPa (about 10 psi)")));
        QVERIFY(s.input(d)->toolTip().contains(QStringLiteral("empty for no limit")));
    }
    for (const DesignInput d : {DesignInput::InnerDnMin, DesignInput::InnerDnMax, DesignInput::OuterDnMin,
                                DesignInput::OuterDnMax})
        QVERIFY2(s.input(d)->text().isEmpty(), qPrintable(widgetName(d)));
    // The target as the Exchanger window would start: the main window's bulk temperatures as the
    // inlets, rating the typed lengths, which no design can size for.
    QCOMPARE(s.in<QLabel>("design_target")->text(),
             QStringLiteral("Counterflow · T_i,in 60 °C · T_o,in 20 °C · Outlets of the typed lengths"));
    QVERIFY(s.window()->greyed());
    QVERIFY(s.window()->message().startsWith(QStringLiteral("Asked for: ")));
}

void TestDesignWindow::followsLive()
{
    Session s;
    s.calculateWater();
    s.root.setExchangerTexts(innerOutlet);
    s.open();
    s.idle();
    QVERIFY(!s.window()->greyed());
    QCOMPARE(s.shownTable(), s.expectedTable());
    QCOMPARE(s.model()->rowCount(), int(s.window()->result()->pairings.size()));
    QVERIFY(s.window()->message().contains(QStringLiteral("on the front")));
    QCOMPARE(s.in<QLabel>("design_target")->text(),
             QStringLiteral("Counterflow · T_i,in 80 °C · T_o,in 20 °C · Length for an inner outlet: 50 °C"));

    // The main window's roughness, the Exchanger's target, the window's own mass flow and limit:
    // each searches anew.
    const auto edits = std::vector<std::function<void()>>{
        [&] { s.type(s.input(DesignInput::m_i), QStringLiteral("0.2")); },
        [&] { s.type(s.field(QStringLiteral("e_o")), QStringLiteral("0.2")); },
        [&] {
            thermal::ExchangerTexts t = innerOutlet;
            t.target = "40";
            s.root.setExchangerTexts(t);
        },
        [&] { s.type(s.input(DesignInput::dPMax_i), QStringLiteral("5")); },
    };
    for (const auto& edit : edits) {
        const std::string before = s.shownTable();
        edit();
        s.idle();
        QCOMPARE(s.shownTable(), s.expectedTable());
        QVERIFY(s.shownTable() != before);
    }
    // With mass flows of its own, what the design does not read searches nothing: the form's
    // pipes, the lengths, the velocities.
    const auto shown = s.window()->result();
    const thermal::InputTexts typed = *s.root.inputs();
    s.type(s.field(QStringLiteral("e1")), QStringLiteral("16"));
    s.type(s.field(QStringLiteral("L_i")), QStringLiteral("3"));
    s.type(s.field(QStringLiteral("v_o")), QStringLiteral("0.7"));
    QVERIFY(!s.window()->searching());
    QCOMPARE(s.window()->result(), shown);
    // And it wrote into none of what it follows.
    QCOMPARE((*s.root.inputs())[Field::T_bi], typed[Field::T_bi]);
    QCOMPARE(s.root.exchangerTexts()->target, std::string("40"));
}

void TestDesignWindow::newerSearchReplacesOlder()
{
    // The refined models' search takes a while: an edit made while it runs stops it, and only
    // the newer search's result is ever shown.
    Session s;
    s.root.setModel(thermal::Model::Refined);
    thermal::StreamsTexts streams = s.root.streams();
    streams.annulus.fluid = "Engine oil";
    s.root.setStreams(streams);
    s.calculateWater();
    s.root.setExchangerTexts(innerOutlet);
    s.open();
    s.idle();
    QSignalSpy shown(s.table()->model(), &QAbstractItemModel::modelReset);
    s.type(s.input(DesignInput::m_i), QStringLiteral("0.25"));
    QVERIFY(s.window()->searching());
    s.type(s.input(DesignInput::m_o), QStringLiteral("0.9")); // at once: the first searches still run
    s.idle();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(s.window()->texts().m_i, std::string("0.25"));
    QCOMPARE(s.shownTable(), s.expectedTable());
    QVERIFY(!s.in<QProgressBar>("design_progress")->isVisible());
}

void TestDesignWindow::failureShownGreyed_data()
{
    QTest::addColumn<QString>("input");  // a design input's widget, or "" for the Exchanger's question
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // how the message starts

    QTest::newRow("a mass flow that is no number") << "design_m_i" << "fast" << QString::fromUtf8("ṁ_i: ");
    QTest::newRow("a section of no length") << "section_length" << "0" << "Section length: ";
    QTest::newRow("a DN range the wrong way round") << "inner_dn_min" << "100" << "Inner DN to: ";
    QTest::newRow("a question that is not a length") << "" << "" << "Asked for: ";
}

void TestDesignWindow::failureShownGreyed()
{
    QFETCH(QString, input);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Session s;
    s.calculateWater();
    s.root.setExchangerTexts(innerOutlet);
    s.open();
    s.type(s.input(DesignInput::InnerDnMax), QStringLiteral("50"));
    s.idle();
    const auto last = s.window()->result();
    const int rows = s.model()->rowCount();
    s.window()->selectPairing(0);
    QVERIFY(s.in<QPushButton>("use_design")->isEnabled());

    if (input.isEmpty()) {
        thermal::ExchangerTexts rating = innerOutlet;
        rating.mode = thermal::askedTexts[0];
        s.root.setExchangerTexts(rating);
    } else {
        s.type(s.window()->findChild<QLineEdit*>(input), text);
    }
    QVERIFY(!s.window()->searching());
    QVERIFY(s.window()->greyed());
    QVERIFY2(s.window()->message().startsWith(message), qPrintable(s.window()->message()));
    QVERIFY(s.in<QLabel>("design_message")->styleSheet().contains(QStringLiteral("#b00000")));
    // The last result stays whole, greyed, and cannot be used.
    QCOMPARE(s.window()->result(), last);
    QCOMPARE(s.model()->rowCount(), rows);
    QCOMPARE(s.model()->data(s.model()->index(0, 0), Qt::ForegroundRole).value<QColor>(),
             QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    QVERIFY(s.chart()->greyed());
    QCOMPARE(s.window()->selectedPairing(), std::optional<int>(0));
    QVERIFY(!s.in<QPushButton>("use_design")->isEnabled());

    // Mended, it searches again and shows the new result in full colour.
    if (input.isEmpty())
        s.root.setExchangerTexts(innerOutlet);
    else
        s.type(s.window()->findChild<QLineEdit*>(input), input == "design_m_i" ? "0.2" : input == "section_length" ? "3" : "");
    s.idle();
    QVERIFY(!s.window()->greyed());
    QVERIFY(!s.chart()->greyed());
    QVERIFY(!s.model()->data(s.model()->index(0, 0), Qt::ForegroundRole).isValid());
    QCOMPARE(s.shownTable(), s.expectedTable());
    QVERIFY(!s.in<QLabel>("design_message")->styleSheet().contains(QStringLiteral("#b00000")));
}

void TestDesignWindow::tableSortsByNumbers()
{
    Session s;
    s.searchWithSomeOut();
    const design::DesignModel* m = s.model();
    const thermal::DesignResult& r = *s.window()->result();
    QVERIFY(r.feasible < int(r.pairings.size()));
    // The front first, in the search's order.
    for (int row = 0; row < m->rowCount(); ++row)
        QCOMPARE(m->pairingAt(row), row);
    QCOMPARE(m->data(m->index(0, design::DesignModel::frontColumn), Qt::DisplayRole).toString(), QStringLiteral("yes"));
    // A pairing that is out cannot be used; its last column says why it is out.
    s.window()->selectPairing(r.feasible);
    QVERIFY(!s.in<QPushButton>("use_design")->isEnabled());
    QVERIFY(!m->data(m->index(r.feasible, design::DesignModel::columns().size() - 1), Qt::DisplayRole).toString().isEmpty());
    s.window()->selectPairing(0);
    QVERIFY(s.in<QPushButton>("use_design")->isEnabled());

    QHeaderView* header = s.table()->horizontalHeader();
    const QStringList& columns = design::DesignModel::columns();
    const int power = int(columns.indexOf(QStringLiteral("pumping power (W)")));
    const int outerDn = int(columns.indexOf(QStringLiteral("outer DN")));
    for (const int column : {power, outerDn}) {
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
            if (header->sortIndicatorOrder() != order)
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                                  QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
            QCOMPARE(header->sortIndicatorSection(), column);
            // By the numbers, not their text ("10" after "9"), the empty cells last either way, and
            // rows of one number in the search's order.
            const auto value = [&](int row) {
                const thermal::DesignPairing& p = r.pairings[std::size_t(m->pairingAt(row))];
                return column == power ? p.power
                                       : thermal::Maybe(thermal::pipeRows()[std::size_t(p.outer)].dn);
            };
            for (int row = 1; row < m->rowCount(); ++row) {
                const thermal::Maybe a = value(row - 1), b = value(row);
                if (!a) {
                    QVERIFY(!b);
                } else if (b) {
                    QVERIFY(order == Qt::AscendingOrder ? *a <= *b : *a >= *b);
                    if (*a == *b)
                        QVERIFY(m->pairingAt(row - 1) < m->pairingAt(row));
                }
            }
            QCOMPARE(m->data(m->index(0, column), Qt::DisplayRole).toString(),
                     column == power ? design::shownNumber(*value(0)) : QString::number(int(*value(0))));
        }
    }
    // The front column ascending is the search's order again.
    s.table()->sortByColumn(design::DesignModel::frontColumn, Qt::AscendingOrder);
    for (int row = 0; row < m->rowCount(); ++row)
        QCOMPARE(m->pairingAt(row), row);
}

void TestDesignWindow::eachColumnSortsByItsOwnValues_data()
{
    // Each column by its title, its value read from the pairing itself, and how the table
    // writes it.
    QTest::addColumn<QString>("title");
    for (const char* title : sortedColumns)
        QTest::newRow(title) << QString::fromUtf8(title);
}

void TestDesignWindow::eachColumnSortsByItsOwnValues()
{
    QFETCH(QString, title);
    // One search for every column: each row sorts the same table by its own column.
    if (!sorting_) {
        sorting_ = std::make_unique<Session>();
        sorting_->searchWithSomeOut();
    } else {
        sorting_->root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sorting_->root));
        QVERIFY(sorting_->window());
        sorting_->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(sorting_->window()));
    }
    Session& s = *sorting_;
    QVERIFY(s.window() && !s.window()->searching());
    const design::DesignModel* m = s.model();
    const thermal::DesignResult& r = *s.window()->result();
    const int column = int(design::DesignModel::columns().indexOf(title));
    QVERIFY2(column >= 0, qPrintable(title));
    using P = thermal::DesignPairing;
    const auto row = [](int index) { return thermal::pipeRows()[std::size_t(index)]; };
    const std::map<QString, std::function<thermal::Maybe(const P&)>> values{
        {"inner DN", [&](const P& p) { return thermal::Maybe(row(p.inner).dn); }},
        {"inner t (mm)", [&](const P& p) { return thermal::Maybe(row(p.inner).tHundredths / 100.0); }},
        {"outer DN", [&](const P& p) { return thermal::Maybe(row(p.outer).dn); }},
        {"outer t (mm)", [&](const P& p) { return thermal::Maybe(row(p.outer).tHundredths / 100.0); }},
        {"v_i (m/s)", [](const P& p) { return p.v_i; }},
        {"v_o (m/s)", [](const P& p) { return p.v_o; }},
        {"Ui (W/(m²·K))", [](const P& p) { return p.Ui; }},
        {"Uo (W/(m²·K))", [](const P& p) { return p.Uo; }},
        {"L needed (m)", [](const P& p) { return p.L; }},
        {"hairpins", [](const P& p) { return p.hairpins; }},
        {"over-design (%)", [](const P& p) { return p.overDesign ? thermal::Maybe(*p.overDesign * 100) : thermal::Maybe(); }},
        {"dP_i (Pa)", [](const P& p) { return p.dP_i; }},
        {"dP_o (Pa)", [](const P& p) { return p.dP_o; }},
        {"pumping power (W)", [](const P& p) { return p.power; }},
        {"steel (kg)", [](const P& p) { return p.steel; }},
    };
    const auto value = [&](int at) { return values.at(title)(r.pairings[std::size_t(m->pairingAt(at))]); };
    const auto written = [&](double x) {
        if (title.endsWith(QLatin1String("DN")) || title == QLatin1String("hairpins"))
            return QString::number(x, 'f', 0);
        if (title.endsWith(QLatin1String("t (mm)")))
            return QString::fromStdString(thermal::formatHundredths(int(std::lround(x * 100))));
        if (title == QLatin1String("over-design (%)"))
            return QString::number(x, 'f', 1);
        return design::shownNumber(x);
    };
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        s.table()->sortByColumn(column, order);
        int filled = 0;
        for (int at = 0; at < m->rowCount(); ++at) {
            const thermal::Maybe b = value(at);
            // Every cell shows its own pairing's value, or nothing where it has none.
            QCOMPARE(m->data(m->index(at, column), Qt::DisplayRole).toString(), b ? written(*b) : QString());
            if (b)
                ++filled;
            if (at == 0)
                continue;
            const thermal::Maybe a = value(at - 1);
            if (!a)
                QVERIFY2(!b, "a value after an empty cell");
            else if (b)
                QVERIFY2(order == Qt::AscendingOrder ? *a <= *b : *a >= *b, qPrintable(QString::number(at)));
        }
        QVERIFY(filled >= 2);
    }
}

void TestDesignWindow::chartPointsPickRows()
{
    Session s;
    s.calculateWater();
    s.root.setExchangerTexts(innerOutlet);
    s.open();
    s.idle();
    design::DesignChart* chart = s.chart();
    const thermal::DesignResult& r = *s.window()->result();
    QCOMPARE(int(chart->drawn().size()), r.feasible);
    // A front point and the heaviest feasible pairing, each clear of every other point.
    for (const int pairing : {0, r.feasible - 1}) {
        const QPoint at = chart->positionOf(pairing);
        QVERIFY(chart->viewport()->rect().contains(at));
        QCOMPARE(chart->pairingAt(at), std::optional<int>(pairing));
        QMouseEvent move(QEvent::MouseMove, at, chart->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(chart->viewport(), &move);
        QTRY_COMPARE(s.in<QLabel>("design_readout")->text(), chart->pointText(pairing));
        QVERIFY(chart->pointText(pairing).startsWith(design::pairingName(r.pairings[std::size_t(pairing)])));
        QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(s.window()->selectedPairing(), std::optional<int>(pairing));
        QCOMPARE(chart->marked(), std::optional<int>(pairing));
        QVERIFY(s.table()->selectionModel()->isRowSelected(s.model()->rowOf(pairing), {}));
    }
    // A row selected in the table marks its point.
    s.table()->selectRow(1);
    QCOMPARE(chart->marked(), std::optional<int>(s.model()->pairingAt(1)));
    QCOMPARE(design::pairingName(r.pairings[0]).count(QStringLiteral(" × ")), 2);
    QVERIFY(design::pairingName(r.pairings[0]).contains(QStringLiteral(" in DN ")));
}

void TestDesignWindow::useThisDesign_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("configuration"); // the form shown before
    QTest::addColumn<QString>("fouling");   // R_fi typed in the window

    QTest::addColumn<bool>("oneSection"); // the pairing picked needs one hairpin

    QTest::newRow("legs of 6 m, the same form") << "6" << 2 << "0" << false;
    QTest::newRow("one hairpin of 6 m legs") << "6" << 2 << "0" << true;
    QTest::newRow("one hairpin of long legs, another form") << "1000" << 4 << "0" << true;
    QTest::newRow("with fouling: configuration 1") << "6" << 2 << "0.0002" << false;
}

void TestDesignWindow::useThisDesign()
{
    QFETCH(QString, section);
    QFETCH(int, configuration);
    QFETCH(QString, fouling);
    QFETCH(bool, oneSection);
    Session s;
    s.calculateWater(configuration, configuration == 4 ? Texts{{"e1", "25"}, {"e2", "50"}} : thickForm);
    s.root.setExchangerTexts(innerOutlet);
    s.open();
    QVERIFY(!s.in<QPushButton>("use_design")->isEnabled()); // nothing selected
    s.type(s.input(DesignInput::SectionLength), section);
    s.type(s.input(DesignInput::R_fi), fouling);
    s.idle();
    const thermal::InputTexts before = *s.root.inputs();
    const thermal::Design d = s.design();
    const auto shown = s.window()->result();
    // A pairing whose pipes have walls of their own, so that walls swapped would show.
    const auto wallsDiffer = [](const thermal::DesignPairing& p) {
        return thermal::pipeRows()[std::size_t(p.inner)].tHundredths != thermal::pipeRows()[std::size_t(p.outer)].tHundredths;
    };
    int pick = 0;
    while (pick < shown->feasible && ((*shown->pairings[std::size_t(pick)].hairpins == 1) != oneSection
                                      || !wallsDiffer(shown->pairings[std::size_t(pick)])))
        ++pick;
    QVERIFY(pick < shown->feasible);
    const thermal::DesignPairing p = shown->pairings[std::size_t(pick)];
    s.window()->selectPairing(pick);
    QTest::mouseClick(s.in<QPushButton>("use_design"), Qt::LeftButton);

    // The main window holds the pairing's inputs, as a user typing them would have left it, and
    // shows the result of a press of them.
    const thermal::InputTexts typed = thermal::designedInputs(before, d, p);
    const thermal::InputTexts now = *s.root.inputs();
    QCOMPARE(now.configuration, typed.configuration);
    QCOMPARE(now.configuration, fouling == "0" ? 2 : 1);
    for (int i = 0; i < thermal::fieldCount; ++i)
        if (thermal::reads(now.configuration, Field(i)))
            QCOMPARE(now.text[std::size_t(i)], typed.text[std::size_t(i)]);
    QVERIFY(now.streams == typed.streams);
    // Each diameter and wall the one of its own pipe's row, as the table prints it: t₁ the inner
    // pipe's wall, t₂ the outer's.
    const thermal::PipeRow& inner = thermal::pipeRows()[std::size_t(p.inner)];
    const thermal::PipeRow& outer = thermal::pipeRows()[std::size_t(p.outer)];
    const std::pair<Field, int> walls[] = {{Field::e1, inner.diHundredths()}, {Field::e2, outer.diHundredths()},
                                           {Field::e3, inner.doHundredths},   {Field::e4, outer.doHundredths},
                                           {Field::e5, inner.tHundredths},    {Field::e6, outer.tHundredths}};
    for (const auto& [f, hundredths] : walls) {
        QLineEdit* field = s.root.currentForm()->field(f);
        QVERIFY(field);
        QCOMPARE(thermal::readNumber(field->text().toStdString()), hundredths / 100.0);
    }
    const thermal::Calculation press = thermal::calculateWhole(typed);
    QCOMPARE(s.root.findChild<QLabel*>(QStringLiteral("Ui_value"))->text(),
             QString::fromStdString(thermal::shownText(press.classic()->Ui)));
    // The design and its table stay: nothing the design reads has changed.
    QCOMPARE(s.window()->result(), shown);
    QCOMPARE(s.window()->selectedPairing(), std::optional<int>(pick));

    // The Exchanger's texts the main window holds are the row's bank: "Hairpins", the leg, the
    // count and the branches, the question as it was; its sizing of them is the row's.
    const std::optional<thermal::ExchangerTexts> held = s.root.exchangerTexts();
    QVERIFY(held);
    QCOMPARE(*held, thermal::designedExchanger(innerOutlet, d, p));
    QCOMPARE(held->construction, std::string("Hairpins"));
    QCOMPARE(held->hairpin_count, thermal::roundTripText(*p.hairpins));
    QCOMPARE(held->inner_branches, std::to_string(p.inner_branches));
    QCOMPARE(held->annulus_branches, std::to_string(p.annulus_branches));
    const thermal::BankResult again = thermal::bank(now, *held);
    QCOMPARE(double(again.hairpins), *p.hairpins);
    const auto near = [](double a, double b) { return std::abs(a - b) <= 1e-9 * std::abs(b); };
    QVERIFY2(near(again.whole.Ui, *p.Ui), qPrintable(QString::number(again.whole.Ui, 'g', 17)));
}

void TestDesignWindow::copies()
{
    Session s;
    s.calculateWater();
    s.root.setExchangerTexts(innerOutlet);
    s.open();
    s.idle();
    // Sorted by a column, the copy is still the search's table, the front first.
    s.table()->sortByColumn(3, Qt::DescendingOrder);
    QApplication::clipboard()->clear();
    QTest::mouseClick(s.in<QPushButton>("copy_table"), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text().toStdString(), thermal::designTable(*s.window()->result()));
    QCOMPARE(QApplication::clipboard()->text().toStdString(), s.expectedTable());

    QApplication::clipboard()->clear();
    QTest::mouseClick(s.in<QPushButton>("copy_image"), Qt::LeftButton);
    const QImage image = QApplication::clipboard()->image();
    QVERIFY(!image.isNull());
    QCOMPARE(image.size() / image.devicePixelRatio(), s.chart()->size());
}

void TestDesignWindow::sheetHasThePageWhileOpen()
{
    // The calculation sheet lists the design the window shows, and only while it is open.
    Session s;
    s.calculateWater();
    s.root.setExchangerTexts(innerOutlet);
    const auto designPages = [&] {
        int n = 0;
        for (const sheet::Part& part : app::windowSheet(s.root).parts)
            n += part.heading == QStringLiteral("Design");
        return n;
    };
    QCOMPARE(designPages(), 0);
    s.open();
    s.idle();
    s.type(s.input(DesignInput::SectionLength), QStringLiteral("4.5"));
    s.idle();
    QCOMPARE(designPages(), 1);
    const sheet::Part page =
        app::designPart(*s.root.inputs(), s.root.exchangerTexts(), s.window()->texts());
    QVERIFY(page.message.isEmpty());
    QVERIFY(!page.tables.empty());
    // The front, then the twenty pairings after it, of the result the window shows.
    const thermal::DesignResult& shown = *s.window()->result();
    const std::size_t listed = std::min(shown.pairings.size(), std::size_t(shown.front + app::sheetDesignRows));
    QCOMPARE(page.tables.front().rows.size(), listed);
    s.window()->close();
    QCOMPARE(designPages(), 0);
}

void TestDesignWindow::tableNamesNps()
{
    // Beside each DN its NPS and schedule, "1¼ Sch 40", the sizes the picture lacks among them;
    // sorted by the NPS column, the rows run by size, then wall.
    Session s;
    s.calculateWater();
    s.root.setExchangerTexts(innerOutlet);
    s.open();
    s.idle();
    const design::DesignModel* m = s.model();
    const thermal::DesignResult& r = *s.window()->result();
    const QStringList& columns = design::DesignModel::columns();
    const int innerNps = int(columns.indexOf(QStringLiteral("inner NPS")));
    const int outerNps = int(columns.indexOf(QStringLiteral("outer NPS")));
    QCOMPARE(innerNps, int(columns.indexOf(QStringLiteral("inner DN"))) + 1);
    QCOMPARE(outerNps, int(columns.indexOf(QStringLiteral("outer DN"))) + 1);
    const auto row = [](int k) -> const thermal::PipeRow& { return thermal::pipeRows()[std::size_t(k)]; };
    bool added = false;
    for (int k = 0; k < m->rowCount(); ++k) {
        const thermal::DesignPairing& p = r.pairings[std::size_t(m->pairingAt(k))];
        for (const auto& [column, pipe] : {std::pair{innerNps, p.inner}, std::pair{outerNps, p.outer}})
            QCOMPARE(m->data(m->index(k, column), Qt::DisplayRole).toString(),
                     QStringLiteral("%1 Sch %2").arg(QString::fromUtf8(row(pipe).nps), QString::fromUtf8(row(pipe).schedule)));
        added = added || !row(p.inner).pictured || !row(p.outer).pictured;
    }
    QVERIFY(added);
    s.table()->sortByColumn(innerNps, Qt::AscendingOrder);
    for (int k = 1; k < m->rowCount(); ++k) {
        const thermal::PipeRow& a = row(r.pairings[std::size_t(m->pairingAt(k - 1))].inner);
        const thermal::PipeRow& b = row(r.pairings[std::size_t(m->pairingAt(k))].inner);
        QVERIFY(a.dn < b.dn || (a.dn == b.dn && a.tHundredths <= b.tHundredths));
    }
}

QTEST_MAIN(TestDesignWindow)
#include "tst_designwindow.moc"

// The refined model, water in the tube cooling engine oil in the annulus from 100 to 60 °C,
// searched over the inner DN 25 alone.
namespace {
void coolOil(Session& s)
{
    s.root.setModel(thermal::Model::Refined);
    thermal::StreamsTexts streams = s.root.streams();
    streams.annulus.fluid = "Engine oil";
    s.root.setStreams(streams);
    s.root.setExchangerTexts(thermal::ExchangerTexts{"Counterflow", "20", "100", "Length for an annulus outlet", "60"});
    s.type(s.input(DesignInput::m_i), QStringLiteral("0.5"));
    s.type(s.input(DesignInput::m_o), QStringLiteral("0.8"));
    s.type(s.input(DesignInput::InnerDnMin), QStringLiteral("25"));
    s.type(s.input(DesignInput::InnerDnMax), QStringLiteral("25"));
}
} // namespace

void TestDesignWindow::tryFins()
{
    // The bundle's menu starts "Bare, as the form" and is disabled with Classic, saying why.
    Session s;
    s.calculateWater();
    s.open();
    auto* bundle = s.in<QComboBox>("design_bundle");
    QVERIFY(bundle);
    QCOMPARE(bundle->currentText(), QStringLiteral("Bare, as the form"));
    QVERIFY(!bundle->isEnabled());
    QVERIFY(bundle->toolTip().contains(QStringLiteral("Classic model takes one bare tube")));
    // With the refined model, water in the tube cooling engine oil: "Try fins" over DN 25 in
    // DN 80, each pairing also with the fins that fit it.
    coolOil(s);
    s.type(s.input(DesignInput::OuterDnMin), QStringLiteral("80"));
    s.type(s.input(DesignInput::OuterDnMax), QStringLiteral("80"));
    QVERIFY(bundle->isEnabled());
    QVERIFY(!bundle->toolTip().contains(QStringLiteral("Classic")));
    bundle->setCurrentIndex(1);
    QCOMPARE(bundle->currentText(), QStringLiteral("Try fins"));
    QVERIFY(s.window()->texts().try_fins);
    s.idle();
    const auto shown = s.window()->result();
    QVERIFY(shown->fins);
    QCOMPARE(s.shownTable(), s.expectedTable());
    // The table's columns are the copied table's, "fins" after "branches", each row's fins said.
    const std::string header = s.shownTable().substr(0, s.shownTable().find('\n'));
    QStringList columns;
    for (int c = 0; c < s.model()->columnCount(); ++c)
        columns << s.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(columns.join(QLatin1Char('\t')).toStdString(), header);
    const int fins = int(columns.indexOf(QStringLiteral("fins")));
    QCOMPARE(fins, int(columns.indexOf(QStringLiteral("branches"))) + 1);
    // Each column as wide as its title, the fins' as their longest text: the column the fins
    // stand in and every one after it kept the widths of the bare table's, one to the left, and
    // cut "over-design (%)", "pumping power (W)" and the fins themselves.
    auto* table = s.in<QTableView>("design_table");
    const QFontMetrics titles(table->horizontalHeader()->font());
    for (int c = 0; c + 1 < int(columns.size()); ++c)
        QVERIFY2(table->columnWidth(c) >= titles.horizontalAdvance(columns[c]) + 24, qPrintable(columns[c]));
    thermal::DesignPairing widest;
    widest.bundle = thermal::readBundle({"1", "36", "12.7", "0.9"});
    const QString longest = QString::fromStdString(thermal::finsText(widest));
    QFont bold = table->font();
    bold.setBold(true); // as the front's rows are
    // With the 12 pixels beside its text that every other cell is given.
    QVERIFY2(table->columnWidth(fins) >= QFontMetrics(bold).horizontalAdvance(longest) + 12, qPrintable(longest));
    // The header's arrow stays on "front", which the rows are still sorted by, one further right.
    QCOMPARE(columns[table->horizontalHeader()->sortIndicatorSection()], QStringLiteral("front"));
    // Sorted by the fins, then bare again: the fins are gone, the rows in the search's order.
    table->horizontalHeader()->setSortIndicator(fins, Qt::DescendingOrder);
    bundle->setCurrentIndex(0);
    s.idle();
    QVERIFY(!s.window()->result()->fins);
    QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), design::DesignModel::frontColumn);
    QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    for (int row = 0; row < s.model()->rowCount(); ++row)
        QCOMPARE(s.model()->pairingAt(row), row);
    bundle->setCurrentIndex(1);
    s.idle();
    QVERIFY(s.window()->result()->fins);
    int pick = -1;
    for (int row = 0; row < s.model()->rowCount(); ++row) {
        const thermal::DesignPairing& p = shown->pairings[std::size_t(s.model()->pairingAt(row))];
        QCOMPARE(s.model()->data(s.model()->index(row, fins), Qt::DisplayRole).toString().toStdString(),
                 thermal::finsText(p));
        if (pick < 0 && p.feasible() && p.bundle.fins > 0 && std::round(p.bundle.height * 1000) == 19)
            pick = s.model()->pairingAt(row);
    }
    QVERIFY(pick >= 0);
    // "Use this design" sets the Tubes and fins window's texts to the row's fins, as well as the
    // pipes and the bank.
    const thermal::DesignPairing p = shown->pairings[std::size_t(pick)];
    const thermal::InputTexts before = *s.root.inputs();
    const thermal::Design d = s.design();
    s.window()->selectPairing(pick);
    QTest::mouseClick(s.in<QPushButton>("use_design"), Qt::LeftButton);
    const thermal::BundleTexts set = s.root.bundle();
    QCOMPARE(set, (thermal::BundleTexts{"1", std::to_string(p.bundle.fins), "19", "0.9"}));
    QCOMPARE(set, thermal::designedInputs(before, d, p).bundle);
    QCOMPARE(*s.root.exchangerTexts(), thermal::designedExchanger(*s.root.exchangerTexts(), d, p));
    // The Exchanger's sizing of the bank the main window now holds is the row's.
    const thermal::BankResult again = thermal::bank(*s.root.inputs(), *s.root.exchangerTexts());
    QCOMPARE(double(again.hairpins), *p.hairpins);
    QVERIFY2(std::abs(again.whole.Uo - *p.Uo) <= 1e-9 * *p.Uo, qPrintable(QString::number(again.whole.Uo, 'g', 17)));
}

void TestDesignWindow::followsTheMaterial()
{
    // The tube's material is read by the refined roads (the wall's and the fins' k) and weighs the
    // metal: another one searches anew.
    Session s;
    s.calculateWater();
    s.open();
    coolOil(s);
    // One outer size: each search of this refined case over every outer pipe takes most of a
    // minute under the sanitizers.
    s.type(s.input(DesignInput::OuterDnMin), QStringLiteral("80"));
    s.type(s.input(DesignInput::OuterDnMax), QStringLiteral("80"));
    s.idle();
    const std::string steel = s.shownTable();
    QCOMPARE(s.window()->result()->material, thermal::defaultMaterial);
    s.root.setMaterial(QStringLiteral("Copper"));
    s.idle();
    QCOMPARE(s.window()->result()->material, thermal::Material::Copper);
    QCOMPARE(s.shownTable(), s.expectedTable());
    QVERIFY(s.shownTable() != steel);
}
