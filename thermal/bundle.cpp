#include "thermal/bundle.h"

#include "thermal/number.h"
#include "thermal/quoted.h"

#include <cmath>
#include <numbers>

namespace thermal {
namespace {

constexpr double pi = std::numbers::pi;

std::string caption(BundleInput i) { return std::string(captionOf(inputId(i))); }

// A length in mm as messages write it: six digits.
std::string mm(double metres) { return sixDigits(metres * 1000) + " mm"; }

// A count from `low` to `high`, said of input `i`.
int count(const std::string& text, BundleInput i, int low, int high)
{
    const double x = readNumber(text, caption(i), bit(i));
    if (!(x >= low && x <= high && x == std::floor(x)))
        throw Failure(caption(i) + ": must be a whole number from " + std::to_string(low) + " to "
                          + std::to_string(high) + ", here " + quoted(visibleText(text)),
                      bit(i));
    return static_cast<int>(x);
}

// A fin's height or thickness, mm (or in) as typed, in m.
double length(const std::string& text, BundleInput i, UnitSystem units)
{
    double x = readNumber(text, caption(i), bit(i));
    if (units != UnitSystem::SI)
        x = toSI(quantityOf(inputId(i)), units, x);
    if (!(x > 0 && std::isfinite(x)))
        throw Failure(caption(i) + ": must be a positive finite number, here " + quoted(visibleText(text)),
                      bit(i));
    return x / 1000;
}

std::string plural(int n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

bool isBare(const BundleTexts& b) { return b.tubes == "1" && b.fins == "0"; }

bool sameBundle(const BundleTexts& a, const BundleTexts& b)
{
    return a.tubes == b.tubes && a.fins == b.fins
           && (a.fins == "0" || (a.fin_height == b.fin_height && a.fin_thickness == b.fin_thickness));
}

std::string summary(const BundleTexts& b, UnitSystem units)
{
    if (b.fins == "0")
        return b.tubes + (b.tubes == "1" ? " bare tube" : " bare tubes");
    return b.tubes + (b.tubes == "1" ? " tube, " : " tubes, ") + b.fins + (b.tubes == "1" ? " fins, " : " fins each, ")
           + b.fin_height + " × " + b.fin_thickness + " " + std::string(unitText(Quantity::SmallLength, units));
}

std::string summary(const Bundle& b)
{
    return summary(BundleTexts{std::to_string(b.tubes), std::to_string(b.fins), sixDigits(b.height * 1000),
                               sixDigits(b.thickness * 1000)});
}

Bundle readBundle(const BundleTexts& texts, UnitSystem units)
{
    Bundle b;
    b.tubes = count(texts.tubes, BundleInput::Tubes, 1, maxTubes);
    b.fins = count(texts.fins, BundleInput::Fins, 0, maxFins);
    if (b.fins > 0) {
        b.height = length(texts.fin_height, BundleInput::FinHeight, units);
        b.thickness = length(texts.fin_thickness, BundleInput::FinThickness, units);
    }
    return b;
}

namespace {

// The fins stand side by side at their roots around the tube's circumference.
bool finsFitAround(const Bundle& b, double D_o1)
{
    return b.fins == 0 || double(b.fins) * b.thickness < pi * D_o1;
}

// One tube's fins, as the circle through their tips, clear of the shell.
bool finsClearShell(const Bundle& b, double D_o1, double D_i2)
{
    return b.tubes != 1 || D_o1 + 2 * b.height < D_i2;
}

// Several tubes, each as the circle through its fins' tips, in the shell by the densest packing.
bool tubesFitShell(const Bundle& b, double D_o1, double D_i2)
{
    return b.tubes == 1 || packingRatios[static_cast<std::size_t>(b.tubes - 1)] * (D_o1 + 2 * b.height) < D_i2;
}

} // namespace

bool bundleFits(const Bundle& b, double D_o1, double D_i2)
{
    return finsFitAround(b, D_o1) && finsClearShell(b, D_o1, D_i2) && tubesFitShell(b, D_o1, D_i2);
}

BundleGeometry bundleGeometry(const Bundle& b, const BundleDiameters& d)
{
    const double N_t = b.tubes, N_f = b.fins, H = b.height, delta = b.thickness;
    const Marks fins = bit(BundleInput::Fins) | bit(BundleInput::FinThickness);
    // The fins stand side by side at their roots around the tube's circumference.
    if (!finsFitAround(b, d.D_o1))
        throw Failure(plural(b.fins, "fin", "fins") + " of " + mm(delta)
                          + " do not fit around the tube: their roots take N·δ = " + mm(N_f * delta)
                          + ", the tube's circumference π·" + d.outerLabel + " is " + mm(pi * d.D_o1),
                      fins | d.outer);
    // Each tube with its fins, as the circle through the fins' tips.
    const double D_f = d.D_o1 + 2 * H;
    if (!finsClearShell(b, d.D_o1, d.D_i2))
        throw Failure("the fins reach the shell: " + d.outerLabel + " + 2·H = " + mm(D_f) + " is not less than "
                          + d.shellLabel + " = " + mm(d.D_i2),
                      bit(BundleInput::FinHeight) | d.outer | d.shell);
    const double ratio = packingRatios[static_cast<std::size_t>(b.tubes - 1)];
    if (!tubesFitShell(b, d.D_o1, d.D_i2))
        throw Failure(plural(b.tubes, "tube", "tubes") + " of " + mm(D_f)
                          + (b.fins > 0 ? " across their fins" : "") + " do not fit in the shell's "
                          + d.shellLabel + " = " + mm(d.D_i2) + ": the densest packing of "
                          + std::to_string(b.tubes) + " equal circles in a circle takes a circle " + sixDigits(ratio)
                          + " times their diameter, " + mm(ratio * D_f),
                      bit(BundleInput::Tubes) | (b.fins > 0 ? bit(BundleInput::FinHeight) : nullptr) | d.outer
                          | d.shell);

    BundleGeometry g;
    // Kakaç & Liu, ch. 7 (the multitube finned annulus): the shell's bore less the tubes and
    // the fins' cross sections, A_c = π/4·(D_i₂² − N_t·D_o₁²) − N_t·N_f·δ·H.
    g.A_c = pi / 4 * (d.D_i2 * d.D_i2 - N_t * d.D_o1 * d.D_o1) - N_t * N_f * delta * H;
    // Kakaç & Liu, ch. 7: P_w = π·(D_i₂ + N_t·D_o₁) + 2·N_t·N_f·H, the shell, the tubes and each
    // fin's two faces; each fin's tip δ counts too, and its root δ is off the tube: they cancel.
    g.P_wetted = pi * (d.D_i2 + N_t * d.D_o1) + 2 * N_t * N_f * H;
    // Kakaç & Liu, ch. 7; Kern, Example 16.1: P_h = N_t·(π·D_o₁ + 2·N_f·H), the same less the shell.
    g.P_heated = N_t * (pi * d.D_o1 + 2 * N_f * H);
    g.D_h = 4 * g.A_c / g.P_wetted;
    g.D_e = 4 * g.A_c / g.P_heated;
    // Each fin's faces and tip, as L_c takes them (Incropera, eq. 3.89): 2·(H + δ/2) per fin, where
    // Kern (Example 16.1) takes its faces alone, 2·H.
    g.fins_per_metre = N_t * N_f * (2 * H + delta);
    g.bore_per_metre = N_t * pi * d.D_i1;
    return g;
}

double finEfficiency(double h, double k_f, double thickness, double height)
{
    const double mL = std::sqrt(2 * h / (k_f * thickness)) * (height + thickness / 2);
    // tanh(x)/x → 1 as x → 0; below 1e-8 the quotient is 1 to the last bit.
    return mL < 1e-8 ? 1.0 : std::tanh(mL) / mL;
}

} // namespace thermal
