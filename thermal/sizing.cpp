#include "thermal/sizing.h"

#include "thermal/balance.h"
#include "thermal/number.h"

namespace thermal::exchanging {
namespace {

// A computed bound in six significant digits, rounded towards `target` where the nearest six
// digits would cross it: the message says the target is at or beyond the bound, and so must the
// digits it shows.
std::string boundText(double bound, double target) {
    std::string shown = sixDigits(bound);
    const double read = readNumber(shown);
    const bool crosses = target >= bound ? read > target : read < target;
    if (!crosses || !std::isfinite(bound) || bound == 0) return shown;
    // One unit of the sixth digit towards the target, from the digits the nearest rounding gave.
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(bound))) - 5);
    return sixDigits(target >= bound ? read - unit : read + unit);
}

// "Target T_i,out", "Target T_o,out" or "Target Q": what a failure of the target names.
std::string targetName(Asked a) {
    switch (a) {
    case Asked::InnerOutlet:
        return "Target T_i,out";
    case Asked::AnnulusOutlet:
        return "Target T_o,out";
    default:
        return "Target Q";
    }
}

// The endless exchanger: the limit of every length at its own bulk means, what a target out of
// reach is refused by.
Step endlessAt(Exchange& x, double T_bi, double T_bo) {
    Step s = rates(x, T_bi, T_bo);
    s.effectiveness = largestEffectiveness(x.in.arrangement, s.C_r);
    s.Q = s.effectiveness * std::fmin(s.C_i, s.C_o) * x.dT();
    outlets(s, x);
    return s;
}

// A sizing: the duty the target asks for, the outlets it gives and, where some length reaches
// it at these means, that length.
Step sizeAt(Exchange& x, double T_bi, double T_bo) {
    const ExchangerInputs& in = x.in;
    Step s = rates(x, T_bi, T_bo);
    if (const std::optional<Stream> stream = targetStream(in.asked)) {
        const double C = *stream == Stream::Inner ? s.C_i : s.C_o;
        const double T_in = *stream == Stream::Inner ? in.T_i_in : in.T_o_in;
        s.Q = C * std::fabs(in.target - T_in);
    } else {
        s.Q = in.target;
    }
    // The other stream's duty gives the balanced stream its flow.
    if (x.balance) balanceAt(s, x);
    const double C_min = std::fmin(s.C_i, s.C_o);
    s.effectiveness = s.Q / (C_min * x.dT());
    s.reachable = x.counter() ? s.effectiveness < 1 : s.effectiveness * (1 + s.C_r) < 1;
    outlets(s, x);
    // The target stream leaves at the target itself, not at what Q/C gives back from it.
    if (in.asked == Asked::InnerOutlet)
        s.T_i_out = in.target;
    else if (in.asked == Asked::AnnulusOutlet)
        s.T_o_out = in.target;
    // The balanced stream too, at its second target.
    if (in.balance) (*in.balance == Stream::Inner ? s.T_i_out : s.T_o_out) = in.target_2;
    if (!s.reachable) return s;
    s.NTU = transferUnits(in.arrangement, s.effectiveness, s.C_r);
    s.UA = s.NTU * C_min;
    s.scale = s.UA / s.UA_typed * s.at;
    return s;
}

// The refusal of a target that no length reaches with the rates of `s`, which put it at or
// beyond the bound they give.
[[noreturn]] void outOfReach(const Exchange& x, const Step& s) {
    const ExchangerInputs& in = x.in;
    const std::string name = targetName(in.asked);
    const Marks marks = bit(ExchangerInput::Target);
    const double C_min = std::fmin(s.C_i, s.C_o);
    const double Q_max = largestEffectiveness(x.in.arrangement, s.C_r) * C_min * x.dT();
    const double mixed = (s.C_i * in.T_i_in + s.C_o * in.T_o_in) / (s.C_i + s.C_o);
    const std::optional<Stream> stream = targetStream(in.asked);
    if (!stream)
        fail(name + ": the largest possible duty is " + boundText(Q_max, in.target) + " W (" +
                 (x.counter() ? "counterflow: C_min·(T_hot,in − T_cold,in)"
                              : "parallel flow: both streams at the mixed temperature " +
                                    sixDigits(mixed) + " °C") +
                 "); " + in.targetText + " W is at or above it",
             marks);
    const std::string word(streamWord(*stream));
    const std::string other(streamWord(otherStream(*stream)));
    if (!x.counter())
        fail(name + ": parallel flow brings the " + word +
                 " stream at most to the mixed temperature (C_i·T_i,in + C_o·T_o,in)/(C_i + "
                 "C_o) = " +
                 boundText(mixed, in.target) + " °C",
             marks);
    const double C = *stream == Stream::Inner ? s.C_i : s.C_o;
    const double T_in = *stream == Stream::Inner ? in.T_i_in : in.T_o_in;
    if (C == C_min)
        fail(name + ": counterflow brings the " + word + " stream at most to the " + other +
                 " inlet, " + roundTripText(*stream == Stream::Inner ? in.T_o_in : in.T_i_in) + " °C",
             marks);
    const double bound = T_in + (*stream == x.hot ? -1 : 1) * C_min * x.dT() / C;
    fail(name + ": counterflow brings the " + word + " stream at most to " +
             boundText(bound, in.target) + " °C, where the " + other +
             " stream, of the smaller heat-capacity rate, leaves at the " + word + " inlet, " +
             roundTripText(T_in) + " °C",
         marks);
}

// Whether the target lies at or beyond what the rates of `s` reach.
bool beyond(const Exchange& x, const Step& s) {
    const double Q_max = largestEffectiveness(x.in.arrangement, s.C_r) * std::fmin(s.C_i, s.C_o) * x.dT();
    const std::optional<Stream> stream = targetStream(x.in.asked);
    if (!stream) return x.in.target >= Q_max;
    const double C = *stream == Stream::Inner ? s.C_i : s.C_o;
    const double T_in = *stream == Stream::Inner ? x.in.T_i_in : x.in.T_o_in;
    return C * std::fabs(x.in.target - T_in) >= Q_max;
}

} // namespace

Step sizeExchange(Exchange& x, int& steps) {
    const ExchangerInputs& in = x.in;
    const auto endless = [&] {
        int endlessSteps = 0;
        // The rates do not depend on the length: the endless exchanger's roads at the typed one.
        x.at = 1;
        x.iteratesLength = false;
        if (x.balance) x.balance->moved = 0; // the endless exchanger keeps the flow found
        return settle(x, in.T_i_in, in.T_o_in, endlessSteps,
                      [&](double t_i, double t_o) { return endlessAt(x, t_i, t_o); });
    };
    Step s;
    try {
        s = settle(x, in.T_i_in, in.T_o_in, steps,
                   [&](double t_i, double t_o) { return sizeAt(x, t_i, t_o); });
    } catch (const Failure&) {
        std::optional<Step> bound;
        try {
            bound = endless();
        } catch (const Failure&) {
        }
        if (bound && beyond(x, *bound)) outOfReach(x, *bound);
        throw;
    }
    if (s.reachable) return s;
    const Step bound = endless();
    // The bound of the endless exchanger where the target lies beyond it, as it does but for
    // exchanges whose means move the bound across it; then the bound at the sizing's own means.
    outOfReach(x, beyond(x, bound) ? bound : s);
}

void checkTarget(const Exchange& x) {
    const ExchangerInputs& in = x.in;
    const std::string name = targetName(in.asked);
    const Marks marks = bit(ExchangerInput::Target);
    if (!std::isfinite(in.target))
        fail(name + ": the target must be a finite number, here " + roundTripText(in.target), marks);
    if (!x.hot)
        fail(name + ": no length gives it with equal inlets, T_i,in = T_o,in = " + roundTripText(in.T_i_in) +
                 " °C: no heat flows",
             marks | inletInputs);
    const std::optional<Stream> stream = targetStream(in.asked);
    if (!stream) {
        if (in.target < 0)
            fail(name +
                     ": the duty is the heat from the hot stream to the cold one and cannot be "
                     "negative, here " +
                     in.targetText + " W",
                 marks);
        return;
    }
    const bool hot = *stream == *x.hot;
    const double T_in = *stream == Stream::Inner ? in.T_i_in : in.T_o_in;
    if (hot ? in.target > T_in : in.target < T_in)
        fail(name + ": the " + std::string(streamWord(*stream)) + " stream is the " +
                 (hot ? "hot" : "cold") + " one: its outlet must lie " + (hot ? "below" : "above") +
                 " its inlet, " + roundTripText(T_in) + " °C",
             marks);
}

} // namespace thermal::exchanging
