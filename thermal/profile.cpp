#include "thermal/profile.h"

#include <cmath>

namespace thermal {
namespace {

// Counterflow with C_o < C_i: |θ| grows along x, and is largest at x = L. Everywhere else (and
// for a profile of no exchange, whose k is nan) it is taken from x = 0.
bool fromEnd(const Profile& p, double k) {
    return p.arrangement == Arrangement::Counterflow && k < 0;
}

} // namespace

double Profile::decay() const {
    // C_o − C_i rather than C_i·C_o·(1/C_i − 1/C_o): exact where the two are close.
    const double sum = arrangement == Arrangement::ParallelFlow ? C_i + C_o : C_o - C_i;
    return UA * sum / (C_i * C_o);
}

// Counterflow fixes θ by the two inlets at opposite ends: T_i(0) = T_i,in, T_o(L) = T_o,in. At
// the end where |θ| is the larger, θ = ΔT_in/(1 + UA/C·φ(|k|)), C the rate of the stream that
// enters at the other end; UA/C·φ(|k|) tends to a ratio of the rates as |k| grows, so nothing
// overflows.
double Profile::startDifference() const {
    if (arrangement == Arrangement::ParallelFlow) return T_i_in - T_o_in;
    const double k = decay();
    if (fromEnd(*this, k)) return endDifference() * std::exp(k);
    return (T_i_in - T_o_in) / (1 + UA / C_o * decayMean(k));
}

double Profile::endDifference() const {
    const double k = decay();
    if (fromEnd(*this, k)) return (T_i_in - T_o_in) / (1 + UA / C_i * decayMean(-k));
    return startDifference() * std::exp(-k);
}

double Profile::meanDifference() const {
    const double k = decay();
    return std::fabs(fromEnd(*this, k) ? endDifference() : startDifference()) *
           decayMean(std::fabs(k));
}

Profile::Point Profile::at(double x) const {
    const double xi = length > 0 ? x / length : 0;
    const double k = decay();
    if (!fromEnd(*this, k)) {
        const double theta0 = startDifference();
        // The heat passed from the inner stream to the annulus between 0 and x.
        const double transferred = UA * xi * theta0 * decayMean(k * xi);
        if (arrangement == Arrangement::ParallelFlow)
            return {T_i_in - transferred / C_i, T_o_in + transferred / C_o};
        return {T_i_in - transferred / C_i, T_i_in - theta0 - transferred / C_o};
    }
    // Counterflow with |θ| growing along x: from x = L, where the annulus enters, backwards. The
    // heat passed between x and L, and over the whole length.
    const double thetaL = endDifference();
    const double eta = 1 - xi;
    const double fromEnd = UA * eta * thetaL * decayMean(-k * eta);
    const double whole = UA * thetaL * decayMean(-k);
    return {T_i_in - (whole - fromEnd) / C_i, T_o_in + fromEnd / C_o};
}

} // namespace thermal
