#pragma once
// The standard pipe sizes the program offers: the 118 rows of its pipe-size table, in the order
// the table prints them. The one copy of the table: the picture is drawn from it, the pipe-size
// window fills the form from it, and a design reads its pairings from it.

#include <string>
#include <vector>

namespace thermal {

// One row of the table. Lengths are held in hundredths of a millimetre, so that
// D_i = D_o - 2t is exact integer arithmetic (21.34 - 2 * 1.65 gives 18.04, not 18.039999...).
struct PipeRow {
    int dn;           // nominal bore, mm
    int doHundredths; // outside diameter D_o
    int tHundredths;  // wall thickness t
    constexpr int diHundredths() const { return doHundredths - 2 * tHundredths; }
};

inline constexpr int pipeRowCount = 118;

// All rows in printed order: by DN ascending, and within one DN in the table's order of wall
// thicknesses.
const std::vector<PipeRow>& pipeRows();

// A length in hundredths of a millimetre, with as few decimals as it needs, at most two, as the
// table prints it: 1580 -> "15.8", 300 -> "3", 1804 -> "18.04".
std::string formatHundredths(int hundredths);

} // namespace thermal
