#include "app/mainwindow.h"

#include "app/casecontrol.h"
#include "app/helpwindow.h"
#include "app/reportcontrol.h"
#include "app/returnkey.h"
#include "explore/explorewindow.h"

#include "form/style.h"
#include "form/tooltips.h"
#include "pictures/display.h"
#include "reference/charts.h"
#include "thermal/properties.h"
#include "thermal/streams.h"
#include "thermal/unittexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QSettings>
#include <QShortcut>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace app {
namespace {

using thermal::Field;

struct FirstStageRow {
    Field field;
    const char16_t* caption;
    QPoint captionAt;
    QPoint entryAt;
};

// The captions' spacing around "=" differs from row to row; they are kept as the program has
// always shown them.
const FirstStageRow firstStageRows[] = {
    {Field::L_i, u"Length of inner tube, L_i(m)=", {10, 140}, {300, 140}},
    {Field::L_o, u"Length of outer tube, L_o(m)=", {350, 140}, {650, 140}},
    {Field::e_i, u"Roughness height for inner pipe, ε_i(mm) =", {10, 170}, {300, 170}},
    {Field::e_o, u"Roughness height for outer pipe, ε_o(mm) =", {350, 170}, {650, 170}},
    {Field::T_bi, u"Bulk mean fluid temp for inner tube, T_bi(°C) =", {10, 200}, {300, 200}},
    {Field::T_bo, u"Bulk mean fluid temp for outer tube, T_bo(°C) =", {350, 200}, {650, 200}},
    {Field::v_i, u"Inner fluid velocity, v_i(m/s)=", {10, 230}, {300, 230}},
    {Field::v_o, u"Outer fluid velocity, v_o(m/s)=", {350, 230}, {650, 230}},
};

const QString unitsKey = QStringLiteral("units");

QSettings unitsSettings()
{
    return QSettings(QStringLiteral("double-pipe-u"), QStringLiteral("double-pipe-u"));
}

QComboBox* placeMenu(QWidget* parent, const char* name, const QStringList& entries, QPoint at)
{
    auto* menu = new QComboBox(parent);
    menu->setObjectName(QLatin1String(name));
    menu->addItems(entries);
    menu->setCurrentIndex(0);
    menu->adjustSize();
    menu->move(at);
    return menu;
}

// Shows `window`, one of the main window's own, in front of the others.
void toFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

QString firstStageCaption(Field f, thermal::UnitSystem units)
{
    for (const FirstStageRow& row : firstStageRows)
        if (row.field == f)
            return form::captionIn(QString::fromUtf16(row.caption), thermal::quantityOf(thermal::inputId(f)), units);
    return {};
}

MainWindow::MainWindow()
{
    setObjectName(QStringLiteral("root"));
    setWindowTitle(QStringLiteral("Double Pipe U"));
    resize(1500, 725);

    using form::placeLabel;
    using form::timesFont;
    placeLabel(this, QStringLiteral("heading"), QStringLiteral("Determination of U of a double Pipe "),
               timesFont(20, true, true), Qt::blue, {120, 5});
    placeLabel(this, QStringLiteral("section"), QStringLiteral("Inputs:"), timesFont(18, true, true),
               Qt::red, {5, 50});
    placeLabel(this, QStringLiteral("prompt"), QStringLiteral("Select a fluid:"), timesFont(14),
               QColor("maroon"), {50, 90});

    QStringList fluids;
    for (const thermal::ClassicFluidEntry& fluid : thermal::classicFluids)
        fluids << QString::fromUtf8(fluid.text);
    popupMenu_ = placeMenu(this, "popupMenu", fluids, {200, 80});
    firstStage_.fluid = popupMenu_;
    connect(popupMenu_, &QComboBox::currentIndexChanged, this, &MainWindow::inputsChanged);
    firstStage_.explore = [this] { explore(); };
    firstStage_.exchanger = [this] { exchanger(); };
    // Into the form shown when the row is chosen, which may be another than the one whose button
    // opened the pipe-size window.
    firstStage_.usePipe = [this](reference::Pipe pipe, const thermal::PipeRow& row) {
        if (form_)
            form_->usePipe(pipe, row);
    };

    // The units of the last run; SI where none was chosen, or the setting is not a system's.
    if (const std::optional<thermal::UnitSystem> remembered =
            thermal::unitSystemOf(unitsSettings().value(unitsKey).toString().toStdString()))
        units_ = *remembered;
    firstStage_.units = &units_;
    // The fins' starting size, 12.7 × 0.9 mm, in the units typed.
    thermal::convertTexts(bundle_, thermal::UnitSystem::SI, units_, &unitMemory_);

    for (const FirstStageRow& row : firstStageRows) {
        const QString caption = firstStageCaption(row.field, units_);
        const QString name = QString::fromUtf8(thermal::fieldName(row.field).data());
        captions_[static_cast<int>(row.field)] =
            form::placeCaptionBefore(this, name + QStringLiteral("_caption"), caption, row.captionAt, row.entryAt.x());
        QLineEdit* field = form::placeField(this, name, 5, row.entryAt, caption);
        // Once a form is shown, Return here calculates too.
        connect(field, &QLineEdit::returnPressed, this, [this] {
            if (form_)
                form_->solve3();
        });
        connect(field, &QLineEdit::textChanged, this, &MainWindow::inputsChanged);
        firstStage_.fields[static_cast<int>(row.field)] = field;
    }

    // The band between the velocity row and the configuration menu: the model, the Streams
    // window and one line on the streams.
    streams_ = startingStreams(popupMenu_->currentText().toStdString());
    form::placeCaption(this, QStringLiteral("model_caption"), QStringLiteral("Model:"), {10, 268});
    QStringList models;
    for (std::string_view text : thermal::modelTexts)
        models << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    modelMenu_ = placeMenu(this, "model", models, {70, 264});
    modelMenu_->setAccessibleName(QStringLiteral("Model"));
    connect(modelMenu_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            setModel(static_cast<thermal::Model>(index));
    });
    auto* streamsButton = new QPushButton(QStringLiteral("Streams…"), this);
    streamsButton->setObjectName(QStringLiteral("streams_button"));
    streamsButton->setAccessibleName(QStringLiteral("Streams"));
    streamsButton->adjustSize();
    // Over "Tubes and fins…", the two as wide as the wider, their lines beside them.
    streamsButton->move(modelMenu_->geometry().right() + 8, 254);
    connect(streamsButton, &QPushButton::clicked, this, [this] { openStreams(); });
    // The tubes and their fins, beside the streams.
    bundleButton_ = new QPushButton(QStringLiteral("Tubes and fins…"), this);
    bundleButton_->setObjectName(QStringLiteral("bundle_button"));
    bundleButton_->setAccessibleName(QStringLiteral("Tubes and fins"));
    bundleButton_->adjustSize();
    const int buttons = std::max(streamsButton->width(), bundleButton_->width());
    streamsButton->resize(buttons, streamsButton->height());
    bundleButton_->resize(buttons, bundleButton_->height());
    bundleButton_->move(streamsButton->x(), streamsButton->geometry().bottom() + 1);
    connect(bundleButton_, &QPushButton::clicked, this, [this] { openBundle(); });
    // Up to the schematic's edge: a line a stream where one does not hold both, the bundle's
    // line under them.
    streamsSummary_ = form::placeCaption(this, QStringLiteral("streams_summary"), QString(),
                                         {bundleButton_->geometry().right() + 8, 268});
    bundleSummary_ = form::placeCaption(this, QStringLiteral("bundle_summary"), QString(),
                                        {bundleButton_->geometry().right() + 8, 282});
    // Streams never given their own follow the fluid menu, as they started.
    connect(popupMenu_, &QComboBox::currentIndexChanged, this, [this] {
        for (const thermal::ClassicFluidEntry& fluid : thermal::classicFluids)
            if (streams_ == startingStreams(fluid.text)) {
                setStreams(startingStreams(popupMenu_->currentText().toStdString()));
                return;
            }
    });
    // The tube's material under the fluid menu, its caption in the menu's column and the menu in
    // the entries' column, between the buttons above and the first stage below: the model band
    // has no room beside the streams' line. Only the refined models read it, as only Classic
    // reads the fluid menu.
    form::placeCaption(this, QStringLiteral("material_caption"), QStringLiteral("Tube material:"), {200, 113});
    QStringList materials;
    for (const thermal::MaterialEntry& m : thermal::materials)
        materials << QString::fromUtf8(m.text.data(), static_cast<qsizetype>(m.text.size()));
    materialMenu_ = placeMenu(this, "material", materials, {300, 112});
    materialMenu_->setAccessibleName(QStringLiteral("Tube material"));
    connect(materialMenu_, &QComboBox::currentIndexChanged, this, &MainWindow::inputsChanged);
    firstStage_.material = materialMenu_;
    // The units every text is typed in and every result shown in, beside the tube material: the
    // model band has no room left.
    QStringList systems;
    for (std::string_view text : thermal::unitSystemTexts)
        systems << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QLabel* unitsCaption = form::placeCaption(this, QStringLiteral("units_caption"), QStringLiteral("Units:"),
                                              {materialMenu_->geometry().right() + 14, 113});
    unitsMenu_ = placeMenu(this, "units", systems, {unitsCaption->geometry().right() + 6, materialMenu_->y()});
    unitsMenu_->setAccessibleName(QStringLiteral("Units"));
    unitsMenu_->setCurrentIndex(static_cast<int>(units_));
    // The user's choice is remembered; a case opened in other units changes the menu, not it.
    connect(unitsMenu_, &QComboBox::activated, this, [this](int index) {
        if (index < 0)
            return;
        setUnits(static_cast<thermal::UnitSystem>(index));
        unitsSettings().setValue(unitsKey, unitsMenu_->currentText());
    });
    firstStage_.model = &model_;
    firstStage_.streams = &streams_;
    firstStage_.bundle = &bundle_;
    firstStage_.markStreams = [this](thermal::Marks marks) {
        streamMarks_ = marks;
        if (streamsWindow_)
            streamsWindow_->mark(marks);
        if (bundleWindow_)
            bundleWindow_->mark(marks);
    };

    QStringList configurations;
    for (std::string_view text : thermal::configurationTexts)
        configurations << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    popupMenu1_ = placeMenu(this, "popupMenu1", configurations, {10, 300});
    firstStage_.configuration = popupMenu1_;
    connect(popupMenu1_, &QComboBox::currentIndexChanged, this, &MainWindow::inputsChanged);
    // The results shown say so as soon as they no longer belong to the inputs.
    connect(this, &MainWindow::inputsChanged, this, [this] {
        if (form_)
            form_->refreshStale();
    });

    auto* b = new QPushButton(QStringLiteral("Enter inputs"), this);
    b->setObjectName(QStringLiteral("b"));
    b->adjustSize();
    b->move(340, 300);
    connect(b, &QPushButton::clicked, this, [this] { solve(); });

    auto* banner = pictures::display(this, QSize(400, 80), QPoint(880, 620),
                                     pictures::Picture::Banner, QPoint(5, 8));
    banner->setObjectName(QStringLiteral("C7"));

    report_ = new ReportControl(this);

    // Under "Explore", beside "Exchanger", which the results place right of the banner in a
    // column as wide as the wider of "Copy results" and "Explore": the room under "Explore" is
    // free with or without results.
    auto* designButton = new QPushButton(QStringLiteral("Design"), this);
    designButton->setObjectName(QStringLiteral("design_button"));
    designButton->setAccessibleName(QStringLiteral("Design"));
    designButton->setAccessibleDescription(
        QStringLiteral("Opens the Design window: every pairing of standard pipes sized for the exchanger's target"));
    designButton->setToolTip(QStringLiteral("Opens the Design window: which pipes? Every pairing of the standard "
                                            "pipe table sized in whole sections for the Exchanger window's target, "
                                            "with its steel and pumping power, and the pairings no other beats "
                                            "in both."));
    int resultsColumn = 0;
    for (const QString& text : {QStringLiteral("Copy results"), QStringLiteral("Explore")})
        resultsColumn = std::max(resultsColumn, QPushButton(text).sizeHint().width());
    designButton->setGeometry(1290 + resultsColumn + 6, 672, resultsColumn, designButton->sizeHint().height());
    connect(designButton, &QPushButton::clicked, this, [this] { design(); });

    auto* helpButton = new QPushButton(QStringLiteral("Help"), this);
    helpButton->setObjectName(QStringLiteral("help_button"));
    helpButton->setAccessibleName(QStringLiteral("Help"));
    helpButton->adjustSize();
    helpButton->move(400, 84);
    connect(helpButton, &QPushButton::clicked, this, [this] { help(); });
    // F1 from any window of the program.
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    helpKey->setContext(Qt::ApplicationShortcut);
    connect(helpKey, &QShortcut::activated, this, [this] { help(); });

    showUnits();
    form::describe(this);
    focusFirstField();
    pressButtonsWithReturn();

    // Ctrl+C copies the results, unless a field has text selected to copy.
    auto* copy = new QShortcut(QKeySequence::Copy, this);
    connect(copy, &QShortcut::activated, this, [this] {
        if (form_)
            form_->copyResults();
    });
    QApplication::instance()->installEventFilter(this);

    cases_ = new CaseControl(this);
    showStreams();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A field takes Ctrl+C for itself even with nothing selected; without a selection it is
    // passed over, so that the window's shortcut copies the results instead.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (field && isAncestorOf(field) && !field->hasSelectedText()
            && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::focusFirstField()
{
    // Its border shows the focus.
    firstStage_.fields[0]->setFocus();
}

QString MainWindow::tkvar1() const { return popupMenu_->currentText(); }

QString MainWindow::tkvar2() const { return popupMenu1_->currentText(); }

void MainWindow::solve()
{
    const int configuration = popupMenu1_->currentIndex() + 1; // entries are 1 to 4, in order
    if (configuration < 1)
        return; // the menu offers only the four texts
    delete form_;
    form_ = new form::SecondStageForm(this, configuration, firstStage_);
    for (int i = 0; i < 8; ++i)
        if (QLineEdit* field = form_->field(Field(int(Field::e1) + i)))
            connect(field, &QLineEdit::textChanged, this, &MainWindow::inputsChanged);
    form_->field(thermal::Field::e1)->setFocus();
    emit inputsChanged();
}

void MainWindow::removeForm()
{
    if (!form_)
        return;
    delete form_;
    form_ = nullptr;
    emit inputsChanged();
}

std::optional<thermal::InputTexts> MainWindow::inputs() const
{
    if (!form_)
        return std::nullopt;
    return form_->siInputs(); // the model and the streams with it (FirstStage::inputs)
}

thermal::StreamsTexts MainWindow::startingStreams(std::string_view fluid)
{
    thermal::StreamsTexts streams = thermal::startingStreams(fluid);
    thermal::convertTexts(streams, thermal::UnitSystem::SI, units_, &unitMemory_);
    return streams;
}

void MainWindow::setUnits(thermal::UnitSystem units)
{
    if (units == units_)
        return;
    const thermal::UnitSystem before = units_;
    units_ = units;
    unitsMenu_->setCurrentIndex(static_cast<int>(units));
    const auto convert = [&](QLineEdit* field, Field f) {
        const std::string text = field->text().toStdString();
        const thermal::InputId id = thermal::inputId(f);
        const std::string converted =
            unitMemory_.convert(static_cast<int>(id), thermal::quantityOf(id), before, units, text);
        if (converted != text) {
            // One inputsChanged() for the whole switch, at its end, rather than every window
            // following every field.
            const QSignalBlocker quiet(field);
            field->setText(QString::fromStdString(converted));
            field->setCursorPosition(0);
        }
    };
    for (int i = 0; i < 8; ++i)
        convert(firstStage_.fields[i], Field(i));
    if (form_)
        for (int i = int(Field::e1); i < thermal::fieldCount; ++i)
            if (QLineEdit* field = form_->field(Field(i)))
                convert(field, Field(i));
    // Held texts, the open windows' among them, follow before any window shows them again.
    thermal::StreamsTexts streams = streams_;
    thermal::convertTexts(streams, before, units, &unitMemory_);
    if (auto* window = qobject_cast<explore::ExploreWindow*>(explore_.data())) {
        window->setUnits(units, unitMemory_);
        showExploreUnits();
    }
    if (exchanger_)
        exchanger_->setUnits(units, unitMemory_);
    else if (exchangerTexts_)
        thermal::convertTexts(*exchangerTexts_, before, units, &unitMemory_);
    if (design_)
        design_->setUnits(units, unitMemory_);
    else if (designTexts_)
        thermal::convertTexts(*designTexts_, before, units, &unitMemory_);
    streams_ = streams;
    if (streamsWindow_) {
        streamsWindow_->setUnits(units);
        streamsWindow_->setTexts(streams_);
    }
    thermal::convertTexts(bundle_, before, units, &unitMemory_);
    if (bundleWindow_) {
        bundleWindow_->setUnits(units);
        bundleWindow_->setTexts(bundle_);
    }
    showUnits();
    if (form_)
        form_->showUnits();
    reference::showUnits(this, units);
    emit unitsChanged();
    emit exchangerTextsChanged();
    emit designTextsChanged();
    emit inputsChanged();
}

void MainWindow::showUnits()
{
    for (const FirstStageRow& row : firstStageRows) {
        const int i = static_cast<int>(row.field);
        const QString caption = firstStageCaption(row.field, units_);
        form::setCaptionBefore(captions_[i], caption, row.entryAt.x());
        firstStage_.fields[i]->setAccessibleName(caption);
        const QString name = QString::fromUtf8(thermal::fieldName(row.field).data());
        firstStage_.fields[i]->setToolTip(form::toolTip(name, 0, units_));
    }
    showStreams();
}

void MainWindow::setModel(thermal::Model model)
{
    if (model == model_)
        return;
    model_ = model;
    modelMenu_->setCurrentIndex(static_cast<int>(model));
    showStreams();
    emit inputsChanged();
}

QString MainWindow::material() const { return materialMenu_->currentText(); }

void MainWindow::setMaterial(const QString& text)
{
    // Only the menu's own entries: a case file's are checked when it is read.
    if (const int index = materialMenu_->findText(text); index >= 0)
        materialMenu_->setCurrentIndex(index);
}

void MainWindow::setStreams(const thermal::StreamsTexts& streams)
{
    if (streams == streams_)
        return;
    streams_ = streams;
    if (streamsWindow_)
        streamsWindow_->setTexts(streams_);
    showStreams();
    emit inputsChanged();
}

void MainWindow::showStreams()
{
    const bool refined = model_ != thermal::Model::Classic;
    const QString summary = streams::summary(model_, streams_, units_);
    const int room = 696 - streamsSummary_->x();
    // In the smaller face, a line a stream where one does not hold both, the bundle's line under
    // them: clear of the configuration menu.
    const bool oneLine = QFontMetrics(form::timesFont(10)).horizontalAdvance(summary) + 2 <= room;
    // Three lines in a face smaller still.
    const int points = oneLine ? 10 : 9;
    streamsSummary_->setFont(form::timesFont(points));
    streamsSummary_->setText(oneLine ? summary : QString(summary).replace(QStringLiteral(" · "), QStringLiteral("\n")));
    streamsSummary_->adjustSize();
    streamsSummary_->move(streamsSummary_->x(), oneLine ? 257 : 250);
    streamsSummary_->setAccessibleName(summary);
    const QString bundle = streams::bundleSummary(model_, bundle_, units_);
    bundleSummary_->setFont(form::timesFont(points));
    bundleSummary_->setText(bundle);
    bundleSummary_->adjustSize();
    // Over the label's margins: the three lines as close as a paragraph's.
    bundleSummary_->move(bundleSummary_->x(), streamsSummary_->geometry().bottom() - 3);
    bundleSummary_->setAccessibleName(bundle);
    bundleButton_->setToolTip(form::toolTip(refined ? QStringLiteral("bundle_button")
                                                    : QStringLiteral("bundle_button_classic")));
    if (bundleWindow_)
        bundleWindow_->setModel(model_);
    // The refined models read each stream's own fluid, and a mass flow in place of a velocity.
    popupMenu_->setEnabled(!refined);
    popupMenu_->setToolTip(form::toolTip(refined ? QStringLiteral("popupMenu_refined") : QStringLiteral("popupMenu")));
    // Classic takes the steel of k = 60 W/(m·K), whatever the menu holds.
    materialMenu_->setEnabled(refined);
    materialMenu_->setToolTip(
        form::toolTip(refined ? QStringLiteral("material") : QStringLiteral("material_classic"), 0, units_));
    if (auto* streamsButton = findChild<QPushButton*>(QStringLiteral("streams_button"), Qt::FindDirectChildrenOnly))
        streamsButton->setToolTip(form::toolTip(streamsButton->objectName(), 0, units_));
    const thermal::Marks unread = refined ? thermal::unreadFields(streams_) : 0;
    for (const Field f : {Field::v_i, Field::v_o}) {
        QLineEdit* field = firstStage_.fields[static_cast<int>(f)];
        const bool read = !(unread & thermal::bit(f));
        field->setEnabled(read);
        const QString name = QString::fromUtf8(thermal::fieldName(f).data());
        field->setToolTip(form::toolTip(read ? name : name + QStringLiteral("_unread"), 0, units_));
    }
    if (streamsWindow_)
        streamsWindow_->setModel(model_);
}

void MainWindow::openStreams()
{
    if (!streamsWindow_) {
        auto* window = new streams::StreamsWindow(this, streams_, model_, units_);
        connect(window, &streams::StreamsWindow::textsEdited, this, [this, window] {
            streams_ = window->texts();
            showStreams();
            emit inputsChanged();
        });
        window->mark(streamMarks_);
        streamsWindow_ = window;
    }
    toFront(streamsWindow_);
}

void MainWindow::setBundle(const thermal::BundleTexts& bundle)
{
    if (bundle == bundle_)
        return;
    bundle_ = bundle;
    if (bundleWindow_)
        bundleWindow_->setTexts(bundle_);
    showStreams();
    emit inputsChanged();
}

void MainWindow::openBundle()
{
    if (!bundleWindow_) {
        auto* window = new streams::BundleWindow(this, bundle_, model_, units_);
        connect(window, &streams::BundleWindow::textsEdited, this, [this, window] {
            bundle_ = window->texts();
            showStreams();
            emit inputsChanged();
        });
        window->mark(streamMarks_);
        bundleWindow_ = window;
    }
    toFront(bundleWindow_);
}

void MainWindow::showExploreUnits()
{
    // Its tabs' tip names the temperatures' step in the units shown.
    if (auto* tabs = explore_ ? explore_->findChild<QWidget*>(QStringLiteral("tabs")) : nullptr)
        tabs->setToolTip(form::toolTip(tabs->objectName(), 0, units_));
}

void MainWindow::explore()
{
    // One window at a time; it reads the fields on every change and never writes to them.
    if (!explore_) {
        auto* window = new explore::ExploreWindow(this, [this] { return inputs(); }, units_);
        connect(this, &MainWindow::inputsChanged, window, &explore::ExploreWindow::follow);
        form::describe(window);
        explore_ = window;
        showExploreUnits();
    }
    explore_->show();
    explore_->raise();
    explore_->activateWindow();
}

void MainWindow::exchanger()
{
    if (!exchanger_) {
        // The held texts of a case; else the main window's bulk temperatures as the inlets.
        const thermal::ExchangerTexts texts = exchangerTexts_.value_or(startingExchangerTexts());
        auto* window = new ::exchanger::ExchangerWindow(this, [this] { return inputs(); }, texts, units_);
        connect(this, &MainWindow::inputsChanged, window, &::exchanger::ExchangerWindow::follow);
        // Held as they change, so that they outlast the window.
        exchangerTexts_ = window->texts();
        connect(window, &::exchanger::ExchangerWindow::textsChanged, this, [this, window] {
            exchangerTexts_ = window->texts();
            emit exchangerTextsChanged();
        });
        exchanger_ = window;
    }
    exchanger_->show();
    exchanger_->raise();
    exchanger_->activateWindow();
}

thermal::ExchangerTexts MainWindow::startingExchangerTexts() const
{
    thermal::ExchangerTexts texts;
    texts.T_i_in = firstStage_.fields[static_cast<int>(Field::T_bi)]->text().toStdString();
    texts.T_o_in = firstStage_.fields[static_cast<int>(Field::T_bo)]->text().toStdString();
    return texts;
}

std::optional<thermal::ExchangerTexts> MainWindow::exchangerTexts() const
{
    if (exchanger_)
        return exchanger_->texts();
    return exchangerTexts_;
}

void MainWindow::help()
{
    if (!help_)
        help_ = new HelpWindow(this);
    help_->show();
    help_->raise();
    help_->activateWindow();
}

void MainWindow::setExchangerTexts(const std::optional<thermal::ExchangerTexts>& texts)
{
    exchangerTexts_ = texts;
    // A case without an exchanger part starts the open window over, as a window opened now
    // would start: nothing of the case before stays.
    if (exchanger_)
        exchanger_->setTexts(texts.value_or(startingExchangerTexts()));
    emit exchangerTextsChanged();
}

thermal::InputTexts MainWindow::designInputs() const
{
    return form_ ? form_->siInputs() : thermal::inSI(firstStage_.inputs(), units_);
}

thermal::DesignTexts MainWindow::startingDesignTexts()
{
    thermal::DesignTexts texts = thermal::startingDesign(designInputs());
    thermal::convertTexts(texts, thermal::UnitSystem::SI, units_, &unitMemory_);
    return texts;
}

void MainWindow::design()
{
    if (!design_) {
        // The held texts of a case or of the window's last opening; else what the main window
        // gives.
        const thermal::DesignTexts texts = designTexts_.value_or(startingDesignTexts());
        design::Sources sources;
        sources.inputs = [this] { return std::optional(designInputs()); };
        sources.exchanger = [this] { return exchangerTexts().value_or(startingExchangerTexts()); };
        sources.use = [this](const thermal::InputTexts& in, const thermal::ExchangerTexts& exchanger) {
            useDesign(in, exchanger);
        };
        sources.openExchanger = [this] { exchanger(); };
        // Texts of its own keep their mass flows; else they follow the main window's until typed.
        auto* window = new design::DesignWindow(this, std::move(sources), texts, !designTexts_, units_);
        connect(this, &MainWindow::inputsChanged, window, &design::DesignWindow::follow);
        connect(this, &MainWindow::exchangerTextsChanged, window, &design::DesignWindow::follow);
        // Held as they change, so that they outlast the window.
        designTexts_ = window->texts();
        connect(window, &design::DesignWindow::textsChanged, this, [this, window] {
            designTexts_ = window->texts();
            emit designTextsChanged();
        });
        design_ = window;
    }
    design_->show();
    design_->raise();
    design_->activateWindow();
}

std::optional<thermal::DesignTexts> MainWindow::designTexts() const
{
    if (design_)
        return design_->texts();
    return designTexts_;
}

void MainWindow::setDesignTexts(const std::optional<thermal::DesignTexts>& texts)
{
    designTexts_ = texts;
    // The same for the design: without one of the case's, the window starts over, its mass
    // flows following the main window's again.
    if (design_)
        design_->setTexts(texts.value_or(startingDesignTexts()), !texts);
    emit designTextsChanged();
}

void MainWindow::useDesign(const thermal::InputTexts& siIn, const thermal::ExchangerTexts& siExchanger)
{
    thermal::InputTexts in = siIn;
    thermal::convertTexts(in, thermal::UnitSystem::SI, units_, &unitMemory_);
    popupMenu1_->setCurrentIndex(in.configuration - 1);
    // A velocity in full shows its first digits.
    const auto type = [&](QLineEdit* field, Field f) {
        field->setText(QString::fromStdString(in[f]));
        field->setCursorPosition(0);
    };
    for (int i = 0; i < 8; ++i)
        type(firstStage_.fields[i], Field(i));
    setStreams(in.streams);
    setMaterial(QString::fromStdString(in.material));
    setBundle(in.bundle);
    if (!form_ || form_->configuration() != in.configuration)
        solve();
    for (int i = int(Field::e1); i < thermal::fieldCount; ++i)
        if (QLineEdit* field = form_->field(Field(i)))
            type(field, Field(i));
    form_->solve3();
    // The bank: held here, in the window's units, and shown by the Exchanger window where it is
    // open.
    thermal::ExchangerTexts exchanger = siExchanger;
    thermal::convertTexts(exchanger, thermal::UnitSystem::SI, units_, &unitMemory_);
    setExchangerTexts(exchanger);
}

void MainWindow::paintEvent(QPaintEvent* event)
{
    // White painted here rather than set in the palette: a palette of the window's own would
    // give every child a palette of its own too, and the style would then cache a new picture
    // of every button and field of every form, up to megabytes over a session.
    QPainter(this).fillRect(event->rect(), Qt::white);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The reference windows belong to this one and go with it.
    for (QWidget* window : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (window->isWindow())
            window->close();
    event->accept();
}

} // namespace app
