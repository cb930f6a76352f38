#include "thermal/fluids/air.h"

#include "thermal/failure.h"
#include "thermal/number.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>

namespace thermal::fluids::air {
namespace {

// ---- The equation of state: Lemmon, Jacobsen, Penoncello & Friend (2000) ----------------------
//
// α(δ, τ) = α⁰ + αʳ, the Helmholtz energy over RT, with δ = ρ/ρ_j and τ = T_j/T. The reducing
// point is the maxcondentherm of air; the same T_j and ρ_j reduce the transport equations below.

constexpr double R = 8.31451;     // J/(mol·K), the gas constant the equation was fitted with
constexpr double Tj = 132.6312;   // K
constexpr double rhoj = 10447.7;  // mol/m³ (10.4477 mol/dm³)
constexpr double kgPerMol = molarMass / 1000;

// The ideal gas, α⁰ = ln δ + Σ N_i τ^(i−4) (i = 1..5) + N₆ τ^1.5 + N₇ ln τ
//   + N₈ ln(1 − e^(−N₁₁τ)) + N₉ ln(1 − e^(−N₁₂τ)) + N₁₀ ln(2/3 + e^(N₁₃τ)).
// Only c_v and c_p are wanted, so only τ²·∂²α⁰/∂τ² is written: N₄ and N₅, which set the zero of
// enthalpy and entropy, drop out.
constexpr double N1 = 0.605719400e-7, N2 = -0.210274769e-4, N3 = -0.158860716e-3;
constexpr double N6 = -0.195363420e-3, N7 = 2.490888032;
constexpr double N8 = 0.791309509, N9 = 0.212236768, N10 = -0.197938904;
constexpr double N11 = 25.36365, N12 = 16.90741, N13 = 87.31279;

double idealTauTau(double tau)
{
    // τ² d²/dτ² of N ln(1 − e^(−aτ)), a vibrational mode
    const auto mode = [tau](double n, double a) {
        const double x = a * tau, e = std::exp(-x);
        return -n * x * x * e / ((1 - e) * (1 - e));
    };
    const double x = N13 * tau, ce = 2.0 / 3.0 * std::exp(-x);
    return 12 * N1 / (tau * tau * tau) + 6 * N2 / (tau * tau) + 2 * N3 / tau
           + 0.75 * N6 * tau * std::sqrt(tau) - N7 + mode(N8, N11) + mode(N9, N12)
           + N10 * x * x * ce / ((1 + ce) * (1 + ce));
}

// The residual part, αʳ = Σ N_k δ^d τ^t (k = 1..10) + Σ N_k δ^d τ^t e^(−δ^l) (k = 11..19),
// the paper's coefficients for air.
struct Term {
    double n;
    int d;
    double t;
    int l; // 0: no exponential
};
constexpr std::array<Term, 19> residualTerms{{
    {0.118160747229, 1, 0, 0},
    {0.713116392079, 1, 0.33, 0},
    {-1.61824192067, 1, 1.01, 0},
    {0.0714140178971, 2, 0, 0},
    {-0.0865421396646, 3, 0, 0},
    {0.134211176704, 3, 0.15, 0},
    {0.0112626704218, 4, 0, 0},
    {-0.0420533228842, 4, 0.2, 0},
    {0.0349008431982, 4, 0.35, 0},
    {0.000164957183186, 6, 1.35, 0},
    {-0.101365037912, 1, 1.6, 1},
    {-0.17381369097, 3, 0.8, 1},
    {-0.0472103183731, 5, 0.95, 1},
    {-0.0122523554253, 6, 1.25, 1},
    {-0.146629609713, 1, 3.6, 2},
    {-0.0316055879821, 3, 6, 2},
    {0.000233594806142, 11, 3.25, 2},
    {0.0148287891978, 1, 3.5, 3},
    {-0.00938782884667, 3, 15, 3},
}};
constexpr int maxPower = 11; // the highest power of δ here and in the transport equations

using Scaled = std::array<double, residualTerms.size()>;

// N_k τ^t of each term: what depends on the temperature alone, worked out once per state.
Scaled scaledTerms(double lnTau)
{
    Scaled s{};
    for (std::size_t k = 0; k < s.size(); ++k) {
        const Term& c = residualTerms[k];
        s[k] = c.t == 0 ? c.n : c.n * std::exp(c.t * lnTau);
    }
    return s;
}

// δ, its powers and e^(−δ^l), shared by the equation of state and the transport equations.
struct Powers {
    std::array<double, maxPower + 1> of{};
    std::array<double, 4> exp{}; // e^(−δ^l), l = 0..3
    explicit Powers(double delta)
    {
        of[0] = 1;
        for (int i = 1; i <= maxPower; ++i)
            of[static_cast<std::size_t>(i)] = of[static_cast<std::size_t>(i - 1)] * delta;
        exp = {1, std::exp(-delta), std::exp(-of[2]), std::exp(-of[3])};
    }
};

// The reduced derivatives of αʳ that the properties need.
struct Derivatives {
    double d = 0;  // δ ∂αʳ/∂δ
    double dd = 0; // δ² ∂²αʳ/∂δ²
    double tt = 0; // τ² ∂²αʳ/∂τ²
    double dt = 0; // δτ ∂²αʳ/∂δ∂τ
    // (∂p/∂ρ)_T / (RT) = 1 + 2δαʳ_δ + δ²αʳ_δδ
    double dpdrho() const { return 1 + 2 * d + dd; }
};

Derivatives residual(const Scaled& scaled, const Powers& delta)
{
    Derivatives r;
    for (std::size_t k = 0; k < residualTerms.size(); ++k) {
        const Term& c = residualTerms[k];
        const auto l = static_cast<std::size_t>(c.l);
        const double ldl = c.l * delta.of[l]; // l·δ^l, the exponential's share of δ ∂/∂δ
        const double a = scaled[k] * delta.of[static_cast<std::size_t>(c.d)] * delta.exp[l];
        const double m = c.d - ldl; // δ ∂/∂δ of the term, over the term
        r.d += a * m;
        r.dd += a * (m * (m - 1) - c.l * ldl);
        r.tt += a * c.t * (c.t - 1);
        r.dt += a * c.t * m;
    }
    return r;
}

// ---- Viscosity and conductivity: Lemmon & Jacobsen (2004), air ---------------------------------

constexpr double epsilonOverK = 103.3; // K
constexpr double sigma = 0.360;        // nm
// The collision integral, Ω = exp(Σ b_i (ln T*)^i), T* = T/(ε/k).
constexpr std::array<double, 5> b{0.431, -0.4623, 0.08406, 0.005341, -0.00331};

// The residual terms, Σ N τ^t δ^d e^(−γ δ^l), with γ = 1 where l > 0 and 0 where l = 0.
struct TransportTerm {
    double n;
    double t;
    int d;
    int l;
};
constexpr std::array<TransportTerm, 5> viscosityTerms{{
    {10.72, 0.2, 1, 0},
    {1.122, 0.05, 4, 0},
    {0.002019, 2.4, 9, 0},
    {-8.876, 0.6, 1, 1},
    {-0.02916, 3.6, 8, 1},
}};
constexpr std::array<TransportTerm, 6> conductivityTerms{{
    {8.743, 0.1, 1, 0},
    {14.76, 0.0, 2, 0},
    {-16.62, 0.5, 3, 2},
    {3.793, 2.7, 7, 2},
    {-6.142, 0.3, 7, 2},
    {-0.3778, 1.3, 11, 2},
}};
// The dilute gas's conductivity, λ⁰ = N₁ η⁰/(μPa·s) + N₂ τ^t₂ + N₃ τ^t₃, in mW/(m·K).
constexpr double L1 = 1.308, L2 = 1.405, t2 = -1.1, L3 = -1.036, t3 = -0.3;

template <std::size_t Size>
double transportSum(const std::array<TransportTerm, Size>& terms, double lnTau, const Powers& delta)
{
    double sum = 0;
    for (const TransportTerm& c : terms) {
        const double tauT = c.t == 0 ? 1 : std::exp(c.t * lnTau);
        sum += c.n * tauT * delta.of[static_cast<std::size_t>(c.d)]
               * delta.exp[static_cast<std::size_t>(c.l)];
    }
    return sum;
}

// The critical enhancement of the conductivity:
//   λᶜ = ρ c_p R₀ k T / (6π ξ η) · (Ω̃ − Ω̃₀),
//   Ω̃ = 2/π [(c_p − c_v)/c_p · arctan(q_D ξ) + c_v/c_p · q_D ξ],
//   Ω̃₀ = 2/π [1 − exp(−1/((q_D ξ)⁻¹ + (q_D ξ ρ_c/ρ)²/3))],
//   ξ = ξ₀ (Δχ̃/Γ)^(ν/γ), Δχ̃ = p_c ρ/ρ_c² [∂ρ/∂p|_T − (T_ref/T) ∂ρ/∂p|_T_ref] at the same ρ.
// Where Δχ̃ ≤ 0 (above T_ref, mostly) there is no enhancement. ρ_c and T_c are T_j and ρ_j.
constexpr double pc = 3.78502e6;      // Pa, the pressure of air's reducing point
constexpr double xi0 = 0.11e-9;       // m
constexpr double Gamma = 0.055;
constexpr double qDinverse = 0.31e-9; // m
constexpr double Tref = 265.262;      // K
constexpr double R0 = 1.01, nu = 0.63, gamma = 1.2415;
constexpr double kB = 1.380658e-23; // J/K, the value the correlation was made with

double criticalEnhancement(double T, const Powers& delta, double dpdrho, double cp, double cv,
                           double viscosity)
{
    static const Scaled atTref = scaledTerms(std::log(Tj / Tref));
    const double dpdrhoRef = residual(atTref, delta).dpdrho();
    // With ∂ρ/∂p|_T = 1/(RT · dpdrho) the two temperatures' RT come out alike.
    const double dchi = pc / (rhoj * R * T) * delta.of[1] * (1 / dpdrho - 1 / dpdrhoRef);
    if (!(dchi > 0)) return 0;
    const double xi = xi0 * std::pow(dchi / Gamma, nu / gamma);
    const double y = xi / qDinverse;
    using std::numbers::pi;
    const double omega = 2 / pi * ((cp - cv) / cp * std::atan(y) + cv / cp * y);
    const double omega0 = 2 / pi * (1 - std::exp(-1 / (1 / y + y * y / (3 * delta.of[2]))));
    return delta.of[1] * rhoj * cp * R0 * kB * T / (6 * pi * xi * viscosity) * (omega - omega0);
}

// Every property at one state, from the derivatives that the density was solved with.
Properties state(double T, double tau, double lnTau, double delta, const Derivatives& r)
{
    const Powers powers(delta);
    const double dpdrho = r.dpdrho();
    // c_v = −R τ²(α⁰_ττ + αʳ_ττ), c_p = c_v + R (1 + δαʳ_δ − δτ αʳ_δτ)² / (1 + 2δαʳ_δ + δ²αʳ_δδ)
    const double cv = -R * (idealTauTau(tau) + r.tt); // J/(mol·K)
    const double a = 1 + r.d - r.dt;
    const double cp = cv + R * a * a / dpdrho;

    // η = η⁰(T) + ηʳ(τ, δ), η⁰ = 0.0266958 √(M T) / (σ² Ω(T*)) in μPa·s, M in g/mol, σ in nm;
    // λ = λ⁰(T) + λʳ(τ, δ) in mW/(m·K), plus λᶜ in W/(m·K).
    const double lnTstar = std::log(T / epsilonOverK);
    const double lnOmega =
        b[0] + lnTstar * (b[1] + lnTstar * (b[2] + lnTstar * (b[3] + lnTstar * b[4])));
    const double eta0 = 0.0266958 * std::sqrt(molarMass * T) / (sigma * sigma * std::exp(lnOmega));
    const double eta = (eta0 + transportSum(viscosityTerms, lnTau, powers)) * 1e-6; // Pa·s

    const double lambda0 = L1 * eta0 + L2 * std::exp(t2 * lnTau) + L3 * std::exp(t3 * lnTau);
    const double lambda = (lambda0 + transportSum(conductivityTerms, lnTau, powers)) * 1e-3
                          + criticalEnhancement(T, powers, dpdrho, cp, cv, eta);

    return {delta * rhoj * kgPerMol, eta, cp / kgPerMol, lambda};
}

constexpr int maxSteps = 50;
constexpr double tolerance = 1e-13;

} // namespace

Properties at(double T, double p)
{
    const double tau = Tj / T, lnTau = std::log(tau);
    const Scaled scaled = scaledTerms(lnTau);
    // p = ρRT (1 + δαʳ_δ), reduced: δ(1 + δαʳ_δ) = p/(ρ_j R T), which is the ideal gas's δ.
    const double target = p / (rhoj * R * T);
    double delta = target;
    if (target > 0 && std::isfinite(target)) {
        for (int step = 0; step < maxSteps; ++step) {
            const Derivatives r = residual(scaled, Powers(delta));
            const double change = (target - delta * (1 + r.d)) / r.dpdrho();
            if (!std::isfinite(change) || !(r.dpdrho() > 0)) break;
            delta = delta + change > 0 ? delta + change : delta / 2; // never a step to δ ≤ 0
            if (std::abs(change) <= tolerance * delta) return state(T, tau, lnTau, delta, r);
        }
    }
    throw Failure("the density does not converge to 1e-13 at " + roundTripText(T) + " K and " +
                  roundTripText(p) + " Pa");
}

Properties atDensity(double T, double density)
{
    const double tau = Tj / T, lnTau = std::log(tau);
    const double delta = density / (kgPerMol * rhoj);
    return state(T, tau, lnTau, delta, residual(scaledTerms(lnTau), Powers(delta)));
}

} // namespace thermal::fluids::air
