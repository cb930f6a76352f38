#include "charts/axes.h"

#include <QtCharts/QLogValueAxis>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

namespace charts {

NiceRange niceRange(double lo, double hi) {
    if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) {
        lo = std::isfinite(lo) ? lo - 1 : -1;
        hi = lo + 2;
    }
    const double rough = (hi - lo) / 5;
    const double magnitude = std::pow(10, std::floor(std::log10(rough)));
    double step = 10 * magnitude;
    for (const double m : {1.0, 2.0, 2.5, 5.0})
        if (m * magnitude >= rough) {
            step = m * magnitude;
            break;
        }
    const double niceLo = std::floor(lo / step) * step;
    const double niceHi = std::ceil(hi / step) * step;
    const int ticks = static_cast<int>(std::lround((niceHi - niceLo) / step)) + 1;
    return {niceLo, niceHi, ticks};
}

void setNiceRange(QValueAxis* axis, double lo, double hi) {
    const NiceRange r = niceRange(lo, hi);
    setRange(axis, r.lo, r.hi);
    if (r.ticks != axis->tickCount()) axis->setTickCount(r.ticks);
}

void setRange(QValueAxis* axis, double lo, double hi) {
    if (lo != axis->min() || hi != axis->max()) axis->setRange(lo, hi);
}

void setRange(QLogValueAxis* axis, double lo, double hi) {
    if (lo != axis->min() || hi != axis->max()) axis->setRange(lo, hi);
}

std::pair<double, double> decades(double lo, double hi) {
    return {std::pow(10, std::floor(std::log10(lo))), std::pow(10, std::ceil(std::log10(hi)))};
}

void setDecades(QLogValueAxis* axis, double lo, double hi) {
    const auto [from, to] = decades(lo, hi);
    setRange(axis, from, to);
}

std::pair<double, double> spanOf(double a, double b) {
    double lo = std::min(a, b), hi = std::max(a, b);
    if (lo == hi) {
        const double pad = lo == 0 ? 1 : std::fabs(lo) / 10;
        lo -= pad;
        hi += pad;
    }
    return {lo, hi};
}

} // namespace charts
