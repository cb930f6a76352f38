#include "explore/explorewindow.h"

#include "thermal/number.h"
#include "windowfit/windowfit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolTip>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QHorizontalBarSeries>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

namespace explore {
namespace {

using thermal::Field;

QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString label(int configuration, Field f) {
    return utf8(thermal::fieldLabel(configuration, f));
}
QString unit(Field f) {
    return utf8(thermal::fieldUnit(f));
}

// Four significant digits: enough to read a chart by, short enough to listen to.
QString brief(double x) {
    return QString::number(x, 'g', 4);
}

QString withUnit(double x, Field f) {
    return brief(x) + QLatin1Char(' ') + unit(f);
}

bool isTemperature(Field f) {
    return f == Field::T_bi || f == Field::T_bo;
}

const QString uUnit = QStringLiteral("W/(m²·K)");
const QColor greyColour(170, 170, 170);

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
    const QString range = brief(r.from) + QStringLiteral(" to ") + withUnit(r.to, f);
    r.note = (x ? name + QStringLiteral(" is ") + brief(*x)
                : name + QStringLiteral(" has no number yet")) +
             QStringLiteral(": sweeping ") + range + QLatin1Char('.');
    return r;
}

// Sets `axis` to [lo, hi] widened to round steps (1, 2, 2.5 or 5 times a power of ten, 4 to 8
// ticks), unless it stands there already. Every change of range lays the chart out again and
// redraws every series, so an axis is left alone while what it must show stays the same.
void setNiceRange(QValueAxis* axis, double lo, double hi) {
    if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) {
        lo = std::isfinite(lo) ? lo - 1 : -1;
        hi = lo + 2;
    }
    const double rough = (hi - lo) / 5;
    const double magnitude = std::pow(10, std::floor(std::log10(rough)));
    double step = 10 * magnitude;
    for (const double m : {1.0, 2.0, 2.5, 5.0})
        if (m * magnitude >= rough) {
            step = m * magnitude;
            break;
        }
    const double niceLo = std::floor(lo / step) * step;
    const double niceHi = std::ceil(hi / step) * step;
    const int ticks = static_cast<int>(std::lround((niceHi - niceLo) / step)) + 1;
    if (niceLo != axis->min() || niceHi != axis->max()) axis->setRange(niceLo, niceHi);
    if (ticks != axis->tickCount()) axis->setTickCount(ticks);
}

bool spansDecades(double from, double to) {
    if (!((from > 0 && to > 0) || (from < 0 && to < 0))) return false;
    const double ratio = std::fabs(to / from);
    return ratio > 10 || ratio < 0.1;
}

QString regimeChange(const thermal::RegimeLine& line, int configuration, Field f) {
    return utf8(thermal::streamName(line.stream)) + QStringLiteral(" turns ") +
           utf8(thermal::regimeName(line.entered)) + QStringLiteral(" at ") +
           label(configuration, f) + QStringLiteral(" = ") + withUnit(line.x, f) +
           QStringLiteral(" (Re = ") + QString::number(line.limit, 'f', 0) + QLatin1Char(')');
}

QString side(const thermal::SensitivitySide& s) {
    if (!s.ok) return QStringLiteral("fails at ") + utf8(s.text);
    return (s.change >= 0 ? QStringLiteral("+") : QString()) + QString::number(s.change, 'f', 2) +
           QStringLiteral(" % at ") + utf8(s.text);
}

} // namespace

QString sweepDescription(const thermal::Sweep& s, int configuration) {
    if (s.points.empty()) return QStringLiteral("No sweep yet.");
    const Field f = s.field;
    const QString name = label(configuration, f);
    QString text = QStringLiteral("Ui and Uo as %1 goes from %2 to %3, %4 points, %5.")
                       .arg(name, brief(s.points.front().x), withUnit(s.points.back().x, f))
                       .arg(s.points.size())
                       .arg(s.spacing == thermal::Spacing::Linear ? QStringLiteral("linear")
                                                                  : QStringLiteral("logarithmic"));
    for (const thermal::SweepPoint* p : {&s.points.front(), &s.points.back()}) {
        text += QStringLiteral(" At %1 = %2: ").arg(name, withUnit(p->x, f));
        if (p->ok)
            text += QStringLiteral("Ui %1, Uo %2 %3.").arg(brief(p->Ui), brief(p->Uo), uUnit);
        else
            text +=
                QStringLiteral("fails: ") + QString::fromStdString(p->failure) + QLatin1Char('.');
    }
    if (s.lines.empty()) {
        text += QStringLiteral(" No regime changes.");
    } else {
        text += QStringLiteral(" Regime changes:");
        for (std::size_t i = 0; i < s.lines.size(); ++i)
            text += (i ? QStringLiteral("; ") : QStringLiteral(" ")) +
                    regimeChange(s.lines[i], configuration, f);
        text += QLatin1Char('.');
    }
    if (s.failures > 0)
        text += QStringLiteral(" %1 of %2 points fail.").arg(s.failures).arg(s.points.size());
    return text;
}

QString sensitivityDescription(const thermal::Sensitivities& s, int configuration) {
    if (s.rows.empty()) return QStringLiteral("No sensitivities: the inputs do not calculate.");
    QString text = QStringLiteral("Change of Ui (now %1 %2) with each input 10 % lower and higher, "
                                  "temperatures 5 K. Largest:")
                       .arg(brief(s.Ui), uUnit);
    int shown = 0;
    QStringList atZero;
    for (const thermal::SensitivityRow& row : s.rows) {
        if (row.atZero) {
            atZero << label(configuration, row.field);
            continue;
        }
        if (shown == 3) continue;
        text += (shown++ ? QStringLiteral("; ") : QStringLiteral(" ")) +
                label(configuration, row.field) + QStringLiteral(" ") + side(row.low) +
                QStringLiteral(", ") + side(row.high);
    }
    text += QLatin1Char('.');
    if (!atZero.isEmpty())
        text += QStringLiteral(" No bar, at 0: ") + atZero.join(QStringLiteral(", ")) +
                QLatin1Char('.');
    return text;
}

ExploreWindow::ExploreWindow(QWidget* root, Source source)
    : QWidget(root, Qt::Window), source_(std::move(source)) {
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
    buildSweepChart();
    buildSensitivityChart();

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

void ExploreWindow::buildSweepChart() {
    sweepChart_ = new QChart;
    sweepChart_->setTitle(QStringLiteral("Ui, Uo and the pressure drops"));
    sweepChart_->legend()->setAlignment(Qt::AlignBottom);
    sweepView_ = new QChartView(sweepChart_, tabs_);
    sweepView_->setObjectName(QStringLiteral("sweepChart"));
    sweepView_->setAccessibleName(QStringLiteral("Sweep chart"));
    sweepView_->setRenderHint(QPainter::Antialiasing);
    sweepView_->setMouseTracking(true);
    sweepView_->viewport()->setMouseTracking(true);
    sweepView_->viewport()->installEventFilter(this);
    tabs_->addTab(sweepView_, QStringLiteral("Sweep"));

    xLinear_ = new QValueAxis(sweepChart_);
    xLinear_->setLabelFormat(QStringLiteral("%g"));
    xLog_ = new QLogValueAxis(sweepChart_);
    xLog_->setBase(10);
    xLog_->setLabelFormat(QStringLiteral("%g"));
    xLog_->setMinorTickCount(8);
    yU_ = new QValueAxis(sweepChart_);
    yU_->setTitleText(QStringLiteral("Ui, Uo (W/(m²·K))"));
    yU_->setLabelFormat(QStringLiteral("%g"));
    yP_ = new QLogValueAxis(sweepChart_);
    yP_->setTitleText(QStringLiteral("ΔP (Pa)"));
    yP_->setLabelFormat(QStringLiteral("%g"));
    yP_->setBase(10);
    sweepChart_->addAxis(xLinear_, Qt::AlignBottom);
    sweepChart_->addAxis(yU_, Qt::AlignLeft);
    sweepChart_->addAxis(yP_, Qt::AlignRight);

    curves_ = {{QStringLiteral("Ui"), QColor(0, 90, 200), false, {}},
               {QStringLiteral("Uo"), QColor(210, 60, 30), false, {}},
               {QStringLiteral("ΔP inner tube"), QColor(20, 150, 70), true, {}},
               {QStringLiteral("ΔP annulus"), QColor(150, 60, 170), true, {}}};
    for (Curve& c : curves_)
        setCurve(c, {{}});

    currentLine_ = new QLineSeries(sweepChart_);
    currentLine_->setName(QStringLiteral("as typed"));
    QPen dotted(QColor(90, 90, 90));
    dotted.setStyle(Qt::DotLine);
    dotted.setWidthF(1.5);
    currentLine_->setPen(dotted);
    sweepChart_->addSeries(currentLine_);
    currentLine_->attachAxis(xLinear_);
    currentLine_->attachAxis(yU_);
    currentPoints_ = new QScatterSeries(sweepChart_);
    currentPoints_->setMarkerSize(9);
    currentPoints_->setColor(QColor(90, 90, 90));
    sweepChart_->addSeries(currentPoints_);
    currentPoints_->attachAxis(xLinear_);
    currentPoints_->attachAxis(yU_);
    sweepChart_->legend()->markers(currentPoints_).front()->setVisible(false);

    connect(sweepChart_, &QChart::plotAreaChanged, this, [this] { placeLineLabels(); });
}

void ExploreWindow::buildSensitivityChart() {
    sensitivityChart_ = new QChart;
    sensitivityChart_->setTitle(QStringLiteral("Change of Ui (%)"));
    sensitivityChart_->legend()->setAlignment(Qt::AlignBottom);
    sensitivityView_ = new QChartView(sensitivityChart_, tabs_);
    sensitivityView_->setObjectName(QStringLiteral("sensitivityChart"));
    sensitivityView_->setAccessibleName(QStringLiteral("Sensitivity chart"));
    sensitivityView_->setRenderHint(QPainter::Antialiasing);
    tabs_->addTab(sensitivityView_, QStringLiteral("Sensitivity"));

    bars_ = new QHorizontalBarSeries(sensitivityChart_);
    lowBars_ = new QBarSet(QStringLiteral("input lower (−10 %, −5 K)"), bars_);
    highBars_ = new QBarSet(QStringLiteral("input higher (+10 %, +5 K)"), bars_);
    lowBars_->setColor(QColor(0, 90, 200));
    highBars_->setColor(QColor(210, 60, 30));
    bars_->append(lowBars_);
    bars_->append(highBars_);
    sensitivityChart_->addSeries(bars_);
    inputsAxis_ = new QBarCategoryAxis(sensitivityChart_);
    changeAxis_ = new QValueAxis(sensitivityChart_);
    changeAxis_->setTitleText(QStringLiteral("change of Ui (%)"));
    changeAxis_->setLabelFormat(QStringLiteral("%g"));
    sensitivityChart_->addAxis(inputsAxis_, Qt::AlignLeft);
    sensitivityChart_->addAxis(changeAxis_, Qt::AlignBottom);
    bars_->attachAxis(inputsAxis_);
    bars_->attachAxis(changeAxis_);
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
    from_->setText(utf8(thermal::roundTripText(r.from)));
    to_->setText(utf8(thermal::roundTripText(r.to)));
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
    drawSweep(x, haveX);
    drawSensitivities(in);
    setGreyed(false);
    QString text = note_;
    if (sweep_.failures > 0) {
        const auto first = std::find_if(sweep_.points.begin(), sweep_.points.end(),
                                        [](const thermal::SweepPoint& p) { return !p.ok; });
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) +
                QStringLiteral("%1 of %2 points fail, leaving gaps; the first at %3 = %4: %5")
                    .arg(sweep_.failures)
                    .arg(sweep_.points.size())
                    .arg(label(configuration_, field_), utf8(first->inputText()),
                         QString::fromStdString(first->failure));
    }
    showMessage(text, false);
}

void ExploreWindow::setCurve(Curve& curve, const std::vector<QList<QPointF>>& runs) {
    while (curve.pieces.size() < runs.size()) {
        auto* s = new QLineSeries(sweepChart_);
        s->setName(curve.name);
        QPen pen(greyed_ ? greyColour : curve.color);
        pen.setWidthF(2);
        s->setPen(pen);
        sweepChart_->addSeries(s);
        s->attachAxis(xIsLog_ ? static_cast<QAbstractAxis*>(xLog_) : xLinear_);
        s->attachAxis(curve.rightAxis ? static_cast<QAbstractAxis*>(yP_) : yU_);
        // One entry in the legend per curve, however many runs it is drawn in.
        if (!curve.pieces.empty()) sweepChart_->legend()->markers(s).front()->setVisible(false);
        curve.pieces.push_back(s);
    }
    for (std::size_t i = 0; i < curve.pieces.size(); ++i)
        curve.pieces[i]->replace(i < runs.size() ? runs[i] : QList<QPointF>());
}

void ExploreWindow::drawSweep(double current, bool haveCurrent) {
    const auto& points = sweep_.points;
    const double from = points.front().x, to = points.back().x;
    const bool logX = sweep_.spacing == thermal::Spacing::Logarithmic && from > 0;
    if (logX != xIsLog_) {
        // Every series moves to the other kind of x axis.
        QAbstractAxis* old = xIsLog_ ? static_cast<QAbstractAxis*>(xLog_) : xLinear_;
        QAbstractAxis* now = logX ? static_cast<QAbstractAxis*>(xLog_) : xLinear_;
        sweepChart_->removeAxis(old);
        old->setParent(sweepChart_); // removeAxis hands it back without an owner
        sweepChart_->addAxis(now, Qt::AlignBottom);
        for (QAbstractSeries* s : sweepChart_->series())
            s->attachAxis(now);
        xIsLog_ = logX;
    }
    const QString xTitle = label(configuration_, sweep_.field) + QStringLiteral(" (") +
                           unit(sweep_.field) + QLatin1Char(')');
    QAbstractAxis* xAxis = xIsLog_ ? static_cast<QAbstractAxis*>(xLog_) : xLinear_;
    if (xAxis->titleText() != xTitle) xAxis->setTitleText(xTitle);
    double lo = std::min(from, to), hi = std::max(from, to);
    if (lo == hi) {
        const double pad = lo == 0 ? 1 : std::fabs(lo) / 10;
        lo -= pad;
        hi += pad;
    }
    if (xIsLog_) {
        if (lo != xLog_->min() || hi != xLog_->max()) xLog_->setRange(lo, hi);
    } else if (lo != xLinear_->min() || hi != xLinear_->max()) {
        xLinear_->setRange(lo, hi);
    }

    // Each curve in runs of points that calculate; a point that fails, or a pressure drop that
    // has no value or none a logarithmic axis can show, breaks the run.
    std::array<std::vector<QList<QPointF>>, 4> runs;
    double uMin = INFINITY, uMax = -INFINITY, pMin = INFINITY, pMax = -INFINITY;
    for (int c = 0; c < 4; ++c) {
        bool open = false;
        for (const thermal::SweepPoint& p : points) {
            double y = 0;
            bool ok = p.ok;
            if (ok) {
                switch (c) {
                case 0:
                    y = p.Ui;
                    break;
                case 1:
                    y = p.Uo;
                    break;
                case 2:
                    ok = p.dP_i && *p.dP_i > 0;
                    y = ok ? *p.dP_i : 0;
                    break;
                case 3:
                    ok = p.dP_o && *p.dP_o > 0;
                    y = ok ? *p.dP_o : 0;
                    break;
                }
                ok = ok && std::isfinite(y);
            }
            if (!ok) {
                open = false;
                continue;
            }
            if (!open) {
                runs[c].emplace_back();
                runs[c].back().reserve(static_cast<qsizetype>(points.size()));
                open = true;
            }
            runs[c].back().append(QPointF(p.x, y));
            if (c < 2) {
                uMin = std::min(uMin, y);
                uMax = std::max(uMax, y);
            } else {
                pMin = std::min(pMin, y);
                pMax = std::max(pMax, y);
            }
        }
        Curve& curve = curves_[static_cast<std::size_t>(c)];
        setCurve(curve, runs[c]);
        // A pressure drop without a single value has no entry in the legend either.
        if (curve.rightAxis)
            sweepChart_->legend()
                ->markers(curve.pieces.front())
                .front()
                ->setVisible(!runs[c].empty());
    }
    if (!(uMin <= uMax)) {
        uMin = 0;
        uMax = 1;
    }
    setNiceRange(yU_, std::min(0.0, uMin), uMax > 0 ? uMax * 1.05 : 1);
    const bool haveP = pMin <= pMax;
    yP_->setVisible(haveP);
    // Whole decades, so that the axis stays put while the values move within them.
    if (haveP) {
        const double low = std::pow(10, std::floor(std::log10(pMin)));
        const double high = std::pow(10, std::ceil(std::log10(pMax)));
        if (low != yP_->min() || high != yP_->max()) yP_->setRange(low, high);
    }

    // The regime lines, each from the bottom to the top of the U axis.
    const double yLo = yU_->min(), yHi = yU_->max();
    while (regimeLines_.size() < sweep_.lines.size()) {
        auto* s = new QLineSeries(sweepChart_);
        QPen pen(QColor(120, 120, 120));
        pen.setStyle(Qt::DashLine);
        s->setPen(pen);
        sweepChart_->addSeries(s);
        s->attachAxis(xAxis);
        s->attachAxis(yU_);
        sweepChart_->legend()->markers(s).front()->setVisible(false);
        regimeLines_.push_back(s);
        auto* text = new QGraphicsSimpleTextItem(sweepChart_);
        text->setRotation(-90);
        text->setZValue(10);
        regimeLabels_.push_back(text);
    }
    lineX_.clear();
    for (std::size_t i = 0; i < regimeLines_.size(); ++i) {
        if (i < sweep_.lines.size()) {
            lineX_.push_back(sweep_.lines[i].x);
            const thermal::RegimeLine& line = sweep_.lines[i];
            regimeLines_[i]->replace({QPointF(line.x, yLo), QPointF(line.x, yHi)});
            regimeLabels_[i]->setText(utf8(thermal::streamName(line.stream)) +
                                      QStringLiteral(" → ") +
                                      utf8(thermal::regimeName(line.entered)));
            regimeLabels_[i]->setVisible(true);
        } else {
            regimeLines_[i]->clear();
            regimeLabels_[i]->setVisible(false);
        }
    }

    // The swept input as it is typed in the main window, where it lies within the range.
    currentLine_->clear();
    currentPoints_->clear();
    if (haveCurrent && current >= lo && current <= hi) {
        currentLine_->replace({QPointF(current, yLo), QPointF(current, yHi)});
        if (!sensitivities_.rows.empty())
            currentPoints_->replace(
                {QPointF(current, sensitivities_.Ui), QPointF(current, sensitivities_.Uo)});
    }
    placeLineLabels();
    sweepView_->setAccessibleDescription(sweepDescription(sweep_, configuration_));
}

void ExploreWindow::placeLineLabels() {
    if (regimeLines_.empty()) return;
    for (std::size_t i = 0; i < regimeLines_.size() && i < lineX_.size(); ++i) {
        const QPointF top =
            sweepChart_->mapToPosition(QPointF(lineX_[i], yU_->max()), regimeLines_[i]);
        // Written upwards along the left of its line, its end a little below the top.
        const QRectF box = regimeLabels_[i]->boundingRect();
        regimeLabels_[i]->setPos(top.x() - box.height() - 1, top.y() + 8 + box.width());
    }
}

void ExploreWindow::drawSensitivities(const thermal::InputTexts& in) {
    // The largest on top: a horizontal bar chart lists its first category at the bottom.
    QStringList categories;
    QList<qreal> low, high;
    double largest = 0;
    for (auto row = sensitivities_.rows.rbegin(); row != sensitivities_.rows.rend(); ++row) {
        QString name = label(configuration_, row->field) + QStringLiteral(" = ") +
                       utf8(in[row->field]).trimmed() + QLatin1Char(' ') + unit(row->field);
        if (row->atZero)
            name += QStringLiteral(": at 0, no bar");
        else if (row->low.ok && row->high.ok && row->low.change == 0 && row->high.change == 0)
            name += QStringLiteral(": no change");
        else if (!row->low.ok && !row->high.ok)
            name += QStringLiteral(": fails both ways");
        else if (!row->low.ok)
            name += QStringLiteral(": fails lower");
        else if (!row->high.ok)
            name += QStringLiteral(": fails higher");
        categories << name;
        const double l = row->atZero || !row->low.ok ? 0 : row->low.change;
        const double h = row->atZero || !row->high.ok ? 0 : row->high.change;
        low << l;
        high << h;
        largest = std::max({largest, std::fabs(l), std::fabs(h)});
    }
    lowBars_->remove(0, lowBars_->count());
    highBars_->remove(0, highBars_->count());
    lowBars_->append(low);
    highBars_->append(high);
    inputsAxis_->setCategories(categories);
    const double edge = largest > 0 && std::isfinite(largest) ? largest * 1.1 : 1;
    setNiceRange(changeAxis_, -edge, edge);
    sensitivityView_->setAccessibleDescription(
        sensitivityDescription(sensitivities_, configuration_));
}

void ExploreWindow::setGreyed(bool greyed) {
    if (greyed == greyed_) return;
    greyed_ = greyed;
    for (Curve& c : curves_)
        for (QLineSeries* s : c.pieces) {
            QPen pen = s->pen();
            pen.setColor(greyed ? greyColour : c.color);
            s->setPen(pen);
        }
    lowBars_->setColor(greyed ? greyColour : QColor(0, 90, 200));
    highBars_->setColor(greyed ? greyColour.lighter(115) : QColor(210, 60, 30));
}

void ExploreWindow::showMessage(const QString& text, bool failure) {
    message_->setText(text);
    message_->setStyleSheet(failure ? QStringLiteral("color: #b00000") : QString());
    message_->setAccessibleDescription(text);
}

bool ExploreWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sweepView_->viewport() && event->type() == QEvent::MouseMove)
        showReadout(static_cast<QMouseEvent*>(event)->position().toPoint());
    return QWidget::eventFilter(watched, event);
}

void ExploreWindow::showReadout(QPoint viewPos) {
    if (sweep_.points.empty() || curves_.front().pieces.empty()) return;
    const QPointF value = sweepChart_->mapToValue(
        sweepChart_->mapFromScene(sweepView_->mapToScene(viewPos)), curves_.front().pieces.front());
    // The nearest point along x, measured as the axis draws it.
    const bool logX = xIsLog_ && value.x() > 0;
    const auto distance = [&](double x) {
        return logX && x > 0 ? std::fabs(std::log(x) - std::log(value.x()))
                             : std::fabs(x - value.x());
    };
    const thermal::SweepPoint* nearest = &sweep_.points.front();
    for (const thermal::SweepPoint& p : sweep_.points)
        if (distance(p.x) < distance(nearest->x)) nearest = &p;
    const Field f = sweep_.field;
    QString text = label(configuration_, f) + QStringLiteral(" = ") + utf8(nearest->inputText()) +
                   QLatin1Char(' ') + unit(f) + QStringLiteral(": ");
    if (!nearest->ok) {
        text += QString::fromStdString(nearest->failure);
    } else {
        const auto pa = [](const thermal::Maybe& m) {
            return m ? brief(*m) + QStringLiteral(" Pa") : QStringLiteral("—");
        };
        text += QStringLiteral("Ui %1, Uo %2 %3; ΔP inner tube %4, annulus %5; Re inner tube %6, "
                               "annulus %7")
                    .arg(brief(nearest->Ui), brief(nearest->Uo), uUnit, pa(nearest->dP_i),
                         pa(nearest->dP_o), brief(nearest->rex), brief(nearest->rex1));
    }
    readout_->setText(text);
    QToolTip::showText(sweepView_->mapToGlobal(viewPos), text, sweepView_);
}

void ExploreWindow::copyTable() const {
    QApplication::clipboard()->setText(QString::fromStdString(thermal::sweepTable(sweep_)));
}

void ExploreWindow::copySensitivities() const {
    QApplication::clipboard()->setText(
        QString::fromStdString(thermal::sensitivityTable(sensitivities_)));
}

void ExploreWindow::copyImage() const {
    QWidget* shown = tabs_->currentWidget();
    QApplication::clipboard()->setImage(shown->grab().toImage());
}

} // namespace explore
