#include "design/designwindow.h"

#include "charts/greying.h"
#include "charts/view.h"
#include "design/designchart.h"
#include "design/designmodel.h"
#include "thermal/unittexts.h"
#include "windowfit/windowfit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <tuple>
#include <utility>

namespace design {
namespace {

using thermal::DesignInput;

QString utf(std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); }

// Each input where the window places it: three columns of caption, field and unit.
struct Place {
    DesignInput input;
    int line, column;
    const char* unit;
    const char* tip;
};
const Place places[] = {
    {DesignInput::m_i, 0, 0, "kg/s",
     "The inner-tube stream's mass flow, kg/s; each pairing's velocity follows from it. It starts as "
     "the Streams window's mass flow, or as ρ·v·A_c of the form's pipes where the main window gives a "
     "velocity."},
    {DesignInput::m_o, 1, 0, "kg/s",
     "The annulus stream's mass flow, kg/s; each pairing's velocity follows from it. It starts as the "
     "Streams window's mass flow, or as ρ·v·A_c of the form's pipes where the main window gives a "
     "velocity."},
    {DesignInput::SectionLength, 2, 0, "m",
     "The length of one section, m: a hairpin's leg. Each pairing is a bank of as many whole hairpins "
     "of two legs as the target needs."},
    {DesignInput::dPMax_i, 0, 4, "kPa",
     "The largest pressure drop the inner-tube stream may have through the bank, kPa; a stream over "
     "it is split over 2, 3 or 4 parallel branches. It starts "
     "at 70 kPa (about 10 psi), the drop commonly allowed a liquid through an exchanger, so that the "
     "pairings ranked first are ones a pump can drive; empty for no limit."},
    {DesignInput::dPMax_o, 1, 4, "kPa",
     "The largest pressure drop the annulus stream may have through the bank, kPa; a stream over "
     "it is split over 2, 3 or 4 parallel branches. It starts at "
     "70 kPa (about 10 psi), the drop commonly allowed a liquid through an exchanger, so that the "
     "pairings ranked first are ones a pump can drive; empty for no limit."},
    {DesignInput::R_fi, 2, 4, "m²K/W",
     "The fouling resistance on the inner tube's inside, m²K/W. With fouling the pairings take "
     "configuration 1, else 2. It starts as the form's."},
    {DesignInput::R_fo, 3, 4, "m²K/W",
     "The fouling resistance on the inner tube's outside, m²K/W. With fouling the pairings take "
     "configuration 1, else 2. It starts as the form's."},
    {DesignInput::InnerDnMin, 0, 8, "",
     "The smallest nominal bore (DN) the inner pipe may have; empty for the table's smallest."},
    {DesignInput::InnerDnMax, 1, 8, "",
     "The largest nominal bore (DN) the inner pipe may have; empty for the table's largest."},
    {DesignInput::OuterDnMin, 2, 8, "",
     "The smallest nominal bore (DN) the outer pipe may have; empty for the table's smallest."},
    {DesignInput::OuterDnMax, 3, 8, "",
     "The largest nominal bore (DN) the outer pipe may have; empty for the table's largest."},
};

// What the exchanger's texts say, for the line that shows them.
QString shownText(const std::string& t)
{
    return t.empty() ? QStringLiteral("(empty)") : utf(t);
}

} // namespace

DesignWindow::DesignWindow(QWidget* root, Sources sources, const thermal::DesignTexts& texts, bool followFlows,
                           thermal::UnitSystem units)
    : QWidget(root, Qt::Window), sources_(std::move(sources)), units_(units), flowsFollow_(followFlows),
      started_(std::make_unique<QElapsedTimer>())
{
    setObjectName(QStringLiteral("design"));
    setWindowTitle(QStringLiteral("Design"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Beside the main window's fields on a 1366 × 768 screen, as the Exchanger window stands.
    resize(640, 740);
    windowfit::fit(this, root);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);

    auto* inputs = new QGridLayout;
    for (const int gap : {3, 7})
        inputs->setColumnMinimumWidth(gap, 14);
    inputs->setColumnStretch(11, 1);
    layout->addLayout(inputs);
    for (const Place& place : places) {
        auto* field = new QLineEdit(this);
        const QString name = utf(thermal::designInputName(place.input));
        field->setObjectName(utf(thermal::designInputKey(place.input)));
        field->setAccessibleName(name);
        field->setProperty("siToolTip", QString::fromUtf8(place.tip));
        field->setToolTip(QString::fromUtf8(place.tip));
        field->setMaximumWidth(110);
        auto* caption = new QLabel(name, this);
        caption->setBuddy(field);
        caption->setToolTip(field->toolTip());
        inputs->addWidget(caption, place.line, place.column);
        inputs->addWidget(field, place.line, place.column + 1);
        if (*place.unit) {
            auto* unit = new QLabel(QString::fromUtf8(place.unit), this);
            unitLabels_.emplace_back(unit, thermal::quantityOf(thermal::inputId(place.input)));
            inputs->addWidget(unit, place.line, place.column + 2);
        }
        fields_[std::size_t(place.input)] = field;
    }
    // Bare, or fins tried on each pairing; the Classic model takes one bare tube (follow()).
    bundle_ = new QComboBox(this);
    bundle_->setObjectName(QStringLiteral("design_bundle"));
    bundle_->setAccessibleName(QStringLiteral("Bundle"));
    for (const std::string_view t : thermal::designBundleTexts)
        bundle_->addItem(utf(t));
    auto* bundleCaption = new QLabel(QStringLiteral("Bundle"), this);
    bundleCaption->setBuddy(bundle_);
    inputs->addWidget(bundleCaption, 3, 0);
    inputs->addWidget(bundle_, 3, 1, 1, 2);
    // The mass flows' widgets are named apart from the Streams window's "mass_flow".
    fields_[std::size_t(DesignInput::m_i)]->setObjectName(QStringLiteral("design_m_i"));
    fields_[std::size_t(DesignInput::m_o)]->setObjectName(QStringLiteral("design_m_o"));

    // The question is the Exchanger window's: shown here, asked there.
    auto* target = new QHBoxLayout;
    layout->addLayout(target);
    auto* targetCaption = new QLabel(QStringLiteral("Target:"), this);
    target->addWidget(targetCaption);
    exchanger_ = new QLabel(this);
    exchanger_->setObjectName(QStringLiteral("design_target"));
    exchanger_->setAccessibleName(QStringLiteral("Target"));
    exchanger_->setWordWrap(true);
    exchanger_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    exchanger_->setToolTip(QStringLiteral("The arrangement, the inlets and the length asked for, as the Exchanger "
                                          "window has them: each pairing is sized for this target. Change them "
                                          "in the Exchanger window."));
    target->addWidget(exchanger_, 1);
    auto* openExchanger = new QPushButton(QStringLiteral("E&xchanger…"), this);
    openExchanger->setObjectName(QStringLiteral("design_open_exchanger"));
    openExchanger->setAccessibleName(QStringLiteral("Exchanger"));
    openExchanger->setToolTip(QStringLiteral("Opens the Exchanger window, where the arrangement, the inlets and "
                                             "the length asked for are set."));
    connect(openExchanger, &QPushButton::clicked, this, [this] {
        if (sources_.openExchanger)
            sources_.openExchanger();
    });
    target->addWidget(openExchanger);

    auto* status = new QHBoxLayout;
    layout->addLayout(status);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("design_message"));
    message_->setAccessibleName(QStringLiteral("Message"));
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status->addWidget(message_, 1);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("design_progress"));
    progress_->setAccessibleName(QStringLiteral("Search progress"));
    progress_->setToolTip(QStringLiteral("The pairings sized so far."));
    progress_->setMaximumWidth(160);
    progress_->hide();
    status->addWidget(progress_);
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(50);
    connect(progressTimer_, &QTimer::timeout, this, [this] { showProgress(); });

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter, 1);
    auto* chartPane = new QWidget(splitter);
    auto* chartLayout = new QVBoxLayout(chartPane);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->setSpacing(2);
    chart_ = new DesignChart(chartPane);
    // No tooltip of its own: pointing at a point shows the point's.
    chart_->setAccessibleDescription(QStringLiteral("Each feasible pairing's steel against the power that pumps "
                                                    "both streams; the Pareto front (no pairing both lighter and "
                                                    "cheaper to pump) is the line."));
    chart_->setMinimumHeight(200);
    chartLayout->addWidget(chart_, 1);
    readout_ = new QLabel(chartPane);
    readout_->setObjectName(QStringLiteral("design_readout"));
    readout_->setAccessibleName(QStringLiteral("Pairing pointed at"));
    chartLayout->addWidget(readout_);
    const QString hint = QStringLiteral("Point at a pairing to name it; click it to select its row.");
    readout_->setText(hint);
    connect(chart_, &DesignChart::pointed, this, [this, hint](int pairing) {
        readout_->setText(pairing >= 0 ? chart_->pointText(pairing) : hint);
    });
    connect(chart_, &DesignChart::pointClicked, this, [this](int pairing) { selectPairing(pairing); });

    model_ = new DesignModel(this);
    table_ = new QTableView(splitter);
    table_->setObjectName(QStringLiteral("design_table"));
    table_->setAccessibleName(QStringLiteral("Pairings"));
    table_->setToolTip(QStringLiteral("Every pairing: the front first (in bold), then the other feasible "
                                      "pairings, then those that are out and why. Click a header to sort."));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
    table_->horizontalHeader()->setSortIndicator(DesignModel::frontColumn, Qt::AscendingOrder);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setSortingEnabled(true);
    table_->setMinimumHeight(140);
    fitColumns();
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        chart_->mark(selectedPairing());
        updateUse();
    });
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    const auto button = [&](const char* name, const QString& text, const QString& tip, auto action) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAccessibleName(QString(text).remove(QLatin1Char('&')));
        b->setToolTip(tip);
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b);
        return b;
    };
    use_ = button("use_design", QStringLiteral("&Use this design"),
                  QStringLiteral("Types the selected pairing into the main window (the form of configuration 1 "
                                 "or 2, its diameters, both lengths as its legs, the velocities or mass "
                                 "flows), presses \"Calculate Properties\" and sets the Exchanger window to "
                                 "\"Hairpins\" with the row's leg, hairpins and branches; where fins are tried, it "
                                 "sets the Tubes and fins window to the row's tubes and fins too (a bare design of a "
                                 "refined model, to one bare tube)."),
                  [this] { useDesign(); });
    button("copy_table", QStringLiteral("Copy &table"),
           QStringLiteral("Copies the whole table as tab-separated text, a header line first, every number "
                          "in full."),
           [this] { copyTable(); });
    button("copy_image", QStringLiteral("Copy &image"), QStringLiteral("Copies the chart as an image."),
           [this] { copyImage(); });
    buttons->addStretch();

    settingUp_ = true;
    setTexts(texts);
    settingUp_ = false;
    for (QLineEdit* field : fields_)
        connect(field, &QLineEdit::textChanged, this, [this, field] {
            if (settingUp_)
                return;
            if (field == fields_[std::size_t(DesignInput::m_i)] || field == fields_[std::size_t(DesignInput::m_o)])
                flowsFollow_ = false;
            emit textsChanged();
            follow();
        });
    connect(bundle_, &QComboBox::currentIndexChanged, this, [this] {
        if (settingUp_)
            return;
        emit textsChanged();
        follow();
    });
    showUnits();
    updateUse();
    follow();
}

DesignWindow::~DesignWindow()
{
    // Every search stops within a pairing and is joined before the window it reports to goes.
    for (Search& s : searches_)
        s.thread.request_stop();
    searches_.clear();
}

thermal::DesignTexts DesignWindow::texts() const
{
    thermal::DesignTexts t;
    for (int i = 0; i < thermal::designInputCount; ++i)
        t[DesignInput(i)] = fields_[std::size_t(i)]->text().toStdString();
    t.try_fins = bundle_->currentIndex() == 1;
    return t;
}

void DesignWindow::showUnits()
{
    for (const auto& [label, q] : unitLabels_)
        label->setText(utf(thermal::unitText(q, units_)));
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        QLineEdit* field = fields_[i];
        const QString tip = QString::fromStdString(thermal::prose(
            field->property("siToolTip").toString().toStdString(),
            thermal::quantityOf(thermal::inputId(static_cast<DesignInput>(i))), units_));
        field->setToolTip(tip);
    }
    // Each caption says what its field's tooltip says.
    for (QLabel* caption : findChildren<QLabel*>())
        if (auto* field = qobject_cast<QLineEdit*>(caption->buddy()))
            caption->setToolTip(field->toolTip());
}

void DesignWindow::redraw()
{
    shown_ = units_ == thermal::UnitSystem::SI
                 ? result_
                 : std::make_shared<const thermal::DesignResult>(
                       thermal::shownIn(*result_, units_, thermal::typedNumbers(texts(), units_)));
    model_->setUnits(units_);
    model_->setResult(shown_);
    // The "fins" column comes and goes with the result: the columns after it move.
    if (std::pair(shown_->fins, units_) != fitted_)
        fitColumns();
    // The header's arrow on the column sorted by where it now stands; the search's order where
    // that column is gone.
    QHeaderView* header = table_->horizontalHeader();
    if (const int section = model_->sortSection(); section != header->sortIndicatorSection())
        header->setSortIndicator(section >= 0 ? section : DesignModel::frontColumn,
                                 section >= 0 ? model_->sortOrder() : Qt::AscendingOrder);
    chart_->draw(shown_, units_);
}

void DesignWindow::fitColumns()
{
    fitted_ = {shown_ && shown_->fins, units_};
    // Each column as wide as its title or a number of four digits and a few decimals, the fins'
    // as their longest text, set only when the columns change: measuring thousands of rows would
    // hold up the first result.
    const QFontMetrics header(table_->horizontalHeader()->font()), cells(table_->font());
    // The front's rows are bold.
    QFont boldFont = table_->font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    int fins = 0;
    for (const std::string_view height : thermal::finHeights) {
        thermal::DesignPairing p;
        p.bundle = thermal::readBundle({"1", std::to_string(thermal::finCounts.back()), std::string(height),
                                        std::string(thermal::finThickness)});
        fins = std::max(fins, bold.horizontalAdvance(utf(thermal::finsText(p, units_))) + 12);
    }
    for (int c = 0; c + 1 < model_->columnCount(); ++c) {
        const QString title = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        int width = std::max(header.horizontalAdvance(title) + 24,
                             cells.horizontalAdvance(QStringLiteral("00000.000")) + 12);
        if (title == QLatin1String("fins"))
            width = std::max(width, fins);
        table_->setColumnWidth(c, width);
    }
}

void DesignWindow::setUnits(thermal::UnitSystem units, thermal::UnitMemory& memory)
{
    if (units == units_)
        return;
    thermal::DesignTexts t = texts();
    thermal::convertTexts(t, units_, units, &memory);
    units_ = units;
    // As a case's texts would be set, but the flows keep following where they did.
    setTexts(t, flowsFollow_);
    showUnits();
    // The result shown, in the new units, greyed or not as it was, its pairing still selected; a
    // search anew only where what it reads differs.
    if (result_) {
        const std::optional<int> selected = selectedPairing();
        redraw();
        model_->setGreyed(greyed_);
        chart_->setGreyed(greyed_);
        if (selected)
            selectPairing(*selected);
    }
    // The main window's inputsChanged() at the end of the switch follows.
}

void DesignWindow::setTexts(const thermal::DesignTexts& texts, bool followFlows)
{
    const bool quiet = settingUp_;
    settingUp_ = true;
    for (int i = 0; i < thermal::designInputCount; ++i) {
        QLineEdit* field = fields_[std::size_t(i)];
        field->setText(QString::fromStdString(texts[DesignInput(i)]));
        field->setCursorPosition(0); // a mass flow in full shows its first digits
    }
    bundle_->setCurrentIndex(texts.try_fins ? 1 : 0);
    settingUp_ = quiet;
    if (quiet)
        return;
    flowsFollow_ = followFlows; // a case's mass flows are its own
    emit textsChanged();
    follow();
}

QString DesignWindow::message() const
{
    return message_->text();
}

DesignWindow::Key DesignWindow::keyOf(const std::optional<thermal::InputTexts>& in,
                                      const thermal::ExchangerTexts& exchanger) const
{
    Key k;
    k.exchanger = exchanger;
    // The design builds its own banks: the Exchanger's (which "Use this design" sets) are not read.
    const thermal::ExchangerTexts unbuilt;
    for (auto member : {&thermal::ExchangerTexts::construction, &thermal::ExchangerTexts::leg_length,
                        &thermal::ExchangerTexts::hairpin_count, &thermal::ExchangerTexts::inner_branches,
                        &thermal::ExchangerTexts::annulus_branches})
        k.exchanger.*member = unbuilt.*member;
    k.design = texts();
    if (in) {
        k.inputs = true;
        k.model = in->model;
        k.fluid = in->fluid;
        k.material = in->material;
        k.fields = {(*in)[thermal::Field::T_bi], (*in)[thermal::Field::T_bo], (*in)[thermal::Field::e_i],
                    (*in)[thermal::Field::e_o]};
        k.streams = in->streams;
        for (thermal::StreamTexts* s : {&k.streams.inner, &k.streams.annulus}) {
            s->flow.clear();
            s->mass_flow.clear();
        }
        // Fins are tried on the bundle's tubes; the bare design reads no bundle.
        if (k.design.try_fins && in->model != thermal::Model::Classic)
            k.tubes = in->bundle.tubes;
    }
    return k;
}

void DesignWindow::follow()
{
    const std::optional<thermal::InputTexts> in = sources_.inputs();
    const thermal::ExchangerTexts exchanger = sources_.exchanger();
    showExchanger(exchanger);
    showBundle(in);
    // Until one is typed, the mass flows follow the main window's as they start: a window opened
    // before the form takes them as the form is typed. Where the fields give none yet (a diameter
    // half typed), the last stays.
    if (in && flowsFollow_) {
        thermal::DesignTexts start = thermal::startingDesign(*in);
        thermal::convertTexts(start, thermal::UnitSystem::SI, units_);
        bool filled = false;
        for (const DesignInput d : {DesignInput::m_i, DesignInput::m_o}) {
            QLineEdit* field = fields_[std::size_t(d)];
            if (!start[d].empty() && field->text().toStdString() != start[d]) {
                const bool quiet = std::exchange(settingUp_, true);
                field->setText(QString::fromStdString(start[d]));
                field->setCursorPosition(0);
                settingUp_ = quiet;
                filled = true;
            }
        }
        if (filled)
            emit textsChanged();
    }
    // The main window's geometry, lengths and velocities are not the design's: typing them, or
    // "Use this design" typing them, searches nothing anew.
    Key key = keyOf(in, exchanger);
    if (key_ && *key_ == key)
        return;
    key_ = std::move(key);
    if (!in) {
        stopSearches();
        showFailure(QStringLiteral("No inputs yet: type the main window's fields."));
        return;
    }
    try {
        start(thermal::readDesign(*in, thermal::inSI(exchanger, units_), thermal::inSI(texts(), units_)));
    } catch (const thermal::Failure& failure) {
        stopSearches();
        // A typed number named as typed, in its units.
        std::vector<thermal::TypedNumber> typed = thermal::typedNumbers(texts(), units_);
        for (thermal::TypedNumber& t : thermal::typedNumbers(exchanger, units_))
            typed.push_back(std::move(t));
        showFailure(QString::fromStdString(thermal::unitsText(failure.what(), units_, typed)));
    }
}

void DesignWindow::showBundle(const std::optional<thermal::InputTexts>& in)
{
    const bool classic = in && in->model == thermal::Model::Classic;
    bundle_->setEnabled(!classic);
    const QString tip =
        classic ? QStringLiteral("The Classic model takes one bare tube: choose a refined model in the main window's "
                                 "Model menu to try fins.")
                : QStringLiteral("\"Bare, as the form\": each pairing with the form's one bare inner tube. \"Try "
                                 "fins\": each pairing also with 16 to 36 longitudinal fins a tube in steps of 4, "
                                 "12.7 mm (½ in.) and 19 mm (¾ in.) high, 0.9 mm thick, those that fit it, on the "
                                 "Tubes and fins window's tubes; \"Use this design\" sets that window too.");
    if (bundle_->toolTip() != tip) {
        bundle_->setToolTip(tip);
        for (QLabel* caption : findChildren<QLabel*>())
            if (caption->buddy() == bundle_)
                caption->setToolTip(tip);
    }
}

void DesignWindow::showExchanger(const thermal::ExchangerTexts& t)
{
    const auto unit = [this](thermal::Quantity q) { return QLatin1Char(' ') + utf(thermal::unitText(q, units_)); };
    const QString degrees = unit(thermal::Quantity::Temperature);
    QString text = shownText(t.arrangement) + QStringLiteral(" · T_i,in ") + shownText(t.T_i_in) + degrees
                   + QStringLiteral(" · T_o,in ") + shownText(t.T_o_in) + degrees + QStringLiteral(" · ")
                   + shownText(t.mode);
    if (const std::optional<thermal::Asked> asked = thermal::askedOf(t.mode); asked && thermal::isSizing(*asked))
        text += QStringLiteral(": ") + shownText(t.target) + unit(thermal::targetQuantity(t.mode));
    if (!t.typed_Uo.empty())
        text += QStringLiteral(" · Typed Uo ") + utf(t.typed_Uo) + unit(thermal::Quantity::HeatTransferCoefficient);
    if (exchanger_->text() != text)
        exchanger_->setText(text);
}

void DesignWindow::start(thermal::Design design)
{
    for (Search& s : searches_)
        s.thread.request_stop();
    const int generation = ++generation_;
    auto progress = std::make_shared<Progress>();
    auto shared = std::make_shared<const thermal::Design>(std::move(design));
    Search& search = searches_.emplace_back(Search{generation, progress, {}});
    search.thread = std::jthread([this, generation, progress, shared](std::stop_token stop) {
        thermal::DesignRun run;
        run.stop = std::move(stop);
        run.threads = 0; // every core
        run.progress = [progress](int done, int total) {
            progress->done = done;
            progress->total = total;
        };
        auto result = std::make_shared<const thermal::DesignResult>(thermal::searchDesign(*shared, run));
        // Back on the window's thread, where the window may have started a newer search since.
        QMetaObject::invokeMethod(
            this, [this, generation, shared, result] { finished(generation, shared, result); },
            Qt::QueuedConnection);
    });
    // A red message would name a failure already mended; a summary still speaks of the result shown.
    if (greyed_ || !result_)
        charts::showMessage(message_, QStringLiteral("Searching the pairings…"), false);
    searching_ = true;
    started_->start();
    progressTimer_->start();
    updateUse();
}

void DesignWindow::stopSearches()
{
    for (Search& s : searches_)
        s.thread.request_stop();
    ++generation_; // whatever they still report is not shown
    searching_ = false;
    progressTimer_->stop();
    progress_->hide();
}

void DesignWindow::showProgress()
{
    if (!searching_ || searches_.empty()) {
        progressTimer_->stop();
        progress_->hide();
        return;
    }
    // Only a search that takes a while shows a bar: a quick one would only flicker.
    if (started_->elapsed() < 100)
        return;
    const Progress& p = *searches_.back().progress;
    progress_->setRange(0, std::max(1, p.total.load()));
    progress_->setValue(p.done);
    progress_->show();
}

void DesignWindow::finished(int generation, std::shared_ptr<const thermal::Design> design,
                            std::shared_ptr<const thermal::DesignResult> result)
{
    // Its thread has only to return: joined here.
    searches_.remove_if([generation](const Search& s) { return s.generation == generation; });
    if (generation != generation_ || result->cancelled)
        return;
    searching_ = false;
    progressTimer_->stop();
    progress_->hide();

    // The pairing selected, with its fins, stays selected where the new search has it.
    const auto pipesAndFins = [](const thermal::DesignPairing& p) {
        return std::tuple(p.inner, p.outer, p.bundle.fins, p.bundle.height);
    };
    std::optional<std::tuple<int, int, int, double>> selected;
    if (const std::optional<int> p = selectedPairing())
        selected = pipesAndFins(result_->pairings[std::size_t(*p)]);
    result_ = std::move(result);
    design_ = std::move(design);
    greyed_ = false;
    redraw();
    model_->setGreyed(false);
    chart_->setGreyed(false);

    const int total = int(result_->pairings.size());
    QString text;
    if (total == 0)
        text = QStringLiteral("No pairing in these DN ranges fits one pipe inside the other.");
    else if (result_->feasible == 0)
        text = QStringLiteral("None of the %1 pairings reaches the target within the limits: the last column says "
                              "why each is out.")
                   .arg(total);
    else
        text = QStringLiteral("%1 pairings: %2 reach the target within the limits, %3 on the front; %4 far from "
                              "it by the straight estimate were not sized as banks.")
                   .arg(total)
                   .arg(result_->feasible)
                   .arg(result_->front)
                   .arg(std::count_if(result_->pairings.begin(), result_->pairings.end(),
                                      [](const thermal::DesignPairing& p) { return p.out == thermal::Out::Outranked; }));
    charts::showMessage(message_, text, false);

    if (selected)
        for (int i = 0; i < total; ++i)
            if (const thermal::DesignPairing& p = result_->pairings[std::size_t(i)];
                pipesAndFins(p) == *selected) {
                selectPairing(i);
                break;
            }
    updateUse();
}

void DesignWindow::showFailure(const QString& message)
{
    // The last result, its table and its chart stay, whole and greyed, while the message says why.
    greyed_ = true;
    model_->setGreyed(true);
    chart_->setGreyed(true);
    charts::showMessage(message_, message, true);
    updateUse();
}

std::optional<int> DesignWindow::selectedPairing() const
{
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    if (rows.isEmpty() || !result_)
        return std::nullopt;
    return model_->pairingAt(rows.front().row());
}

void DesignWindow::selectPairing(int pairing)
{
    const int row = model_->rowOf(pairing);
    if (row < 0)
        return;
    table_->selectRow(row);
    table_->scrollTo(model_->index(row, 0));
}

void DesignWindow::updateUse()
{
    // Only a feasible pairing of a search of the inputs as they are now.
    const std::optional<int> p = selectedPairing();
    use_->setEnabled(p && !greyed_ && !searching_ && result_->pairings[std::size_t(*p)].feasible());
}

void DesignWindow::useDesign()
{
    const std::optional<int> p = selectedPairing();
    if (!p || !use_->isEnabled() || !sources_.use)
        return;
    const std::optional<thermal::InputTexts> in = sources_.inputs();
    if (!in)
        return;
    // The velocities typed now are the design's: its mass flows no longer follow them.
    flowsFollow_ = false;
    const thermal::DesignPairing& pairing = result_->pairings[std::size_t(*p)];
    sources_.use(thermal::designedInputs(*in, *design_, pairing),
                 thermal::designedExchanger(thermal::inSI(sources_.exchanger(), units_), *design_, pairing));
}

void DesignWindow::copyTable() const
{
    QApplication::clipboard()->setText(
        QString::fromStdString(thermal::designTable(result_ ? *result_ : thermal::DesignResult{}, units_,
                                                    thermal::typedNumbers(texts(), units_))));
}

void DesignWindow::copyImage() const
{
    charts::copyImage(chart_);
}

} // namespace design
