#include "exchanger/exchangerwindow.h"

#include "windowfit/windowfit.h"

#include "charts/greying.h"
#include "charts/view.h"
#include "exchanger/exchangelines.h"
#include "exchanger/profilechart.h"
#include "thermal/validity.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace exchanger {
namespace {

// Six significant digits: what a result is read by; the copy has every digit.
QString shown(double x) {
    return QString::number(x, 'g', 6);
}
QString shown(const thermal::Maybe& x) {
    return x ? shown(*x) : QStringLiteral("—");
}

const QString uUnit = QStringLiteral("W/(m²·K)");

const QString noInputs =
    QStringLiteral("No inputs yet: press \"Enter inputs\" in the main window.");

} // namespace

ExchangerWindow::ExchangerWindow(QWidget* root, Source source, const thermal::ExchangerTexts& texts)
    : QWidget(root, Qt::Window), source_(std::move(source)) {
    setObjectName(QStringLiteral("exchanger"));
    setWindowTitle(QStringLiteral("Exchanger"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1220, 760);
    windowfit::fit(this, root);

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    layout->addLayout(left);

    auto* inputs = new QFormLayout;
    left->addLayout(inputs);
    const auto caption = [&](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, this);
        label->setBuddy(buddy);
        return label;
    };
    const auto withUnit = [&](QWidget* field, QLabel* unit) {
        auto* row = new QHBoxLayout;
        row->addWidget(field);
        row->addWidget(unit);
        row->addStretch();
        return row;
    };
    const auto menu = [&](const char* name, const QString& accessible, const QString& text,
                          const auto& entries, const QString& tip) {
        auto* box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        box->setAccessibleName(accessible);
        for (std::string_view entry : entries)
            box->addItem(QString::fromUtf8(entry));
        box->setToolTip(tip);
        inputs->addRow(caption(text, box), box);
        return box;
    };
    arrangement_ = menu("arrangement", QStringLiteral("Arrangement"), QStringLiteral("&Arrangement"),
                        thermal::arrangementTexts,
                        QStringLiteral("How the streams flow: against each other (counterflow, "
                                       "the annulus entering at the far end) or the same way "
                                       "(parallel flow)."));

    const auto inlet = [&](const char* name, const QString& accessible, const QString& text,
                           const QString& tip) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QLatin1String(name));
        field->setAccessibleName(accessible);
        field->setMaximumWidth(140);
        field->setToolTip(tip);
        auto* unit = new QLabel(QStringLiteral("°C"), this);
        inputs->addRow(caption(text, field), withUnit(field, unit));
        return field;
    };
    T_i_in_ = inlet("t_i_in", QStringLiteral("T_i,in"), QStringLiteral("T_i,&in"),
                    QStringLiteral("Inlet temperature of the inner-tube stream, °C; typically 5 to "
                                   "95 °C for water. It starts as the main window's T_bi."));
    T_o_in_ = inlet("t_o_in", QStringLiteral("T_o,in"), QStringLiteral("T_o,i&n"),
                    QStringLiteral("Inlet temperature of the annulus stream, °C; typically 5 to "
                                   "95 °C for water. It starts as the main window's T_bo."));

    mode_ = menu("mode", QStringLiteral("Asked for"), QStringLiteral("As&ked for"),
                 thermal::askedTexts,
                 QStringLiteral("What the exchanger window works out: the outlets of the lengths "
                                "typed in the main window, or the length both tubes need for "
                                "an outlet temperature or for a duty."));

    target_ = new QLineEdit(this);
    target_->setObjectName(QStringLiteral("target"));
    target_->setAccessibleName(QStringLiteral("Target"));
    target_->setMaximumWidth(140);
    targetUnit_ = new QLabel(this);
    targetUnit_->setObjectName(QStringLiteral("target_unit"));
    inputs->addRow(caption(QStringLiteral("&Target"), target_), withUnit(target_, targetUnit_));

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("exchanger_message"));
    message_->setAccessibleName(QStringLiteral("Message"));
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message_->setMaximumWidth(470);
    left->addWidget(message_);

    const auto group = [&](const char* name, const QString& title) {
        auto* box = new QGroupBox(title, this);
        box->setObjectName(QLatin1String(name));
        auto* grid = new QGridLayout(box);
        grid->setVerticalSpacing(2);
        grid->setColumnStretch(3, 1);
        left->addWidget(box);
        return box;
    };
    results_ = group("exchanger_results", QStringLiteral("The exchange"));
    QGroupBox* into = results_;
    const auto row = [&](const char* name, const QString& text, const QString& unit,
                         const QString& tip) {
        rows_.emplace_back(name, addRow(into, text, name, unit, tip));
    };
    row("hot", QStringLiteral("Hot stream"), {},
        QStringLiteral("The stream with the higher inlet."));
    row("Q", QStringLiteral("Q"), QStringLiteral("W"),
        QStringLiteral("The duty: heat from the hot stream to the cold one."));
    row("T_i_out", QStringLiteral("T_i,out"), QStringLiteral("°C"),
        QStringLiteral("Outlet of the inner-tube stream."));
    row("T_o_out", QStringLiteral("T_o,out"), QStringLiteral("°C"),
        QStringLiteral("Outlet of the annulus stream."));
    row("C_i", QStringLiteral("C_i = ṁ_i·c_p"), QStringLiteral("W/K"),
        QStringLiteral("Heat-capacity rate of the inner-tube stream."));
    row("C_o", QStringLiteral("C_o = ṁ_o·c_p"), QStringLiteral("W/K"),
        QStringLiteral("Heat-capacity rate of the annulus stream."));
    row("C_r", QStringLiteral("C_r = C_min/C_max"), {},
        QStringLiteral("Ratio of the heat-capacity rates, 0 to 1."));
    row("NTU", QStringLiteral("NTU = UA/C_min"), {}, QStringLiteral("Number of transfer units."));
    row("effectiveness", QStringLiteral("ε"), {},
        QStringLiteral("Effectiveness: Q over the largest duty any length could give."));
    row("LMTD", QStringLiteral("LMTD"), QStringLiteral("K"),
        QStringLiteral("Log mean temperature difference; none when Q is 0."));
    row("UA", QStringLiteral("UA = 1/R"), QStringLiteral("W/K"),
        QStringLiteral("Overall conductance of the exchanger's length."));
    row("Ui", QStringLiteral("Ui"), uUnit,
        QStringLiteral("Ui at the exchange's bulk means; beside it, the main window's Ui at the "
                       "typed T_bi and T_bo."));
    row("Uo", QStringLiteral("Uo"), uUnit,
        QStringLiteral("Uo at the exchange's bulk means; beside it, the main window's Uo at the "
                       "typed T_bi and T_bo."));
    row("T_bi", QStringLiteral("T_bi"), QStringLiteral("°C"),
        QStringLiteral(
            "Bulk mean of the inner stream, (T_i,in + T_i,out)/2: the properties are taken here."));
    row("T_bo", QStringLiteral("T_bo"), QStringLiteral("°C"),
        QStringLiteral("Bulk mean of the annulus stream, (T_o,in + T_o,out)/2."));
    row("dP_i", QStringLiteral("ΔP_i"), QStringLiteral("Pa"),
        QStringLiteral("Pressure drop of the inner-tube stream over the exchanger's length."));
    row("dP_o", QStringLiteral("ΔP_o"), QStringLiteral("Pa"),
        QStringLiteral("Pressure drop of the annulus stream over the exchanger's length."));
    row("P_i", QStringLiteral("P_i"), QStringLiteral("W"),
        QStringLiteral("Pumping power of the inner-tube stream, ΔP_i·Q_i."));
    row("P_o", QStringLiteral("P_o"), QStringLiteral("W"),
        QStringLiteral("Pumping power of the annulus stream, ΔP_o·Q_o."));
    sizing_ = group("exchanger_sizing", QStringLiteral("The length needed"));
    into = sizing_;
    row("L_i", QStringLiteral("L_i"), QStringLiteral("m"),
        QStringLiteral("Inner tube length needed: the typed L_i times the same factor as L_o."));
    row("L_o", QStringLiteral("L_o"), QStringLiteral("m"),
        QStringLiteral("Outer tube length needed."));
    row("sections", QStringLiteral("Sections"), {},
        QStringLiteral(
            "Sections of the typed lengths in series that give at least the length needed."));
    row("T_i_out_sections", QStringLiteral("T_i,out of the sections"), QStringLiteral("°C"),
        QStringLiteral("Inner outlet of that many sections."));
    row("T_o_out_sections", QStringLiteral("T_o,out of the sections"), QStringLiteral("°C"),
        QStringLiteral("Annulus outlet of that many sections."));

    notes_ = new QLabel(this);
    notes_->setObjectName(QStringLiteral("exchanger_notes"));
    notes_->setAccessibleName(QStringLiteral("Notes"));
    notes_->setWordWrap(true);
    notes_->setMaximumWidth(470);
    notes_->setStyleSheet(QStringLiteral("color: #a05000"));
    left->addWidget(notes_);
    left->addStretch();

    auto* buttons = new QHBoxLayout;
    left->addLayout(buttons);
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

    chart_ = new ProfileChart(this);
    chart_->setToolTip(QStringLiteral("T_i and T_o along the inner tube from its inlet, x in m; "
                                      "the arrows show each stream's direction of flow."));
    layout->addWidget(chart_, 1);

    setTexts(texts);
    const auto edited = [this] {
        if (settingUp_) return;
        updateTarget();
        emit textsChanged();
        follow();
    };
    connect(arrangement_, &QComboBox::currentIndexChanged, this, edited);
    connect(mode_, &QComboBox::currentIndexChanged, this, edited);
    for (QLineEdit* field : {T_i_in_, T_o_in_, target_})
        connect(field, &QLineEdit::textChanged, this, edited);
    follow();
}

ExchangerWindow::Row ExchangerWindow::addRow(QGroupBox* box, const QString& caption,
                                             const char* name, const QString& unit,
                                             const QString& tip) {
    auto* grid = static_cast<QGridLayout*>(box->layout());
    const int line = grid->rowCount();
    auto* captionLabel = new QLabel(caption, box);
    auto* value = new QLabel(box);
    value->setObjectName(QStringLiteral("value_") + QLatin1String(name));
    value->setAccessibleName(caption);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setMinimumWidth(90);
    value->setToolTip(tip);
    captionLabel->setToolTip(tip);
    auto* beside = new QLabel(box);
    beside->setObjectName(QStringLiteral("beside_") + QLatin1String(name));
    grid->addWidget(captionLabel, line, 0);
    grid->addWidget(value, line, 1);
    grid->addWidget(new QLabel(unit, box), line, 2);
    grid->addWidget(beside, line, 3);
    return {box, caption, unit, value, beside};
}

std::vector<ExchangerWindow::ShownLine> ExchangerWindow::shownLines() const {
    std::vector<ShownLine> lines;
    for (const auto& [quantity, row] : rows_)
        if (row.box->isVisibleTo(this))
            lines.push_back({row.caption, row.value->text(), row.unit, row.beside->text()});
    return lines;
}

QString ExchangerWindow::targetUnit() const { return targetUnit_->text(); }

QString ExchangerWindow::notes() const { return notes_->text(); }

thermal::ExchangerTexts ExchangerWindow::texts() const {
    return {arrangement_->currentText().toStdString(), T_i_in_->text().toStdString(),
            T_o_in_->text().toStdString(), mode_->currentText().toStdString(),
            target_->text().toStdString()};
}

void ExchangerWindow::setTexts(const thermal::ExchangerTexts& texts) {
    settingUp_ = true;
    // A text the menus do not offer leaves the menu as it is.
    if (const int i = arrangement_->findText(QString::fromStdString(texts.arrangement)); i >= 0)
        arrangement_->setCurrentIndex(i);
    if (const int i = mode_->findText(QString::fromStdString(texts.mode)); i >= 0)
        mode_->setCurrentIndex(i);
    T_i_in_->setText(QString::fromStdString(texts.T_i_in));
    T_o_in_->setText(QString::fromStdString(texts.T_o_in));
    target_->setText(QString::fromStdString(texts.target));
    settingUp_ = false;
    updateTarget();
    emit textsChanged();
    follow();
}

void ExchangerWindow::updateTarget() {
    const auto asked = static_cast<thermal::Asked>(mode_->currentIndex());
    const bool sizing = thermal::isSizing(asked);
    target_->setEnabled(sizing);
    targetUnit_->setText(asked == thermal::Asked::Duty ? QStringLiteral("W")
                                                       : QStringLiteral("°C"));
    switch (asked) {
    case thermal::Asked::Outlets:
        target_->setToolTip(
            QStringLiteral("Not used when the outlets of the typed lengths are asked for."));
        break;
    case thermal::Asked::InnerOutlet:
        target_->setToolTip(
            QStringLiteral("The inner stream's outlet temperature to reach, °C: between its "
                           "inlet and what the arrangement can bring it to."));
        break;
    case thermal::Asked::AnnulusOutlet:
        target_->setToolTip(
            QStringLiteral("The annulus stream's outlet temperature to reach, °C: between "
                           "its inlet and what the arrangement can bring it to."));
        break;
    case thermal::Asked::Duty:
        target_->setToolTip(
            QStringLiteral("The duty to reach, W: from 0 to below the largest the "
                           "arrangement can give; typically 1 to 100 kW for water."));
        break;
    }
    sizing_->setVisible(sizing);
}

QString ExchangerWindow::message() const {
    return message_->text();
}

void ExchangerWindow::follow() {
    const std::optional<thermal::InputTexts> in = source_();
    if (!in) {
        copyText_ = profileText_ = thermal::failureLine(thermal::Failure(noInputs.toStdString()));
        showFailure(noInputs);
        return;
    }
    try {
        const thermal::ExchangerResult r = thermal::exchange(*in, texts());
        // The main window's Ui and Uo at the typed T_bi and T_bo, to compare.
        std::optional<thermal::Road> typed;
        try {
            typed = thermal::calculate(in->view());
        } catch (const thermal::Failure&) {
        }
        result_ = r;
        copyText_ = thermal::exchangerTable(r);
        profileText_ = thermal::profileTable(r);
        showResult(r, typed);
        QString notes;
        for (const thermal::Note& note :
             thermal::validityNotes(r.road, in->configuration, in->fluid))
            notes += (notes.isEmpty() ? QString() : QStringLiteral("\n")) +
                     QString::fromStdString(note.text);
        notes_->setText(notes);
    } catch (const thermal::Failure& failure) {
        copyText_ = profileText_ = thermal::failureLine(failure);
        showFailure(QString::fromUtf8(failure.what()));
    }
}

void ExchangerWindow::showResult(const thermal::ExchangerResult& r,
                                 const std::optional<thermal::Road>& typed) {
    const auto set = [&](const char* name, const QString& text) {
        for (auto& [quantity, row] : rows_)
            if (quantity == name) {
                row.value->setText(text);
                return &row;
            }
        return static_cast<Row*>(nullptr);
    };
    set("hot", r.hot ? (r.hot == thermal::Stream::Inner ? QStringLiteral("inner")
                                                        : QStringLiteral("annulus"))
                     : QStringLiteral("—"));
    set("Q", shown(r.Q));
    set("T_i_out", shown(r.T_i_out));
    set("T_o_out", shown(r.T_o_out));
    set("C_i", shown(r.C_i));
    set("C_o", shown(r.C_o));
    set("C_r", shown(r.C_r));
    set("NTU", shown(r.NTU));
    set("effectiveness", shown(r.effectiveness));
    set("LMTD", shown(r.LMTD));
    set("UA", shown(r.UA));
    const QString typedWord = QLatin1String(typedMeansWords);
    set("Ui", shown(r.Ui))
        ->beside->setText(typed ? typedWord + shown(typed->Ui) : typedWord + QStringLiteral("—"));
    set("Uo", shown(r.Uo))
        ->beside->setText(typed ? typedWord + shown(typed->Uo) : typedWord + QStringLiteral("—"));
    set("T_bi", shown(r.T_bi));
    set("T_bo", shown(r.T_bo));
    set("dP_i", shown(r.dP_i));
    set("dP_o", shown(r.dP_o));
    set("P_i", shown(r.P_i));
    set("P_o", shown(r.P_o));
    if (thermal::isSizing(r.asked)) {
        set("L_i", shown(r.L_i));
        set("L_o", shown(r.L_o));
        set("sections", shown(r.sections));
        set("T_i_out_sections", shown(r.T_i_out_sections));
        set("T_o_out_sections", shown(r.T_o_out_sections));
    }
    chart_->draw(r);
    chart_->setGreyed(false);
    results_->setEnabled(true);
    sizing_->setEnabled(true);
    greyed_ = false;
    charts::showMessage(message_, {}, false);
}

void ExchangerWindow::showFailure(const QString& message) {
    // The last results and chart stay, greyed, while the message says why.
    chart_->setGreyed(true);
    results_->setEnabled(false);
    sizing_->setEnabled(false);
    greyed_ = true;
    charts::showMessage(message_, message, true);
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
