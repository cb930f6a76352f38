#pragma once
// Several inner tubes in one shell, each with longitudinal fins: the multitube and the finned
// hairpin (Kakaç & Liu, Heat Exchangers, ch. 7; Kern, Process Heat Transfer, ch. 16). This file
// holds the bundle's inputs, the geometry of the annulus around it, what fits in the shell, and
// the fins' efficiency; the refined road (refined.h) takes them.
//
// One bare tube (tubes 1, fins 0) is the double pipe of every other part of the program: the road
// then goes exactly its old way, and nothing here is used.

#include "thermal/failure.h"
#include "thermal/units.h"

#include <array>
#include <string>

namespace thermal {

inline constexpr int maxTubes = 19; // the packing table below ends there
inline constexpr int maxFins = 60;

// The "Tubes and fins" window's inputs as typed (the counts as their spin boxes write them), in
// millimetres. The starting ones are one bare tube, with the fins a user is most likely to try.
struct BundleTexts {
    std::string tubes = "1", fins = "0", fin_height = "12.7", fin_thickness = "0.9";

    bool operator==(const BundleTexts&) const = default;
};

// Whether `b` is one bare tube: tubes "1" and fins "0", whatever the fins' texts hold (nothing
// reads them then).
bool isBare(const BundleTexts& b);
// Whether `a` and `b` calculate the same: the same counts, and without fins whatever their texts.
bool sameBundle(const BundleTexts& a, const BundleTexts& b);

// The window's summary line: "1 bare tube", "3 bare tubes", "1 tube, 20 fins, 12.7 × 0.9 mm",
// "7 tubes, 20 fins each, 12.7 × 0.9 mm"; the fins' texts as typed in `units`, named in them.
std::string summary(const BundleTexts& b, UnitSystem units = UnitSystem::SI);

// The bundle as numbers; the fins' in metres, 0 without fins.
struct Bundle {
    int tubes = 1, fins = 0;
    double height = 0, thickness = 0;

    bool bare() const { return tubes == 1 && fins == 0; }
};

// The summary of numbers read, the fins' size in mm to six digits: "7 tubes, 20 fins each, 12.7 × 0.9 mm".
std::string summary(const Bundle& b);

// Reads `b`: tubes a whole number from 1 to maxTubes, fins one from 0 to maxFins, and with fins
// their height and thickness positive finite numbers. Throws Failure naming and marking the input.
// The fins' sizes are typed in `units` (mm or in).
Bundle readBundle(const BundleTexts& b, UnitSystem units = UnitSystem::SI);

// The densest known packings of n equal circles in a circle, n = 1 … 19: the container's radius
// over the circles' (Kravitz, Math. Mag. 40, 1967; proved optimal for n ≤ 13 and n = 19 by
// Graham 1968, Pirl 1969, Melissen 1994 and Fodor 1999–2003; the best known for 14 to 18, as
// E. Specht's Packomania lists them). The closed forms where there are: 1 + 2/√3, 1 + √2,
// 1 + √(2(1 + 1/√5)), 1 + 1/sin(π/7), 1 + √(2(2 + √2)), 1 + 1/sin(π/9), 2 + √5,
// 1 + √(6 + 2/√5 + 4√(1 + 2/√5)), 1 + √2 + √6; the others (n = 10, 12, 14, 16, 17) from
// Packomania's radii, rounded up in the seventh digit so that a bundle said to fit does.
inline constexpr std::array<double, maxTubes> packingRatios{
    1.0,                // 1
    2.0,                // 2
    2.1547005383792515, // 3
    2.414213562373095,  // 4
    2.7013016167040798, // 5
    3.0,                // 6
    3.0,                // 7
    3.3047648709624866, // 8
    3.613125929752753,  // 9
    3.813026,           // 10
    3.9238044001630876, // 11
    4.029602,           // 12
    4.23606797749979,   // 13
    4.328429,           // 14
    4.521356964706165,  // 15
    4.615426,           // 16
    4.792034,           // 17
    4.863703305156273,  // 18
    4.863703305156273,  // 19
};

// The annulus around a bundle, per metre of heated length where an area (areas in m², lengths in
// m). The fins' faces and tips count as the corrected length L_c = H + δ/2 does (Incropera,
// eq. 3.89): A_f = N_t·N_f·(2H + δ) per metre; the tube's surface between the roots is
// N_t·(π·D_o₁ − N_f·δ); their sum is the heated perimeter N_t·(π·D_o₁ + 2·N_f·H), exactly the
// one of Kakaç & Liu and Kern, where the tip is left out and the roots are not taken off.
struct BundleGeometry {
    double A_c = 0;       // the free-flow area
    double P_wetted = 0;  // the shell, the tubes and the fins
    double P_heated = 0;  // the tubes and the fins: A_t per metre
    double D_h = 0;       // 4·A_c/P_wetted, for Re and ΔP
    double D_e = 0;       // 4·A_c/P_heated, for h
    double fins_per_metre = 0; // A_f per metre
    double bore_per_metre = 0; // π·D_i₁·N_t: the tubes' bores, A_i per metre
};

// How messages name the form's diameters and which fields to mark: the inner tube's bore and
// outer diameter and the shell's bore, in mm as typed.
struct BundleDiameters {
    double D_i1 = 0, D_o1 = 0, D_i2 = 0; // m
    std::string innerLabel, outerLabel, shellLabel; // "D_i₁", "D_o₁" ("D₁" in a thin wall), "D_i₂"
    Marks outer, shell;
};

// The annulus of `b` (not bare) in the shell. Throws Failure, naming the input and marking it
// and the diameters, where the fins' roots overlap around the tube (N_f·δ ≥ π·D_o₁), where one
// tube's fins reach the shell (D_o₁ + 2H ≥ D_i₂), and where the tubes, each as the circle of its
// fins' tips, do not fit in the shell by the densest packing (D_i₂ ≤ ratio(N_t)·D).
BundleGeometry bundleGeometry(const Bundle& b, const BundleDiameters& d);

// Whether bundleGeometry takes `b` around tubes of outer diameter D_o₁ in a shell of bore D_i₂ (m),
// without the failure's message.
bool bundleFits(const Bundle& b, double D_o1, double D_i2);

// A straight fin of uniform thickness δ and height H with an active tip, through the corrected
// length (Incropera, eq. 3.89, with L_c = H + δ/2): η_f = tanh(m·L_c)/(m·L_c),
// m = √(2·h/(k_f·δ)); 1 where h = 0. h W/(m²·K), k_f W/(m·K), δ and H in m.
double finEfficiency(double h, double k_f, double thickness, double height);

// The finned surface's efficiency η_o = 1 − (A_f/A_t)·(1 − η_f) (Incropera, eq. 11.3).
inline double surfaceEfficiency(double eta_f, double A_f, double A_t)
{
    return 1 - A_f / A_t * (1 - eta_f);
}

} // namespace thermal
