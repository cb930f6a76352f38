#pragma once
// Arithmetic that stops where exact arithmetic has no answer. IEEE doubles would give inf or nan
// for these; the calculation must stop instead (failure.h). The message is only built on failure.

#include "thermal/failure.h"

#include <cmath>

namespace thermal::checked {

// a / b; a zero divisor (either sign) fails. A nan or infinite divisor carries on.
inline double divide(double a, double b, const char* what)
{
    if (b == 0.0)
        throw Failure(what);
    return a / b;
}

// base^exponent for the fractional exponents the correlations use: a negative base has no real
// power. A nan base carries on as nan.
inline double power(double base, double exponent, const char* what)
{
    if (base < 0.0 && exponent != std::trunc(exponent))
        throw Failure(what);
    return std::pow(base, exponent);
}

inline double log10(double x, const char* what)
{
    if (x <= 0.0)
        throw Failure(what);
    return std::log10(x);
}

inline double ln(double x, const char* what)
{
    if (x <= 0.0)
        throw Failure(what);
    return std::log(x);
}

} // namespace thermal::checked
