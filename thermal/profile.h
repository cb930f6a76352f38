#pragma once
// The temperatures along the exchanger, in closed form.

#include "thermal/epsilonntu.h"

namespace thermal {

// T_i(x) and T_o(x) along the inner tube, from its inlet (x = 0) to `length`, in closed form.
// With θ = T_i − T_o and k = UA·(1/C_i ± 1/C_o) (+ parallel, − counterflow), θ(x) = θ(0)·e^(−k·x/L)
// and each stream changes by UA/C times the integral of θ, which φ(z) = (1 − e^(−z))/z gives
// accurately down to z = 0 (the straight parallel lines of counterflow at C_i = C_o). Where k < 0
// (counterflow with C_o < C_i) |θ| grows along x: the profile is then taken from x = L, where it
// is largest, so that nothing overflows however large |k| is.
struct Profile {
    Arrangement arrangement = Arrangement::Counterflow;
    double length = 0; // m; the inner tube's, typed or needed
    double T_i_in = 0, T_o_in = 0;
    double C_i = 0, C_o = 0, UA = 0;

    struct Point {
        double T_i, T_o; // °C
    };
    Point at(double x) const;
    double decay() const;           // k
    double startDifference() const; // θ(0) = T_i(0) − T_o(0), K
    double endDifference() const;   // θ(L), K
    // The log mean of |θ| over the length, |θ_big|·φ(|k|) with θ_big the end where |θ| is the
    // larger: Q/UA, with no exponential that could underflow to a zero difference.
    double meanDifference() const;
};

} // namespace thermal
