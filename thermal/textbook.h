#pragma once
// The correlations of the model "Textbook (fully developed, no wall correction)": those the
// textbooks' double-pipe examples take (Incropera, ch. 8 and 11; Çengel, ch. 8 and 11), each
// stream with its own fluid at its own bulk mean as in the refined models, but fully developed,
// without the wall's correction and without entrance effects. The road (refined.h) goes its own
// steps of geometry and resistances with them; this file holds only what differs: each stream's
// Nu and the name of the correlation it came from.
//
// As in correlations.h, the road checks what these are given (Re, Pr positive, 0 < a < 1).

#include "thermal/convection.h"
#include "thermal/stream.h"

#include <array>
#include <string_view>

namespace thermal::textbook {

// Turbulent flow, Re ≥ 10⁴ (Dittus–Boelter 1930; Incropera, Eq. 8.60; Çengel, Eq. 8-68):
// Nu = 0.023·Re^0.8·Pr^n, n = 0.4 for the stream being heated and 0.3 for the one being cooled.
double dittusBoelter(double Re, double Pr, double n);
inline constexpr double heatedExponent = 0.4, cooledExponent = 0.3;

// The exponent n of stream `s` at bulk temperatures T_bi (inner) and T_bo (annulus): the colder
// stream is the one being heated. With T_bi = T_bo no heat passes and neither is heated or
// cooled; both then take n = 0.4, the form the books give first.
double exponent(Stream s, double T_bi, double T_bo);

// Petukhov's friction factor of a smooth tube (Petukhov 1970; Incropera, Eq. 8.21):
// f = (0.790·ln Re − 1.64)^(−2), for 3000 ≤ Re ≤ 5·10⁶.
double petukhovFriction(double Re);

// 2300 ≤ Re < 10⁴ (Gnielinski 1976; Incropera, Eq. 8.62), with Petukhov's smooth f:
// Nu = (f/8)(Re − 1000)Pr / (1 + 12.7·(f/8)^½·(Pr^⅔ − 1)).
double gnielinskiPetukhov(double Re, double Pr);

// Laminar flow in a concentric annulus, fully developed, the inner surface heated and the outer
// one insulated: Nu_i of Incropera's Table 8.2 at D_i/D_o = 0.05, 0.10, 0.25, 0.50 and 1.00,
// interpolated linearly in D_i/D_o between them. The table's first row, D_i/D_o = 0, has
// Nu_i = ∞: nothing lies between it and 0.05 to interpolate, so a ratio below 0.05 has no value
// here (annulusLaminarHolds), and the road refuses it.
inline constexpr std::array<double, 5> annulusRatios{0.05, 0.10, 0.25, 0.50, 1.00};
inline constexpr std::array<double, 5> annulusNusselts{17.46, 11.56, 7.37, 5.74, 4.86};
constexpr bool annulusLaminarHolds(double a) {
    return a >= annulusRatios[0] && a <= annulusRatios[4];
}
double annulusLaminar(double a);

// Stream `s`'s Nu in `regime` at Re and Pr; a = D_i/D_o of the annulus, n the Dittus–Boelter
// exponent. The tube's laminar Nu is 3.66 (Incropera, Eq. 8.55).
double nusselt(Stream s, Regime regime, double Re, double Pr, double a, double n);

// The correlation's name, as the details show it, by stream and regime, and for the turbulent
// regime by whether the stream is heated.
std::string_view correlationName(Stream s, Regime regime, double n);

} // namespace thermal::textbook
