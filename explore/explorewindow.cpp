#include "explore/explorewindow.h"

#include "charts/greying.h"
#include "charts/view.h"
#include "explore/decision.h"
#include "explore/names.h"
#include "thermal/number.h"
#include "thermal/unittexts.h"
#include "windowfit/windowfit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace explore {
namespace {

using thermal::Field;
using thermal::Input;

bool listed(const std::vector<Input>& inputs, const Input& i) {
    return std::find(inputs.begin(), inputs.end(), i) != inputs.end();
}

// What a new sweep starts on: the inner stream's flow, as its velocity or else its mass flow.
Input firstSwept(const std::vector<Input>& inputs) {
    for (const Input i :
         {Input(Field::v_i), Input(thermal::Stream::Inner, thermal::StreamInput::MassFlow)})
        if (listed(inputs, i)) return i;
    return inputs.empty() ? Input(Field::v_i) : inputs.front();
}

bool spansDecades(double from, double to) {
    if (!((from > 0 && to > 0) || (from < 0 && to < 0))) return false;
    const double ratio = std::fabs(to / from);
    return ratio > 10 || ratio < 0.1;
}

} // namespace

ExploreWindow::ExploreWindow(QWidget* root, Source source, thermal::UnitSystem units)
    : QWidget(root, Qt::Window), source_(std::move(source)), units_(units) {
    setObjectName(QStringLiteral("explore"));
    setWindowTitle(QStringLiteral("Explore U"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1150, 820);
    // Beside the main window, and laid out smaller on a screen with less room.
    windowfit::fit(this, root);

    auto* layout = new QVBoxLayout(this);
    auto* controls = new QHBoxLayout;
    layout->addLayout(controls);
    const auto caption = [&](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        controls->addWidget(l);
        controls->addWidget(buddy);
    };

    picker_ = new QComboBox(this);
    picker_->setObjectName(QStringLiteral("field"));
    picker_->setAccessibleName(QStringLiteral("Swept input"));
    caption(QStringLiteral("&Sweep"), picker_);
    from_ = new QLineEdit(this);
    from_->setObjectName(QStringLiteral("from"));
    from_->setAccessibleName(QStringLiteral("Sweep from"));
    from_->setMaximumWidth(120);
    caption(QStringLiteral("&from"), from_);
    to_ = new QLineEdit(this);
    to_->setObjectName(QStringLiteral("to"));
    to_->setAccessibleName(QStringLiteral("Sweep to"));
    to_->setMaximumWidth(120);
    caption(QStringLiteral("&to"), to_);
    points_ = new QSpinBox(this);
    points_->setObjectName(QStringLiteral("points"));
    points_->setAccessibleName(QStringLiteral("Number of points"));
    points_->setRange(2, 5000);
    points_->setValue(200);
    caption(QStringLiteral("&points"), points_);
    spacing_ = new QComboBox(this);
    spacing_->setObjectName(QStringLiteral("spacing"));
    spacing_->setAccessibleName(QStringLiteral("Spacing of the points"));
    spacing_->addItems({QStringLiteral("linear"), QStringLiteral("logarithmic")});
    caption(QStringLiteral("spa&cing"), spacing_);
    controls->addStretch();

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("message"));
    message_->setAccessibleName(QStringLiteral("Message"));
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(message_);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->setAccessibleName(QStringLiteral("Charts"));
    layout->addWidget(tabs_, 1);
    sweepChart_ = new SweepChart(tabs_);
    sweepChart_->viewport()->installEventFilter(this);
    tabs_->addTab(sweepChart_, QStringLiteral("Sweep"));
    if (units_ != thermal::UnitSystem::SI)
        sweepChart_->showUnits(units_, configuration_, field_);
    tornado_ = new TornadoChart(tabs_);
    tabs_->addTab(tornado_, QStringLiteral("Sensitivity"));

    readout_ = new QLabel(this);
    readout_->setObjectName(QStringLiteral("readout"));
    readout_->setAccessibleName(QStringLiteral("Values at the pointer"));
    readout_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(readout_);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    const auto button = [&](const char* name, const QString& text, auto action) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAccessibleName(QString(text).remove(QLatin1Char('&')));
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b);
    };
    button("copyTable", QStringLiteral("Copy t&able"), [this] { copyTable(); });
    button("copySensitivities", QStringLiteral("Copy se&nsitivities"),
           [this] { copySensitivities(); });
    button("copyImage", QStringLiteral("Copy &image"), [this] { copyImage(); });
    buttons->addStretch();

    const auto edited = [this] {
        if (settingUp_) return;
        if (!spacingChosen_) {
            try {
                const double from = thermal::readNumber(from_->text().toStdString());
                const double to = thermal::readNumber(to_->text().toStdString());
                settingUp_ = true;
                spacing_->setCurrentIndex(spansDecades(from, to) ? 1 : 0);
                settingUp_ = false;
            } catch (const thermal::Failure&) {
            }
        }
        follow();
    };
    connect(from_, &QLineEdit::textChanged, this, edited);
    connect(to_, &QLineEdit::textChanged, this, edited);
    connect(points_, &QSpinBox::valueChanged, this, [this] {
        if (!settingUp_) follow();
    });
    connect(spacing_, &QComboBox::currentIndexChanged, this, [this] {
        if (settingUp_) return;
        spacingChosen_ = true;
        follow();
    });
    connect(picker_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (settingUp_ || index < 0 || index >= static_cast<int>(listed_.size())) return;
        const std::optional<thermal::InputTexts> in = source_();
        if (!in) return;
        pick(listed_[static_cast<std::size_t>(index)], *in);
        recompute(*in);
    });

    // The first sweep: v_i (or the inner mass flow) over a hundredfold around its value.
    if (const std::optional<thermal::InputTexts> in = source_()) {
        fillPicker(*in);
        pick(firstSwept(listed_), *in);
    }
    follow();
}

void ExploreWindow::fillPicker(const thermal::InputTexts& in) {
    configuration_ = in.configuration;
    listed_ = thermal::sweptInputs(in);
    settingUp_ = true;
    picker_->clear();
    for (const Input& i : listed_)
        picker_->addItem(label(configuration_, i));
    picker_->setCurrentIndex(indexOf(field_));
    settingUp_ = false;
}

int ExploreWindow::indexOf(const Input& i) const {
    const auto at = std::find(listed_.begin(), listed_.end(), i);
    return at == listed_.end() ? -1 : static_cast<int>(at - listed_.begin());
}

void ExploreWindow::pick(const Input& field, const thermal::InputTexts& in) {
    field_ = field;
    const Range r = startingRange(in, field);
    settingUp_ = true;
    picker_->setCurrentIndex(indexOf(field));
    const thermal::Quantity q = thermal::quantityOf(field);
    // The range starts from the number typed, taken to SI and back: in other units than SI to
    // 15 digits, so that 1 ft/s starts at 0.1 ft/s rather than 0.09999999999999999.
    const auto shown = [&](double si) {
        const double x = thermal::fromSI(q, units_, si);
        return QString::fromUtf8(thermal::roundTripText(
            units_ == thermal::UnitSystem::SI ? x : QString::number(x, 'g', 15).toDouble()));
    };
    from_->setText(shown(r.from));
    to_->setText(shown(r.to));
    spacing_->setCurrentIndex(spansDecades(r.from, r.to) ? 1 : 0);
    settingUp_ = false;
    spacingChosen_ = false;
}

void ExploreWindow::follow() {
    const std::optional<thermal::InputTexts> in = source_();
    if (!in) {
        present(decide(in, field_, sweep_, {}, {}), nullptr);
        return;
    }
    if (in->configuration != configuration_ || thermal::sweptInputs(*in) != listed_) {
        // A new form of another configuration, another model, or a stream that reads other
        // inputs: the picker anew, and v_i again (or the inner mass flow) where the swept input
        // is not one of them.
        const bool wasListed = picker_->count() > 0;
        fillPicker(*in);
        if (!wasListed || indexOf(field_) < 0) pick(firstSwept(listed_), *in);
    }
    recompute(*in);
}

void ExploreWindow::recompute(const thermal::InputTexts& in) {
    // What the window holds always belongs to the texts as they are now, so that a copied table
    // matches them; only the drawing of a failure is left as it was, greyed.
    QString sensitivityFailure;
    try {
        sensitivities_ = thermal::sensitivities(in);
    } catch (const thermal::Failure& e) {
        // The inputs as they stand do not calculate: the window says why, as a press would.
        sensitivities_ = {};
        sensitivityFailure = QString::fromUtf8(e.what());
    }
    QString sweepFailure;
    try {
        double from = 0, to = 0;
        try {
            from = thermal::readNumber(from_->text().toStdString());
        } catch (const thermal::Failure& e) {
            throw thermal::Failure(std::string("from: ") + e.what());
        }
        try {
            to = thermal::readNumber(to_->text().toStdString());
        } catch (const thermal::Failure& e) {
            throw thermal::Failure(std::string("to: ") + e.what());
        }
        const auto spacing = spacing_->currentIndex() == 1 ? thermal::Spacing::Logarithmic
                                                           : thermal::Spacing::Linear;
        // The range as typed, in the units shown; the sweep in SI.
        const thermal::Quantity q = thermal::quantityOf(field_);
        thermal::sweep(in, field_, thermal::toSI(q, units_, from), thermal::toSI(q, units_, to), points_->value(),
                       spacing, sweep_);
    } catch (const thermal::Failure& e) {
        sweep_.points.clear();
        sweep_.lines.clear();
        sweep_.failures = 0;
        sweep_.unlocated = 0;
        sweepFailure = QString::fromUtf8(e.what());
    }
    // A message that names a typed number names it in its units.
    Decision d = decide(in, field_, sweep_, sweepFailure, sensitivityFailure);
    if (units_ != thermal::UnitSystem::SI)
        d.message = QString::fromStdString(thermal::unitsText(
            d.message.toStdString(), units_,
            thermal::typedNumbers(thermal::convertedTexts(in, thermal::UnitSystem::SI, units_), units_)));
    present(d, &in);
}

void ExploreWindow::setUnits(thermal::UnitSystem units, thermal::UnitMemory& memory) {
    if (units == units_) return;
    const thermal::Quantity q = thermal::quantityOf(field_);
    // The range is of no input of the list: its own slots, after them.
    const QString from = QString::fromStdString(
        memory.convert(thermal::inputCount, q, units_, units, from_->text().toStdString()));
    const QString to = QString::fromStdString(
        memory.convert(thermal::inputCount + 1, q, units_, units, to_->text().toStdString()));
    units_ = units;
    sweepChart_->showUnits(units_, configuration_, field_);
    settingUp_ = true;
    from_->setText(from);
    to_->setText(to);
    settingUp_ = false;
    // The main window's inputsChanged() at the end of the switch follows.
}

void ExploreWindow::present(const Decision& d, const thermal::InputTexts* in) {
    if (d.drawSweep) {
        std::optional<SweepChart::Current> current;
        if (d.current) {
            constexpr thermal::Quantity u = thermal::Quantity::HeatTransferCoefficient;
            current = SweepChart::Current{thermal::fromSI(thermal::quantityOf(field_), units_, *d.current), {}, {}};
            if (d.drawSensitivities) {
                current->Ui = thermal::fromSI(u, units_, sensitivities_.Ui);
                current->Uo = thermal::fromSI(u, units_, sensitivities_.Uo);
            }
        }
        if (units_ == thermal::UnitSystem::SI)
            sweepChart_->draw(sweep_, configuration_, current);
        else
            sweepChart_->draw(thermal::shownIn(sweep_, units_), configuration_, current, units_);
    }
    if (d.drawSensitivities) tornado_->draw(thermal::shownIn(sensitivities_, units_), *in, units_);
    sweepChart_->setGreyed(!d.drawSweep);
    tornado_->setGreyed(!d.drawSensitivities);
    charts::showMessage(message_, d.message, d.failure);
    showReadout(false);
}

bool ExploreWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sweepChart_->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            pointer_ = static_cast<QMouseEvent*>(event)->position().toPoint();
            showReadout(true);
        } else if (event->type() == QEvent::Leave) {
            pointer_.reset();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ExploreWindow::showReadout(bool tip) {
    // The values under the pointer belong to the sweep drawn now: with the pointer away, or
    // nothing drawn, there are none to show.
    // In SI the sweep itself, uncopied: this runs at every move of the pointer.
    std::optional<thermal::Sweep> converted;
    if (units_ != thermal::UnitSystem::SI) converted = thermal::shownIn(sweep_, units_);
    const thermal::Sweep& shown = converted ? *converted : sweep_;
    const thermal::SweepPoint* nearest =
        pointer_ && !sweepChart_->greyed() ? sweepChart_->nearest(shown, *pointer_) : nullptr;
    if (!nearest) {
        readout_->clear();
        return;
    }
    const QString text = pointText(*nearest, shown.field, configuration_, shown.model, units_);
    readout_->setText(text);
    if (tip) QToolTip::showText(sweepChart_->mapToGlobal(*pointer_), text, sweepChart_);
}

void ExploreWindow::copyTable() const {
    QApplication::clipboard()->setText(QString::fromStdString(thermal::sweepTable(sweep_, units_)));
}

void ExploreWindow::copySensitivities() const {
    QApplication::clipboard()->setText(
        QString::fromStdString(thermal::sensitivityTable(sensitivities_, units_)));
}

void ExploreWindow::copyImage() const {
    charts::copyImage(tabs_->currentWidget());
}

} // namespace explore
