#pragma once
// The ε-NTU relations of a double-pipe exchanger and the log mean temperature difference, each
// written to stay accurate to rounding at its limits (C_r → 1, NTU → 0, ΔT1/ΔT2 → 1).

namespace thermal {

enum class Arrangement { Counterflow, ParallelFlow };

// φ(z) = (1 − e^(−z))/z, the mean of e^(−z·ξ) over ξ from 0 to 1, with its limit 1 at z = 0,
// where |φ(z) − 1| ≤ |z|/2: no jump. Written with expm1.
double decayMean(double z);

// The effectiveness ε of an exchanger of NTU transfer units and capacity ratio C_r = C_min/C_max
// (0 ≤ C_r ≤ 1). Incropera, Table 11.3:
//   counterflow:   ε = (1 − e^(−NTU(1−C_r))) / (1 − C_r·e^(−NTU(1−C_r))), NTU/(1+NTU) at C_r = 1;
//   parallel flow: ε = (1 − e^(−NTU(1+C_r))) / (1 + C_r).
// Written with expm1 so that it stays accurate to rounding as C_r approaches 1.
double effectiveness(Arrangement a, double NTU, double C_r);

// The inverse: the NTU that gives ε (Incropera, Table 11.4), written with log1p. ε must be below
// the largest the arrangement reaches (1 in counterflow, 1/(1 + C_r) in parallel flow); at or
// above it the result is infinite or nan.
double transferUnits(Arrangement a, double effectiveness, double C_r);

// The largest effectiveness any length reaches: counterflow brings the stream of the smaller C to
// the other's inlet, parallel flow both streams to the mixed temperature; either only with an
// endless exchanger.
constexpr double largestEffectiveness(Arrangement a, double C_r) {
    return a == Arrangement::Counterflow ? 1.0 : 1 / (1 + C_r);
}

// The logarithmic mean of two temperature differences of one sign, (ΔT1 − ΔT2)/ln(ΔT1/ΔT2),
// written with log1p so that it stays accurate as ΔT1/ΔT2 → 1; ΔT1 when the two are equal.
double logMeanDifference(double dT1, double dT2);

} // namespace thermal
