#pragma once
// The rows of the standard pipe-size table, kept as data so that the picture and its tests
// read the same numbers. Plain C++ so a test can use it without the maker.

#include <string>
#include <vector>

namespace maker {

// One row of the table. Lengths are held in hundredths of a millimetre, so that
// D_i = D_o - 2t is exact integer arithmetic (21.34 - 2 * 1.65 gives 18.04, not 18.039999...).
struct PipeRow {
    int dn;           // nominal bore, mm
    int doHundredths; // outside diameter D_o
    int tHundredths;  // wall thickness t
    int diHundredths() const { return doHundredths - 2 * tHundredths; }
};

// All 118 rows in printed order: by DN ascending, and within one DN in the table's order of
// wall thicknesses.
std::vector<PipeRow> pipeRows();

// A length in hundredths of a millimetre, with as few decimals as it needs, at most two:
// 1580 -> "15.8", 300 -> "3", 1804 -> "18.04".
std::string formatHundredths(int hundredths);

} // namespace maker
