#include "form/tooltips.h"

#include "thermal/overall.h"
#include "thermal/inputs.h"
#include "thermal/stream.h"

#include <QWidget>

namespace form {
namespace {

struct Tip {
    const char* name;
    const char16_t* text;
};

// The first stage, the buttons and menus of the main window, the results and Explore U.
const Tip tips[] = {
    {"L_i", u"Length of the inner tube, in m; typically 0.5 to 10 m. It sets the inner area A_i "
            u"and the inner pressure drop."},
    {"L_o", u"Length of the outer tube, in m; typically 0.5 to 10 m, usually as L_i. It sets the "
            u"outer area A_o and the annulus pressure drop."},
    {"e_i", u"Roughness height of the inner tube's wall, in mm: 0.0015 for drawn copper or "
            u"stainless tube, 0.045 for commercial steel, up to about 0.26 for cast iron."},
    {"e_o", u"Roughness height of the annulus walls, in mm: 0.0015 for drawn tube, 0.045 for "
            u"commercial steel, up to about 0.26 for cast iron."},
    {"v_i", u"Mean velocity in the inner tube, in m/s; typically 0.5 to 3 m/s for water, 2 to "
            u"30 m/s for air."},
    {"v_o", u"Mean velocity in the annulus, in m/s; typically 0.5 to 3 m/s for water, 2 to 30 m/s "
            u"for air."},
    {"popupMenu1", u"Which terms the resistance network includes: the tube wall, the fouling "
                   u"layers, both or neither. Press Enter inputs to show its form."},
    {"b", u"Shows the form of the configuration chosen, with empty fields, in place of the form "
          u"and results shown."},
    {"help_button", u"Opens the help: how to use the program, the model with its correlations and "
                    u"sources, and its limits (F1)."},
    {"b1", u"Opens a table of standard pipe sizes (ASME B36.10M/B36.19M): DN, outside diameter "
           u"D_o, wall t and inside diameter D_i, in mm."},
    {"b3", u"Opens a table of typical fouling resistances, in m²K/W."},
    {"exchanger_button", u"Opens the Exchanger window: what the exchanger does with Ui and Uo — the duty Q "
                         u"in W, the outlet temperatures in °C, and the length in m needed for an outlet "
                         u"temperature or a duty."},
    {"b2", u"Calculates Ui and Uo from the fields as they are now (Return in any field does the "
           u"same)."},
    {"copy_results", u"Copies the inputs and every result as text, one quantity a line (Ctrl+C)."},
    {"explore_button", u"Opens Explore U: Ui, Uo and the pressure drops against any input, and "
                       u"the sensitivity of Ui to each input."},
    {"field", u"The input swept along the x axis: any input the form reads."},
    {"from", u"Where the sweep starts, in the unit of the swept input (the same number grammar as "
             u"the fields)."},
    {"to", u"Where the sweep ends, in the unit of the swept input."},
    {"points", u"How many points the sweep calculates: 2 to 5000; 200 draws smooth curves."},
    {"spacing", u"Linear, or logarithmic for a range over more than a decade."},
    {"tabs", u"The sweep chart, and the sensitivity of Ui to each input 10 % lower and higher "
             u"(temperatures 5 K)."},
    {"copyTable", u"Copies the sweep as tab-separated text, a line a point, for a spreadsheet."},
    {"copySensitivities", u"Copies the sensitivities as tab-separated text, a line an input."},
    {"copyImage", u"Copies the chart shown as a picture."},
    // The model and the streams.
    {"model",
     u"The model of the calculation. Classic: one fluid, the fluid menu's, with its "
     u"properties at T_film, the program's own correlations. Refined: each stream its own "
     u"fluid at its own temperature and pressure (Streams…), annulus correlations, the "
     u"wall's temperature. With entrance effects: the gain over a short heated length too. "
     u"Textbook: each stream its own fluid as in Refined, with the textbooks' correlations "
     u"(Dittus–Boelter, Incropera's annulus table), fully developed, no wall correction."},
    {"units", u"The units every input is typed in and every result shown in, in every window, the "
              u"copies and the sheet: SI, or US customary (ft, in, °F, lb/h, psia, Btu/h). "
              u"Switching converts every text shown; switching back gives each back as it was."},
    {"streams_button", u"Opens the Streams window: each stream's fluid, pressure, glycol fraction "
                       u"and flow (velocity or mass flow in kg/s), which the refined models read."},
    {"streams_summary", u"The streams the refined models read, as the Streams window gives them; "
                        u"the Classic model takes the fluid menu's fluid in both."},
    {"bundle_button", u"Opens the Tubes and fins window: how many inner tubes the shell holds (1 to 19, "
                      u"each the form's inner tube) and the longitudinal fins on each, which the refined "
                      u"and Textbook models read."},
    {"bundle_button_classic", u"Opens the Tubes and fins window. The Classic model takes one bare tube: "
                              u"choose a refined model in the Model menu to use several tubes or fins."},
    {"bundle_summary", u"The inner tubes and their fins the refined and Textbook models read, as the "
                       u"Tubes and fins window gives them; the Classic model takes one bare tube."},
    {"bundle_classic_line", u"The Classic model takes one bare tube; choose a refined model in the main "
                            u"window's Model menu."},
    {"tubes", u"The number of inner tubes in the shell, 1 (a double pipe) to 19, each the form's inner "
              u"tube; the inner stream splits equally over them. They must fit in the shell's D_i₂, "
              u"each as the circle of its fins' tips."},
    {"fins", u"Longitudinal fins on each tube, 0 (bare) to 60, standing side by side around its "
             u"outside: N·δ must stay below π·D_o₁."},
    {"fin_height", u"Each fin's height from the tube's outside, in mm, typically 12.7 to 25; one tube's "
                   u"fins must stay clear of the shell."},
    {"fin_thickness", u"Each fin's thickness, in mm, typically 0.9 to 1.5."},
    {"popupMenu_refined", u"Not read by the refined models: each stream's own fluid is used, as "
                          u"the Streams window gives it. Choose Classic in the Model menu to use "
                          u"this menu."},
    {"material", u"The inner tube's material, whose conductivity k the wall term ln(D_o₁/D_i₁)/(2π·k·L) "
                 u"takes at the wall's mean temperature (Incropera, Table A.1), and whose density the "
                 u"Design window's metal mass takes. Steel, k = 60 W/(m·K) is what Classic always takes."},
    {"material_classic", u"Not read by the Classic model, which always takes steel with k = 60 W/(m·K). "
                         u"Choose a refined model in the Model menu to use this menu."},
    {"v_i_unread", u"Mean velocity in the inner tube, in m/s. Not read: the inner stream's flow is "
                   u"given by its mass flow in the Streams window."},
    {"v_o_unread", u"Mean velocity in the annulus, in m/s. Not read: the annulus stream's flow is "
                   u"given by its mass flow in the Streams window."},
    {"classic_line", u"The Classic model reads nothing of this window; choose a refined model in "
                     u"the main window's Model menu."},
};

// In US customary units, the tips above that name several units, or units of no input: each in
// those units (60 W/(m·K) is 34.7 Btu/(h·ft·°F); Explore's 5 K steps are 9 °F).
const Tip usTips[] = {
    {"b1", u"Opens a table of standard pipe sizes (ASME B36.10M/B36.19M): NPS, outside diameter "
           u"D_o, wall t and inside diameter D_i, in inches."},
    {"b3", u"Opens a table of typical fouling resistances, in h·ft²·°F/Btu."},
    {"exchanger_button", u"Opens the Exchanger window: what the exchanger does with Ui and Uo — the duty Q "
                         u"in Btu/h, the outlet temperatures in °F, and the length in ft needed for an "
                         u"outlet temperature or a duty."},
    {"tabs", u"The sweep chart, and the sensitivity of Ui to each input 10 % lower and higher "
             u"(temperatures 9 °F)."},
    {"material", u"The inner tube's material, whose conductivity k the wall term ln(D_o₁/D_i₁)/(2π·k·L) "
                 u"takes at the wall's mean temperature (Incropera, Table A.1), and whose density the "
                 u"Design window's metal mass takes. Steel, k = 60 W/(m·K) (34.7 Btu/(h·ft·°F)) is what "
                 u"Classic always takes."},
    {"material_classic", u"Not read by the Classic model, which always takes steel with k = 34.7 "
                         u"Btu/(h·ft·°F) (60 W/(m·K)). Choose a refined model in the Model menu to use this "
                         u"menu."},
};

// A stream's own input in the Streams window ("inner_mass_flow"), by the input after the prefix.
const Tip streamTips[] = {
    {"fluid", u"The fluid of the %1 stream: water, air, the glycol solutions, ethylene glycol, "
              u"glycerin, engine oil, or a fluid of your own with constant properties. Its "
              u"properties are taken at the stream's own bulk temperature."},
    {"fraction", u"Glycol mass fraction of the %1 stream's solution, in %; typically 20 to 50 %. "
                 u"Read for the glycol–water solutions only."},
    {"pressure", u"Pressure of the %1 stream, in bar; 1.01325 is one atmosphere. Read for water "
                 u"(it moves the boiling point) and air; the liquids' data are at 1 atm."},
    {"flow", u"How the %1 stream's flow is given: by the velocity field of the main window, or by "
             u"its mass flow here, from which the velocity follows at the stream's density."},
    {"mass_flow", u"Mass flow of the %1 stream, in kg/s; a positive number, typically 0.05 to 2 "
                  u"kg/s for liquids. Read when the flow is given as a mass flow."},
    {"density", u"Density of the %1 stream's own fluid, in kg/m³: a positive number, for example "
                u"870 for an oil."},
    {"viscosity", u"Dynamic viscosity of the %1 stream's own fluid, in Pa·s: a positive number, "
                  u"for example 0.001 for water, 0.03 for a light oil."},
    {"specific_heat", u"Specific heat of the %1 stream's own fluid, in J/(kg·K): a positive "
                      u"number, for example 2100 for an oil."},
    {"conductivity", u"Thermal conductivity of the %1 stream's own fluid, in W/(m·K): a positive "
                     u"number, for example 0.14 for an oil."},
    {"range", u"The temperatures the %1 stream's fluid holds at its pressure and fraction: its "
              u"bulk temperature, and the wall's, must lie within them."},
};

QString streamTip(const QString& objectName)
{
    for (const thermal::Stream s : {thermal::Stream::Inner, thermal::Stream::Annulus}) {
        const QString prefix = QString::fromUtf8(thermal::streamWord(s).data()) + QLatin1Char('_');
        if (!objectName.startsWith(prefix))
            continue;
        const QString input = objectName.mid(prefix.size());
        for (const Tip& tip : streamTips)
            if (input == QLatin1String(tip.name))
                return QString::fromUtf16(tip.text).arg(QString::fromUtf8(thermal::streamWord(s).data()));
    }
    return {};
}

// The fluid menu and the bulk temperatures: the fluids and their fits' ranges, from the list of
// fluids.
QString fluidTip(const QString& objectName)
{
    using thermal::ClassicFluid;
    const auto word = [](ClassicFluid f) { return QString::fromUtf8(thermal::entryOf(f).word); };
    const auto range = [](ClassicFluid f) { return QString::fromStdString(thermal::fitRangeText(f)); };
    if (objectName == QLatin1String("popupMenu"))
        return QStringLiteral("The fluid in both streams: %1 or %2. Its properties are taken at T_film, "
                              "the mean of T_bi and T_bo.")
            .arg(word(ClassicFluid::Air), word(ClassicFluid::Water));
    const bool inner = objectName == QLatin1String("T_bi");
    if (!inner && objectName != QLatin1String("T_bo"))
        return {};
    return QStringLiteral("Bulk mean temperature of the %1 stream, in °C; for %2 %3 (the range of its fit), "
                          "for %4 %5.")
        .arg(QString::fromUtf8(thermal::streamWord(inner ? thermal::Stream::Inner : thermal::Stream::Annulus)),
             word(ClassicFluid::Water), range(ClassicFluid::Water), word(ClassicFluid::Air),
             range(ClassicFluid::Air));
}

// Not read by the calculation: said plainly, as typing into these fields changes nothing.
const char16_t* const forTheRecord = u" Not read by the calculation: it is on the form for the record.";

QString formTip(thermal::Field field, int configuration)
{
    const bool thick = thermal::hasWall(configuration);
    QString text;
    switch (field) {
    case thermal::Field::e1:
        text = thick ? QStringLiteral("D_i₁: inside diameter of the inner tube, in mm; for example 20.93 for "
                                      "DN 20 Sch 40 (see the pipe-size table), typically 10 to 100 mm.")
                     : QStringLiteral("D₁: diameter of the inner tube, in mm (a wall too thin to count, "
                                      "inside and outside alike); typically 10 to 100 mm.");
        break;
    case thermal::Field::e2:
        text = thick ? QStringLiteral("D_i₂: inside diameter of the outer tube, in mm; larger than D_o₁, "
                                      "typically 25 to 150 mm.")
                     : QStringLiteral("D₂: diameter of the outer tube, in mm; larger than D₁, typically 25 to "
                                      "150 mm.");
        break;
    case thermal::Field::e3:
        text = thick ? QStringLiteral("D_o₁: outside diameter of the inner tube, in mm; larger than D_i₁, for "
                                      "example 26.67 for DN 20.")
                     : QStringLiteral("D_o₁ = D_i₁: the inner tube's diameter again, in mm.");
        break;
    case thermal::Field::e4:
        text = thick ? QStringLiteral("D_o₂: outside diameter of the outer tube, in mm.")
                     : QStringLiteral("D_o₂ = D_i₂: the outer tube's diameter again, in mm.");
        break;
    case thermal::Field::e5:
        text = QStringLiteral("t₁: wall thickness of the inner tube, in mm, (D_o₁ − D_i₁)/2; the wall "
                              "term is taken from D_o₁ and D_i₁.");
        break;
    case thermal::Field::e6:
        text = QStringLiteral("t₂: wall thickness of the outer tube, in mm, (D_o₂ − D_i₂)/2.");
        break;
    case thermal::Field::e7:
        text = QStringLiteral("R_fi: fouling resistance on the inner tube's inside, in m²K/W; typically "
                              "0.0001 to 0.0009 for water, 0.0004 for air (see the fouling table).");
        break;
    case thermal::Field::e8:
        text = QStringLiteral("R_fo: fouling resistance on the inner tube's outside, in m²K/W; typically "
                              "0.0001 to 0.0009 for water, 0.0004 for air (see the fouling table).");
        break;
    default:
        return {};
    }
    if (!thermal::reads(configuration, field))
        text += QString::fromUtf16(forTheRecord);
    return text;
}

} // namespace

namespace {

// The kind of quantity the tooltip of `objectName` speaks of: an input's, by its name in the list
// of every input ("L_i", "inner_mass_flow"; "v_i_unread" is v_i's); the Streams button's mass flow.
thermal::Quantity tipQuantity(QString objectName)
{
    if (objectName == QLatin1String("streams_button"))
        return thermal::Quantity::MassFlow;
    if (objectName.endsWith(QLatin1String("_unread")))
        objectName.chop(7);
    const std::string name = objectName.toStdString();
    for (const thermal::InputEntry& e : thermal::inputList)
        if (e.name == name)
            return e.quantity;
    return thermal::Quantity::None;
}

QString siToolTip(const QString& objectName, int configuration);

} // namespace

QString toolTip(const QString& objectName, int configuration, thermal::UnitSystem units)
{
    const QString tip = siToolTip(objectName, configuration);
    if (units == thermal::UnitSystem::SI || tip.isEmpty())
        return tip;
    for (const Tip& us : usTips)
        if (objectName == QLatin1String(us.name))
            return QString::fromUtf16(us.text);
    return QString::fromStdString(thermal::prose(tip.toStdString(), tipQuantity(objectName), units));
}

namespace {

QString siToolTip(const QString& objectName, int configuration)
{
    if (const QString tip = fluidTip(objectName); !tip.isEmpty())
        return tip;
    for (const Tip& tip : tips)
        if (objectName == QLatin1String(tip.name))
            return QString::fromUtf16(tip.text);
    if (const QString tip = streamTip(objectName); !tip.isEmpty())
        return tip;
    if (configuration >= 1 && configuration <= 4)
        for (int i = static_cast<int>(thermal::Field::e1); i < thermal::fieldCount; ++i)
            if (objectName == QLatin1String(thermal::fieldName(thermal::Field(i)).data()))
                return formTip(thermal::Field(i), configuration);
    return {};
}

} // namespace

void describe(QWidget* window, int configuration)
{
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        if (!widget->toolTip().isEmpty() || widget->objectName().isEmpty())
            continue;
        const QString tip = toolTip(widget->objectName(), configuration);
        if (!tip.isEmpty())
            widget->setToolTip(tip);
    }
}

} // namespace form
