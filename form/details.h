#pragma once
// The road of one calculation as the user reads it: the details panel beside the results and the
// plain text that "Copy results" puts on the clipboard.

#include "thermal/overall.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace form {

// A value to four significant digits, in scientific form as "1.160·10⁴" when it is very large or
// small: 0.7063, 48.80, 1754, 1.160·10⁴, 2.960·10⁻⁴.
QString significant(double value);

// The regime as the panel names it: "laminar", "transitional (Gnielinski)",
// "turbulent (Dittus–Boelter)".
QString regimeName(thermal::Regime regime);

struct Quantity {
    QString group; // "Fluid", "Inner tube", "Annulus", "Resistances" or "Overall"
    QString name;  // "Re", "h_i", "1/(h_i·A_i)" ...
    double value;
    QString unit;  // "" when dimensionless
};

// Every quantity the panel lists, in its order: T_film and the five properties; each stream's
// velocity, characteristic diameter, Reynolds number, friction factor, Nusselt number and
// convection coefficient; each resistance term of the configuration, R, Ui and Uo.
std::vector<Quantity> roadQuantities(const thermal::Road& road, int configuration);

// The share of R that a resistance term is, in percent.
double shareOfR(const thermal::Road& road, double term);

// One line of the details panel: up to three cells, or a title or heading across the panel.
struct DetailRow {
    enum Kind { Plain, Title, Heading };
    QString cells[3];
    Kind kind = Plain;
};

// The panel's lines: the fluid's properties, the two streams side by side, the regimes, each
// resistance term with its share of R, then R, Ui and Uo.
std::vector<DetailRow> detailsRows(const thermal::Road& road, int configuration);

// Inputs and results as plain text, one "name = value unit" a line, for pasting into a report.
QString copyText(const thermal::Road& road, int configuration, const QString& fluid);

} // namespace form
