#pragma once
// The standard pipe sizes the program offers: the pipe table, in the order it lists them. The
// one copy of the table: the pipe-size picture is drawn from its pictured rows, the pipe-size
// window fills the form from it, and a design reads its pairings from it.

#include "thermal/units.h"

#include <string>
#include <vector>

namespace thermal {

// One row of the table. Lengths are held in hundredths of a millimetre, so that on a pictured
// row D_i = D_o - 2t is exact integer arithmetic (21.34 - 2 * 1.65 gives 18.04, not 18.039999...).
struct PipeRow {
    int dn;              // nominal bore, mm
    const char* nps;     // nominal pipe size, inches, as the standard writes it: "½", "1¼", "10"
    const char* schedule; // "40", "10S", "XXS"
    int doHundredths;    // outside diameter D_o
    int tHundredths;     // wall thickness t
    int inside;          // inside diameter D_i
    bool pictured;       // a row of the pipe-size picture
    constexpr int diHundredths() const { return inside; }
};

// The rows of the pipe-size picture, and of the whole table.
inline constexpr int picturedRowCount = 118;
inline constexpr int pipeRowCount = 136;

// All rows: by DN ascending, and within one DN by wall thickness ascending, except that DN 200
// ends with 23 before 22.2, as the picture prints it.
const std::vector<PipeRow>& pipeRows();
// The pictured rows, in the order the picture prints them.
const std::vector<PipeRow>& picturedRows();

// "DN 32 (NPS 1¼) Sch 40 — D_o 42.16, t 3.56, D_i 35.05 mm": a row as the lists name it. In US
// customary units by its NPS first, in inches as the US pipe-size picture prints them:
// "NPS 1¼ (DN 32) Sch 40 — D_o 1.660, t 0.140, D_i 1.380 in".
std::string pipeRowName(const PipeRow& row, UnitSystem units = UnitSystem::SI);

// "1¼ Sch 40": a row's nominal pipe size and schedule, as the design's tables name it.
std::string npsName(const PipeRow& row);

// A length in hundredths of a millimetre, with as few decimals as it needs, at most two, as the
// table prints it: 1580 -> "15.8", 300 -> "3", 1804 -> "18.04".
std::string formatHundredths(int hundredths);

// The same length in inches to three decimals, as the standard's inch tables print them
// (1 in = 25.4 mm exactly): 2134 -> "0.840".
std::string formatInches(int hundredths);

} // namespace thermal
