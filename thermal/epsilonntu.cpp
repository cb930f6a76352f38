#include "thermal/epsilonntu.h"

#include <cmath>

namespace thermal {
namespace {

// ψ(y) = ln(1 + y)/y, and its limit 1 at y = 0.
double psi(double y) {
    return y == 0 ? 1.0 : std::log1p(y) / y;
}

} // namespace

double decayMean(double z) {
    return z == 0 ? 1.0 : -std::expm1(-z) / z;
}

double effectiveness(Arrangement a, double NTU, double C_r) {
    if (a == Arrangement::ParallelFlow) {
        const double b = 1 + C_r;
        return -std::expm1(-NTU * b) / b;
    }
    // Divided through by 1 − C_r: with g = (1 − e^(−NTU(1−C_r)))/(1 − C_r) = NTU·φ(NTU(1−C_r)),
    // ε = g/(g + e^(−NTU(1−C_r))), which is NTU/(1 + NTU) at C_r = 1 and near it. For C_r in
    // [0.5, 1], 1 − C_r is exact.
    const double d = 1 - C_r;
    const double a_ = NTU * d;
    const double g = NTU * decayMean(a_);
    return g / (g + std::exp(-a_));
}

double transferUnits(Arrangement a, double effectiveness, double C_r) {
    if (a == Arrangement::ParallelFlow) {
        const double b = 1 + C_r;
        return -std::log1p(-effectiveness * b) / b;
    }
    // NTU = ln((1 − ε·C_r)/(1 − ε))/(1 − C_r) = ln(1 + x·(1 − C_r))/(1 − C_r) with x = ε/(1 − ε),
    // which is x·ψ(x·(1 − C_r)), and x at C_r = 1.
    const double x = effectiveness / (1 - effectiveness);
    return x * psi(x * (1 - C_r));
}

double logMeanDifference(double dT1, double dT2) {
    if (dT1 == dT2) return dT1;
    // ln(big/small) = log1p((big − small)/small), a log1p of a positive number: the difference
    // is exact where the two are within a factor 2 of each other, so the quotient keeps full
    // precision however close they are, and nothing cancels where they are far apart.
    const bool firstLarger = std::fabs(dT1) > std::fabs(dT2);
    const double big = firstLarger ? dT1 : dT2, small = firstLarger ? dT2 : dT1;
    const double difference = big - small;
    return difference / std::log1p(difference / small);
}

} // namespace thermal
