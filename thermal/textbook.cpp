#include "thermal/textbook.h"

#include "thermal/correlations.h"

#include <cmath>

namespace thermal::textbook {

double dittusBoelter(double Re, double Pr, double n) {
    return 0.023 * std::pow(Re, 0.8) * std::pow(Pr, n);
}

double exponent(Stream s, double T_bi, double T_bo) {
    const double own = s == Stream::Inner ? T_bi : T_bo;
    const double other = s == Stream::Inner ? T_bo : T_bi;
    return own > other ? cooledExponent : heatedExponent;
}

double petukhovFriction(double Re) {
    return std::pow(0.790 * std::log(Re) - 1.64, -2.0);
}

double gnielinskiPetukhov(double Re, double Pr) {
    return correlations::gnielinski(Re, Pr, petukhovFriction(Re));
}

double annulusLaminar(double a) {
    if (!annulusLaminarHolds(a)) return NAN;
    std::size_t i = 0;
    while (i + 2 < annulusRatios.size() && a > annulusRatios[i + 1])
        ++i;
    const double x0 = annulusRatios[i], x1 = annulusRatios[i + 1];
    const double y0 = annulusNusselts[i], y1 = annulusNusselts[i + 1];
    return y0 + (y1 - y0) * (a - x0) / (x1 - x0);
}

double nusselt(Stream s, Regime regime, double Re, double Pr, double a, double n) {
    switch (regime) {
    case Regime::Laminar:
        return s == Stream::Inner ? correlations::tubeLaminar : annulusLaminar(a);
    case Regime::Transitional:
        return gnielinskiPetukhov(Re, Pr);
    case Regime::Turbulent:
        return dittusBoelter(Re, Pr, n);
    }
    return 0;
}

std::string_view correlationName(Stream s, Regime regime, double n) {
    const bool tube = s == Stream::Inner;
    switch (regime) {
    case Regime::Laminar:
        return tube ? "inner tube: laminar (Nu = 3.66, fully developed)"
                    : "annulus: laminar (Incropera Table 8.2, interpolated in D_i/D_o)";
    case Regime::Transitional:
        return tube ? "inner tube: transitional (Gnielinski 1976, Petukhov's f)"
                    : "annulus: transitional (Gnielinski 1976, Petukhov's f)";
    case Regime::Turbulent:
        if (n == cooledExponent)
            return tube ? "inner tube: turbulent (Dittus–Boelter, n = 0.3, cooled)"
                        : "annulus: turbulent (Dittus–Boelter, n = 0.3, cooled)";
        return tube ? "inner tube: turbulent (Dittus–Boelter, n = 0.4, heated)"
                    : "annulus: turbulent (Dittus–Boelter, n = 0.4, heated)";
    }
    return {};
}

} // namespace thermal::textbook
