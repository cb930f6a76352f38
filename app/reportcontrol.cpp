#include "app/reportcontrol.h"

#include "app/casecontrol.h"
#include "app/commandline.h"
#include "app/mainwindow.h"
#include "cases/case.h"
#include "thermal/unittexts.h"
#include "cases/save.h"
#include "exchanger/exchangelines.h"
#include "exchanger/exchangerwindow.h"
#include "exchanger/profilechart.h"
#include "explore/explorewindow.h"
#include "form/details.h"
#include "thermal/hairpins.h"
#include "thermal/number.h"
#include "thermal/pipes.h"
#include "thermal/streams.h"
#include "thermal/sweep.h"
#include "thermal/validity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

#include <memory>

namespace app {
namespace {

using thermal::Field;

const QString folderKey = QStringLiteral("report/folder");
const QString notRead = QStringLiteral("not read");

QString unitOf(thermal::Quantity q, thermal::UnitSystem units) {
    const std::string_view unit = thermal::unitText(q, units);
    return QString::fromUtf8(unit.data(), qsizetype(unit.size()));
}

// `caption` of an SI unit as `units` writes it: "Leg length (m)" -> "Leg length (ft)".
QString captionIn(const QString& caption, thermal::Quantity q, thermal::UnitSystem units) {
    return QString::fromStdString(thermal::captionIn(caption.toStdString(), q, units));
}

// Explore U's page: its sweep chart as the window draws it and its sensitivities.
sheet::Part explorePart(const explore::ExploreWindow& window, int configuration, thermal::UnitSystem units) {
    sheet::Part part;
    part.heading = QStringLiteral("Explore U");
    if (const auto* message = window.findChild<QLabel*>(QStringLiteral("message"));
        message && !message->text().isEmpty())
        (window.greyed() ? part.message : part.note) = message->text();
    if (auto* view = window.findChild<QChartView*>(QStringLiteral("sweepChart"));
        view && view->chart()) {
        QChart* chart = view->chart();
        const QSizeF size = chart->size();
        sheet::Chart drawn;
        drawn.title = QStringLiteral("Sweep");
        drawn.aspect =
            size.width() > 0 ? std::clamp(size.height() / size.width(), 0.35, 0.5) : 0.55;
        // The chart is drawn when the page is painted, from the window open at that moment.
        drawn.draw = [chart = QPointer<QChart>(chart)](QPainter& painter, const QRectF& box) {
            if (chart) sheet::drawChart(painter, box, *chart);
        };
        part.charts.push_back(drawn);
    }
    const thermal::Sensitivities s = thermal::shownIn(window.currentSensitivities(), units);
    if (!s.rows.empty()) {
        sheet::Table t;
        t.title = QStringLiteral("Sensitivities of Ui (now %1 %2): each input 10 % lower and "
                                 "higher, temperatures %3")
                      .arg(form::significant(s.Ui), unitOf(thermal::Quantity::HeatTransferCoefficient, units),
                           QString::fromStdString(thermal::unitsText("5 K", units)));
        // The columns of "Copy sensitivities" that the chart shows: Ui and its change.
        t.header = {QStringLiteral("input"),
                    QStringLiteral("low"),
                    QStringLiteral("high"),
                    QStringLiteral("Ui at low"),
                    QStringLiteral("Ui at high"),
                    QStringLiteral("change at low (%)"),
                    QStringLiteral("change at high (%)")};
        for (const thermal::SensitivityRow& row : s.rows) {
            QStringList cells{QString::fromUtf8(thermal::fieldLabel(configuration, row.field)),
                              QString::fromUtf8(row.low.text), QString::fromUtf8(row.high.text)};
            for (const auto* sd : {&row.low, &row.high})
                cells << (sd->ok ? form::significant(sd->Ui) : QString::fromStdString(sd->failure));
            const auto change = [](const thermal::SensitivitySide& sd) {
                return sd.ok ? QString::number(sd.change, 'f', 2) : QStringLiteral("—");
            };
            cells << change(row.low) << change(row.high);
            t.rows.push_back(cells);
        }
        part.tables.push_back(t);
    }
    return part;
}

// What the exchanger is asked, and its target where it is sized.
std::vector<sheet::Entry> questionEntries(const thermal::ExchangerTexts& texts, thermal::UnitSystem units) {
    std::vector<sheet::Entry> entries{
        {QStringLiteral("Asked for"), QString::fromStdString(texts.mode)}};
    const std::optional<thermal::Asked> asked = thermal::askedOf(texts.mode);
    if (asked && thermal::isSizing(*asked))
        entries.push_back(
            {QStringLiteral("Target (%1)").arg(unitOf(thermal::targetQuantity(texts.mode), units)),
             QString::fromStdString(texts.target)});
    return entries;
}

// An exchange as the sheet prints it: as its window shows it, or as the calculation gives it for
// a case opened without a window.
struct ExchangeShown {
    thermal::ExchangerTexts texts; // as typed, in `units`
    thermal::UnitSystem units = thermal::UnitSystem::SI;
    // The exchange of the lines and the chart, greyed or not; none before the first that
    // calculates.
    const thermal::ExchangerResult* result = nullptr;
    bool greyed = false;
    QString message, notes;
    std::vector<exchanger::ExchangeLine> lines;
};

// As the window shows it, in its units.
ExchangeShown shownBy(const exchanger::ExchangerWindow& window) {
    ExchangeShown shown;
    shown.texts = window.texts();
    shown.units = window.units();
    shown.result = window.result() ? &*window.result() : nullptr;
    shown.greyed = window.greyed();
    if (shown.greyed) shown.message = window.message();
    shown.notes = window.notes();
    for (const exchanger::ExchangerWindow::ShownLine& line : window.shownLines())
        shown.lines.push_back({line.caption, line.value, line.unit, line.beside});
    return shown;
}

// The exchanger's page: its inputs, what it says, the profile of the exchange and its lines, the
// chart drawn by a chart of its own at the page's proportions.
sheet::Part exchangerPart(const ExchangeShown& shown) {
    sheet::Part part;
    part.heading = QStringLiteral("Exchanger");
    const thermal::ExchangerTexts& texts = shown.texts;
    const thermal::UnitSystem units = shown.units;
    const auto utf = [](const std::string& text) { return QString::fromStdString(text); };
    const QString temperature = unitOf(thermal::Quantity::Temperature, units);
    part.inputs = {{QStringLiteral("Arrangement"), utf(texts.arrangement)},
                   {QStringLiteral("T_i,in (%1)").arg(temperature), utf(texts.T_i_in)},
                   {QStringLiteral("T_o,in (%1)").arg(temperature), utf(texts.T_o_in)}};
    const std::vector<sheet::Entry> question = questionEntries(texts, units);
    part.inputs.insert(part.inputs.end(), question.begin(), question.end());
    // Uo as typed, where it is not calculated.
    if (!texts.typed_Uo.empty())
        part.inputs.push_back({QStringLiteral("Typed Uo (%1)").arg(unitOf(thermal::Quantity::HeatTransferCoefficient, units)),
                               utf(texts.typed_Uo)});
    // A bank's inputs, where the exchanger is one.
    if (thermal::usesHairpins(texts)) {
        part.inputs.push_back({QStringLiteral("Built as"), utf(texts.construction)});
        part.inputs.push_back({QStringLiteral("Leg length (%1)").arg(unitOf(thermal::Quantity::Length, units)),
                               utf(texts.leg_length)});
        if (!thermal::isSizing(thermal::askedOf(texts.mode).value_or(thermal::Asked::Outlets)))
            part.inputs.push_back({QStringLiteral("Hairpins"), utf(texts.hairpin_count)});
        part.inputs.push_back({QStringLiteral("Inner branches"), utf(texts.inner_branches)});
        part.inputs.push_back({QStringLiteral("Annulus branches"), utf(texts.annulus_branches)});
    }
    part.message = shown.message;
    part.note = shown.notes;
    if (!shown.result) return part;

    // The profile first, so that the chart and the table that follow it stay on one page.
    auto chart = std::make_shared<exchanger::ProfileChart>();
    if (shown.result->bank)
        chart->drawBank(*shown.result, units);
    else
        chart->draw(*shown.result, units);
    chart->setGreyed(shown.greyed);
    // Laid out at the page's shape, with no view on screen to size it.
    chart->chart()->resize(900, 330);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    sheet::Chart drawn;
    drawn.aspect = 330.0 / 900;
    drawn.draw = [chart](QPainter& painter, const QRectF& box) {
        sheet::drawChart(painter, box, *chart->chart());
    };
    part.charts.push_back(drawn);

    sheet::Table table;
    table.header = {QStringLiteral("quantity"), QStringLiteral("value"), QStringLiteral("unit"),
                    QString()};
    for (const exchanger::ExchangeLine& line : shown.lines)
        table.rows.push_back({line.caption, line.value, line.unit, line.beside});
    table.title =
        shown.greyed ? QStringLiteral("The last exchange that could be calculated") : QString();
    part.tables.push_back(table);
    return part;
}

// The unit a design input is typed in, as its caption on the page gives it; none for a DN.
QString designUnit(thermal::DesignInput d, thermal::UnitSystem units) {
    return unitOf(thermal::quantityOf(thermal::inputId(d)), units);
}

// A row of the pipe table as the design's tables name it, DN × t: "20 × 2.87", the wall in in
// in US customary units.
QString pipeName(int row, thermal::UnitSystem units) {
    const thermal::PipeRow& pipe = thermal::pipeRows()[std::size_t(row)];
    const std::string mm = thermal::formatHundredths(pipe.tHundredths);
    return QStringLiteral("%1 × %2").arg(pipe.dn).arg(
        QString::fromStdString(thermal::convertText(thermal::Quantity::SmallLength, thermal::UnitSystem::SI, units, mm)));
}

// A value of a pairing to be read: six digits, "—" where it has none.
QString six(const thermal::Maybe& x) {
    return x ? QString::fromStdString(thermal::sixDigits(*x)) : QStringLiteral("—");
}

} // namespace

sheet::Part designPart(const thermal::InputTexts& inputs,
                       const std::optional<thermal::ExchangerTexts>& exchanger,
                       const thermal::DesignTexts& design, thermal::UnitSystem units) {
    sheet::Part part;
    part.heading = QStringLiteral("Design");
    for (int i = 0; i < thermal::designInputCount; ++i) {
        const auto input = thermal::DesignInput(i);
        QString caption = QString::fromUtf8(thermal::designInputName(input));
        if (const QString unit = designUnit(input, units); !unit.isEmpty())
            caption += QStringLiteral(" (%1)").arg(unit);
        part.inputs.push_back({caption, QString::fromStdString(design[input])});
    }
    // The bundle's menu only where fins are tried, as the case file keeps it.
    if (design.try_fins)
        part.inputs.push_back({QStringLiteral("Bundle"), QString::fromUtf8(thermal::designBundleTexts[1].data())});
    // As the exchanger window starts where it has no inputs yet: a rating, which no design sizes.
    thermal::ExchangerTexts target;
    if (exchanger) {
        target = *exchanger;
    } else {
        target.T_i_in = inputs[Field::T_bi];
        target.T_o_in = inputs[Field::T_bo];
    }
    // The design sizes for the exchanger's question.
    const std::vector<sheet::Entry> question = questionEntries(target, units);
    part.inputs.insert(part.inputs.end(), question.begin(), question.end());
    thermal::DesignResult r;
    try {
        r = thermal::shownIn(thermal::searchDesign(thermal::readDesign(
                                 thermal::inSI(inputs, units), thermal::inSI(target, units), thermal::inSI(design, units))),
                             units);
    } catch (const thermal::Failure& failure) {
        // Naming the numbers as they were typed.
        std::vector<thermal::TypedNumber> typed = thermal::typedNumbers(inputs, units);
        for (thermal::TypedNumber& t : thermal::typedNumbers(design, units))
            typed.push_back(std::move(t));
        part.message = QString::fromStdString(thermal::unitsText(failure.what(), units, typed));
        return part;
    }
    const int total = int(r.pairings.size());
    const int listed = std::min(total, r.front + sheetDesignRows);
    part.note =
        QStringLiteral(
            "%1 pairings of the pipe table sized: %2 on the front of %6 against pumping power, "
            "%3 feasible in all, %4 out. Listed here: the front, then the next %5; "
            "“Copy table” in the Design window copies them all.")
            .arg(total)
            .arg(r.front)
            .arg(r.feasible)
            .arg(total - r.feasible)
            .arg(listed - r.front)
            .arg(QString::fromUtf8(thermal::entry(r.material).word.data()));
    if (listed == 0) return part;
    // Two tables of the same pairings, numbered as the result lists them: all the columns of
    // one would not fit across a portrait page.
    const auto headed = [units](const char* heading, thermal::Quantity q) {
        return captionIn(QString::fromUtf8(heading), q, units);
    };
    // The walls of US customary pipes in in: said in their heading.
    const QString pipes = units == thermal::UnitSystem::SI ? QStringLiteral("(DN × t)") : QStringLiteral("(DN × t in in)");
    sheet::Table sizing;
    sizing.title = QStringLiteral("Sizing");
    sizing.header = {QStringLiteral("#"),
                     QStringLiteral("inner pipe ") + pipes,
                     QStringLiteral("outer pipe ") + pipes,
                     headed("v_i (m/s)", thermal::Quantity::Velocity),
                     headed("v_o (m/s)", thermal::Quantity::Velocity),
                     headed("Ui (W/(m²·K))", thermal::Quantity::HeatTransferCoefficient),
                     headed("Uo (W/(m²·K))", thermal::Quantity::HeatTransferCoefficient),
                     headed("L needed (m)", thermal::Quantity::Length),
                     QStringLiteral("hairpins"),
                     QStringLiteral("branches"),
                     QStringLiteral("over-design (%)")};
    sheet::Table cost;
    cost.title = QStringLiteral("Pressure drops, pumping power and ") + QString::fromUtf8(thermal::entry(r.material).word.data());
    cost.header = {QStringLiteral("#"),
                   QStringLiteral("inner pipe ") + pipes,
                   QStringLiteral("outer pipe ") + pipes,
                   headed("ΔP_i (Pa)", thermal::Quantity::PressureDrop),
                   headed("ΔP_o (Pa)", thermal::Quantity::PressureDrop),
                   headed("pumping power (W)", thermal::Quantity::PumpingPower),
                   QString::fromUtf8(thermal::entry(r.material).word.data()) + QStringLiteral(" (%1)").arg(unitOf(thermal::Quantity::Mass, units)),
                   QStringLiteral("front"),
                   QStringLiteral("out because")};
    // With fins tried, a pipe pairing is listed with each of its fins: they follow its pipes.
    if (r.fins)
        for (sheet::Table* t : {&sizing, &cost})
            t->header.insert(3, QStringLiteral("fins"));
    for (int k = 0; k < listed; ++k) {
        const thermal::DesignPairing& p = r.pairings[std::size_t(k)];
        QStringList pairing{QString::number(k + 1), pipeName(p.inner, units), pipeName(p.outer, units)};
        if (r.fins)
            pairing << QString::fromStdString(thermal::finsText(p, units));
        const thermal::Maybe percent =
            p.overDesign ? thermal::Maybe(*p.overDesign * 100) : thermal::Maybe();
        sizing.rows.push_back(
            pairing + QStringList{six(p.v_i), six(p.v_o), six(p.Ui), six(p.Uo), six(p.L),
                                  p.hairpins
                                      ? QString::fromStdString(thermal::roundTripText(*p.hairpins))
                                      : QStringLiteral("—"),
                                  p.hairpins ? QString::fromStdString(thermal::branchesText(p))
                                             : QStringLiteral("—"),
                                  six(percent)});
        cost.rows.push_back(pairing +
                            QStringList{six(p.dP_i), six(p.dP_o), six(p.power), six(p.steel),
                                        p.front ? QStringLiteral("yes") : QString(),
                                        QString::fromStdString(thermal::visibleText(p.why))});
    }
    sizing.points = cost.points = 8;
    // A column more across the page.
    if (r.fins)
        sizing.points = 7;
    part.tables = {sizing, cost};
    return part;
}

sheet::Sheet sheetOf(const thermal::InputTexts& inputs,
                     const std::optional<form::Presentation>& shown, bool hasForm, thermal::UnitSystem units) {
    sheet::Sheet s;
    s.units = units;
    s.version = QCoreApplication::applicationVersion();
    s.made = QDateTime::currentDateTime();
    s.fluid = QString::fromStdString(inputs.fluid);
    const int configuration = std::clamp(inputs.configuration, 1, 4);
    s.configuration = QString::fromUtf8(thermal::configurationTexts[configuration - 1]);
    s.configurationNumber = hasForm ? configuration : 0;
    const bool refined = inputs.model != thermal::Model::Classic;
    // The velocities a mass flow replaces are not read by the refined models.
    const thermal::Marks unread = refined ? thermal::unreadFields(inputs.streams) : 0;
    for (int i = 0; i < 8; ++i) {
        QString text = QString::fromStdString(inputs.text[i]);
        if (unread & thermal::bit(Field(i)))
            text = text.isEmpty() ? notRead : QStringLiteral("%1 (%2)").arg(text, notRead);
        s.firstStage.push_back({firstStageCaption(Field(i), units), text});
    }
    if (refined) {
        s.model = QString::fromUtf8(thermal::text(inputs.model));
        if (inputs.material != thermal::defaultMaterialText)
            s.material = QString::fromStdString(inputs.material);
        for (const thermal::Stream stream : {thermal::Stream::Inner, thermal::Stream::Annulus}) {
            const thermal::StreamTexts& texts = inputs.streams[stream];
            // Named as the Streams window's controls are: "Inner mass flow (kg/s)".
            const QString name = stream == thermal::Stream::Inner ? QStringLiteral("Inner") : QStringLiteral("Annulus");
            std::vector<sheet::Entry>& entries = stream == thermal::Stream::Inner ? s.innerStream : s.annulusStream;
            for (int i = 0; i < thermal::streamInputCount; ++i) {
                const auto input = thermal::StreamInput(i);
                if (thermal::reads(texts, input))
                    entries.push_back({captionIn(QStringLiteral("%1 %2").arg(name, QString::fromUtf8(thermal::streamInputLabel(input))),
                                                 thermal::quantityOf(thermal::inputId({stream, input})), units),
                                       QString::fromStdString(texts[input])});
            }
        }
        // The tubes and their fins, with the annulus they stand in, as their window names them.
        if (!thermal::isBare(inputs.bundle)) {
            const thermal::BundleTexts& b = inputs.bundle;
            const std::string* const texts[] = {&b.tubes, &b.fins, &b.fin_height, &b.fin_thickness};
            for (int i = 0; i < (b.fins == "0" ? 2 : thermal::bundleInputCount); ++i)
                s.annulusStream.push_back(
                    {captionIn(QString::fromUtf8(thermal::captionOf(thermal::inputId(thermal::BundleInput(i))).data()),
                               thermal::quantityOf(thermal::inputId(thermal::BundleInput(i))), units),
                     QString::fromStdString(*texts[i])});
        }
    }
    if (hasForm)
        for (const form::FormCaption& caption : form::formCaptions(configuration, units))
            if (caption.hasField) {
                QString text = QString::fromStdString(inputs[caption.field]);
                // On the form for the record (D_o₂, t₁, t₂): said so, and never a blank.
                if (!thermal::reads(configuration, caption.field))
                    text = text.isEmpty() ? notRead : QStringLiteral("%1 (%2)").arg(text, notRead);
                s.form.push_back({caption.text, text});
            }
    s.shown = shown;
    if (!shown)
        s.status = sheet::noPressYet();
    else if (shown->failed)
        s.status = shown->failureLine;
    return s;
}

sheet::Sheet windowSheet(const MainWindow& window, const QString& caseName) {
    sheet::Sheet s;
    const form::SecondStageForm* form = window.currentForm();
    // In the units the windows show.
    const thermal::UnitSystem units = window.units();
    if (form && form->lastPress()) {
        // The texts as typed where they are still those pressed; else those pressed, converted.
        const thermal::InputTexts typed = form->siInputs() == form->lastPress()->inputs
                                              ? form->inputs()
                                              : thermal::convertedTexts(form->lastPress()->inputs,
                                                                        thermal::UnitSystem::SI, units);
        s = sheetOf(units == thermal::UnitSystem::SI ? form->lastPress()->inputs : typed, form->lastPress()->shown,
                    true, units);
    } else if (form) {
        s = sheetOf(form->inputs(), std::nullopt, true, units);
    } else {
        // Before the first form: the first stage as it stands, and the configuration chosen.
        s = sheetOf(window.firstStage().inputs(), std::nullopt, false, units);
    }
    s.caseName = caseName;
    // The windows open now; one closed, even if kept, adds nothing.
    if (const exchanger::ExchangerWindow* shownExchanger = window.exchangerWindow();
        shownExchanger && shownExchanger->isVisible())
        s.parts.push_back(exchangerPart(shownBy(*shownExchanger)));
    if (const auto* explore = qobject_cast<const explore::ExploreWindow*>(window.exploreWindow());
        explore && explore->isVisible())
        s.parts.push_back(explorePart(*explore, form ? form->configuration() : 1, units));
    // The design of what the main window holds now, as the Design window follows it.
    if (const QWidget* design = window.designWindow(); design && design->isVisible())
        if (const std::optional<thermal::DesignTexts> texts = window.designTexts())
            s.parts.push_back(designPart(form ? form->inputs() : window.firstStage().inputs(), window.exchangerTexts(),
                                         *texts, units));
    return s;
}

int report(const QString& output, const QString& file, std::FILE* err) {
    const cases::Reading reading = cases::readFile(file);
    if (!reading.value) {
        say(err, QStringLiteral("%1: %2").arg(file, reading.message));
        return 2;
    }
    const auto cannotWrite = [&](const QString& why) {
        say(err, QStringLiteral("cannot write “%1”: %2").arg(output, why));
        return 2;
    };
    // Before the sheet is made: the case itself, under any name, or a device is never replaced.
    if (const QString why = cases::refusedTarget(output, {file}); !why.isEmpty())
        return cannotWrite(why);
    // The sheet is in the case's units, its texts as typed; the calculation reads their SI
    // equivalent.
    const cases::Case& typed = *reading.value;
    const thermal::UnitSystem units = typed.units;
    const cases::Case c = cases::inSI(typed);
    // The numbers a message names, as typed.
    std::vector<thermal::TypedNumber> typedNumbers = thermal::typedNumbers(typed.inputs, units);
    if (typed.exchanger)
        for (thermal::TypedNumber& t : thermal::typedNumbers(*typed.exchanger, units))
            typedNumbers.push_back(std::move(t));
    const auto said = [&](const char* what) {
        return QString::fromStdString(thermal::unitsText(what, units, typedNumbers));
    };
    // As the window shows the case once it is opened: a form pressed, or the first stage alone.
    std::optional<form::Presentation> shown;
    // A Classic road through nan or an infinity is drawn with its note, as the window shows it,
    // but the command line calls it no success, as --calculate does not.
    std::optional<thermal::NotFinite> notFinite;
    if (c.formShown) {
        try {
            const thermal::Calculation calculation = thermal::calculateWhole(c.inputs);
            shown = form::present(c.inputs, calculation, units);
            if (const thermal::Road* road = calculation.classic())
                notFinite = thermal::notFinite(*road, c.inputs.configuration);
        } catch (const thermal::Failure& failure) {
            shown = form::failed(thermal::Failure(said(failure.what()).toStdString(), failure.fields));
        }
    }
    sheet::Sheet s = sheetOf(typed.inputs, shown, c.formShown, units);
    s.caseName = QFileInfo(file).fileName();
    // The exchange from the calculation, as its window would show it on opening the case.
    std::optional<thermal::ExchangerResult> exchange;
    QString exchangeFailure;
    if (c.exchanger) {
        ExchangeShown part;
        part.texts = *typed.exchanger;
        part.units = units;
        part.greyed = true;
        part.message = QLatin1String(cases::savedBeforeForm);
        if (c.formShown) {
            try {
                exchange = thermal::exchange(c.inputs, *c.exchanger);
                part.result = &*exchange;
                part.greyed = false;
                part.message.clear();
                part.notes = said(exchanger::exchangeNotes(*exchange).toUtf8().constData());
                part.lines = exchanger::exchangeLines(*exchange, exchanger::typedRoad(c.inputs), units);
            } catch (const thermal::Failure& failure) {
                part.message = exchangeFailure = said(failure.what());
            }
        }
        s.parts.push_back(exchangerPart(part));
    }
    QString designFailure;
    if (c.design) {
        s.parts.push_back(designPart(typed.inputs, typed.exchanger, *typed.design, units));
        designFailure = s.parts.back().message;
    }
    if (const std::optional<QString> why = sheet::savePdf(s, output, {file}))
        return cannotWrite(*why);
    if (!shown) {
        say(err, QLatin1String(cases::savedBeforeForm));
        return 1;
    }
    if (shown->failed) {
        say(err, withoutProgramName(shown->report));
        return 1;
    }
    if (notFinite) {
        say(err, QStringLiteral("cannot calculate: ") + said(notFinite->text.c_str()));
        return 1;
    }
    if (c.exchanger && !exchange) {
        say(err, QStringLiteral("cannot calculate the exchanger: ") + exchangeFailure);
        return 1;
    }
    if (!designFailure.isEmpty()) {
        say(err, QStringLiteral("cannot calculate the design: ") + designFailure);
        return 1;
    }
    return 0;
}

ReportControl::ReportControl(MainWindow* window) : QObject(window), window_(window) {
    button_ = new QPushButton(QStringLiteral("Report…"), window);
    button_->setObjectName(QStringLiteral("report_button"));
    button_->setAccessibleName(QStringLiteral("Report"));
    button_->setToolTip(
        QStringLiteral("The calculation sheet on A4 pages: the inputs, the pictures, Ui and Uo, "
                       "the details and notes, and the charts of the windows open. "
                       "Save it as PDF or print it (Ctrl+P)."));
    auto* menu = new QMenu(button_);
    menu->setObjectName(QStringLiteral("report_menu"));
    QAction* save = menu->addAction(QStringLiteral("Save as PDF…"));
    save->setObjectName(QStringLiteral("save_pdf"));
    save->setToolTip(QStringLiteral("Writes the calculation sheet to a PDF file"));
    connect(save, &QAction::triggered, this, [this] { saveAsPdf(); });
    QAction* printAction = menu->addAction(QStringLiteral("Print…"));
    printAction->setObjectName(QStringLiteral("print_sheet"));
    printAction->setShortcut(QKeySequence::Print);
    printAction->setToolTip(QStringLiteral("Prints the calculation sheet"));
    connect(printAction, &QAction::triggered, this, [this] { print(); });
    // Ctrl+P wherever the focus is in the window, and shown beside "Print…" in the menu: one
    // action in both, so that the key is never ambiguous.
    window->addAction(printAction);
    button_->setMenu(menu);
    button_->adjustSize();
    button_->move(300, 84);
}

QString ReportControl::caseName() const {
    const QString path = window_->cases() ? window_->cases()->filePath() : QString();
    return path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

QString ReportControl::suggestedPath() const {
    const QString name = QFileInfo(caseName()).completeBaseName();
    const QString file = QStringLiteral("%1-%2.pdf")
                             .arg(name.isEmpty() ? QStringLiteral("double-pipe-u") : name,
                                  QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    QString folder = QSettings().value(folderKey).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(folder).isDir()) folder = QDir::homePath();
    return QDir(folder).filePath(file);
}

void ReportControl::saveAsPdf() {
    auto* dialog = new QFileDialog(window_, QStringLiteral("Save as PDF"));
    dialog->setObjectName(QStringLiteral("report_dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(QStringLiteral("PDF documents (*.pdf)"));
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    const QFileInfo suggested(suggestedPath());
    dialog->setDirectory(suggested.absolutePath());
    dialog->selectFile(suggested.fileName());
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString& path) { saveTo(path); });
    dialog->open();
}

bool ReportControl::saveTo(const QString& path) {
    // The case open is never replaced by its own sheet.
    const QString casePath = window_->cases() ? window_->cases()->filePath() : QString();
    const std::optional<QString> failure =
        sheet::savePdf(windowSheet(*window_, caseName()), path,
                       casePath.isEmpty() ? QStringList() : QStringList{casePath});
    if (failure) {
        auto* box =
            new QMessageBox(QMessageBox::Warning, QStringLiteral("Save as PDF"),
                            QStringLiteral("The calculation sheet cannot be saved to %1: %2.")
                                .arg(QDir::toNativeSeparators(path), *failure),
                            QMessageBox::Ok, window_);
        box->setObjectName(QStringLiteral("report_error"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return false;
    }
    QSettings().setValue(folderKey, QFileInfo(path).absolutePath());
    return true;
}

void ReportControl::print() {
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    sheet::prepare(*printer);
    printer->setDocName(QStringLiteral("Double Pipe U — calculation sheet"));
    auto* dialog = new QPrintDialog(printer.get(), window_);
    dialog->setObjectName(QStringLiteral("print_dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, printer] { printOn(*printer); });
    // The dialog's own connection holds the printer until the dialog is gone, however it goes:
    // closed, or destroyed with the main window while still open.
    connect(dialog, &QObject::destroyed, dialog, [printer] {});
    dialog->open();
}

void ReportControl::printOn(QPrinter& printer) {
    sheet::paint(printer, windowSheet(*window_, caseName()));
}

} // namespace app
