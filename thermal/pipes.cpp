#include "thermal/pipes.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace thermal {

namespace {

struct Size {
    int dn;
    double outside;                      // D_o, mm
    std::initializer_list<double> walls; // t, mm, in printed order
};

// Wall thicknesses are listed ascending, except that DN 200 ends with 23 before 22.2, as in the
// table users know.
constexpr Size sizes[] = {
    {15, 21.34, {1.65, 2.11, 2.77, 3.73, 4.78, 7.47}},
    {20, 26.67, {1.65, 2.11, 2.87, 3.91, 5.56, 7.82}},
    {25, 33.4, {1.65, 2.77, 3.38, 4.55, 6.35, 9.09}},
    {40, 48.3, {1.7, 2.8, 3.7, 5.1, 7.1, 10.2}},
    {50, 60.3, {1.7, 2.8, 3.9, 5.5, 8.7, 11.1}},
    {80, 88.9, {2.1, 3, 5.5, 7.6, 11.1, 15.2}},
    {100, 114.3, {2.1, 3, 6, 8.6, 11.1, 13.5, 17.1}},
    {125, 141.3, {2.8, 3.4, 6.6, 9.5, 12.7, 15.9, 19}},
    {150, 168.3, {2.8, 3.4, 7.1, 11, 14.3, 18.3, 22}},
    {200, 219.1, {2.8, 3.8, 6.4, 7, 8.2, 10.3, 12.7, 15.1, 18.3, 20.6, 23, 22.2}},
    {250, 273, {3.4, 4.2, 6.4, 7.8, 9.3, 12.7, 15.1, 18.3, 21.4, 25.4, 28.6}},
    {300, 323.9, {4, 4.6, 6.4, 8.4, 9.5, 10.3, 12.7, 14.3, 17.5, 21.4, 25.4, 28.6, 33.3}},
    {350, 355.6, {4, 4.8, 6.4, 7.9, 9.5, 11.1, 12.7, 15.1, 19.1, 23.8, 27.8, 31.8, 35.7}},
    {400, 406.4, {4.2, 4.8, 6.4, 7.9, 9.5, 12.7, 16.7, 21.4, 26.2, 31, 36.5, 40.5}},
};

// Every listed length has at most two decimals, so rounding to hundredths recovers it exactly.
int hundredths(double mm) { return static_cast<int>(std::lround(mm * 100.0)); }

constexpr int listedRows()
{
    int n = 0;
    for (const Size& s : sizes)
        n += int(s.walls.size());
    return n;
}
static_assert(listedRows() == pipeRowCount);

} // namespace

const std::vector<PipeRow>& pipeRows()
{
    static const std::vector<PipeRow> rows = [] {
        std::vector<PipeRow> listed;
        listed.reserve(pipeRowCount);
        for (const Size& s : sizes)
            for (double t : s.walls)
                listed.push_back({s.dn, hundredths(s.outside), hundredths(t)});
        return listed;
    }();
    return rows;
}

std::string formatHundredths(int hundredths)
{
    const int whole = std::abs(hundredths) / 100;
    const int frac = std::abs(hundredths) % 100;
    std::string text = (hundredths < 0 ? "-" : "") + std::to_string(whole);
    if (frac == 0)
        return text;
    text += '.';
    text += char('0' + frac / 10);
    if (frac % 10 != 0)
        text += char('0' + frac % 10);
    return text;
}

} // namespace thermal
