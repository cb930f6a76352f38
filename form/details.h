#pragma once
// The road of one calculation as the user reads it: the details panel beside the results and the
// plain text that "Copy results" puts on the clipboard. Both are made from one table of typed
// rows, so that a quantity is added in one place and shows in both.

#include "thermal/hydraulics.h"
#include "thermal/refined.h"
#include "thermal/units.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace form {

// A value to four significant digits, in scientific form as "1.160·10⁴" when it is very large or
// small: 0.7063, 48.80, 1754, 1.160·10⁴, 2.960·10⁻⁴.
QString significant(double value);

// A quantity of the fluid, of the resistance network or of the whole exchanger.
struct Quantity {
    QString symbol; // what the panel's first column shows: "ρ", "wall", "Ui"
    QString name;   // what the copied text calls it: "density ρ", "ln(D_o₁/D_i₁)/(2π·k·L_i)", "Ui"
    thermal::Maybe value; // none is shown as "—"
    QString unit;   // "" when dimensionless
    bool asResult = false; // copied as the results show Ui and Uo, not to four digits
    bool fraction = false; // a fraction, written with its percentage: "0.9950 (99.50 %)"
};

// `value` of `unit` (an SI unit text, "kg/m³") with its unit as `units` writes them; units the
// table of units does not hold, and SI, as they are. A pumping power is `pumping`.
void showIn(thermal::Maybe& value, QString& unit, thermal::UnitSystem units, bool pumping = false);

// What both streams have, side by side.
enum class StreamQuantity {
    Velocity, Diameter, Reynolds, Friction, Nusselt, Convection,
    FlowArea, VolumeFlow, MassFlow, PressureDropFriction, PressureDrop, PumpingPower,
    // The refined road's own.
    BulkTemperature, BulkProperty, WallTemperature, WallProperty, Correction,
};

struct StreamRow {
    StreamQuantity quantity;
    QString symbol;                  // the panel's row name without a stream subscript: "v", "h"
    QString innerName, annulusName;  // in the copied text: "v_i" / "v_o", "D" / "D_h"
    thermal::Maybe inner, annulus;
    QString unit;
};

struct RoadTable {
    std::vector<Quantity> fluid;       // T_film and the five properties
    std::vector<StreamRow> streams;    // inner tube and annulus
    std::vector<Quantity> resistances; // each term of R, in the order they are added
    std::vector<Quantity> overall;     // R, Ui, Uo, UA; clean Ui and Uo and the cleanliness with fouling
    // The two values of π, which a reader could wonder about; each symbol names the quantities
    // that use it ("A_i, A_o").
    std::vector<Quantity> constants;
};

// The table of a successful calculation of `configuration`, its values and units in `units`.
RoadTable roadTable(const thermal::Road& road, int configuration, thermal::UnitSystem units = thermal::UnitSystem::SI);

// One line of the details panel: up to three cells, or a title or heading across the panel.
struct DetailRow {
    enum Kind { Plain, Title, Heading };
    QString cells[3];
    Kind kind = Plain;
    // Names the columns of the plain rows under it, up to the next title or heading: a page
    // that breaks them into columns repeats it at the top of each.
    bool heads = false;
};

// The panel's lines: the fluid's properties, the two streams side by side (heat transfer, then
// flow and pressure drop), the regimes, each resistance term with its share of R, then R, Ui,
// Uo, UA and the clean coefficients, and a line on π. `table` is roadTable(road, ...).
std::vector<DetailRow> detailsRows(const RoadTable& table, const thermal::Road& road,
                                   thermal::UnitSystem units = thermal::UnitSystem::SI);
std::vector<DetailRow> detailsRows(const thermal::Road& road, int configuration);

// Inputs and results as plain text, one "name = value unit" a line, for pasting into a report,
// then the notes the window shows under Ui (thermal::validityNotes), a line "note = …" each.
// `table` is roadTable(road, configuration). A note names the numbers of `typed` as typed.
QString copyText(const RoadTable& table, const thermal::Road& road, int configuration,
                 const QString& fluid, thermal::UnitSystem units = thermal::UnitSystem::SI,
                 const std::vector<thermal::TypedNumber>& typed = {});
QString copyText(const thermal::Road& road, int configuration, const QString& fluid);

// The refined road's table: per stream its fluid, its properties at the bulk and at the wall, T_w,
// K, the flow, Re, f, Nu with its correlation and h side by side, then the resistances with their
// shares, R, Ui, Uo, UA and the heated length. `streams` are the texts the road was read from.
struct RefinedTable {
    std::vector<StreamRow> streams;    // properties, wall, flow and heat transfer, hydraulics
    std::vector<Quantity> resistances; // each term of R the configuration has, inner stream first
    std::vector<Quantity> overall;     // R, Ui, Uo, UA, the heated length, the heat flow per K
};
RefinedTable refinedTable(const thermal::RefinedRoad& road, thermal::UnitSystem units = thermal::UnitSystem::SI);

// How the details and the copied text name a stream's fluid: "Water at 1.01325 bar",
// "Ethylene glycol–water, 30 %", "Engine oil".
// `texts` are in SI; the pressure is written in `units`.
QString fluidText(const thermal::StreamTexts& texts, thermal::UnitSystem units = thermal::UnitSystem::SI);

std::vector<DetailRow> detailsRows(const RefinedTable& table, const thermal::RefinedRoad& road,
                                   const thermal::StreamsTexts& streams,
                                   thermal::UnitSystem units = thermal::UnitSystem::SI);
// Inputs and results as plain text, as for Classic: the model, the configuration, the fields the
// model read, each stream's own inputs as typed, every quantity of the table and the notes.
QString copyText(const RefinedTable& table, const thermal::RefinedRoad& road, const thermal::InputTexts& inputs,
                 thermal::UnitSystem units = thermal::UnitSystem::SI,
                 const std::vector<thermal::TypedNumber>& typed = {});

} // namespace form
