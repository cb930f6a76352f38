/*
 * Holds the pipe table in millimetres, turns it once into integer hundredths of a millimetre for
 * the rest of the program, and names and formats its rows in SI or US units. pipeRows builds its
 * vector from `listed` on its first call, and picturedRows filters that vector; both return
 * references to function-local statics that last for the whole program. Static asserts tie the
 * table's length, and its count of pictured rows, to pipeRowCount and picturedRowCount. The text
 * functions work on integer hundredths, so printed lengths carry no floating-point digits.
 */
#include "thermal/pipes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace thermal {

namespace {

// One row of the table as typed: the DN number, the NPS and schedule texts, three lengths in
// millimetres with at most two decimals each, and whether the row is one of the picture's.
struct Listed {
    int dn;
    const char* nps;
    const char* schedule;
    // The inside diameter is kept as its own value and is not worked out from the other two, since
    // the added rows round it separately from D_o and t.
    double outside, wall, inside; // D_o, t, D_i, mm
    bool pictured;
};

// Names for the last field of each row, so that every row reads as pictured or added rather than
// as a bare true or false.
constexpr bool pictured = true, added = false;

// ASME B36.10M (welded and seamless wrought steel pipe) and B36.19M (stainless steel pipe, the
// "S" schedules) from NPS ½ to NPS 16.
//
// The pictured rows are the picture's, as users know them: D_o from the inch size, to two
// decimals up to NPS 1 and to one above, each wall the standard's millimetres at the same
// decimals, D_i = D_o - 2t; a wall that several schedules share is named by one of them.
//
// The added rows are the sizes the picture lacks, NPS 1¼, 2½ and 3½, in schedules 5S, 10, 10S,
// 40, 40S and 80 (10 and 10S, 40 and 40S are one wall at these sizes, listed under each name,
// the carbon-steel schedule first). Each length is the standard's inch dimension in millimetres,
// rounded to hundredths on its own: D_i is the inside diameter D_o - 2t before rounding
// (NPS 1¼ Sch 40: 1.660 - 2 * 0.140 = 1.380 in, 35.05 mm), which can differ by 0.01 mm from the
// rounded D_o less twice the rounded t.
constexpr Listed listed[] = {
    {15, "½", "5S", 21.34, 1.65, 18.04, pictured},
    {15, "½", "10S", 21.34, 2.11, 17.12, pictured},
    {15, "½", "40", 21.34, 2.77, 15.8, pictured},
    {15, "½", "80", 21.34, 3.73, 13.88, pictured},
    {15, "½", "160", 21.34, 4.78, 11.78, pictured},
    {15, "½", "XXS", 21.34, 7.47, 6.4, pictured},
    {20, "¾", "5S", 26.67, 1.65, 23.37, pictured},
    {20, "¾", "10S", 26.67, 2.11, 22.45, pictured},
    {20, "¾", "40", 26.67, 2.87, 20.93, pictured},
    {20, "¾", "80", 26.67, 3.91, 18.85, pictured},
    {20, "¾", "160", 26.67, 5.56, 15.55, pictured},
    {20, "¾", "XXS", 26.67, 7.82, 11.03, pictured},
    {25, "1", "5S", 33.4, 1.65, 30.1, pictured},
    {25, "1", "10S", 33.4, 2.77, 27.86, pictured},
    {25, "1", "40", 33.4, 3.38, 26.64, pictured},
    {25, "1", "80", 33.4, 4.55, 24.3, pictured},
    {25, "1", "160", 33.4, 6.35, 20.7, pictured},
    {25, "1", "XXS", 33.4, 9.09, 15.22, pictured},
    {32, "1¼", "5S", 42.16, 1.65, 38.86, added},
    {32, "1¼", "10", 42.16, 2.77, 36.63, added},
    {32, "1¼", "10S", 42.16, 2.77, 36.63, added},
    {32, "1¼", "40", 42.16, 3.56, 35.05, added},
    {32, "1¼", "40S", 42.16, 3.56, 35.05, added},
    {32, "1¼", "80", 42.16, 4.85, 32.46, added},
    {40, "1½", "5S", 48.3, 1.7, 44.9, pictured},
    {40, "1½", "10S", 48.3, 2.8, 42.7, pictured},
    {40, "1½", "40", 48.3, 3.7, 40.9, pictured},
    {40, "1½", "80", 48.3, 5.1, 38.1, pictured},
    {40, "1½", "160", 48.3, 7.1, 34.1, pictured},
    {40, "1½", "XXS", 48.3, 10.2, 27.9, pictured},
    {50, "2", "5S", 60.3, 1.7, 56.9, pictured},
    {50, "2", "10S", 60.3, 2.8, 54.7, pictured},
    {50, "2", "40", 60.3, 3.9, 52.5, pictured},
    {50, "2", "80", 60.3, 5.5, 49.3, pictured},
    {50, "2", "160", 60.3, 8.7, 42.9, pictured},
    {50, "2", "XXS", 60.3, 11.1, 38.1, pictured},
    {65, "2½", "5S", 73.03, 2.11, 68.81, added},
    {65, "2½", "10", 73.03, 3.05, 66.93, added},
    {65, "2½", "10S", 73.03, 3.05, 66.93, added},
    {65, "2½", "40", 73.03, 5.16, 62.71, added},
    {65, "2½", "40S", 73.03, 5.16, 62.71, added},
    {65, "2½", "80", 73.03, 7.01, 59, added},
    {80, "3", "5S", 88.9, 2.1, 84.7, pictured},
    {80, "3", "10S", 88.9, 3, 82.9, pictured},
    {80, "3", "40", 88.9, 5.5, 77.9, pictured},
    {80, "3", "80", 88.9, 7.6, 73.7, pictured},
    {80, "3", "160", 88.9, 11.1, 66.7, pictured},
    {80, "3", "XXS", 88.9, 15.2, 58.5, pictured},
    {90, "3½", "5S", 101.6, 2.11, 97.38, added},
    {90, "3½", "10", 101.6, 3.05, 95.5, added},
    {90, "3½", "10S", 101.6, 3.05, 95.5, added},
    {90, "3½", "40", 101.6, 5.74, 90.12, added},
    {90, "3½", "40S", 101.6, 5.74, 90.12, added},
    {90, "3½", "80", 101.6, 8.08, 85.45, added},
    {100, "4", "5S", 114.3, 2.1, 110.1, pictured},
    {100, "4", "10S", 114.3, 3, 108.3, pictured},
    {100, "4", "40", 114.3, 6, 102.3, pictured},
    {100, "4", "80", 114.3, 8.6, 97.1, pictured},
    {100, "4", "120", 114.3, 11.1, 92.1, pictured},
    {100, "4", "160", 114.3, 13.5, 87.3, pictured},
    {100, "4", "XXS", 114.3, 17.1, 80.1, pictured},
    {125, "5", "5S", 141.3, 2.8, 135.7, pictured},
    {125, "5", "10S", 141.3, 3.4, 134.5, pictured},
    {125, "5", "40", 141.3, 6.6, 128.1, pictured},
    {125, "5", "80", 141.3, 9.5, 122.3, pictured},
    {125, "5", "120", 141.3, 12.7, 115.9, pictured},
    {125, "5", "160", 141.3, 15.9, 109.5, pictured},
    {125, "5", "XXS", 141.3, 19, 103.3, pictured},
    {150, "6", "5S", 168.3, 2.8, 162.7, pictured},
    {150, "6", "10S", 168.3, 3.4, 161.5, pictured},
    {150, "6", "40", 168.3, 7.1, 154.1, pictured},
    {150, "6", "80", 168.3, 11, 146.3, pictured},
    {150, "6", "120", 168.3, 14.3, 139.7, pictured},
    {150, "6", "160", 168.3, 18.3, 131.7, pictured},
    {150, "6", "XXS", 168.3, 22, 124.3, pictured},
    {200, "8", "5S", 219.1, 2.8, 213.5, pictured},
    {200, "8", "10S", 219.1, 3.8, 211.5, pictured},
    {200, "8", "20", 219.1, 6.4, 206.3, pictured},
    {200, "8", "30", 219.1, 7, 205.1, pictured},
    {200, "8", "40", 219.1, 8.2, 202.7, pictured},
    {200, "8", "60", 219.1, 10.3, 198.5, pictured},
    {200, "8", "80", 219.1, 12.7, 193.7, pictured},
    {200, "8", "100", 219.1, 15.1, 188.9, pictured},
    {200, "8", "120", 219.1, 18.3, 182.5, pictured},
    {200, "8", "140", 219.1, 20.6, 177.9, pictured},
    {200, "8", "160", 219.1, 23, 173.1, pictured},
    {200, "8", "XXS", 219.1, 22.2, 174.7, pictured},
    {250, "10", "5S", 273, 3.4, 266.2, pictured},
    {250, "10", "10S", 273, 4.2, 264.6, pictured},
    {250, "10", "20", 273, 6.4, 260.2, pictured},
    {250, "10", "30", 273, 7.8, 257.4, pictured},
    {250, "10", "40", 273, 9.3, 254.4, pictured},
    {250, "10", "60", 273, 12.7, 247.6, pictured},
    {250, "10", "80", 273, 15.1, 242.8, pictured},
    {250, "10", "100", 273, 18.3, 236.4, pictured},
    {250, "10", "120", 273, 21.4, 230.2, pictured},
    {250, "10", "140", 273, 25.4, 222.2, pictured},
    {250, "10", "160", 273, 28.6, 215.8, pictured},
    {300, "12", "5S", 323.9, 4, 315.9, pictured},
    {300, "12", "10S", 323.9, 4.6, 314.7, pictured},
    {300, "12", "20", 323.9, 6.4, 311.1, pictured},
    {300, "12", "30", 323.9, 8.4, 307.1, pictured},
    {300, "12", "STD", 323.9, 9.5, 304.9, pictured},
    {300, "12", "40", 323.9, 10.3, 303.3, pictured},
    {300, "12", "XS", 323.9, 12.7, 298.5, pictured},
    {300, "12", "60", 323.9, 14.3, 295.3, pictured},
    {300, "12", "80", 323.9, 17.5, 288.9, pictured},
    {300, "12", "100", 323.9, 21.4, 281.1, pictured},
    {300, "12", "120", 323.9, 25.4, 273.1, pictured},
    {300, "12", "140", 323.9, 28.6, 266.7, pictured},
    {300, "12", "160", 323.9, 33.3, 257.3, pictured},
    {350, "14", "5S", 355.6, 4, 347.6, pictured},
    {350, "14", "10S", 355.6, 4.8, 346, pictured},
    {350, "14", "10", 355.6, 6.4, 342.8, pictured},
    {350, "14", "20", 355.6, 7.9, 339.8, pictured},
    {350, "14", "30", 355.6, 9.5, 336.6, pictured},
    {350, "14", "40", 355.6, 11.1, 333.4, pictured},
    {350, "14", "XS", 355.6, 12.7, 330.2, pictured},
    {350, "14", "60", 355.6, 15.1, 325.4, pictured},
    {350, "14", "80", 355.6, 19.1, 317.4, pictured},
    {350, "14", "100", 355.6, 23.8, 308, pictured},
    {350, "14", "120", 355.6, 27.8, 300, pictured},
    {350, "14", "140", 355.6, 31.8, 292, pictured},
    {350, "14", "160", 355.6, 35.7, 284.2, pictured},
    {400, "16", "5S", 406.4, 4.2, 398, pictured},
    {400, "16", "10S", 406.4, 4.8, 396.8, pictured},
    {400, "16", "10", 406.4, 6.4, 393.6, pictured},
    {400, "16", "20", 406.4, 7.9, 390.6, pictured},
    {400, "16", "30", 406.4, 9.5, 387.4, pictured},
    {400, "16", "40", 406.4, 12.7, 381, pictured},
    {400, "16", "60", 406.4, 16.7, 373, pictured},
    {400, "16", "80", 406.4, 21.4, 363.6, pictured},
    {400, "16", "100", 406.4, 26.2, 354, pictured},
    {400, "16", "120", 406.4, 31, 344.4, pictured},
    {400, "16", "140", 406.4, 36.5, 333.4, pictured},
    {400, "16", "160", 406.4, 40.5, 325.4, pictured},

};
// The build fails if a row is added or removed here while pipeRowCount keeps its old value.
static_assert(std::size(listed) == pipeRowCount);

// This is constexpr so that the static_assert below can count the rows while compiling; each bool
// adds 1 when true and 0 when false.
constexpr int countPictured()
{
    int n = 0;
    for (const Listed& row : listed)
        n += row.pictured;
    return n;
}
// With the table as it stands, 18 rows are added (six schedules at each of NPS 1¼, 2½ and 3½), and
// every other row is pictured.
static_assert(countPictured() == picturedRowCount);

// Every listed length has at most two decimals, so rounding to hundredths recovers it exactly.
int hundredths(double mm) { return static_cast<int>(std::lround(mm * 100.0)); }

} // namespace

// On the first call this builds one PipeRow per table row, in table order. Initialisation of a
// function-local static is thread-safe in C++, so concurrent first calls still build the vector
// only once, and every call returns the same reference.
const std::vector<PipeRow>& pipeRows()
{
    static const std::vector<PipeRow> rows = [] {
        std::vector<PipeRow> all;
        all.reserve(pipeRowCount);
        // Each length goes through hundredths: NPS ½ has D_o 21.34 mm, which gives 2134, and NPS
        // 1¼ Sch 40 has D_i 35.05 mm, which gives 3505. The integer copies then compare exactly.
        for (const Listed& r : listed)
            all.push_back({r.dn, r.nps, r.schedule, hundredths(r.outside), hundredths(r.wall), hundredths(r.inside),
                           r.pictured});
        return all;
    }();
    return rows;
}

// This is built from pipeRows and not from `listed`, so its rows keep table order and hold exactly
// the same integers; the first call here also builds pipeRows if nothing has built it yet.
const std::vector<PipeRow>& picturedRows()
{
    static const std::vector<PipeRow> rows = [] {
        std::vector<PipeRow> shown;
        shown.reserve(picturedRowCount);
        for (const PipeRow& r : pipeRows())
            if (r.pictured)
                shown.push_back(r);
        return shown;
    }();
    return rows;
}

// In US units the name leads with the NPS and gives each length in inches to three decimals.
// Otherwise it leads with the DN and gives millimetres with trailing zeros dropped. For example,
// DN 15 Sch 40 in SI starts "DN 15 (NPS ½) Sch 40 — D_o 21.34, t 2.77".
std::string pipeRowName(const PipeRow& row, UnitSystem units)
{
    if (units == UnitSystem::US)
        return "NPS " + std::string(row.nps) + " (DN " + std::to_string(row.dn) + ") Sch " + row.schedule
               + " — D_o " + formatInches(row.doHundredths) + ", t " + formatInches(row.tHundredths) + ", D_i "
               + formatInches(row.diHundredths()) + " in";
    return "DN " + std::to_string(row.dn) + " (NPS " + row.nps + ") Sch " + row.schedule + " — D_o "
           + formatHundredths(row.doHundredths) + ", t " + formatHundredths(row.tHundredths) + ", D_i "
           + formatHundredths(row.diHundredths()) + " mm";
}

// This short form has no DN and no lengths, for example "½ Sch 40".
std::string npsName(const PipeRow& row) { return std::string(row.nps) + " Sch " + row.schedule; }

// The number is split into a whole part and two decimals, and trailing zeros are dropped. For
// example, 2134 gives "21.34", 1580 gives "15.8", 30000 gives "300", and -5 gives "-0.05".
std::string formatHundredths(int hundredths)
{
    // Both parts are taken from the absolute value because C++ division truncates toward zero: -5
    // would otherwise give whole 0 and frac -5, and the sign would be lost. The sign is printed
    // separately, once.
    const int whole = std::abs(hundredths) / 100;
    const int frac = std::abs(hundredths) % 100;
    std::string text = (hundredths < 0 ? "-" : "") + std::to_string(whole);
    if (frac == 0)
        return text;
    text += '.';
    // frac is below 100, so frac / 10 is a single digit from 0 to 9, and adding '0' gives its
    // character.
    text += char('0' + frac / 10);
    if (frac % 10 != 0)
        text += char('0' + frac % 10);
    return text;
}

std::string formatInches(int hundredths)
{
    // One inch is 2540 hundredths of a millimetre, so hundredths / 2.54 gives thousandths of an
    // inch. For example, 2134 gives 840.16, which rounds to 840 and prints as "0.840". std::lround
    // rounds halves away from zero.
    const long thousandths = std::lround(hundredths / 2.54);
    char text[24];
    // Unlike formatHundredths, this always prints exactly three decimals, padding the fraction
    // with zeros.
    std::snprintf(text, sizeof text, "%ld.%03ld", thousandths / 1000, thousandths % 1000);
    return text;
}

} // namespace thermal
