#include "thermal/fluids/water.h"

#include <array>
#include <cmath>
#include <numbers>

namespace thermal::fluids::water {
namespace {

// IAPWS-IF97 (Revised Release, 2007), region 1: γ(π, τ) = Σ nᵢ (7.1 − π)^Iᵢ (τ − 1.222)^Jᵢ with
// π = p/16.53 MPa and τ = 1386 K/T (eq. 7, Table 2).
struct Term {
    int I, J;
    double n;
};
constexpr std::array<Term, 34> region1Terms{{
    {0, -2, 0.14632971213167},     {0, -1, -0.84548187169114},    {0, 0, -0.37563603672040e1},
    {0, 1, 0.33855169168385e1},    {0, 2, -0.95791963387872},     {0, 3, 0.15772038513228},
    {0, 4, -0.16616417199501e-1},  {0, 5, 0.81214629983568e-3},   {1, -9, 0.28319080123804e-3},
    {1, -7, -0.60706301565874e-3}, {1, -1, -0.18990068218419e-1}, {1, 0, -0.32529748770505e-1},
    {1, 1, -0.21841717175414e-1},  {1, 3, -0.52838357969930e-4},  {2, -3, -0.47184321073267e-3},
    {2, 0, -0.30001780793026e-3},  {2, 1, 0.47661393906987e-4},   {2, 3, -0.44141845330846e-5},
    {2, 17, -0.72694996297594e-15}, {3, -4, -0.31679644845054e-4}, {3, 0, -0.28270797985312e-5},
    {3, 6, -0.85205128120103e-9},  {4, -5, -0.22425281908000e-5}, {4, -2, -0.65171222895601e-6},
    {4, 10, -0.14341729937924e-12}, {5, -8, -0.40516996860117e-6}, {8, -11, -0.12734301741641e-8},
    {8, -6, -0.17424871230634e-9}, {21, -29, -0.68762131295531e-18},
    {23, -31, 0.14478307828521e-19}, {29, -38, 0.26335781662795e-22},
    {30, -39, -0.11947622640071e-22}, {31, -40, 0.18228094581404e-23},
    {32, -41, -0.93537087292458e-25},
}};
constexpr int maxI = 32, minJ = -41, maxJ = 17;
constexpr double R = 461.526;     // J/(kg·K), IF97's specific gas constant
constexpr double pStar1 = 16.53e6; // Pa
constexpr double TStar1 = 1386;    // K

// IF97 region 4, the saturation line (eqs. 30 and 31, Table 34).
constexpr std::array<double, 11> n4{
    0, // the release counts from n1
    0.11670521452767e4,  -0.72421316703206e6, -0.17073846940092e2, 0.12020824702470e5,
    -0.32325550322333e7, 0.14915108613530e2,  -0.48232657361591e4, 0.40511340542057e6,
    -0.23855557567849,   0.65017534844798e3,
};

// The critical point as R12-08 and R15-11 reduce by it.
constexpr double Tc = 647.096;  // K
constexpr double rhoc = 322;    // kg/m³
constexpr double pc = 22.064e6; // Pa

// R12-08, eq. (11) and Table 1: μ0 = 100·√T̄ / Σ Hᵢ/T̄ⁱ, μPa·s.
constexpr std::array<double, 4> H0{1.67752, 2.20462, 0.6366564, -0.241605};
// R12-08, eq. (12) and Table 2: μ1 = exp(ρ̄ Σ Hᵢⱼ (1/T̄ − 1)ⁱ (ρ̄ − 1)ʲ); rows i = 0..5, columns
// j = 0..6, the release's empty cells as zeros.
constexpr double H1[6][7]{
    {0.520094, 0.222531, -0.281378, 0.161913, -0.0325372, 0, 0},
    {0.0850895, 0.999115, -0.906851, 0.257399, 0, 0, 0},
    {-1.08374, 1.88797, -0.772479, 0, 0, 0, 0},
    {-0.289555, 1.26613, -0.489837, 0, 0.0698452, 0, -0.00435673},
    {0, 0, -0.257040, 0, 0, 0.00872102, 0},
    {0, 0.120573, 0, 0, 0, 0, -0.000593264},
};

// R15-11, eq. (16) and Table 1: λ0 = √T̄ / Σ Lₖ/T̄ᵏ, mW/(m·K).
constexpr std::array<double, 5> L0{2.443221e-3, 1.323095e-2, 6.770357e-3, -3.454586e-3,
                                   4.096266e-4};
// R15-11, eq. (17) and Table 2: λ1 = exp(ρ̄ Σ Lᵢⱼ (1/T̄ − 1)ⁱ (ρ̄ − 1)ʲ); rows i = 0..4, columns
// j = 0..5.
constexpr double L1[5][6]{
    {1.60397357, -0.646013523, 0.111443906, 0.102997357, -0.0504123634, 0.00609859258},
    {2.33771842, -2.78843778, 1.53616167, -0.463045512, 0.0832827019, -0.00719201245},
    {2.19650529, -4.54580785, 3.55777244, -1.40944978, 0.275418278, -0.0205938816},
    {-1.21051378, 1.60812989, -0.621178141, 0.0716373224, 0, 0},
    {-2.7203370, 4.57586331, -3.18369245, 1.1168348, -0.19268305, 0.012913842},
};

// R15-11 for industrial use, eq. (25) and Table 6: ζ at the reference temperature T_R = 1.5·Tc
// as 1/Σ aᵢⱼ ρ̄ⁱ, one row j for each span of ρ̄ up to its bound (the last row beyond).
constexpr std::array<double, 4> zetaBounds{0.310559006, 0.776397516, 1.242236025, 1.863354037};
constexpr double zetaA[5][6]{
    {6.53786807199516, -5.61149954923348, 3.39624167361325, -2.27492629730878, 10.2631854662709,
     1.97815050331519},
    {6.52717759281799, -6.30816983387575, 8.08379285492595, -9.82240510197603, 12.1358413791395,
     -5.54349664571295},
    {5.35500529896124, -3.96415689925446, 8.91990208918795, -12.0338729505790, 9.19494865194302,
     -2.16866274479712},
    {1.55225959906681, 0.464621290821181, 8.93237374861479, -11.0321960061126, 6.16780999933360,
     -0.965458722086812},
    {1.11999926419994, 0.595748562571649, 9.88952565078920, -10.3255051147040, 4.66861294457414,
     -0.503243546373828},
};

// Σ c[i][j] xⁱ yʲ by Horner's rule in both variables.
template <std::size_t Rows, std::size_t Cols>
double bivariate(const double (&c)[Rows][Cols], double x, double y)
{
    double sum = 0;
    for (std::size_t i = Rows; i-- > 0;) {
        double row = 0;
        for (std::size_t j = Cols; j-- > 0;) row = row * y + c[i][j];
        sum = sum * x + row;
    }
    return sum;
}

// Σ c[k] / xᵏ, for the dilute-gas terms μ0 and λ0.
template <std::size_t N>
double inversePowers(const std::array<double, N>& c, double x)
{
    const double ix = 1 / x;
    double sum = 0;
    for (std::size_t k = N; k-- > 0;) sum = sum * ix + c[k];
    return sum;
}

} // namespace

Region1 region1(double T, double p)
{
    const double pi = p / pStar1, tau = TStar1 / T;
    const double a = 7.1 - pi, b = tau - 1.222;
    // The powers by products, once each: a runs from about 1.05 (100 MPa) to 7.1 and b from
    // about 1.0 (273 K) to 2.8 (623 K), so neither is near zero or overflows.
    std::array<double, maxI + 1> aPow;
    aPow[0] = 1;
    for (int i = 1; i <= maxI; ++i) aPow[i] = aPow[i - 1] * a;
    std::array<double, maxJ - minJ + 1> bPow;
    bPow[-minJ] = 1;
    const double ib = 1 / b;
    for (int j = 1; j <= maxJ; ++j) bPow[-minJ + j] = bPow[-minJ + j - 1] * b;
    for (int j = -1; j >= minJ; --j) bPow[-minJ + j] = bPow[-minJ + j + 1] * ib;

    // Each term t = n·a^I·b^J once; the derivatives are t times I/a, J/b and their products, so
    // the sums carry those factors and the divisions by a and b come once at the end.
    double g = 0, sI = 0, sII = 0, sJ = 0, sJJ = 0, sIJ = 0;
    for (const Term& c : region1Terms) {
        const double t = c.n * aPow[c.I] * bPow[c.J - minJ];
        g += t;
        sI += t * c.I;
        sII += t * (c.I * (c.I - 1));
        sJ += t * c.J;
        sJJ += t * (c.J * (c.J - 1));
        sIJ += t * (c.I * c.J);
    }
    const double ia = 1 / a;
    const double gp = -sI * ia;           // γ_π
    const double gpp = sII * ia * ia;     // γ_ππ
    const double gt = sJ * ib;            // γ_τ
    const double gtt = sJJ * ib * ib;     // γ_ττ
    const double gpt = -sIJ * ia * ib;    // γ_πτ

    // IF97, Table 3.
    const double RT = R * T;
    const double cross = gp - tau * gpt;
    Region1 r;
    r.v = gp * RT / pStar1;
    r.h = tau * gt * RT;
    r.u = RT * (tau * gt - pi * gp);
    r.s = R * (tau * gt - g);
    r.cp = -R * tau * tau * gtt;
    r.cv = r.cp + R * cross * cross / gpp;
    r.w = std::sqrt(RT * gp * gp / (cross * cross / (tau * tau * gtt) - gpp));
    // ρ = p*/(RT·γ_π), so (∂ρ/∂p)_T = −γ_ππ/(RT·γ_π²).
    r.drho_dp = -gpp / (RT * gp * gp);
    return r;
}

double viscosity(double T, double rho)
{
    // R12-08, eqs. (10) to (12), μ2 = 1.
    const double Tr = T / Tc, d = rho / rhoc;
    const double mu0 = 100 * std::sqrt(Tr) / inversePowers(H0, Tr);
    const double mu1 = std::exp(d * bivariate(H1, 1 / Tr - 1, d - 1));
    return mu0 * mu1 * 1e-6;
}

double backgroundConductivity(double T, double rho)
{
    // R15-11, eqs. (10), (16) and (17), λ2 = 0.
    const double Tr = T / Tc, d = rho / rhoc;
    const double k0 = std::sqrt(Tr) / inversePowers(L0, Tr);
    const double k1 = std::exp(d * bivariate(L1, 1 / Tr - 1, d - 1));
    return k0 * k1 * 1e-3;
}

double criticalEnhancement(double T, double rho, double cp, double cv, double drho_dp, double mu)
{
    // R15-11, eqs. (18) to (22), with ζ_R from eq. (25) as the release gives it for industrial
    // use. Its own constants: Λ, the gas constant of IAPWS-95 (not IF97's), ξ0 and Γ0, the
    // critical exponents ν and γ, and 1/q_D.
    constexpr double Lambda = 177.8514;
    constexpr double R95 = 461.51805; // J/(kg·K)
    constexpr double xi0 = 0.13, Gamma0 = 0.06, nu = 0.630, gamma = 1.239, qDInv = 0.40;
    const double Tr = T / Tc, d = rho / rhoc;

    std::size_t row = 0;
    while (row < zetaBounds.size() && d > zetaBounds[row]) ++row;
    double poly = 0;
    for (std::size_t i = 6; i-- > 0;) poly = poly * d + zetaA[row][i];
    const double zetaR = 1 / poly;
    const double zeta = pc / rhoc * drho_dp;
    const double dchi = d * (zeta - zetaR * 1.5 / Tr); // T_R/T = 1.5/T̄
    if (!(dchi > 0)) return 0;                          // eq. (21): Δχ̄ below zero counts as zero

    const double xi = xi0 * std::pow(dchi / Gamma0, nu / gamma);
    const double y = xi / qDInv;
    if (y < 1.2e-7) return 0; // eq. (19)'s own cut: Z is then zero to the double's precision
    const double kappaInv = cv / cp;
    const double Z = 2 / (std::numbers::pi * y) *
                     (((1 - kappaInv) * std::atan(y) + kappaInv * y) -
                      (1 - std::exp(-1 / (1 / y + y * y / (3 * d * d)))));
    return Lambda * d * (cp / R95) * Tr / (mu * 1e6) * Z * 1e-3;
}

Properties at(double T, double p)
{
    const Region1 r = region1(T, p);
    const double rho = 1 / r.v;
    const double mu = viscosity(T, rho);
    const double k =
        backgroundConductivity(T, rho) + criticalEnhancement(T, rho, r.cp, r.cv, r.drho_dp, mu);
    return {rho, mu, r.cp, k};
}

double saturationPressure(double T)
{
    // IF97, eq. (30), in MPa.
    const double theta = T + n4[9] / (T - n4[10]);
    const double A = (theta + n4[1]) * theta + n4[2];
    const double B = (n4[3] * theta + n4[4]) * theta + n4[5];
    const double C = (n4[6] * theta + n4[7]) * theta + n4[8];
    const double x = 2 * C / (-B + std::sqrt(B * B - 4 * A * C));
    const double x2 = x * x;
    return x2 * x2 * 1e6;
}

double saturationTemperature(double p)
{
    // IF97, eq. (31), with β = (p/1 MPa)^¼.
    const double beta = std::sqrt(std::sqrt(p * 1e-6));
    const double E = (beta + n4[3]) * beta + n4[6];
    const double F = (n4[1] * beta + n4[4]) * beta + n4[7];
    const double G = (n4[2] * beta + n4[5]) * beta + n4[8];
    const double D = 2 * G / (-F - std::sqrt(F * F - 4 * E * G));
    const double s = n4[10] + D;
    return (s - std::sqrt(s * s - 4 * (n4[9] + n4[10] * D))) / 2;
}

} // namespace thermal::fluids::water
