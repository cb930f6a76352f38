#include "exchanger/exchangerwindow.h"

#include "windowfit/windowfit.h"

#include "charts/greying.h"
#include "charts/view.h"
#include "exchanger/exchangelines.h"
#include "exchanger/profilechart.h"
#include "thermal/hairpins.h"
#include "thermal/number.h"
#include "thermal/unittexts.h"
#include "thermal/validity.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTableWidget>

namespace exchanger {
namespace {

const QString noInputs =
    QStringLiteral("No inputs yet: press \"Enter inputs\" in the main window.");

// Whether the inputs `in` have a stream whose flow comes from the energy balance: Target 2 is
// read then.
bool balanceIn(const std::optional<thermal::InputTexts>& in) {
    if (!in || in->model == thermal::Model::Classic) return false;
    for (const thermal::Stream s : {thermal::Stream::Inner, thermal::Stream::Annulus})
        if (thermal::flowOf(in->streams[s].flow) == thermal::Flow::Balance) return true;
    return false;
}

// The entries of the "Overall coefficient" menu.
const QString calculatedU = QStringLiteral("Calculated");
const QString typedU = QStringLiteral("Typed Uo");

QString utf(std::string_view t) {
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

// A menu's entries from the calculation's list of its texts.
template <typename Texts>
QStringList utfList(const Texts& texts) {
    QStringList list;
    for (std::string_view t : texts)
        list << utf(t);
    return list;
}

// Whether `after` is `before` with one of its texts typed on at the end ("6" to "6a"): the inputs
// the typing passed through on its way, rather than inputs that were complete. The menus must be
// the same.
template <class Typed> bool typedOn(const Typed& before, const Typed& after) {
    const thermal::InputTexts &a = before.in, &b = after.in;
    const thermal::ExchangerTexts &x = before.texts, &y = after.texts;
    if (a.configuration != b.configuration || a.model != b.model || a.fluid != b.fluid ||
        before.uSource != after.uSource || x.arrangement != y.arrangement || x.mode != y.mode ||
        x.construction != y.construction)
        return false;
    std::vector<std::pair<const std::string*, const std::string*>> texts{
        {&x.T_i_in, &y.T_i_in},
        {&x.T_o_in, &y.T_o_in},
        {&x.target, &y.target},
        {&x.typed_Uo, &y.typed_Uo},
        {&x.target_2, &y.target_2},
        {&x.leg_length, &y.leg_length},
        {&x.hairpin_count, &y.hairpin_count},
        {&x.inner_branches, &y.inner_branches},
        {&x.annulus_branches, &y.annulus_branches}};
    for (int f = 0; f < thermal::fieldCount; ++f)
        texts.emplace_back(&a[thermal::Field(f)], &b[thermal::Field(f)]);
    for (const thermal::Stream stream : {thermal::Stream::Inner, thermal::Stream::Annulus})
        for (int i = 0; i < thermal::streamInputCount; ++i) {
            const auto input = thermal::StreamInput(i);
            const std::string &t = a.streams[stream][input], &u = b.streams[stream][input];
            // The fluid and the flow are menus.
            if (input == thermal::StreamInput::Fluid || input == thermal::StreamInput::Flow) {
                if (t != u) return false;
            } else {
                texts.emplace_back(&t, &u);
            }
        }
    int typed = 0;
    for (const auto& [t, u] : texts) {
        if (*t == *u) continue;
        if (!(u->size() > t->size() && u->starts_with(*t))) return false;
        ++typed;
    }
    return typed == 1;
}

// A result's caption, value and unit in `box`, the value named "value_" + name.
struct ResultLabels {
    QLabel *caption, *value, *unit;
};
ResultLabels resultLabels(QWidget* box, std::string_view name, std::string_view caption,
                          std::string_view unit, std::string_view tip) {
    auto* captionLabel = new QLabel(utf(caption), box);
    captionLabel->setToolTip(utf(tip));
    auto* value = new QLabel(box);
    value->setObjectName(QStringLiteral("value_") + utf(name));
    value->setAccessibleName(utf(caption));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setToolTip(utf(tip));
    return {captionLabel, value, new QLabel(utf(unit), box)};
}

// The question the menu asks.
thermal::Asked askedIn(const QComboBox* menu) {
    return thermal::askedOf(menu->currentText().toStdString()).value_or(thermal::Asked::Outlets);
}

} // namespace

ExchangerWindow::ExchangerWindow(QWidget* root, Source source, const thermal::ExchangerTexts& texts,
                                 thermal::UnitSystem units)
    : QWidget(root, Qt::Window), source_(std::move(source)), units_(units) {
    setObjectName(QStringLiteral("exchanger"));
    setWindowTitle(QStringLiteral("Exchanger"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Narrow enough to stand beside the main window's fields on a 1366-pixel screen: the chart
    // goes under the results, and takes the height the screen leaves it.
    resize(560, 760);
    windowfit::fit(this, root);

    // The window's content scrolls where the screen is shorter than it: a bank's results and its
    // table of hairpins under the exchange's are taller than a 768-pixel screen holds.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("exchanger_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    layout->setSpacing(4);

    // The inputs in two columns: the streams on the left, the question on the right.
    auto* inputs = new QGridLayout;
    inputs->setColumnMinimumWidth(3, 12);
    inputs->setColumnStretch(6, 1);
    layout->addLayout(inputs);
    const auto place = [&](int line, int column, const QString& text, QWidget* field,
                           QLabel* unit) {
        auto* label = new QLabel(text, this);
        label->setBuddy(field);
        inputs->addWidget(label, line, column);
        inputs->addWidget(field, line, column + 1);
        if (unit) inputs->addWidget(unit, line, column + 2);
        return std::vector<QWidget*>{label, field, unit};
    };
    const auto menu = [&](const char* name, const QString& accessible, const auto& entries,
                          const QString& tip) {
        auto* box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        box->setAccessibleName(accessible);
        for (const auto& entry : entries)
            box->addItem(QString(entry));
        box->setToolTip(tip);
        return box;
    };
    const auto field = [&](const char* name, const QString& accessible, const QString& tip) {
        auto* f = new QLineEdit(this);
        f->setObjectName(QLatin1String(name));
        f->setAccessibleName(accessible);
        f->setMaximumWidth(110);
        // The SI tooltip kept, for showUnits to write in the units shown.
        f->setProperty("siToolTip", tip);
        f->setToolTip(tip);
        return f;
    };
    const auto unit = [&](thermal::Quantity q) {
        auto* label = new QLabel(utf(thermal::unitText(q, thermal::UnitSystem::SI)), this);
        unitLabels_.emplace_back(label, q);
        return label;
    };
    const QStringList arrangements = utfList(thermal::arrangementTexts);
    const QStringList asked = utfList(thermal::askedTexts);

    arrangement_ = menu("arrangement", QStringLiteral("Arrangement"), arrangements,
                        QStringLiteral("How the streams flow: against each other (counterflow, "
                                       "the annulus entering at the far end) or the same way "
                                       "(parallel flow)."));
    place(0, 0, QStringLiteral("&Arrangement"), arrangement_, nullptr);
    T_i_in_ = field("t_i_in", QStringLiteral("T_i,in"),
                    QStringLiteral("Inlet temperature of the inner-tube stream, °C; typically 5 to "
                                   "95 °C for water. It starts as the main window's T_bi."));
    place(1, 0, QStringLiteral("T_i,&in"), T_i_in_, unit(thermal::Quantity::Temperature));
    T_o_in_ = field("t_o_in", QStringLiteral("T_o,in"),
                    QStringLiteral("Inlet temperature of the annulus stream, °C; typically 5 to "
                                   "95 °C for water. It starts as the main window's T_bo."));
    place(2, 0, QStringLiteral("T_o,i&n"), T_o_in_, unit(thermal::Quantity::Temperature));
    uSource_ =
        menu("u_source", QStringLiteral("Overall coefficient"), QStringList{calculatedU, typedU},
             QStringLiteral("Where the exchange's overall coefficient comes from: "
                            "calculated from the streams and the pipes at the exchange's "
                            "bulk means, or a Uo typed beside, as a textbook problem "
                            "gives it."));
    place(3, 0, QStringLiteral("&Overall coefficient"), uSource_, nullptr);

    mode_ = menu("mode", QStringLiteral("Asked for"), asked,
                 QStringLiteral("What the exchanger window works out: the outlets of the lengths "
                                "typed in the main window, or the length both tubes need for "
                                "an outlet temperature or for a duty."));
    place(0, 4, QStringLiteral("As&ked for"), mode_, nullptr);
    inputs->addWidget(mode_, 0, 5, 1, 2);
    target_ = field("target", QStringLiteral("Target"), {});
    targetUnit_ = new QLabel(this);
    targetUnit_->setObjectName(QStringLiteral("target_unit"));
    place(1, 4, QStringLiteral("&Target"), target_, targetUnit_);
    typedUo_ = field("typed_uo", QStringLiteral("Typed Uo"),
                     QStringLiteral("A given overall coefficient on the outer area A_o, in "
                                    "W/(m²·K), used in place of the calculated one: UA = Uo·A_o. "
                                    "Typically 300 to 1500 for water on both sides, 10 to 50 for "
                                    "air."));
    place(3, 4, QStringLiteral("T&yped Uo"), typedUo_, unit(thermal::Quantity::HeatTransferCoefficient));
    target2_ = field("target_2", QStringLiteral("Target 2"),
                     QStringLiteral("The outlet temperature, °C, of the stream whose flow comes "
                                    "from the energy balance (the Streams window): with its inlet "
                                    "and the other stream's duty it gives that flow, "
                                    "ṁ = Q/(c_p·ΔT)."));
    place(2, 4, QStringLiteral("Target &2"), target2_, unit(thermal::Quantity::Temperature));
    target2_->setEnabled(false);

    construction_ = menu("construction", QStringLiteral("Built as"), utfList(thermal::constructionTexts),
                         QStringLiteral("How the exchanger is built: one straight pipe of the main "
                                        "window's lengths, or a bank of hairpins, each two legs "
                                        "joined by return bends, the streams in series or split "
                                        "over parallel branches."));
    place(4, 0, QStringLiteral("&Built as"), construction_, nullptr);
    legLength_ = field("leg_length", QStringLiteral("Leg length"),
                       QStringLiteral("One straight leg of a hairpin, m; a hairpin heats over two. "
                                      "Typically 1.5 to 6 m (20-ft hairpins: 6.1 m legs)."));
    const auto bankInput = [&](std::vector<QWidget*> widgets) {
        for (QWidget* w : widgets)
            if (w) bankInputs_.push_back(w);
    };
    bankInput(place(4, 4, QStringLiteral("&Leg length"), legLength_, unit(thermal::Quantity::Length)));
    hairpinCount_ = field("hairpin_count", QStringLiteral("Hairpins"),
                          QStringLiteral("The bank's hairpins, a whole number from 1: rated as "
                                         "typed; a sizing finds the fewest that reach the target."));
    bankInput(place(5, 0, QStringLiteral("&Hairpins"), hairpinCount_, nullptr));
    innerBranches_ = field("inner_branches", QStringLiteral("Inner branches"),
                           QStringLiteral("Parallel branches the inner stream is split into, each "
                                          "ṁ_i/n through as many hairpins; 1: in series through "
                                          "all. It must divide the hairpin count."));
    bankInput(place(5, 4, QStringLiteral("Inner b&ranches"), innerBranches_, nullptr));
    annulusBranches_ = field("annulus_branches", QStringLiteral("Annulus branches"),
                             QStringLiteral("Parallel branches the annulus stream is split into, "
                                            "each ṁ_o/n; 1: in series through all. It must "
                                            "divide the hairpin count."));
    bankInput(place(6, 4, QStringLiteral("Annulus bra&nches"), annulusBranches_, nullptr));
    bankNote_ = new QLabel(QStringLiteral("The legs take the place of the main window's L_i and "
                                          "L_o, which stay its own press's."),
                           this);
    bankNote_->setObjectName(QStringLiteral("bank_note"));
    bankNote_->setWordWrap(true);
    layout->addWidget(bankNote_);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("exchanger_message"));
    message_->setAccessibleName(QStringLiteral("Message"));
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(message_);

    const auto group = [&](const char* name, const QString& title) {
        auto* box = new QGroupBox(title, this);
        box->setObjectName(QLatin1String(name));
        auto* grid = new QGridLayout(box);
        grid->setVerticalSpacing(1);
        grid->setContentsMargins(8, 4, 8, 4);
        grid->setColumnMinimumWidth(3, 18);
        grid->setColumnStretch(7, 1);
        layout->addWidget(box);
        return box;
    };
    results_ = group("exchanger_results", QStringLiteral("The exchange"));
    addRows(results_, false);
    sizing_ = group("exchanger_sizing", QStringLiteral("The length needed"));
    addRows(sizing_, true);
    sizing_->setVisible(false);
    bank_ = group("exchanger_bank", QStringLiteral("The bank"));
    {
        auto* grid = static_cast<QGridLayout*>(bank_->layout());
        const int half = int(thermal::bankQuantities.size() + 1) / 2;
        int i = 0;
        for (const thermal::BankQuantity& q : thermal::bankQuantities) {
            const int line = i % half, column = i < half ? 0 : 4;
            ++i;
            auto [captionLabel, value, unit] = resultLabels(bank_, q.name, q.caption, q.unit, q.tip);
            grid->addWidget(captionLabel, line, column);
            grid->addWidget(value, line, column + 1);
            grid->addWidget(unit, line, column + 2);
            bankRows_.push_back({&q, captionLabel, value, unit});
        }
        single_ = new QLabel(bank_);
        single_->setObjectName(QStringLiteral("single_properties"));
        single_->setAccessibleName(QStringLiteral("One set of properties"));
        single_->setWordWrap(true);
        grid->addWidget(single_, half, 0, 1, 8);
    }
    hairpinTable_ = new QTableWidget(this);
    hairpinTable_->setObjectName(QStringLiteral("hairpin_table"));
    hairpinTable_->setAccessibleName(QStringLiteral("Hairpins"));
    hairpinTable_->setToolTip(QStringLiteral("A row a hairpin: its branches, each stream's "
                                             "temperatures in and out, its Ui, Uo and Q at its "
                                             "own bulk means, and each stream's ΔP over it."));
    hairpinTable_->setColumnCount(12);
    hairpinTable_->setHorizontalHeaderLabels(
        {QStringLiteral("Hairpin"), QStringLiteral("Inner branch"), QStringLiteral("Annulus branch"),
         QStringLiteral("T_i,in (°C)"), QStringLiteral("T_i,out (°C)"), QStringLiteral("T_o,in (°C)"),
         QStringLiteral("T_o,out (°C)"), QStringLiteral("Ui (W/(m²·K))"), QStringLiteral("Uo (W/(m²·K))"),
         QStringLiteral("Q (W)"), QStringLiteral("ΔP_i (Pa)"), QStringLiteral("ΔP_o (Pa)")});
    hairpinTable_->verticalHeader()->setVisible(false);
    hairpinTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    hairpinTable_->setMinimumHeight(120);
    layout->addWidget(hairpinTable_);

    notes_ = new QLabel(this);
    notes_->setObjectName(QStringLiteral("exchanger_notes"));
    notes_->setAccessibleName(QStringLiteral("Notes"));
    notes_->setWordWrap(true);
    notes_->setStyleSheet(QStringLiteral("color: #a05000"));
    notes_->setVisible(false);
    layout->addWidget(notes_);

    chart_ = new ProfileChart(this);
    chart_->setToolTip(QStringLiteral("T_i and T_o along the inner tube from its inlet, x in m; "
                                      "the arrows show each stream's direction of flow."));
    chart_->setMinimumHeight(220);
    layout->addWidget(chart_, 1);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    const auto button = [&](const char* name, const QString& text, const QString& tip,
                            auto action) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAccessibleName(QString(text).remove(QLatin1Char('&')));
        b->setToolTip(tip);
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b);
    };
    button("copy_exchanger", QStringLiteral("Copy &results"),
           QStringLiteral("Copies the results as tab-separated lines: quantity, value, unit."),
           [this] { copyResults(); });
    button("copy_profile", QStringLiteral("Copy &profile"),
           QStringLiteral("Copies T_i and T_o at 101 points along the inner tube, tab-separated."),
           [this] { copyProfile(); });
    button("copy_image", QStringLiteral("Copy &image"),
           QStringLiteral("Copies the profile chart as an image."), [this] { copyImage(); });
    buttons->addStretch();

    setTextsQuietly(texts);
    showUnits();
    const auto edited = [this] {
        if (settingUp_) return;
        updateTarget();
        emit textsChanged();
        follow();
    };
    connect(arrangement_, &QComboBox::currentIndexChanged, this, edited);
    connect(mode_, &QComboBox::currentIndexChanged, this, edited);
    connect(uSource_, &QComboBox::currentIndexChanged, this, edited);
    connect(construction_, &QComboBox::currentIndexChanged, this, edited);
    for (QLineEdit* f : {T_i_in_, T_o_in_, target_, typedUo_, target2_, legLength_, hairpinCount_,
                         innerBranches_, annulusBranches_})
        connect(f, &QLineEdit::textChanged, this, edited);
    follow();
}

void ExchangerWindow::addRows(QGroupBox* box, bool sizing) {
    // Two columns of caption, value and unit, the lines shared out evenly; a value with the
    // main window's beside it takes a second line for that. The lines of the refined models
    // stand among the others, and are shared out as if they were not there: hidden, they take no
    // room, and Classic's lines stand where they always have.
    const auto lines = [](const thermal::ExchangerQuantity& q) { return hasBeside(q) ? 2 : 1; };
    int total = 0;
    for (const thermal::ExchangerQuantity& q : thermal::exchangerQuantities)
        if (q.sizingOnly == sizing && !q.refinedOnly) total += lines(q);
    auto* grid = static_cast<QGridLayout*>(box->layout());
    int line = 0, column = 0, shared = 0;
    for (const thermal::ExchangerQuantity& q : thermal::exchangerQuantities) {
        if (q.sizingOnly != sizing) continue;
        if (column == 0 && !q.refinedOnly && 2 * (shared + lines(q)) > total + 1) {
            column = 4;
            line = 0;
        }
        if (!q.refinedOnly) shared += lines(q);
        auto [captionLabel, value, unit] = resultLabels(box, q.name, q.caption, q.unit, q.tip);
        value->setMinimumWidth(70);
        auto* beside = new QLabel(box);
        beside->setObjectName(QStringLiteral("beside_") + utf(q.name));
        beside->setIndent(12);
        grid->addWidget(captionLabel, line, column);
        grid->addWidget(value, line, column + 1);
        grid->addWidget(unit, line, column + 2);
        if (lines(q) == 2)
            grid->addWidget(beside, line + 1, column, 1, 3);
        else
            beside->hide();
        line += lines(q);
        rows_.push_back({&q, captionLabel, value, unit, beside});
    }
}

std::vector<ExchangerWindow::ShownLine> ExchangerWindow::shownLines() const {
    std::vector<ShownLine> shown;
    for (const Line& line : lines_)
        if (line.shown) shown.push_back(line.text);
    if (result_)
        for (ShownLine& line : bankLines(*result_, units_))
            shown.push_back(std::move(line));
    return shown;
}

QString ExchangerWindow::targetUnit() const {
    return targetUnit_->text();
}

QString ExchangerWindow::notes() const {
    return notes_->text();
}

thermal::ExchangerTexts ExchangerWindow::texts() const {
    thermal::ExchangerTexts t;
    t.arrangement = arrangement_->currentText().toStdString();
    t.T_i_in = T_i_in_->text().toStdString();
    t.T_o_in = T_o_in_->text().toStdString();
    t.mode = mode_->currentText().toStdString();
    t.target = target_->text().toStdString();
    if (uSource_->currentText() == typedU) t.typed_Uo = typedUo_->text().toStdString();
    // Only where a stream's flow comes from the energy balance: a case without one keeps no
    // second target.
    if (balance_) t.target_2 = target2_->text().toStdString();
    t.construction = construction_->currentText().toStdString();
    t.leg_length = legLength_->text().toStdString();
    t.hairpin_count = hairpinCount_->text().toStdString();
    t.inner_branches = innerBranches_->text().toStdString();
    t.annulus_branches = annulusBranches_->text().toStdString();
    return t;
}

void ExchangerWindow::setTextsQuietly(const thermal::ExchangerTexts& texts) {
    settingUp_ = true;
    // A text the menus do not offer leaves the menu as it is.
    if (const int i = arrangement_->findText(QString::fromStdString(texts.arrangement)); i >= 0)
        arrangement_->setCurrentIndex(i);
    if (const int i = mode_->findText(QString::fromStdString(texts.mode)); i >= 0)
        mode_->setCurrentIndex(i);
    T_i_in_->setText(QString::fromStdString(texts.T_i_in));
    T_o_in_->setText(QString::fromStdString(texts.T_o_in));
    target_->setText(QString::fromStdString(texts.target));
    // An empty typed Uo is the calculated one; a Uo typed before stays in its field.
    if (!texts.typed_Uo.empty()) typedUo_->setText(QString::fromStdString(texts.typed_Uo));
    uSource_->setCurrentText(texts.typed_Uo.empty() ? calculatedU : typedU);
    // As the typed Uo: a second target typed before stays in its field.
    if (!texts.target_2.empty()) target2_->setText(QString::fromStdString(texts.target_2));
    if (const int i = construction_->findText(QString::fromStdString(texts.construction)); i >= 0)
        construction_->setCurrentIndex(i);
    legLength_->setText(QString::fromStdString(texts.leg_length));
    hairpinCount_->setText(QString::fromStdString(texts.hairpin_count));
    innerBranches_->setText(QString::fromStdString(texts.inner_branches));
    annulusBranches_->setText(QString::fromStdString(texts.annulus_branches));
    settingUp_ = false;
    updateTarget();
}

void ExchangerWindow::showUnits() {
    for (const auto& [label, q] : unitLabels_)
        label->setText(utf(thermal::unitText(q, units_)));
    for (QLineEdit* f : {T_i_in_, T_o_in_, typedUo_, target2_}) {
        const thermal::Quantity q = thermal::quantityOf(thermal::inputId(
            f == T_i_in_   ? thermal::ExchangerInput::T_i_in
            : f == T_o_in_ ? thermal::ExchangerInput::T_o_in
            : f == typedUo_ ? thermal::ExchangerInput::TypedUo
                            : thermal::ExchangerInput::Target2));
        f->setToolTip(QString::fromStdString(
            thermal::prose(f->property("siToolTip").toString().toStdString(), q, units_)));
    }
    chart_->setToolTip(units_ == thermal::UnitSystem::SI
                           ? QStringLiteral("T_i and T_o along the inner tube from its inlet, x in m; "
                                            "the arrows show each stream's direction of flow.")
                           : QStringLiteral("T_i and T_o along the inner tube from its inlet, x in ft; "
                                            "the arrows show each stream's direction of flow."));
    // The axes too, before anything is drawn on them (an exchange that fails draws nothing).
    chart_->setUnits(units_);
    updateTarget();
}

void ExchangerWindow::setUnits(thermal::UnitSystem units, thermal::UnitMemory& memory) {
    if (units == units_) return;
    const thermal::UnitSystem before = units_;
    // Every field, the typed Uo and the second target kept beside the texts among them.
    thermal::ExchangerTexts all = texts();
    all.typed_Uo = typedUo_->text().toStdString();
    all.target_2 = target2_->text().toStdString();
    thermal::convertTexts(all, before, units, &memory);
    units_ = units;
    settingUp_ = true;
    const auto type = [](QLineEdit* f, const std::string& text) {
        if (f->text().toStdString() != text) f->setText(QString::fromStdString(text));
    };
    type(T_i_in_, all.T_i_in);
    type(T_o_in_, all.T_o_in);
    type(target_, all.target);
    type(typedUo_, all.typed_Uo);
    type(target2_, all.target_2);
    type(legLength_, all.leg_length);
    settingUp_ = false;
    showUnits();
    // The main window's inputsChanged() at the end of the switch follows.
    emit textsChanged();
}

void ExchangerWindow::setTexts(const thermal::ExchangerTexts& texts) {
    setTextsQuietly(texts);
    emit textsChanged();
    follow();
}

void ExchangerWindow::updateTarget() {
    const thermal::Asked asked = askedIn(mode_);
    const bool sizing = thermal::isSizing(asked);
    target_->setEnabled(sizing);
    typedUo_->setEnabled(uSource_->currentText() == typedU);
    const bool hairpins =
        construction_->currentText() == utf(thermal::constructionText(thermal::Construction::Hairpins));
    // Straight pipes show none of the bank's inputs: the window is as it was without them.
    for (QWidget* w : bankInputs_)
        w->setVisible(hairpins);
    hairpinCount_->setEnabled(!sizing);
    bankNote_->setVisible(hairpins);
    const thermal::Quantity q = thermal::targetQuantity(mode_->currentText().toStdString());
    targetUnit_->setText(utf(thermal::unitText(q, units_)));
    const auto tip = [&](const QString& text) {
        target_->setToolTip(QString::fromStdString(thermal::prose(text.toStdString(), q, units_)));
    };
    switch (asked) {
    case thermal::Asked::Outlets:
        target_->setToolTip(
            QStringLiteral("Not used when the outlets of the typed lengths are asked for."));
        break;
    case thermal::Asked::InnerOutlet:
        tip(QStringLiteral("The inner stream's outlet temperature to reach, °C: between its "
                           "inlet and what the arrangement can bring it to."));
        break;
    case thermal::Asked::AnnulusOutlet:
        tip(QStringLiteral("The annulus stream's outlet temperature to reach, °C: between "
                           "its inlet and what the arrangement can bring it to."));
        break;
    case thermal::Asked::Duty:
        // "kW" is no unit of the table: in US customary units the range is written in Btu/h.
        tip(units_ == thermal::UnitSystem::SI
                ? QStringLiteral("The duty to reach, W: from 0 to below the largest the "
                                 "arrangement can give; typically 1 to 100 kW for water.")
                : QStringLiteral("The duty to reach, W: from 0 to below the largest the "
                                 "arrangement can give; typically 1000 to 100000 W for water."));
        break;
    }
}

QString ExchangerWindow::message() const {
    return message_->text();
}

void ExchangerWindow::follow() {
    const std::optional<thermal::InputTexts> in = source_();
    if (!in) {
        // No inputs at all: whatever was shown last was complete.
        if (latest_) kept_ = std::move(latest_);
        latest_.reset();
        copyText_ = profileText_ = thermal::failureLine(thermal::Failure(noInputs.toStdString()));
        showFailure(noInputs);
        return;
    }
    balance_ = balanceIn(in);
    target2_->setEnabled(balance_);
    Typed now{*in, texts(), uSource_->currentText()};
    // The last exchange was of complete inputs unless these only typed on at the end of one of
    // its texts: then it was of a text on its way, and is no exchange to keep.
    if (latest_ && !typedOn(latest_->inputs, now)) kept_ = latest_;
    latest_.reset();
    try {
        const thermal::ExchangerTexts& t = now.texts;
        // "Typed Uo" with nothing typed is not the calculated Uo.
        if (uSource_->currentText() == typedU && t.typed_Uo.empty())
            throw thermal::Failure(
                std::string(thermal::exchangerInputName(thermal::ExchangerInput::TypedUo)) +
                    ": the field is empty",
                thermal::bit(thermal::ExchangerInput::TypedUo));
        const thermal::ExchangerResult r = thermal::exchange(*in, thermal::inSI(t, units_));
        copyText_ = thermal::exchangerTable(r, units_);
        profileText_ = thermal::profileTable(r, units_);
        // The main window's Ui and Uo at the typed T_bi and T_bo, to compare.
        latest_ = Shown{r, typedRoad(*in), exchangeNotes(r), std::move(now)};
        showResult(*latest_);
    } catch (const thermal::Failure& failure) {
        // A message that names a typed number names it as typed, in its units.
        const thermal::Failure shown(
            thermal::unitsText(failure.what(), units_, thermal::typedNumbers(texts(), units_)), failure.fields);
        copyText_ = profileText_ = thermal::failureLine(shown);
        showFailure(QString::fromUtf8(shown.what()));
    }
}

void ExchangerWindow::showResult(const Shown& shown) {
    const thermal::ExchangerResult& r = shown.result;
    const std::optional<thermal::Calculation>& typed = shown.typed;
    result_ = r;
    notes_->setText(shown.notes);
    notes_->setVisible(!shown.notes.isEmpty());
    notes_->setStyleSheet(QStringLiteral("color: #a05000"));
    fitNotes();
    // Every line from the one result, so that what stays greyed after a failure is all of it.
    lines_.clear();
    for (const Row& row : rows_) {
        const thermal::ExchangerQuantity& q = *row.quantity;
        Line line{exchangeLine(q, r, typed, units_), thermal::shows(q, r)};
        row.caption->setText(line.text.caption);
        row.unit->setText(line.text.unit);
        row.value->setText(line.shown ? line.text.value : QString());
        row.beside->setText(line.text.beside);
        for (QLabel* label : {row.caption, row.value, row.unit})
            label->setVisible(line.shown);
        lines_.push_back(std::move(line));
    }
    sizing_->setVisible(thermal::isSizing(r.asked) && !r.bank);
    showBank(r);
    if (r.bank)
        chart_->drawBank(r, units_);
    else
        chart_->draw(r, units_);
    chart_->setGreyed(false);
    results_->setEnabled(true);
    sizing_->setEnabled(true);
    bank_->setEnabled(true);
    hairpinTable_->setEnabled(true);
    greyed_ = false;
    charts::showMessage(message_, {}, false);
}

void ExchangerWindow::showBank(const thermal::ExchangerResult& r) {
    bank_->setVisible(bool(r.bank));
    hairpinTable_->setVisible(bool(r.bank));
    if (!r.bank) return;
    const thermal::BankResult& b = *r.bank;
    for (const BankRow& row : bankRows_) {
        const bool shown = thermal::shows(*row.quantity, b);
        row.value->setText(shown ? QString::fromStdString(thermal::shownValue(*row.quantity, b, units_)) : QString());
        row.unit->setText(utf(thermal::unitOf(*row.quantity, units_)));
        for (QLabel* label : {row.caption, row.value, row.unit})
            label->setVisible(shown);
    }
    // The same bank with every hairpin at the bank's bulk means, as a straight exchanger is rated.
    const auto percent = [](double a, double b) {
        return QString::fromStdString(thermal::withMinus(thermal::fixedText(100 * (a - b) / b, 2)));
    };
    QString single = QStringLiteral("With one set of properties at the bank's bulk means: Q = %1 %2")
                         .arg(QString::fromStdString(thermal::sixDigits(thermal::fromSI(thermal::Quantity::Power, units_, b.single.Q))),
                              utf(thermal::unitText(thermal::Quantity::Power, units_)));
    if (thermal::isSizing(r.asked))
        single += QStringLiteral(", %1 hairpins; hairpin by hairpin %2.")
                      .arg(b.single.hairpins)
                      .arg(b.hairpins);
    else if (b.single.Q > 0)
        single += QStringLiteral("; hairpin by hairpin the duty differs by %1 %.")
                      .arg(percent(r.Q, b.single.Q));
    else
        single += QLatin1Char('.');
    if (!b.single.settled)
        single = QStringLiteral("With one set of properties at the bank's bulk means the bank does not settle: "
                                "a stream's regime ends at those means.");
    single_->setText(single);
    hairpinTable_->setRowCount(int(b.rows.size()));
    for (int k = 0; k < int(b.rows.size()); ++k) {
        const thermal::HairpinRow& row = b.rows[std::size_t(k)];
        const double values[] = {row.T_i_in, row.T_i_out, row.T_o_in, row.T_o_out, row.Ui,
                                 row.Uo, row.Q, row.dP_i, row.dP_o};
        using thermal::Quantity;
        constexpr Quantity kinds[] = {Quantity::Temperature, Quantity::Temperature, Quantity::Temperature,
                                      Quantity::Temperature, Quantity::HeatTransferCoefficient,
                                      Quantity::HeatTransferCoefficient, Quantity::Power,
                                      Quantity::PressureDrop, Quantity::PressureDrop};
        const auto set = [&](int column, const QString& text) {
            auto* item = hairpinTable_->item(k, column);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                hairpinTable_->setItem(k, column, item);
            }
            item->setText(text);
        };
        set(0, QString::number(row.hairpin));
        set(1, QString::number(row.inner_branch));
        set(2, QString::number(row.annulus_branch));
        for (int c = 0; c < 9; ++c)
            set(3 + c, QString::fromStdString(thermal::sixDigits(thermal::fromSI(kinds[c], units_, values[c]))));
    }
    // The headers in the units shown.
    const auto unit = [this](thermal::Quantity q) { return utf(thermal::unitText(q, units_)); };
    const QString T = unit(thermal::Quantity::Temperature), U = unit(thermal::Quantity::HeatTransferCoefficient);
    const QString P = unit(thermal::Quantity::PressureDrop);
    hairpinTable_->setHorizontalHeaderLabels(
        {QStringLiteral("Hairpin"), QStringLiteral("Inner branch"), QStringLiteral("Annulus branch"),
         QStringLiteral("T_i,in (%1)").arg(T), QStringLiteral("T_i,out (%1)").arg(T), QStringLiteral("T_o,in (%1)").arg(T),
         QStringLiteral("T_o,out (%1)").arg(T), QStringLiteral("Ui (%1)").arg(U), QStringLiteral("Uo (%1)").arg(U),
         QStringLiteral("Q (%1)").arg(unit(thermal::Quantity::Power)), QStringLiteral("ΔP_i (%1)").arg(P),
         QStringLiteral("ΔP_o (%1)").arg(P)});
}

void ExchangerWindow::showFailure(const QString& message) {
    // The last exchange of complete inputs and its chart stay, whole and greyed, with its notes,
    // while the message says why; with none, nothing stays.
    if (kept_) {
        showResult(*kept_);
    } else {
        result_.reset();
        lines_.clear();
        for (const Row& row : rows_) {
            for (QLabel* label : {row.caption, row.value, row.unit})
                label->setVisible(false);
            row.beside->clear();
        }
        notes_->clear();
        notes_->setVisible(false);
        fitNotes();
        chart_->clear();
        bank_->setVisible(false);
        hairpinTable_->setVisible(false);
    }
    notes_->setStyleSheet(QStringLiteral("color: rgb(%1, %2, %3)")
                              .arg(charts::grey.red())
                              .arg(charts::grey.green())
                              .arg(charts::grey.blue()));
    chart_->setGreyed(true);
    results_->setEnabled(false);
    sizing_->setEnabled(false);
    bank_->setEnabled(false);
    hairpinTable_->setEnabled(false);
    greyed_ = true;
    charts::showMessage(message_, message, true);
}

void ExchangerWindow::fitNotes() {
    // A word-wrapped label asks the window for one line's height at least, and the layout would
    // take the rest of its lines from the rows above it, squeezing their captions ("T_i,out"
    // loses its underscore): its minimum is the height of all its lines at the width it has.
    const int width = layout()->contentsRect().width();
    notes_->setMinimumHeight(notes_->text().isEmpty() || width <= 0 ? 0
                                                                  : notes_->heightForWidth(width));
}

void ExchangerWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitNotes();
}

void ExchangerWindow::copyResults() const {
    QApplication::clipboard()->setText(QString::fromStdString(copyText_));
}

void ExchangerWindow::copyProfile() const {
    QApplication::clipboard()->setText(QString::fromStdString(profileText_));
}

void ExchangerWindow::copyImage() const {
    charts::copyImage(chart_);
}

} // namespace exchanger
