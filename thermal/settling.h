#pragma once
// Inside the exchange (exchanger.h): one step of its fixed point, the road and the heat-capacity
// rates at a pair of bulk means with the ε-NTU exchange they give, and the iteration that settles
// the bulk means (with the refined models, the wall temperatures and a sizing's length with them).
// The sizing (sizing.h) and the exchange's result (exchanger.cpp) are made from these steps.

#include "thermal/exchanger.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace thermal::exchanging {

// The fixed point of the bulk means: settled when both move by less than this in a step.
inline constexpr double settled = 1e-9; // K
inline constexpr int maxSteps = 100;
// The refined models: the bulk means with the wall temperatures (and, when sizing, the length)
// settle together, at most in this many steps; the length when it moves by less than this part of
// itself.
inline constexpr int refinedSteps = 200;
inline constexpr double lengthSettled = 1e-12;

[[noreturn]] inline void fail(const std::string& message, Marks fields) {
    throw Failure(message, fields);
}

// What one step of the iteration finds at a pair of bulk means.
struct Step {
    Road road;
    Hydraulics hydraulics;
    std::optional<RefinedRoad> refined; // the refined models' road instead of `road`
    double at = 1; // the multiple of the typed lengths the road was taken at
    double UA_typed; // W/K of the typed lengths: 1/R, or the typed Uo times A_o
    double C_i, C_o, C_r, UA, NTU, effectiveness, Q, T_i_out, T_o_out;
    double scale;   // of the typed lengths
    bool reachable; // a sizing: some length gives its target at these means
};

struct Exchange {
    int configuration;
    std::string_view fluid;
    Numbers numbers; // T_bi and T_bo hold the means of the step
    const ExchangerInputs& in;
    std::optional<Stream> hot;
    // The refined models: the streams, the wall temperatures of the last road (where the next
    // one's iteration starts), and the multiple of the typed lengths the next road is taken at,
    // which a refined sizing without entrance effects iterates with the bulk means (with them,
    // the typed lengths are one section, and the road stays at them).
    Model model = Model::Classic;
    const RefinedStreams* streams = nullptr;
    std::optional<WallStart> walls;
    double at = 1;
    bool iteratesLength = false;
    // A flow from the energy balance (balance.h): the flow the last step found (0 before the
    // first), and the part of itself it moved by in that step.
    struct Balanced {
        double mass_flow = 0;
        double moved = 0;
    };
    std::optional<Balanced> balance;

    bool refined() const { return model != Model::Classic; }

    // +1 where the inner stream gives the heat, −1 where it takes it.
    double innerSign() const { return hot == Stream::Inner ? 1.0 : -1.0; }
    double dT() const { return std::fabs(in.T_i_in - in.T_o_in); }
    bool counter() const { return in.arrangement == Arrangement::Counterflow; }
};

// The road at the means `T_bi`, `T_bo` and the typed lengths (the refined models: x.at times
// them), its heat-capacity rates and C_r, with the rates and the UA of those lengths checked
// positive: what a rating and a sizing both start from.
Step rates(Exchange& x, double T_bi, double T_bo);

// A result with a number that is not finite is no result: inputs of a size no exchange has
// (inlets near the largest doubles) carry inf or nan through the arithmetic.
void checkFinite(const ExchangerResult& r);

// A result begun with what was asked of which exchange, as the straight exchanger's and the
// bank's both begin: the model, configuration and fluid, the arrangement and question, the
// inlets, the balanced stream, the hot one and whether Uo was typed.
ExchangerResult resultFor(const Exchange& x);

// The outlets of the duty s.Q with the rates of `s`.
void outlets(Step& s, const Exchange& x);

// The failure of an iteration that did not settle in `limit` steps.
[[noreturn]] void unsettled(const Exchange& x, int limit, double T_bi, double T_bo,
                            double lengthMoves, bool regimeTurns);

// The fixed point of the bulk means from (T_bi, T_bo), each step found by `at`.
template <class At> Step settle(Exchange& x, double T_bi, double T_bo, int& steps, const At& at) {
    Regime last = Regime::Laminar, last1 = Regime::Laminar;
    bool regimeTurns = false; // between the last two steps
    const int limit = x.refined() ? refinedSteps : maxSteps;
    double lengthMoves = 0; // the last step's change of the length, a part of it
    for (steps = 1; steps <= limit; ++steps) {
        Step s = at(T_bi, T_bo);
        const Regime regime = s.refined ? s.refined->inner.regime : s.road.regime;
        const Regime regime1 = s.refined ? s.refined->annulus.regime : s.road.regime1;
        regimeTurns = steps > 1 && (regime != last || regime1 != last1);
        last = regime;
        last1 = regime1;
        const double next_i = (x.in.T_i_in + s.T_i_out) / 2;
        const double next_o = (x.in.T_o_in + s.T_o_out) / 2;
        // A refined sizing takes its next road at the length this step needs (UA is
        // proportional to it: the length settles with the means); a duty of 0 needs none, and
        // has no road there.
        bool lengthSteady = true;
        if (x.iteratesLength && s.reachable && s.scale > 0 && std::isfinite(s.scale)) {
            lengthMoves = std::fabs(s.scale - s.at) / s.at;
            lengthSteady = lengthMoves <= lengthSettled;
            x.at = s.scale;
        }
        const bool flowSteady = !x.balance || x.balance->moved <= 1e-12; // flowSettled (balance.h)
        if (std::fabs(next_i - T_bi) < settled && std::fabs(next_o - T_bo) < settled &&
            lengthSteady && flowSteady)
            return s;
        T_bi = next_i;
        T_bo = next_o;
    }
    unsettled(x, limit, T_bi, T_bo, lengthMoves, regimeTurns);
}

// The rating at `multiple` times the typed lengths, settled from (T_bi, T_bo).
Step rating(Exchange& x, double T_bi, double T_bo, double multiple, int& steps);

} // namespace thermal::exchanging
