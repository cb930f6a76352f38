#pragma once
// The liquids whose properties come from published tables: reading the tables the program
// carries (thermal/fluids/data/, compiled in) and interpolating in them.
//
// Between the table's points the properties are interpolated linearly in the temperature (and in
// the mass fraction), the viscosity in its logarithm: it falls nearly exponentially with the
// temperature, and a straight line between two points would lie above it. Nothing is
// extrapolated: the callers hold the temperature and the fraction to the range first. At a
// table's point the value is the table's own number, to the bit.
//
// A table that does not read (a cell that is not a number, rows of unequal length, grids that do
// not match) is a fault of the program's data; it throws Failure on first use.

#include "thermal/fluids/fluid.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace thermal::fluids {

// Where a value lies on an ascending axis: between point i and point i + 1, at the fraction t in
// [0, 1) of the way. At a point t is 0, at the last point too (whose i + 1 is then not read).
// Precondition: front ≤ v ≤ back.
struct Bracket {
    std::size_t i = 0;
    double t = 0;
};
Bracket locate(const std::vector<double>& axis, double v);

// A liquid tabulated against temperature alone, in the layout of Incropera & DeWitt's Table A.5:
// a column T_K in kelvins and the properties in SI units, each found by its column's header.
class TemperatureTable {
public:
    explicit TemperatureTable(std::string_view tsv);
    // The first and last rows in °C, taking both the temperature as the messages show it (the
    // table's kelvins less 273.15, to the hundredth) and the row's own: 273 K less 273.15 is
    // −0.14999999999997726 in doubles, which −0.15 typed lies below, and 430 K 156.85000000000002,
    // above 156.85 typed. low() is the lower of the two, high() the higher.
    double low() const { return low_; }
    double high() const { return high_; }
    // Precondition: low() ≤ T ≤ high(). Pr is left for the caller; between an end and its row's
    // own temperature (a few 1e-14 K) the row's values hold.
    State at(double T) const;

private:
    std::vector<double> T_; // °C (the table's kelvins less 273.15), ascending
    double low_ = 0, high_ = 0;
    std::vector<double> density_, viscosity_, logViscosity_, specificHeat_, conductivity_;
};

// An aqueous solution tabulated against temperature (rows, °C) and the solute's mass fraction
// (columns, %), one file a property in the layout of Melinder's tables as SecCool gives them: -1
// marks a cell below the solution's freezing point. A further table gives the freezing point
// against the fraction.
class SolutionTable {
public:
    struct Files {
        std::string_view density, specificHeat, conductivity;
        std::string_view viscosity;
        double viscosityUnit; // Pa·s per unit of the viscosity's file
        std::string_view freezing;
    };
    explicit SolutionTable(const Files& files);

    double lowestFraction() const { return x_.front(); }  // %
    double highestFraction() const { return x_.back(); } // %
    double high() const { return T_.back(); }            // °C

    // One fraction x, found among the columns once for the checks and the evaluation.
    struct Mixture {
        Bracket column;
        // The freezing point, interpolated linearly in the freezing table.
        double freezing = 0;
        // The lowest temperature the interpolation holds: the cells of the columns on both sides
        // of x must be there, and each column's cells start at, or about 1 K above, its own
        // freezing point, which is above that of a richer solution.
        double low = 0;
    };
    // Precondition: lowestFraction() ≤ x ≤ highestFraction().
    Mixture mixture(double x) const;
    // Precondition: m.low ≤ T ≤ high(). Pr is left for the caller.
    State at(const Mixture& m, double T) const;

private:
    std::vector<double> T_, x_;       // °C and %, ascending
    double step_ = 0;                 // between the rows where they lie evenly (1 K), else 0
    std::vector<double> firstValid_;  // the lowest temperature with a cell, by column
    std::vector<double> density_, specificHeat_, conductivity_, viscosity_, logViscosity_;
    std::vector<double> freezingX_, freezingT_;
};

// The tabulated fluids, each read on first use; their sources and ranges are in their own files.
const SolutionTable& ethyleneGlycolWater();
const SolutionTable& propyleneGlycolWater();
const TemperatureTable& ethyleneGlycol();
const TemperatureTable& glycerin();
const TemperatureTable& engineOil();

} // namespace thermal::fluids
