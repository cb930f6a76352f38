#include "thermal/hairpins.h"

#include "thermal/balance.h"
#include "thermal/design.h"
#include "thermal/number.h"
#include "thermal/settling.h"
#include "thermal/sizing.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>

namespace thermal {
namespace {

[[noreturn]] void fail(const std::string& message, Marks fields) {
    throw Failure(message, fields);
}

std::string nameOf(ExchangerInput e) {
    return std::string(exchangerInputName(e));
}

// A count of the bank (hairpins, branches): a whole number from 1 to largestBank, in the field
// grammar; `what` says what it counts in the refusal.
int readCount(const std::string& typed, ExchangerInput e, std::string_view what) {
    const double n = readNumber(typed, nameOf(e), bit(e));
    if (!(n >= 1 && n == std::floor(n)))
        fail(nameOf(e) + ": " + std::string(what) + " must be a whole number of 1 or more, here " +
                 std::string(trimmed(typed).size() <= 32 ? trimmed(typed) : roundTripText(n)),
             bit(e));
    if (n > largestBank)
        fail(nameOf(e) + ": the program builds banks of at most " + std::to_string(largestBank) +
                 " hairpins, here " + roundTripText(n),
             bit(e));
    return static_cast<int>(n);
}


using exchanging::Exchange;
using exchanging::Step;

// The commercial steel whose roughness, 0.045 mm, Crane's table of f_T is for (Crane TP-410, A-26).
constexpr double commercialSteel = 0.045e-3; // m

std::size_t at(Field f) {
    return static_cast<std::size_t>(f);
}

// A part of a hairpin of Classic that a regime's end splits (Bank::split): its share of the
// hairpin's length from the inner inlet, rated at its own means as a hairpin is.
struct Part {
    double share = 0;
    double T_bi = 0, T_bo = 0;
    Step step{};
    double v_i = 0, v_o = 0;
    double T_i_in = 0, T_i_out = 0, T_o_in = 0, T_o_out = 0;
};

// One hairpin while the bank settles.
struct Node {
    int inner = 0, annulus = 0; // its branches, from 0
    bool innerFromBelow = false; // its inner inlet is the outlet of the hairpin below
    bool annulusFromNext = false; // its annulus inlet is the outlet of the next hairpin along it
    double T_bi = 0, T_bo = 0;   // the means its road is taken at
    std::optional<WallStart> walls;
    double C_i = 0, C_o = 0, UA = 0, g = 0; // g = ε·C_min: Q = g·(T_i,in − T_o,in)
    double T_i_in = 0, T_i_out = 0, T_o_in = 0, T_o_out = 0;
    Step step{};
    double v_i = 0, v_o = 0; // Classic: the velocities its road takes
    std::vector<Part> parts; // Classic, split where a regime ends inside it; empty: one part
};

// Classic's bank rated with one set of properties whose flow turns regime at the bank's means
// from one step to the next, for good: the comparison has no fixed point, the bank's own rating
// goes on without it.
struct NoFixedPoint : Failure {
    using Failure::Failure;
};

// What a bank of N hairpins settles to.
struct Solution {
    std::vector<Node> nodes;
    double Q = 0; // signed: > 0 where the inner stream gives the heat
    double T_i_out = 0, T_o_out = 0, C_i = 0, C_o = 0;
    double T_bi = 0, T_bo = 0;       // the bank's means
    double m_dot_i = 0, m_dot_o = 0; // each stream's whole flow
    double density = 0;              // Classic: the one fluid's at the bank's means
    int steps = 0;
};

// A 2×2 matrix and its use on the pair (inner outlet, annulus outlet) of a hairpin.
using Pair = std::array<double, 2>;
using Matrix = std::array<std::array<double, 2>, 2>;
Pair times(const Matrix& m, const Pair& z) {
    return {m[0][0] * z[0] + m[0][1] * z[1], m[1][0] * z[0] + m[1][1] * z[1]};
}
Matrix times(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j];
    return r;
}
Matrix inverse(const Matrix& m) {
    const double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    return {{{m[1][1] / det, -m[0][1] / det}, {-m[1][0] / det, m[0][0] / det}}};
}

// Everything a bank's solutions share: the model, the geometry at one leg, the streams.
class Bank {
public:
    Bank(Model model, int configuration, std::string_view fluid, const Numbers& numbers,
         const RefinedStreams* streams, const ExchangerInputs& inputs, const BankInputs& b)
        : model_(model), streams_(streams), in_(inputs), b_(b),
          x_{configuration, fluid, numbers, in_, hotStream(in_.T_i_in, in_.T_o_in), model, nullptr,
             std::nullopt, 1, false, std::nullopt} {
        x_.numbers[at(Field::L_i)] = b.leg_length;
        x_.numbers[at(Field::L_o)] = b.leg_length;
        v_i_ = numbers[at(Field::v_i)];
        v_o_ = numbers[at(Field::v_o)];
        if (streams) {
            areas_ = thermal::flowAreas(configuration, x_.numbers, streams->bundle);
            branches_ = *streams;
            for (RefinedStream* s : {&branches_.inner, &branches_.annulus}) {
                s->flow = Flow::MassFlow;
                rememberingProperties(s->medium);
            }
            x_.streams = &branches_;
        }
    }

    Exchange& exchange() { return x_; }
    const ExchangerInputs& inputs() const { return in_; }
    const BankInputs& bankInputs() const { return b_; }
    bool refined() const { return model_ != Model::Classic; }

    // The bank of N hairpins, each at its own means (`single`: all at the bank's), settled from
    // `start` where it is a solution of N hairpins. `split`: Classic's hairpins split where a
    // stream's regime ends inside them (split()), which solve takes where the bank does not
    // settle for a flow that turns regime. A solution of `single` keeps the road in its first
    // hairpin alone: it is a start and a comparison, not a bank's result.
    Solution solve(int N, bool single, const Solution* start = nullptr, bool split = false);

    // The flow areas the refined road takes (refined.h), tubes and fins counted: its mass flow
    // of a velocity is ρ·v·A_c.
    const FlowAreas& flowAreas() const { return areas_; }
    // The tube's metal density and its bundle (one bare tube in Classic).
    const RefinedStreams* streams() const { return streams_; }

private:
    void massFlows(Solution& s) const;
    void classicVelocities(double T_bi, double T_bo, const Solution& s, double& v_i, double& v_o);
    void rate(Node& node, const Solution& s);
    void rateParts(Node& node, const Solution& s);
    Regime regimeAt(Stream stream, double T, const Solution& s) const;
    bool split(Node& node, const Solution& s, double& moved) const;
    void network(Solution& s);

    Model model_;
    const RefinedStreams* streams_;
    ExchangerInputs in_;
    BankInputs b_;
    Exchange x_;
    RefinedStreams branches_;
    FlowAreas areas_{};
    double v_i_ = 0, v_o_ = 0;
    // The network's elimination, kept from step to step.
    std::vector<Matrix> E_;
    std::vector<Pair> f_;
};

// Each stream's whole mass flow at the bank's means: as given, or ρ·v·A_c at the stream's
// mean (Classic: the one fluid's at the mean of both, as its road takes it).
void Bank::massFlows(Solution& s) const {
    if (!refined()) {
        const Properties p = properties(x_.fluid, s.T_bi, s.T_bo);
        s.density = p.density; // the roads take the velocities in the ratio of the densities
        return;
    }
    for (const Stream st : {Stream::Inner, Stream::Annulus}) {
        const RefinedStream& typed = (*streams_)[st];
        double& m = st == Stream::Inner ? s.m_dot_i : s.m_dot_o;
        if (typed.flow != Flow::Velocity) {
            m = typed.mass_flow;
            continue;
        }
        const double T = st == Stream::Inner ? s.T_bi : s.T_bo;
        double density = 0;
        try {
            density = typed.medium.properties(T).density;
        } catch (const Failure& failure) {
            fail(failure.what(), (failure.fields & ~temperatureFields) | inletInputs);
        }
        const double v = x_.numbers[at(st == Stream::Inner ? Field::v_i : Field::v_o)];
        m = massFlow(density, v, st == Stream::Inner ? areas_.tubes : areas_.annulus);
    }
}

// Classic: the branch's mass flow at the means' own density, the velocity in the ratio of the
// bank's density to theirs, divided among the branches; the road takes them.
void Bank::classicVelocities(double T_bi, double T_bo, const Solution& s, double& v_i, double& v_o) {
    const double ratio = s.density / properties(x_.fluid, T_bi, T_bo).density;
    v_i = v_i_ * ratio / b_.inner_branches;
    v_o = v_o_ * ratio / b_.annulus_branches;
    x_.numbers[at(Field::v_i)] = v_i;
    x_.numbers[at(Field::v_o)] = v_o;
}

// The hairpin's road at its means with its branch's flow, and its exchange's coefficients.
void Bank::rate(Node& node, const Solution& s) {
    if (!node.parts.empty()) {
        rateParts(node, s);
        return;
    }
    Exchange& x = x_;
    const double n_i = b_.inner_branches, n_o = b_.annulus_branches;
    if (refined()) {
        branches_.inner.mass_flow = s.m_dot_i / n_i;
        branches_.annulus.mass_flow = s.m_dot_o / n_o;
        x.walls = node.walls;
    } else {
        classicVelocities(node.T_bi, node.T_bo, s, node.v_i, node.v_o);
    }
    node.step = exchanging::rates(x, node.T_bi, node.T_bo);
    if (refined()) node.walls = x.walls;
    node.C_i = node.step.C_i;
    node.C_o = node.step.C_o;
    node.UA = 2 * node.step.UA_typed; // two legs
    const double C_min = std::fmin(node.C_i, node.C_o);
    node.g = effectiveness(in_.arrangement, node.UA / C_min, node.step.C_r) * C_min;
}

// A part's coefficients over its share of the hairpin: g = ε·C_min of its UA, p = g/C_i, r = g/C_o.
struct Rates {
    double p = 0, r = 0, g = 0;
};
Rates ratesOf(const Part& part, Arrangement arrangement) {
    const Step& st = part.step;
    const double C_min = std::fmin(st.C_i, st.C_o);
    const double g = effectiveness(arrangement, part.share * 2 * st.UA_typed / C_min, st.C_r) * C_min;
    return {g / st.C_i, g / st.C_o, g};
}

// The temperatures through a hairpin's parts in series, the inner stream entering the first at
// T_i and the annulus the last (counterflow) or the first (parallel flow) at T_o; its duty
// g·(T_i − T_o) summed over the parts. Counterflow: the part j's inner outlet difference to T_o is
// a_j times its inlet's, a_j = (1 − p_j)/(1 − p_j·R_(j+1)), where R_j, the annulus's rise over
// the parts from j on per unit of the inner's difference entering j, is R_(j+1)·a_j + r_j·(1 −
// R_(j+1)·a_j) from R = 0 beyond the last.
double through(std::vector<Part>& parts, Arrangement arrangement, double T_i, double T_o) {
    const std::size_t n = parts.size();
    std::vector<Rates> k(n);
    for (std::size_t j = 0; j < n; ++j)
        k[j] = ratesOf(parts[j], arrangement);
    double Q = 0;
    if (arrangement == Arrangement::ParallelFlow) {
        for (std::size_t j = 0; j < n; ++j) {
            const double d = T_i - T_o;
            parts[j].T_i_in = T_i;
            parts[j].T_o_in = T_o;
            T_i -= k[j].p * d;
            T_o += k[j].r * d;
            parts[j].T_i_out = T_i;
            parts[j].T_o_out = T_o;
            Q += k[j].g * d;
        }
        return Q;
    }
    std::vector<double> R(n + 1, 0.0), a(n);
    for (std::size_t j = n; j-- > 0;) {
        a[j] = (1 - k[j].p) / (1 - k[j].p * R[j + 1]);
        R[j] = R[j + 1] * a[j] + k[j].r * (1 - R[j + 1] * a[j]);
    }
    double b = T_i - T_o;
    for (std::size_t j = 0; j < n; ++j) {
        const double next = b * a[j];
        parts[j].T_i_in = T_o + b;
        parts[j].T_i_out = T_o + next;
        parts[j].T_o_out = T_o + R[j] * b;
        parts[j].T_o_in = T_o + R[j + 1] * next;
        Q += k[j].g * (b - R[j + 1] * next);
        b = next;
    }
    return Q;
}

// The film temperature (T_i + T_o)/2, at which Classic takes the one fluid's properties, where the
// parts j and j + 1 meet.
double junction(const std::vector<Part>& parts, std::size_t j, bool counter) {
    const Part& after = parts[j + 1];
    return (after.T_i_in + (counter ? after.T_o_out : after.T_o_in)) / 2;
}

// The temperatures of every hairpin at the coefficients of each: a hairpin's outlets are linear
// in its inlets, T_i,out = T_i,in − p·(T_i,in − T_o,in) and T_o,out = T_o,in + r·(T_i,in − T_o,in)
// with p = g/C_i and r = g/C_o, and each inlet is a stream's inlet or the outlet of the hairpin
// before along its branch. In parallel flow both come from below: one pass up. In counterflow the
// annulus comes from above: the block-tridiagonal system of the pairs of outlets is solved by
// block elimination up the bank and substitution down it.
void Bank::network(Solution& s) {
    std::vector<Node>& nodes = s.nodes;
    const std::size_t N = nodes.size();
    const double T_i = in_.T_i_in, T_o = in_.T_o_in;
    if (in_.arrangement == Arrangement::ParallelFlow) {
        for (std::size_t k = 0; k < N; ++k) {
            Node& h = nodes[k];
            h.T_i_in = h.innerFromBelow ? nodes[k - 1].T_i_out : T_i;
            h.T_o_in = h.annulusFromNext ? nodes[k - 1].T_o_out : T_o;
            const double q = h.g * (h.T_i_in - h.T_o_in);
            h.T_i_out = h.T_i_in - q / h.C_i;
            h.T_o_out = h.T_o_in + q / h.C_o;
        }
        return;
    }
    // z_k = A_k·z_(k−1) + B_k·z_(k+1) + c_k, z = (T_i,out, T_o,out); z_k = E_k·z_(k+1) + f_k.
    std::vector<Matrix>& E = E_;
    std::vector<Pair>& f = f_;
    E.resize(N);
    f.resize(N);
    for (std::size_t k = 0; k < N; ++k) {
        const Node& h = nodes[k];
        const double p = h.g / h.C_i, r = h.g / h.C_o;
        const double li = h.innerFromBelow ? 1 : 0, lo = h.annulusFromNext ? 1 : 0;
        const Matrix A{{{(1 - p) * li, 0}, {r * li, 0}}};
        const Matrix B{{{0, p * lo}, {0, (1 - r) * lo}}};
        const Pair c{(1 - p) * (1 - li) * T_i + p * (1 - lo) * T_o,
                     r * (1 - li) * T_i + (1 - r) * (1 - lo) * T_o};
        Matrix D{{{1, 0}, {0, 1}}};
        Pair rhs = c;
        if (k > 0 && li != 0) {
            const Matrix AE = times(A, E[k - 1]);
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j)
                    D[i][j] -= AE[i][j];
            const Pair Af = times(A, f[k - 1]);
            rhs = {rhs[0] + Af[0], rhs[1] + Af[1]};
        }
        const Matrix Dinv = inverse(D);
        E[k] = times(Dinv, B);
        f[k] = times(Dinv, rhs);
    }
    Pair z = f[N - 1];
    for (std::size_t k = N; k-- > 0;) {
        if (k + 1 < N) {
            const Pair Ez = times(E[k], z);
            z = {f[k][0] + Ez[0], f[k][1] + Ez[1]};
        }
        nodes[k].T_i_out = z[0];
        nodes[k].T_o_out = z[1];
    }
    for (std::size_t k = 0; k < N; ++k) {
        Node& h = nodes[k];
        h.T_i_in = h.innerFromBelow ? nodes[k - 1].T_i_out : T_i;
        h.T_o_in = h.annulusFromNext ? nodes[k + 1].T_o_out : T_o;
    }
}

// A split hairpin: each part's road at its own means and velocities over its share, the
// hairpin's coefficients those of its parts in series (through, at unit inlets), its UA theirs
// summed. Its road (its return's flow, its regimes) is the part's that holds its middle, where
// the return bend is.
void Bank::rateParts(Node& node, const Solution& s) {
    double start = 0;
    node.UA = 0;
    for (Part& part : node.parts) {
        classicVelocities(part.T_bi, part.T_bo, s, part.v_i, part.v_o);
        part.step = exchanging::rates(x_, part.T_bi, part.T_bo);
        node.UA += part.share * 2 * part.step.UA_typed;
        if (start <= 0.5 || &part == &node.parts.front()) {
            node.step = part.step;
            node.v_i = part.v_i;
            node.v_o = part.v_o;
        }
        start += part.share;
    }
    std::vector<Part> unit = node.parts;
    node.g = through(unit, in_.arrangement, 1, 0);
    const bool counter = in_.arrangement == Arrangement::Counterflow;
    node.C_i = node.g / (1 - unit.back().T_i_out);
    node.C_o = node.g / (counter ? unit.front().T_o_out : unit.back().T_o_out);
}

// Classic's regime of the stream at the film temperature T, with the flow a hairpin's road takes.
Regime Bank::regimeAt(Stream stream, double T, const Solution& s) const {
    const Properties p = properties(x_.fluid, T, T);
    const bool inner = stream == Stream::Inner;
    const double ratio = s.density / p.density;
    const double v = (inner ? v_i_ : v_o_) * ratio / (inner ? b_.inner_branches : b_.annulus_branches);
    const double D = x_.numbers[at(Field::e1)] / 1000;
    const bool wall = hasWall(x_.configuration);
    const double width = x_.numbers[at(Field::e2)] / 1000 - x_.numbers[at(wall ? Field::e3 : Field::e1)] / 1000;
    return regime(reynolds(p.density, v, inner ? D : width, p.dynamic_vis));
}

// Classic's Nusselt number jumps where a regime ends (3.66 to Gnielinski's at Re = 2300,
// Gnielinski's to Dittus–Boelter's at 10⁴). A hairpin rated at its means on one side can have its
// means on the other, and no rating at its own means then; but along it the film temperature
// runs from one end's to the other's, and the regime ends where it passes the temperature at
// which the stream's Re reaches the limit. Such a hairpin is rated in parts split there, each
// part at its own means in its own regime over its share of the length, each split placed where
// the temperatures the parts give put the film at its limit's temperature: the hairpin's
// outlets are then continuous in its inlets, and the bank has a fixed point.
//
// From the hairpin's temperatures of the last network: its parts (none where no regime ends
// between its ends) and their next means; `moved` the largest move of those means. False where
// the parts are new, started from temperatures linear along the hairpin.
bool Bank::split(Node& h, const Solution& s, double& moved) const {
    const bool counter = in_.arrangement == Arrangement::Counterflow;
    const double end0 = (h.T_i_in + (counter ? h.T_o_out : h.T_o_in)) / 2;
    const double end1 = (h.T_i_out + (counter ? h.T_o_in : h.T_o_out)) / 2;
    // The film temperatures where a regime ends between the ends, in order from the inner inlet.
    std::vector<double> limits;
    for (const Stream stream : {Stream::Inner, Stream::Annulus}) {
        const int r0 = static_cast<int>(regimeAt(stream, end0, s));
        const int r1 = static_cast<int>(regimeAt(stream, end1, s));
        for (int edge = std::min(r0, r1); edge < std::max(r0, r1); ++edge) {
            // Halving to the two neighbouring doubles between which the regime passes `edge`.
            const auto beyond = [&](double T) { return static_cast<int>(regimeAt(stream, T, s)) > edge; };
            double lo = end0, hi = end1;
            const bool side = beyond(lo);
            for (;;) {
                const double mid = lo + (hi - lo) / 2;
                if (mid == lo || mid == hi) break;
                (beyond(mid) == side ? lo : hi) = mid;
            }
            limits.push_back(hi);
        }
    }
    moved = 0;
    if (limits.empty()) {
        h.parts.clear();
        return true;
    }
    std::sort(limits.begin(), limits.end(),
              [&](double a, double b) { return std::fabs(a - end0) < std::fabs(b - end0); });
    const std::size_t m = limits.size();
    if (h.parts.size() != m + 1) {
        // New parts: the splits where the film reaches each limit changing linearly along the
        // hairpin, the parts' means at the streams' temperatures linear between the ends.
        const auto T_i = [&](double x) { return h.T_i_in + x * (h.T_i_out - h.T_i_in); };
        const auto T_o = [&](double x) {
            return counter ? h.T_o_out + x * (h.T_o_in - h.T_o_out) : h.T_o_in + x * (h.T_o_out - h.T_o_in);
        };
        h.parts.assign(m + 1, Part{});
        double x0 = 0;
        for (std::size_t j = 0; j <= m; ++j) {
            const double x1 = j < m ? std::clamp((limits[j] - end0) / (end1 - end0), x0, 1.0) : 1.0;
            h.parts[j].share = x1 - x0;
            h.parts[j].T_bi = (T_i(x0) + T_i(x1)) / 2;
            h.parts[j].T_bo = (T_o(x0) + T_o(x1)) / 2;
            x0 = x1;
        }
        return false;
    }
    // The same parts at the rates of their last roads: each split moved, by halving between its
    // neighbours, to where the film there is at its limit's temperature.
    std::vector<Part>& parts = h.parts;
    for (std::size_t j = 0; j < m; ++j) {
        double before = 0;
        for (std::size_t i = 0; i < j; ++i)
            before += parts[i].share;
        const double span = parts[j].share + parts[j + 1].share;
        const auto off = [&](double x) {
            parts[j].share = x - before;
            parts[j + 1].share = span - (x - before);
            through(parts, in_.arrangement, h.T_i_in, h.T_o_in);
            return junction(parts, j, counter) - limits[j];
        };
        double lo = before, hi = before + span;
        const double f_lo = off(lo), f_hi = off(hi);
        if ((f_lo < 0) == (f_hi < 0)) {
            off(std::fabs(f_lo) < std::fabs(f_hi) ? lo : hi);
            continue;
        }
        for (;;) {
            const double mid = lo + (hi - lo) / 2;
            if (mid == lo || mid == hi) break;
            ((off(mid) < 0) == (f_lo < 0) ? lo : hi) = mid;
        }
        off(lo + (hi - lo) / 2);
    }
    through(parts, in_.arrangement, h.T_i_in, h.T_o_in);
    for (Part& part : parts) {
        const double T_bi = (part.T_i_in + part.T_i_out) / 2, T_bo = (part.T_o_in + part.T_o_out) / 2;
        moved = std::fmax(moved, std::fmax(std::fabs(T_bi - part.T_bi), std::fabs(T_bo - part.T_bo)));
        part.T_bi = T_bi;
        part.T_bo = T_bo;
    }
    return true;
}

// A stream's mixed outlet and rate: its branches' duties Q_j and rates C_j = Q_j/(T_in − T_j)
// (the first hairpin's ṁ·c_p where a branch moves no heat), the outlet Σ C_j·T_j / Σ C_j.
struct Mixed {
    double T_out = 0, C = 0;
};
Mixed mixed(const std::vector<Node>& nodes, Stream stream, int branches, bool counter) {
    const int N = static_cast<int>(nodes.size()), per = N / branches;
    const bool inner = stream == Stream::Inner;
    double sumC = 0, sumCT = 0;
    for (int j = 0; j < branches; ++j) {
        // The branch's first and last hairpin along its flow.
        const bool down = !inner && counter;
        const Node& first = nodes[down ? (j + 1) * per - 1 : j * per];
        const Node& last = nodes[down ? j * per : (j + 1) * per - 1];
        double Q = 0;
        for (int k = j * per; k < (j + 1) * per; ++k)
            Q += nodes[k].g * (nodes[k].T_i_in - nodes[k].T_o_in);
        const double T_in = inner ? first.T_i_in : first.T_o_in;
        const double T_j = inner ? last.T_i_out : last.T_o_out;
        const double C = T_j != T_in ? std::fabs(Q / (T_in - T_j)) : (inner ? first.C_i : first.C_o);
        sumC += C;
        sumCT += C * T_j;
    }
    if (branches == 1) { // the one branch's outlet itself
        const Node& last = inner ? nodes[N - 1] : nodes[counter ? 0 : N - 1];
        return {inner ? last.T_i_out : last.T_o_out, sumC};
    }
    return {sumCT / sumC, sumC};
}

Solution Bank::solve(int N, bool single, const Solution* start, bool split) {
    Solution s;
    s.nodes.resize(static_cast<std::size_t>(N));
    const int per_i = N / b_.inner_branches, per_o = N / b_.annulus_branches;
    const bool counter = in_.arrangement == Arrangement::Counterflow;
    for (int k = 0; k < N; ++k) {
        Node& h = s.nodes[static_cast<std::size_t>(k)];
        h.inner = k / per_i;
        h.annulus = k / per_o;
        h.innerFromBelow = k % per_i != 0;
        h.annulusFromNext = counter ? (k + 1) % per_o != 0 : k % per_o != 0;
        h.T_bi = in_.T_i_in;
        h.T_bo = in_.T_o_in;
    }
    s.T_bi = in_.T_i_in;
    s.T_bo = in_.T_o_in;
    if (start && !start->nodes.empty()) {
        // Each hairpin starts at the means of the other solution's hairpin at the same place
        // along the bank (the same hairpin where the counts are equal), with its walls.
        const std::size_t M = start->nodes.size();
        for (std::size_t k = 0; k < s.nodes.size(); ++k) {
            const Node& near = start->nodes[std::min(M - 1, k * M / s.nodes.size())];
            s.nodes[k].T_bi = (near.T_i_in + near.T_i_out) / 2;
            s.nodes[k].T_bo = (near.T_o_in + near.T_o_out) / 2;
            s.nodes[k].walls = near.walls;
        }
        s.T_bi = (in_.T_i_in + start->T_i_out) / 2;
        s.T_bo = (in_.T_o_in + start->T_o_out) / 2;
    }
    const int limit = refined() ? exchanging::refinedSteps : exchanging::maxSteps;
    double moved = 0;
    int worst = 0;
    // The next means and the moves, made once for every step.
    std::vector<std::array<double, 2>> next(s.nodes.size());
    std::vector<double> move, lastMove;
    move.reserve(2 * next.size() + 2);
    lastMove.reserve(move.capacity());
    bool extrapolated = false;
    // Each hairpin's regimes (inner, annulus) at the last step, and the last turn of one: the
    // step, the hairpin, the stream. Classic's Nusselt number jumps where a regime ends (3.66 to
    // Gnielinski's at Re = 2300, Gnielinski's to Dittus–Boelter's at 10⁴): a hairpin whose flow
    // settles at such an end has no fixed point, and goes from one side to the other for good.
    std::vector<std::array<Regime, 2>> regimes(s.nodes.size());
    int turnedAt = 0, turned = 0;
    Stream turnedStream = Stream::Inner;
    for (s.steps = 1; s.steps <= limit; ++s.steps) {
        massFlows(s);
        if (single) {
            Node one;
            one.T_bi = s.T_bi;
            one.T_bo = s.T_bo;
            one.walls = s.nodes[0].walls;
            rate(one, s);
            // The road is kept by the first hairpin alone, which the regimes below and Classic's
            // flows at the end read: every hairpin's is the same, and copying it to each (its
            // notes included) was most of a step's time.
            for (Node& h : s.nodes) {
                h.walls = one.walls;
                h.v_i = one.v_i;
                h.v_o = one.v_o;
                h.C_i = one.C_i;
                h.C_o = one.C_o;
                h.UA = one.UA;
                h.g = one.g;
                h.T_bi = s.T_bi;
                h.T_bo = s.T_bo;
            }
            s.nodes[0].step = std::move(one.step);
        } else {
            for (Node& h : s.nodes)
                rate(h, s);
        }
        for (std::size_t k = 0; k < s.nodes.size(); ++k) {
            const Step& step = s.nodes[single ? 0 : k].step;
            const std::array<Regime, 2> now =
                step.refined ? std::array{step.refined->inner.regime, step.refined->annulus.regime}
                             : std::array{step.road.regime, step.road.regime1};
            for (int side = 0; side < 2; ++side)
                if (s.steps > 1 && now[side] != regimes[k][side]) {
                    turnedAt = s.steps;
                    turned = static_cast<int>(k);
                    turnedStream = side == 0 ? Stream::Inner : Stream::Annulus;
                }
            regimes[k] = now;
        }
        network(s);
        const Mixed inner = mixed(s.nodes, Stream::Inner, b_.inner_branches, counter);
        const Mixed annulus = mixed(s.nodes, Stream::Annulus, b_.annulus_branches, counter);
        s.T_i_out = inner.T_out;
        s.T_o_out = annulus.T_out;
        s.C_i = inner.C;
        s.C_o = annulus.C;
        // The next means, and how far they move.
        const double bank_i = (in_.T_i_in + s.T_i_out) / 2, bank_o = (in_.T_o_in + s.T_o_out) / 2;
        moved = std::fmax(std::fabs(bank_i - s.T_bi), std::fabs(bank_o - s.T_bo));
        worst = 0;
        bool shaped = true; // no hairpin split anew
        for (std::size_t k = 0; k < s.nodes.size(); ++k) {
            Node& h = s.nodes[k];
            next[k] = {(h.T_i_in + h.T_i_out) / 2, (h.T_o_in + h.T_o_out) / 2};
            if (single) continue;
            double m = std::fmax(std::fabs(next[k][0] - h.T_bi), std::fabs(next[k][1] - h.T_bo));
            if (split) {
                double parts = 0;
                shaped = Bank::split(h, s, parts) && shaped;
                m = std::fmax(m, parts);
            }
            if (m > moved) {
                moved = m;
                worst = static_cast<int>(k);
            }
        }
        if (moved < exchanging::settled && shaped) break;
        // The means' moves shrink by a near constant ratio ρ a step: every other step goes on by
        // ρ/(1 − ρ) of the move beyond the next means (Aitken's extrapolation of a geometric
        // sequence), where ρ, the moves' ratio along the last one, is a clear contraction.
        // Where they settle is what the moves decide, as without it.
        move.clear();
        move.push_back(bank_i - s.T_bi);
        move.push_back(bank_o - s.T_bo);
        if (!single)
            for (std::size_t k = 0; k < next.size(); ++k) {
                move.push_back(next[k][0] - s.nodes[k].T_bi);
                move.push_back(next[k][1] - s.nodes[k].T_bo);
            }
        double boost = 0;
        // Split hairpins move their splits as well as their means: no extrapolation.
        if (!lastMove.empty() && !extrapolated && !split) {
            double along = 0, last = 0;
            for (std::size_t c = 0; c < move.size(); ++c) {
                along += move[c] * lastMove[c];
                last += lastMove[c] * lastMove[c];
            }
            const double ratio = last > 0 ? along / last : 0;
            if (std::fabs(ratio) < 0.5) boost = ratio / (1 - ratio);
        }
        extrapolated = boost != 0;
        lastMove.swap(move);
        s.T_bi = bank_i + boost * lastMove[0];
        s.T_bo = bank_o + boost * lastMove[1];
        if (!single)
            for (std::size_t k = 0; k < s.nodes.size(); ++k) {
                s.nodes[k].T_bi = next[k][0] + boost * lastMove[2 * k + 2];
                s.nodes[k].T_bo = next[k][1] + boost * lastMove[2 * k + 3];
            }
    }
    if (s.steps > limit && !split && !single && !refined() && turnedAt > limit - 10)
        return solve(N, single, start, true);
    if (s.steps > limit) {
        const std::string why("the hairpins' bulk means did not settle in " + std::to_string(limit) +
                 " steps: hairpin " + std::to_string(worst + 1) + "'s still move by " +
                 sixDigits(moved) + " K, more than 1e-9 K" +
                 // A turn among the last steps is one that goes on: the reason it does not settle.
                 (turnedAt > limit - 10 ? "; hairpin " + std::to_string(turned + 1) + "'s " +
                                              (turnedStream == Stream::Inner ? "inner" : "annulus") +
                                              " flow changes regime from one step to the next"
                                        : std::string()));
        const Marks marks = inletInputs | bit(ExchangerInput::HairpinCount);
        // One set of properties has no split: it turns regime at the bank's means for good.
        if (single && !refined() && turnedAt > limit - 10) throw NoFixedPoint(why, marks);
        fail(why, marks);
    }
    double Q = 0;
    for (const Node& h : s.nodes)
        Q += h.g * (h.T_i_in - h.T_o_in);
    s.Q = Q;
    if (!refined()) {
        // Classic's mass flows per unit area: ρ·v times each stream's flow area.
        const Hydraulics& h = s.nodes[0].step.hydraulics;
        s.m_dot_i = *h.inner.m_dot * b_.inner_branches;
        s.m_dot_o = *h.annulus.m_dot * b_.annulus_branches;
    }
    return s;
}


// The target's measure of a bank: its duty for a duty, the target stream's change for an outlet;
// the target reached where it is at least the target's own.
double progress(const ExchangerInputs& in, const Solution& s) {
    if (in.asked == Asked::InnerOutlet) return std::fabs(s.T_i_out - in.T_i_in);
    if (in.asked == Asked::AnnulusOutlet) return std::fabs(s.T_o_out - in.T_o_in);
    return std::fabs(s.Q);
}
double wanted(const ExchangerInputs& in) {
    if (in.asked == Asked::InnerOutlet) return std::fabs(in.target - in.T_i_in);
    if (in.asked == Asked::AnnulusOutlet) return std::fabs(in.target - in.T_o_in);
    return in.target;
}

// The stream's ΔP through each branch, friction and returns apart, and its pumping power.
struct Drops {
    Maybe friction, returns, dP, power;
};
Drops drops(const Bank& bank, const Solution& s, Stream stream, double K,
            std::vector<HairpinRow>& rows) {
    const bool inner = stream == Stream::Inner;
    const int branches = inner ? bank.bankInputs().inner_branches : bank.bankInputs().annulus_branches;
    const double m_dot = (inner ? s.m_dot_i : s.m_dot_o) / branches;
    std::vector<double> friction(static_cast<std::size_t>(branches)),
        returns(static_cast<std::size_t>(branches));
    double power = 0;
    bool valued = true;
    for (std::size_t k = 0; k < s.nodes.size(); ++k) {
        const Node& h = s.nodes[k];
        const Step& step = h.step;
        Maybe leg;
        double density = 0, velocity = 0;
        if (step.refined) {
            const StreamResult& r = (*step.refined)[stream];
            leg = r.hydraulics.dP;
            density = r.bulk.density;
            velocity = r.velocity;
        } else {
            leg = inner ? step.hydraulics.inner.dP : step.hydraulics.annulus.dP;
            // A split hairpin's legs: each part's friction over its share.
            double sum = 0;
            for (const Part& part : h.parts) {
                const Maybe d = inner ? part.step.hydraulics.inner.dP : part.step.hydraulics.annulus.dP;
                if (!d) leg.reset();
                if (!leg) break;
                sum += part.share * *d;
            }
            if (leg && !h.parts.empty()) leg = sum;
            density = step.road.props.density;
            velocity = inner ? h.v_i : h.v_o;
        }
        if (!leg) {
            valued = false;
            continue;
        }
        const double legs = 2 * *leg, back = K * density * velocity * velocity / 2;
        const std::size_t j = static_cast<std::size_t>(inner ? h.inner : h.annulus);
        friction[j] += legs;
        returns[j] += back;
        (inner ? rows[k].dP_i : rows[k].dP_o) = legs + back;
        power += (legs + back) * m_dot / density;
    }
    if (!valued) return {};
    std::size_t largest = 0;
    for (std::size_t j = 1; j < friction.size(); ++j)
        if (friction[j] + returns[j] > friction[largest] + returns[largest]) largest = j;
    return {friction[largest], returns[largest], friction[largest] + returns[largest], power};
}

void unsignZero(double& x) {
    x += 0.0;
}

// The result of a settled bank.
BankResult resultOf(Bank& bank, const Solution& s, const Numbers& numbers) {
    const ExchangerInputs& in = bank.inputs();
    const BankInputs& b = bank.bankInputs();
    Exchange& x = bank.exchange();
    const int N = static_cast<int>(s.nodes.size());
    BankResult r;
    r.hairpins = N;
    r.leg_length = b.leg_length;
    r.inner_branches = b.inner_branches;
    r.annulus_branches = b.annulus_branches;
    r.whole = exchanging::resultFor(x);
    ExchangerResult& w = r.whole;
    w.Q = std::fabs(s.Q);
    w.T_i_out = s.T_i_out;
    w.T_o_out = s.T_o_out;
    w.C_i = s.C_i;
    w.C_o = s.C_o;
    w.m_dot_i = s.m_dot_i;
    w.m_dot_o = s.m_dot_o;
    w.c_p_i = s.C_i / s.m_dot_i;
    w.c_p_o = s.C_o / s.m_dot_o;
    const double C_min = std::fmin(s.C_i, s.C_o);
    w.C_r = C_min / std::fmax(s.C_i, s.C_o);
    double A_i = 0, A_o = 0, T_w_i = 0, T_w_o = 0;
    r.rows.resize(s.nodes.size());
    for (std::size_t k = 0; k < s.nodes.size(); ++k) {
        const Node& h = s.nodes[k];
        HairpinRow& row = r.rows[k];
        row.hairpin = static_cast<int>(k) + 1;
        row.inner_branch = h.inner + 1;
        row.annulus_branch = h.annulus + 1;
        row.T_i_in = h.T_i_in;
        row.T_i_out = h.T_i_out;
        row.T_o_in = h.T_o_in;
        row.T_o_out = h.T_o_out;
        row.T_bi = h.T_bi;
        row.T_bo = h.T_bo;
        row.Q = std::fabs(h.g * (h.T_i_in - h.T_o_in));
        row.C_i = h.C_i;
        row.C_o = h.C_o;
        row.UA = h.UA;
        for (std::size_t j = 0; j + 1 < h.parts.size(); ++j) {
            const Part& after = h.parts[j + 1];
            row.splits.push_back({row.splits.empty() ? h.parts[0].share : row.splits.back().at + h.parts[j].share,
                                  after.T_i_in, in.arrangement == Arrangement::Counterflow ? after.T_o_out : after.T_o_in});
        }
        const double a_i = 2 * (h.step.refined ? h.step.refined->A_i : h.step.road.Ai);
        const double a_o = 2 * (h.step.refined ? h.step.refined->A_o : h.step.road.Ao);
        row.Ui = h.UA / a_i;
        row.Uo = h.UA / a_o;
        if (h.step.refined) {
            row.T_w_i = h.step.refined->inner.T_w;
            row.T_w_o = h.step.refined->annulus.T_w;
        }
        A_i += a_i;
        A_o += a_o;
        T_w_i += row.T_w_i;
        T_w_o += row.T_w_o;
        w.UA += h.UA;
        for (double* d : {&row.T_i_in, &row.T_i_out, &row.T_o_in, &row.T_o_out, &row.Q, &row.T_w_i,
                          &row.T_w_o})
            unsignZero(*d);
    }
    w.NTU = w.UA / C_min;
    const double dT = std::fabs(in.T_i_in - in.T_o_in);
    w.effectiveness = dT > 0 ? w.Q / (C_min * dT) : effectiveness(in.arrangement, w.NTU, w.C_r);
    w.Ui = w.UA / A_i;
    w.Uo = w.UA / A_o;
    w.A_o = A_o;
    w.T_bi = (in.T_i_in + s.T_i_out) / 2;
    w.T_bo = (in.T_o_in + s.T_o_out) / 2;
    if (bank.refined()) {
        w.T_w_i = T_w_i / N;
        w.T_w_o = T_w_o / N;
        w.refined = s.nodes[0].step.refined;
    } else {
        w.road = s.nodes[0].step.road;
    }
    w.steps = s.steps;
    w.L_i = w.L_o = 2 * N * b.leg_length;
    w.profile = {in.arrangement, w.L_i, in.T_i_in, in.T_o_in, s.C_i, s.C_o, w.UA};
    // The log mean of the bank's ends: hot in against cold out and the other end in counterflow.
    const bool counter = in.arrangement == Arrangement::Counterflow;
    const double end1 = in.T_i_in - (counter ? s.T_o_out : in.T_o_in);
    const double end2 = s.T_i_out - (counter ? in.T_o_in : s.T_o_out);
    // Of the ends' differences whichever stream is the hotter: the LMTD is positive.
    if (w.Q != 0 && end1 * end2 > 0) w.LMTD = logMeanDifference(std::fabs(end1), std::fabs(end2));

    const double D = numbers[at(Field::e1)] / 1000;
    r.K_return_i = tubeReturnK(D, numbers[at(Field::e_i)] / 1000);
    r.K_return_o = annulusReturnK;
    r.returns_i = N / b.inner_branches;
    r.returns_o = N / b.annulus_branches;
    const Drops inner = drops(bank, s, Stream::Inner, r.K_return_i, r.rows);
    const Drops annulus = drops(bank, s, Stream::Annulus, r.K_return_o, r.rows);
    r.dP_i_friction = inner.friction;
    r.dP_i_returns = inner.returns;
    r.dP_o_friction = annulus.friction;
    r.dP_o_returns = annulus.returns;
    w.dP_i = inner.dP;
    w.dP_o = annulus.dP;
    w.P_i = inner.power;
    w.P_o = annulus.power;
    if (hasWall(x.configuration)) {
        const double D_o = numbers[at(Field::e3)] / 1000;
        // Classic's tube is steel; the refined models' of the material's density, with its tubes
        // and their fins.
        const RefinedStreams* streams = bank.streams();
        const double density = streams ? entry(streams->material).density : steelDensity;
        const Bundle bundle = streams ? streams->bundle : Bundle{};
        const double section = bundle.tubes * (annulusArea(D, D_o) + bundle.fins * bundle.height * bundle.thickness);
        r.metal_mass = density * section * w.L_i;
    }
    for (double* d : {&w.Q, &w.T_i_out, &w.T_o_out, &w.NTU, &w.effectiveness, &w.UA, &w.Ui, &w.Uo,
                      &w.T_bi, &w.T_bo, &w.T_w_i, &w.T_w_o})
        unsignZero(*d);
    for (Maybe* m : {&w.dP_i, &w.dP_o, &w.P_i, &w.P_o, &r.dP_i_friction, &r.dP_i_returns,
                     &r.dP_o_friction, &r.dP_o_returns})
        if (*m) **m += 0.0;
    return r;
}

// Every temperature of the bank where its stream's fluid holds (the refined models).
void checkTemperatures(const Bank& bank, const RefinedStreams& streams, const BankResult& r) {
    const Marks marks = inletInputs | (isSizing(bank.inputs().asked) ? bit(ExchangerInput::Target)
                                                                     : bit(ExchangerInput::HairpinCount));
    for (const HairpinRow& row : r.rows)
        for (const auto& [stream, T] : {std::pair{Stream::Inner, row.T_i_out},
                                        std::pair{Stream::Annulus, row.T_o_out}})
            checkRange(stream, streams[stream].medium, T,
                       std::string(theStream(stream)) + " leaves hairpin " +
                           std::to_string(row.hairpin) + " at",
                       marks | bit(stream, StreamInput::Fluid));
}

Maybe noValue(const BankResult&); // the construction's line, a word

BankResult bankOf(Bank& bank, const Numbers& numbers, const RefinedStreams* streams) {
    const ExchangerInputs& in = bank.inputs();
    const BankInputs& b = bank.bankInputs();
    Exchange& x = bank.exchange();
    if (in.balance || (streams && (streams->inner.flow == Flow::Balance ||
                                   streams->annulus.flow == Flow::Balance)))
        fail("a flow from the energy balance is the straight exchanger's: a bank of hairpins takes "
             "each stream's velocity or mass flow",
             bit(ExchangerInput::Construction) | bit(Stream::Inner, StreamInput::Flow) |
                 bit(Stream::Annulus, StreamInput::Flow));
    if (streams)
        for (const Stream st : {Stream::Inner, Stream::Annulus})
            checkRange(st, (*streams)[st].medium, st == Stream::Inner ? in.T_i_in : in.T_o_in,
                       std::string(theStream(st)) + " enters at",
                       bit(st, StreamInput::Fluid) |
                           bit(st == Stream::Inner ? ExchangerInput::T_i_in : ExchangerInput::T_o_in));
    BankResult r;
    if (!isSizing(in.asked)) {
        // One set of properties first: its temperatures are where the hairpins' own start.
        std::optional<Solution> one;
        try {
            one = bank.solve(b.hairpin_count, true);
        } catch (const NoFixedPoint&) {
        }
        const Solution s = bank.solve(b.hairpin_count, false, one ? &*one : nullptr);
        r = resultOf(bank, s, numbers);
        if (one)
            r.single = {std::fabs(one->Q), one->T_i_out, one->T_o_out, one->T_bi, one->T_bo, b.hairpin_count};
        else
            r.single.settled = false;
    } else {
        exchanging::checkTarget(x);
        const int m = std::lcm(b.inner_branches, b.annulus_branches);
        const double t = wanted(in);
        // The smallest multiple of m whose bank reaches the target, by `single` or hairpin by
        // hairpin; the bank found and the one of m fewer hairpins beside it.
        struct Found {
            Solution bank, fewer;
        };
        const auto search = [&](bool single, int estimate, const Solution* seed) {
            // Every bank rated is kept, each the start of the next; hi and lo index the last ones
            // reaching and not reaching the target (−1: none yet), so that none is copied.
            std::vector<Solution> kept;
            int hi = -1, lo = -1;
            int n_hi = 0, n_lo = 0;
            int n = std::clamp((estimate + m - 1) / m * m, m, largestBank / m * m);
            kept.push_back(bank.solve(n, single, seed));
            const auto rate = [&](int count) -> const Solution& {
                kept.push_back(bank.solve(count, single, &kept.back()));
                return kept.back();
            };
            // The bank of c hairpins, the last kept, on its side of the target: whether it
            // reaches it.
            const auto keep = [&](int c, const Solution& sc) {
                const bool reaches = progress(in, sc) >= t;
                (reaches ? hi : lo) = static_cast<int>(kept.size()) - 1;
                (reaches ? n_hi : n_lo) = c;
                return reaches;
            };
            if (keep(n, kept.back())) {
                // Down by steps that double until a bank falls short, or none is left.
                for (int step = m;; step *= 2) {
                    const int c = n_hi - step;
                    if (c < m) {
                        n_lo = 0;
                        break;
                    }
                    if (!keep(c, rate(c))) break;
                }
            } else {
                for (int step = m;; step *= 2) {
                    if (n_lo == largestBank / m * m)
                        fail("Target: a bank of " + std::to_string(n_lo) + " hairpins does not reach it (" +
                                 (in.asked == Asked::Duty ? "Q = " + sixDigits(std::fabs(kept[std::size_t(lo)].Q)) + " W"
                                  : in.asked == Asked::InnerOutlet
                                      ? "T_i,out = " + sixDigits(kept[std::size_t(lo)].T_i_out) + " °C"
                                      : "T_o,out = " + sixDigits(kept[std::size_t(lo)].T_o_out) + " °C") +
                                 "): the program builds banks of at most " +
                                 std::to_string(largestBank) + " hairpins",
                             bit(ExchangerInput::Target));
                    const int c = std::min(n_lo + step, largestBank / m * m);
                    if (keep(c, rate(c))) break;
                }
            }
            // Halving between the two, in whole multiples of m.
            while (n_hi - n_lo > m) {
                const int c = (n_lo + n_hi) / 2 / m * m;
                keep(c, rate(c));
            }
            Found found{std::move(kept[std::size_t(hi)]), {}};
            if (lo >= 0) found.fewer = std::move(kept[std::size_t(lo)]);
            return found;
        };
        // The estimate: the straight exchanger's sizing in legs, two a hairpin.
        int estimate = m;
        if (t > 0) {
            double legs = 0;
            if (b.straight_legs) {
                legs = *b.straight_legs;
            } else {
                ExchangerInputs straight = in;
                straight.balance.reset();
                Numbers n = numbers;
                n[at(Field::L_i)] = n[at(Field::L_o)] = b.leg_length;
                legs = (streams ? exchange(x.model, x.configuration, n, *streams, straight)
                                : exchange(x.configuration, x.fluid, n, straight))
                           .scale;
            }
            const double hairpins = std::ceil(legs / 2);
            if (hairpins > largestBank)
                fail("Target: the bank needs about " + sixDigits(hairpins) +
                         " hairpins (rated with one set of properties at its bulk means), more "
                         "than the " +
                         std::to_string(largestBank) + " the program builds",
                     bit(ExchangerInput::Target) | bit(ExchangerInput::LegLength));
            estimate = static_cast<int>(hairpins);
        }
        if (t == 0) {
            // No duty needs no hairpin: the bank of m rated for its rates, then emptied.
            r = resultOf(bank, bank.solve(m, false), numbers);
            ExchangerResult& w = r.whole;
            r.hairpins = 0;
            r.rows.clear();
            r.returns_i = r.returns_o = 0;
            r.hairpins_needed = 0;
            w.Q = w.UA = w.NTU = w.effectiveness = w.L_i = w.L_o = w.A_o = 0;
            w.T_i_out = in.T_i_in;
            w.T_o_out = in.T_o_in;
            w.T_bi = in.T_i_in;
            w.T_bo = in.T_o_in;
            w.LMTD.reset();
            for (Maybe* d : {&w.dP_i, &w.dP_o, &w.P_i, &w.P_o, &r.dP_i_friction, &r.dP_i_returns,
                             &r.dP_o_friction, &r.dP_o_returns, &r.metal_mass})
                if (*d) *d = 0.0;
            w.profile = {in.arrangement, 0, in.T_i_in, in.T_o_in, w.C_i, w.C_o, 0};
            r.single = {0, in.T_i_in, in.T_o_in, in.T_i_in, in.T_o_in, 0};
            exchanging::checkFinite(w);
            return r;
        }
        // One set of properties first, cheap; its bank is where the hairpins' own search starts.
        std::optional<Found> one;
        try {
            one = search(true, estimate, nullptr);
        } catch (const NoFixedPoint&) {
        }
        const Found stepwise = one ? search(false, static_cast<int>(one->bank.nodes.size()), &one->bank)
                                   : search(false, estimate, nullptr);
        r = resultOf(bank, stepwise.bank, numbers);
        const int N = r.hairpins;
        const double d_hi = progress(in, stepwise.bank);
        const double d_lo = stepwise.fewer.nodes.empty() ? 0 : progress(in, stepwise.fewer);
        const int n_lo = static_cast<int>(stepwise.fewer.nodes.size());
        const double needed = n_lo + (N - n_lo) * (t - d_lo) / (d_hi - d_lo);
        r.hairpins_needed = needed;
        r.over_design = (N - needed) / needed;
        if (one)
            r.single = {std::fabs(one->bank.Q), one->bank.T_i_out, one->bank.T_o_out, one->bank.T_bi,
                        one->bank.T_bo, static_cast<int>(one->bank.nodes.size())};
        else
            r.single.settled = false;
    }
    exchanging::checkFinite(r.whole);
    // The bank's own numbers and its rows, as the exchange's.
    for (const HairpinRow& row : r.rows)
        for (const double v : {row.T_i_in, row.T_i_out, row.T_o_in, row.T_o_out, row.Q, row.C_i,
                               row.C_o, row.Ui, row.Uo, row.UA, row.dP_i, row.dP_o, row.T_w_i, row.T_w_o})
            if (!std::isfinite(v))
                fail("hairpin " + std::to_string(row.hairpin) + " has " + roundTripText(v) +
                         " among its numbers: the bank has no finite result at these inputs",
                     inletInputs);
    for (const BankQuantity& q : bankQuantities)
        if (q.value != noValue)
            if (const Maybe v = q.value(r); v && !std::isfinite(*v))
                fail(std::string(q.name) + " is " + roundTripText(*v) +
                         ": the bank has no finite result at these inputs",
                     inletInputs);
    if (streams) checkTemperatures(bank, *streams, r);
    return r;
}

ExchangerInputs prepared(const ExchangerInputs& typed) {
    ExchangerInputs in = typed;
    for (double* d : {&in.T_i_in, &in.T_o_in, &in.target, &in.target_2})
        unsignZero(*d);
    if (in.targetText.empty()) in.targetText = roundTripText(in.target);
    return in;
}
Maybe noValue(const BankResult&) {
    return std::nullopt;
}
template <int BankResult::*member> Maybe count(const BankResult& r) {
    return static_cast<double>(r.*member);
}
template <double BankResult::*member> Maybe number(const BankResult& r) {
    return r.*member;
}
template <Maybe BankResult::*member> Maybe maybe(const BankResult& r) {
    return r.*member;
}
Maybe singleQ(const BankResult& r) {
    return r.single.settled ? Maybe(r.single.Q) : std::nullopt;
}
Maybe singleCount(const BankResult& r) {
    return r.single.settled ? Maybe(r.single.hairpins) : std::nullopt;
}

} // namespace

void rememberingProperties(Medium& m) {
    struct Slot {
        std::uint64_t owner = 0, bits = 0;
        fluids::State state;
    };
    constexpr int bitsOfSlots = 10; // 1,024 slots: both streams' temperatures of a few steps
    static std::atomic<std::uint64_t> media{0};
    const std::uint64_t owner = ++media;
    m.properties = [fluid = std::move(m.properties), owner](double T) {
        thread_local std::vector<Slot> slots(std::size_t(1) << bitsOfSlots);
        const auto bits = std::bit_cast<std::uint64_t>(T);
        // Fibonacci hashing: the top bits of the product spread temperatures a few ulps apart.
        Slot& slot = slots[((bits ^ owner) * 0x9E3779B97F4A7C15ull) >> (64 - bitsOfSlots)];
        if (slot.owner == owner && slot.bits == bits) return slot.state;
        const fluids::State state = fluid(T);
        slot = {owner, bits, state};
        return state;
    };
}

const std::array<BankQuantity, 18> bankQuantities{{
    {"construction", "Built as", "", "A bank of hairpins: two legs each, joined by return bends.",
     noValue},
    {"hairpins", "Hairpins", "", "The bank's hairpins: as typed, or the fewest that reach the target.",
     count<&BankResult::hairpins>},
    {"leg_length", "Leg", "m", "One straight leg; a hairpin heats over two.",
     number<&BankResult::leg_length>},
    {"inner_branches", "Inner branches", "", "Parallel branches of the inner stream, ṁ_i/n each.",
     count<&BankResult::inner_branches>},
    {"annulus_branches", "Annulus branches", "", "Parallel branches of the annulus stream, ṁ_o/n each.",
     count<&BankResult::annulus_branches>},
    {"hairpins_needed", "Hairpins needed", "",
     "The count a real number of hairpins would need: the duty interpolated between the counts "
     "around it.",
     maybe<&BankResult::hairpins_needed>, true},
    {"over_design", "Over-design", "",
     "(hairpins − needed)/needed: how much the whole count exceeds what the target needs.",
     maybe<&BankResult::over_design>, true},
    {"dP_i_friction", "ΔP_i, legs", "Pa", "Friction of the inner stream's legs, through one branch.",
     maybe<&BankResult::dP_i_friction>},
    {"dP_i_returns", "ΔP_i, returns", "Pa",
     "The inner tube's return bends, K_i·ρv²/2 each, through one branch.",
     maybe<&BankResult::dP_i_returns>},
    {"K_return_i", "K of a tube return", "",
     "Crane TP-410: close-pattern return bend, K = 50·f_T, f_T fully turbulent at the tube's "
     "roughness.",
     number<&BankResult::K_return_i>},
    {"returns_i", "Tube returns", "", "Return bends an inner branch passes: one a hairpin.",
     count<&BankResult::returns_i>},
    {"dP_o_friction", "ΔP_o, legs", "Pa", "Friction of the annulus stream's legs, through one branch.",
     maybe<&BankResult::dP_o_friction>},
    {"dP_o_returns", "ΔP_o, returns", "Pa",
     "The annulus's returns and connections, K_o·ρv²/2 a hairpin, through one branch.",
     maybe<&BankResult::dP_o_returns>},
    {"K_return_o", "K of an annulus return", "",
     "Kern, Process Heat Transfer: one velocity head a hairpin.", number<&BankResult::K_return_o>},
    {"returns_o", "Annulus returns", "", "Returns an annulus branch passes: one a hairpin.",
     count<&BankResult::returns_o>},
    {"metal_mass", "Metal", "kg",
     "The inner tube's metal over the bank's legs, ρ·π/4·(D_o₁² − D_i₁²)·2·N·leg; none "
     "without a wall thickness.",
     maybe<&BankResult::metal_mass>},
    {"Q_single", "Q, one set of properties", "W",
     "The same bank rated with every hairpin at the bank's bulk means, as a straight exchanger "
     "is rated.",
     singleQ},
    {"hairpins_single", "Hairpins, one set of properties", "",
     "The count the same target needs with every hairpin at the bank's bulk means.", singleCount,
     true},
}};

bool shows(const BankQuantity& q, const BankResult& r) {
    return !q.sizingOnly || isSizing(r.whole.asked);
}

Quantity quantityOf(const BankQuantity& q) {
    return quantityOfUnit(q.unit).value_or(Quantity::None);
}

std::string_view unitOf(const BankQuantity& q, UnitSystem units) {
    return units == UnitSystem::SI ? q.unit : unitText(quantityOf(q), units);
}

std::string copiedValue(const BankQuantity& q, const BankResult& r, UnitSystem units) {
    if (q.value == noValue) return std::string(constructionText(Construction::Hairpins));
    const Maybe v = q.value(r);
    return v ? roundTripText(fromSI(quantityOf(q), units, *v)) : std::string();
}

std::string shownValue(const BankQuantity& q, const BankResult& r, UnitSystem units) {
    if (q.value == noValue) return std::string(constructionText(Construction::Hairpins));
    const Maybe v = q.value(r);
    return v ? sixDigits(fromSI(quantityOf(q), units, *v)) : std::string("—");
}

std::string bankTable(const BankResult& r, UnitSystem units) {
    std::string out;
    for (const BankQuantity& q : bankQuantities)
        if (shows(q, r)) appendCopyLine(out, q.name, copiedValue(q, r, units), unitOf(q, units));
    return out;
}

std::string hairpinTable(const BankResult& r, UnitSystem units) {
    std::string out = "hairpin\tinner branch\tannulus branch";
    for (const HairpinColumn& c : hairpinColumns)
        out += '\t' + std::string(c.header) + " (" + std::string(unitText(c.quantity, units)) + ")";
    out += '\n';
    for (const HairpinRow& row : r.rows) {
        out += std::to_string(row.hairpin) + '\t' + std::to_string(row.inner_branch) + '\t' +
               std::to_string(row.annulus_branch);
        for (const HairpinColumn& c : hairpinColumns) {
            out += '\t';
            appendRoundTrip(out, fromSI(c.quantity, units, row.*c.value));
        }
        out += '\n';
    }
    return out;
}

std::optional<Construction> constructionOf(std::string_view text) {
    for (std::size_t i = 0; i < constructionTexts.size(); ++i)
        if (text == constructionTexts[i]) return static_cast<Construction>(i);
    return std::nullopt;
}

bool usesHairpins(const ExchangerTexts& texts) {
    return texts.construction != constructionText(Construction::StraightPipes);
}

BankInputs readBankInputs(const ExchangerTexts& texts, Asked asked) {
    if (!constructionOf(texts.construction))
        fail(nameOf(ExchangerInput::Construction) + ": \"" + texts.construction + "\" is neither \"" +
                 std::string(constructionTexts[0]) + "\" nor \"" +
                 std::string(constructionTexts[1]) + "\"",
             bit(ExchangerInput::Construction));
    BankInputs b;
    b.leg_length = readNumber(texts.leg_length, nameOf(ExchangerInput::LegLength),
                              bit(ExchangerInput::LegLength));
    if (!(b.leg_length > 0 && std::isfinite(b.leg_length)))
        fail(nameOf(ExchangerInput::LegLength) + ": a leg must be a positive finite length in m, here " +
                 roundTripText(b.leg_length),
             bit(ExchangerInput::LegLength));
    if (!isSizing(asked))
        b.hairpin_count = readCount(texts.hairpin_count, ExchangerInput::HairpinCount, "the count of hairpins");
    b.inner_branches = readCount(texts.inner_branches, ExchangerInput::InnerBranches, "the count of branches");
    b.annulus_branches =
        readCount(texts.annulus_branches, ExchangerInput::AnnulusBranches, "the count of branches");
    for (const auto& [e, n] : {std::pair{ExchangerInput::InnerBranches, b.inner_branches},
                               std::pair{ExchangerInput::AnnulusBranches, b.annulus_branches}}) {
        if (!isSizing(asked) && b.hairpin_count % n != 0)
            fail(nameOf(e) + ": " + std::to_string(n) + " branches do not divide the " +
                     std::to_string(b.hairpin_count) +
                     " hairpins: each branch must pass as many hairpins as the others",
                 bit(e) | bit(ExchangerInput::HairpinCount));
    }
    if (std::lcm(b.inner_branches, b.annulus_branches) > largestBank)
        fail(nameOf(ExchangerInput::InnerBranches) + " and " + nameOf(ExchangerInput::AnnulusBranches) +
                 ": the fewest hairpins both divide, " +
                 std::to_string(std::lcm(b.inner_branches, b.annulus_branches)) + ", are more than " +
                 std::to_string(largestBank),
             bit(ExchangerInput::InnerBranches) | bit(ExchangerInput::AnnulusBranches));
    return b;
}

double fullyTurbulentFactor(double D, double roughness) {
    const double e = roughness > 0 ? roughness : commercialSteel;
    const double root = 2 * std::log10(3.7 * D / e);
    return 1 / (root * root);
}

double tubeReturnK(double D, double roughness) {
    return 50 * fullyTurbulentFactor(D, roughness);
}

BankResult bank(const InputTexts& in, const ExchangerTexts& texts) {
    const std::optional<Stream> balance =
        in.model == Model::Classic
            ? std::nullopt
            : balanceStream(flowOf(in.streams.inner.flow), flowOf(in.streams.annulus.flow));
    const ExchangerInputs inputs = readExchangerInputs(texts, balance);
    const BankInputs b = readBankInputs(texts, inputs.asked);
    // The legs take the place of the typed lengths, and the bank finds its own means.
    Inputs view = in.view();
    for (const Field f : {Field::L_i, Field::L_o, Field::T_bi, Field::T_bo})
        view[f] = "0";
    if (in.model == Model::Classic)
        return bank(in.configuration, in.fluid, readNumbers(view), inputs, b);
    const Numbers numbers = readNumbers(view, unreadFields(in.streams));
    return bank(in.model, in.configuration, numbers, readStreams(in.streams, in.material, in.bundle), inputs, b);
}

BankResult bank(int configuration, std::string_view fluid, const Numbers& numbers,
                const ExchangerInputs& inputs, const BankInputs& b) {
    Bank x(Model::Classic, configuration, fluid, numbers, nullptr, prepared(inputs), b);
    return bankOf(x, numbers, nullptr);
}

BankResult bank(Model model, int configuration, const Numbers& numbers,
                const RefinedStreams& streams, const ExchangerInputs& inputs, const BankInputs& b) {
    if (model == Model::Classic)
        fail("the classic model takes the fluid menu's fluid, not the streams' own", 0);
    Bank x(model, configuration, {}, numbers, &streams, prepared(inputs), b);
    return bankOf(x, numbers, &streams);
}

} // namespace thermal
