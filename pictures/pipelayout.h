#pragma once
// Where the pipe-size picture puts the pictured rows of the pipe table: the layout the picture maker
// draws it with, which the pipe-size window reads to find the row under the pointer. Plain C++.

#include "thermal/pipes.h"

namespace pictures::pipelayout {

inline constexpr int width = 818;
inline constexpr int height = 727;

// Horizontal rules of the sheet above the table: bottom of the title band, a spacer row, the
// legend row, then the bottom of the header cells.
inline constexpr int titleRule = 31;
inline constexpr int spacerRule = 41;
inline constexpr int legendRule = 61;
inline constexpr int headerRule = 81;
inline constexpr int slotHeight = 16;
inline constexpr int slotsPerGroup = 40;

// Column rules of the three groups, four columns each (DN, D_o, t, D_i); the white gaps between
// the groups are sheet columns of their own.
inline constexpr int groupCount = 3;
inline constexpr int groupRules[groupCount][5] = {
    {3, 60, 117, 173, 229},
    {269, 327, 386, 444, 502},
    {540, 608, 677, 745, 813},
};

// The rows read down group 1, then group 2, then group 3: 39 + 39 + 40, so the last slot of the
// first two groups stays empty. Entry g is group g's first row; the last entry ends the table.
inline constexpr int groupStart[groupCount + 1] = {0, 39, 78, thermal::picturedRowCount};
static_assert(groupStart[3] - groupStart[2] <= slotsPerGroup);

// The rule under slot `slot` of a group; slot -1 is the header's bottom rule.
constexpr int slotBottomRule(int slot) { return headerRule + slotHeight * (slot + 1); }

// The rules around one row's four cells, all four lines inclusive.
struct Box {
    int left, top, right, bottom;
};

constexpr Box rowBox(int row)
{
    int g = 0;
    while (g + 1 < groupCount && row >= groupStart[g + 1])
        ++g;
    const int slot = row - groupStart[g];
    return {groupRules[g][0], slotBottomRule(slot - 1), groupRules[g][4], slotBottomRule(slot)};
}

// The row whose cells hold the picture's pixel (x, y), or -1 for none: the heading, a header
// cell, the gaps between the groups, an empty slot. The rule between two rows goes with the
// upper one, a group's outer rules with the group.
constexpr int rowAt(int x, int y)
{
    if (y <= headerRule || y > slotBottomRule(slotsPerGroup - 1))
        return -1;
    const int slot = (y - headerRule - 1) / slotHeight;
    for (int g = 0; g < groupCount; ++g)
        if (x >= groupRules[g][0] && x <= groupRules[g][4])
            return groupStart[g] + slot < groupStart[g + 1] ? groupStart[g] + slot : -1;
    return -1;
}

} // namespace pictures::pipelayout
