#pragma once
// Arithmetic that stops where exact arithmetic has no answer. IEEE doubles would give inf or nan
// for these; the calculation must stop instead (failure.h).
//
// Each operation is told why it would fail: a Why (a fixed message and the fields the step works
// on), or a callable that makes the Failure, for messages that name what the user typed. Either
// is only turned into a Failure when the operation fails, so that the road costs nothing extra.

#include "thermal/failure.h"

#include <cmath>
#include <concepts>
#include <cstdint>

namespace thermal {

struct Why {
    const char* message;
    Marks fields;
};

namespace checked {

template <class Blame>
[[noreturn]] void raise(const Blame& blame)
{
    if constexpr (std::invocable<const Blame&>)
        throw blame();
    else
        throw Failure(blame.message, blame.fields);
}

// a / b; a zero divisor (either sign) fails. A nan or infinite divisor carries on.
template <class Blame>
double divide(double a, double b, const Blame& blame)
{
    if (b == 0.0)
        raise(blame);
    return a / b;
}

// base^exponent for the fractional exponents the correlations use: a negative base has no real
// power. A nan base carries on as nan.
template <class Blame>
double power(double base, double exponent, const Blame& blame)
{
    if (base < 0.0 && exponent != std::trunc(exponent))
        raise(blame);
    return std::pow(base, exponent);
}

template <class Blame>
double log10(double x, const Blame& blame)
{
    if (x <= 0.0)
        raise(blame);
    return std::log10(x);
}

template <class Blame>
double ln(double x, const Blame& blame)
{
    if (x <= 0.0)
        raise(blame);
    return std::log(x);
}

} // namespace checked
} // namespace thermal
