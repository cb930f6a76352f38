#include "explore/explorewindow.h"

#include "charts/greying.h"
#include "charts/view.h"
#include "explore/names.h"
#include "thermal/number.h"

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

bool isTemperature(Field f) {
    return f == Field::T_bi || f == Field::T_bo;
}

// The range a sweep of `f` starts with: a hundredfold around the value typed (a tenth to ten
// times it), or ±20 K around a temperature. Where the field holds no number, or 0 that a
// hundredfold cannot spread, a range typical of the quantity, and `note` says so.
struct Range {
    double from, to;
    QString note;
};

Range defaultRange(Field f, std::string_view text, int configuration) {
    std::optional<double> x;
    try {
        x = thermal::readNumber(text);
    } catch (const thermal::Failure&) {
    }
    const QString name = label(configuration, f);
    if (x && std::isfinite(*x)) {
        if (isTemperature(f)) return {*x - 20, *x + 20, {}};
        if (*x != 0) return {*x / 10, *x * 10, {}};
    }
    Range r{};
    switch (f) {
    case Field::v_i:
    case Field::v_o:
        r = {0.1, 10, {}};
        break;
    case Field::L_i:
    case Field::L_o:
        r = {0.5, 10, {}};
        break;
    case Field::T_bi:
    case Field::T_bo:
        r = {10, 90, {}};
        break;
    case Field::e_i:
    case Field::e_o:
        r = {0, 0.5, {}};
        break;
    case Field::e7:
    case Field::e8:
        r = {0, 0.001, {}};
        break;
    default:
        r = {5, 100, {}};
        break; // diameters
    }
    const QString range = charts::brief(r.from) + QStringLiteral(" to ") + charts::brief(r.to, unit(f));
    r.note = (x ? name + QStringLiteral(" is ") + charts::brief(*x)
                : name + QStringLiteral(" has no number yet")) +
             QStringLiteral(": sweeping ") + range + QLatin1Char('.');
    return r;
}

bool spansDecades(double from, double to) {
    if (!((from > 0 && to > 0) || (from < 0 && to < 0))) return false;
    const double ratio = std::fabs(to / from);
    return ratio > 10 || ratio < 0.1;
}

} // namespace

ExploreWindow::ExploreWindow(QWidget* root, Source source)
    : QWidget(root, Qt::Window), source_(std::move(source)) {
    setObjectName(QStringLiteral("explore"));
    setWindowTitle(QStringLiteral("Explore U"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1150, 820);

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
        note_.clear();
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
    connect(picker_, &QComboBox::currentIndexChanged, this, [this] {
        if (settingUp_) return;
        const std::optional<thermal::InputTexts> in = source_();
        if (!in) return;
        pick(static_cast<Field>(picker_->currentData().toInt()), *in);
        recompute(*in);
    });

    // The first sweep: v_i over a hundredfold around its value.
    if (const std::optional<thermal::InputTexts> in = source_()) {
        configuration_ = in->configuration;
        fillPicker(configuration_);
        pick(Field::v_i, *in);
    }
    follow();
}

void ExploreWindow::fillPicker(int configuration) {
    settingUp_ = true;
    picker_->clear();
    for (int i = 0; i < thermal::fieldCount; ++i)
        if (thermal::reads(configuration, Field(i)))
            picker_->addItem(label(configuration, Field(i)), i);
    picker_->setCurrentIndex(picker_->findData(static_cast<int>(field_)));
    settingUp_ = false;
}

void ExploreWindow::pick(Field field, const thermal::InputTexts& in) {
    field_ = field;
    const Range r = defaultRange(field, in[field], in.configuration);
    settingUp_ = true;
    picker_->setCurrentIndex(picker_->findData(static_cast<int>(field)));
    from_->setText(QString::fromUtf8(thermal::roundTripText(r.from)));
    to_->setText(QString::fromUtf8(thermal::roundTripText(r.to)));
    spacing_->setCurrentIndex(spansDecades(r.from, r.to) ? 1 : 0);
    settingUp_ = false;
    spacingChosen_ = false;
    note_ = r.note;
}

void ExploreWindow::follow() {
    const std::optional<thermal::InputTexts> in = source_();
    if (!in) {
        setGreyed(true);
        showMessage(QStringLiteral("No inputs yet: press \"Enter inputs\" in the main window."),
                    true);
        return;
    }
    if (in->configuration != configuration_) {
        // A new form of another configuration: its picker, and v_i again where the swept input
        // is not one it reads.
        configuration_ = in->configuration;
        const bool keep = thermal::reads(configuration_, field_) && picker_->count() > 0;
        fillPicker(configuration_);
        if (!keep) pick(Field::v_i, *in);
    }
    recompute(*in);
}

void ExploreWindow::recompute(const thermal::InputTexts& in) {
    // What the window holds always belongs to the texts as they are now, so that a copied table
    // matches them; only the drawing of a failure is left as it was, greyed.
    QString failure;
    try {
        sensitivities_ = thermal::sensitivities(in);
    } catch (const thermal::Failure& e) {
        // The inputs as they stand do not calculate: the window says why, as a press would.
        sensitivities_ = {};
        failure = QString::fromUtf8(e.what());
    }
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
        thermal::sweep(in, field_, from, to, points_->value(), spacing, sweep_);
    } catch (const thermal::Failure& e) {
        // The window's own fields come first: they are what the user is typing in.
        sweep_.points.clear();
        sweep_.lines.clear();
        sweep_.failures = 0;
        failure = QString::fromUtf8(e.what());
    }
    if (failure.isEmpty() && sweep_.failures == static_cast<int>(sweep_.points.size()))
        failure = QString::fromStdString(sweep_.points.front().failure);
    if (!failure.isEmpty()) {
        setGreyed(true);
        showMessage(failure, true);
        return;
    }

    double x = 0;
    bool haveX = false;
    try {
        x = thermal::readNumber(in[field_]);
        haveX = std::isfinite(x);
    } catch (const thermal::Failure&) {
    }
    std::optional<SweepChart::Current> current;
    if (haveX) {
        current = SweepChart::Current{x, {}, {}};
        if (!sensitivities_.rows.empty()) {
            current->Ui = sensitivities_.Ui;
            current->Uo = sensitivities_.Uo;
        }
    }
    sweepChart_->draw(sweep_, configuration_, current);
    tornado_->draw(sensitivities_, in);
    setGreyed(false);
    QString text = note_;
    if (sweep_.failures > 0) {
        const auto first = std::find_if(sweep_.points.begin(), sweep_.points.end(),
                                        [](const thermal::SweepPoint& p) { return !p.ok; });
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) +
                QStringLiteral("%1 of %2 points fail, leaving gaps; the first at %3 = %4: %5")
                    .arg(sweep_.failures)
                    .arg(sweep_.points.size())
                    .arg(label(configuration_, field_), QString::fromUtf8(first->inputText()),
                         QString::fromStdString(first->failure));
    }
    showMessage(text, false);
}

void ExploreWindow::setGreyed(bool greyed) {
    sweepChart_->setGreyed(greyed);
    tornado_->setGreyed(greyed);
}

void ExploreWindow::showMessage(const QString& text, bool failure) {
    charts::showMessage(message_, text, failure);
}

bool ExploreWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sweepChart_->viewport() && event->type() == QEvent::MouseMove)
        showReadout(static_cast<QMouseEvent*>(event)->position().toPoint());
    return QWidget::eventFilter(watched, event);
}

void ExploreWindow::showReadout(QPoint viewPos) {
    const thermal::SweepPoint* nearest = sweepChart_->nearest(sweep_, viewPos);
    if (!nearest) return;
    const Field f = sweep_.field;
    QString text = label(configuration_, f) + QStringLiteral(" = ") + QString::fromUtf8(nearest->inputText()) +
                   QLatin1Char(' ') + unit(f) + QStringLiteral(": ");
    if (!nearest->ok) {
        text += QString::fromStdString(nearest->failure);
    } else {
        const auto pa = [](const thermal::Maybe& m) {
            return m ? charts::brief(*m) + QStringLiteral(" Pa") : QStringLiteral("—");
        };
        text += QStringLiteral("Ui %1, Uo %2 %3; ΔP inner tube %4, annulus %5; Re inner tube %6, "
                               "annulus %7")
                    .arg(charts::brief(nearest->Ui), charts::brief(nearest->Uo), uUnit, pa(nearest->dP_i),
                         pa(nearest->dP_o), charts::brief(nearest->rex), charts::brief(nearest->rex1));
    }
    readout_->setText(text);
    QToolTip::showText(sweepChart_->mapToGlobal(viewPos), text, sweepChart_);
}

void ExploreWindow::copyTable() const {
    QApplication::clipboard()->setText(QString::fromStdString(thermal::sweepTable(sweep_)));
}

void ExploreWindow::copySensitivities() const {
    QApplication::clipboard()->setText(
        QString::fromStdString(thermal::sensitivityTable(sensitivities_)));
}

void ExploreWindow::copyImage() const {
    charts::copyImage(tabs_->currentWidget());
}

} // namespace explore
