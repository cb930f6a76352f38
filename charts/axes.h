#pragma once
// Axes that stay where they are while what they must show still fits.
//
// Every change of an axis's range lays the chart out again and redraws every series, which is
// most of the time a window spends answering a key press. So each function here sets the range
// only when it differs from the one the axis has:
//
//     charts::setNiceRange(yAxis, 0, largest * 1.05); // round steps, 4 to 8 ticks
//     charts::setRange(xAxis, from, to);              // exactly from and to
//     charts::setDecades(logAxis, smallest, largest); // whole decades around them

#include <utility>

class QValueAxis;
class QLogValueAxis;

namespace charts {

// [lo, hi] widened to round steps (1, 2, 2.5 or 5 times a power of ten, 4 to 8 ticks). A range
// that is empty, reversed or not finite becomes two units around lo.
void setNiceRange(QValueAxis* axis, double lo, double hi);
// The range and tick count setNiceRange gives an axis, without one.
struct NiceRange {
    double lo, hi;
    int ticks;
};
NiceRange niceRange(double lo, double hi);

// Exactly [lo, hi].
void setRange(QValueAxis* axis, double lo, double hi);
void setRange(QLogValueAxis* axis, double lo, double hi);

// The whole decades that hold [lo, hi] (both > 0), so that the axis stays put while the values
// move within them.
void setDecades(QLogValueAxis* axis, double lo, double hi);
// The range setDecades gives an axis.
std::pair<double, double> decades(double lo, double hi);

// [lo, hi] in order, widened by a tenth of its value either way where it is a single value (by 1
// at 0), so that an axis has a span to show.
std::pair<double, double> spanOf(double a, double b);

} // namespace charts
