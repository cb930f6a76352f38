/*
 * Finds one stream's mass flow from the energy balance, m = Q / (c_p·|T_out − T_in|), when that
 * stream's flow choice asks for it. balanceStream picks the stream from the two flow choices. The
 * exchanging checks refuse setups that leave the balance no duty or no outlet to work from.
 * startBalance seeds the unknown flow from the other stream, and each balanceAt step recomputes it
 * from the step's duty, records its relative move and updates the capacity rates. withFoundFlow
 * writes the found flow back into the stream texts as a mass flow.
 */
#include "thermal/balance.h"

#include "thermal/number.h"

#include <cmath>
#include <limits>

namespace thermal {

std::optional<Stream> balanceStream(std::optional<Flow> inner, std::optional<Flow> annulus) {
    // Both streams cannot be balanced, because one known flow is needed to balance against; the
    // failure marks both flow inputs.
    if (inner == Flow::Balance && annulus == Flow::Balance)
        throw Failure(
            std::string(captionOf(inputId({Stream::Inner, StreamInput::Flow}))) + " and " +
                std::string(captionOf(inputId({Stream::Annulus, StreamInput::Flow}))) +
                ": only one stream's flow can come from the energy balance; the other "
                "stream's flow is what it balances",
            bit(Stream::Inner, StreamInput::Flow) | bit(Stream::Annulus, StreamInput::Flow));
    if (inner == Flow::Balance) return Stream::Inner;
    if (annulus == Flow::Balance) return Stream::Annulus;
    return std::nullopt;
}

double balanceFlow(double Q, double c_p, double T_in, double T_out) {
    // fabs lets the stream be either hot or cold. Example: Q 1000 W, c_p 4000 J/(kg·K), 60 → 40 °C
    // gives 1000 / (4000·20) = 0.0125 kg/s. Equal temperatures would divide by zero, which
    // checkBalance refuses beforehand.
    return Q / (c_p * std::fabs(T_out - T_in));
}

StreamsTexts withFoundFlow(StreamsTexts streams, const ExchangerResult& r) {
    // The texts come in by value and go back unchanged when no stream was balanced.
    if (!r.balance) return streams;
    StreamTexts& s = streams[*r.balance];
    // Switching the flow choice to mass flow makes the found value read back as an entered mass
    // flow.
    s.flow = flowTexts[static_cast<std::size_t>(Flow::MassFlow)];
    s.mass_flow = roundTripText(*r.balance == Stream::Inner ? r.m_dot_i : r.m_dot_o);
    return streams;
}

namespace exchanging {
namespace {

double inletOf(const ExchangerInputs& in, Stream s) {
    return s == Stream::Inner ? in.T_i_in : in.T_o_in;
}

} // namespace

void checkBalance(const Exchange& x) {
    const ExchangerInputs& in = x.in;
    const Stream b = *in.balance;
    const std::string word(streamWord(b));
    const std::string target2(exchangerInputName(ExchangerInput::Target2));
    const Marks flow = bit(b, StreamInput::Flow);
    // in.balance must be set here, since it is dereferenced. The flow is found together with a
    // length, so any mode that does not size is refused.
    if (!isSizing(in.asked))
        fail(std::string(exchangerInputName(ExchangerInput::Mode)) +
                 ": the energy balance finds the " + word +
                 " stream's flow with the length: ask for a length",
             bit(ExchangerInput::Mode) | flow);
    // The balanced stream's outlet is held in target_2, so the asked target cannot be that same
    // outlet.
    if (targetStream(in.asked) == b)
        fail(std::string(exchangerInputName(ExchangerInput::Mode)) + ": the " + word +
                 " stream's outlet is " + target2 +
                 " where its flow comes from the energy balance: ask for the " +
                 std::string(streamWord(otherStream(b))) + " outlet or a duty",
             bit(ExchangerInput::Mode) | flow);
    const double T_in = inletOf(in, b);
    const Marks marks = bit(ExchangerInput::Target2);
    if (!std::isfinite(in.target_2))
        fail(target2 + ": the " + word + " outlet must be a finite number, here " +
                 roundTripText(in.target_2),
             marks);
    // An outlet equal to the inlet leaves |ΔT| at 0 in balanceFlow.
    if (in.target_2 == T_in)
        fail(target2 + ": the " + word +
                 " stream's temperatures do not move (its outlet is its inlet, " +
                 roundTripText(T_in) + " °C): no flow of it takes a duty",
             marks | bit(b == Stream::Inner ? ExchangerInput::T_i_in : ExchangerInput::T_o_in));
    if (!x.hot) return; // equal inlets: the target's refusal says no heat flows
    const bool hot = b == *x.hot;
    // The hot stream's outlet must fall below its inlet and the cold one's must rise above it.
    if (hot ? in.target_2 > T_in : in.target_2 < T_in)
        fail(target2 + ": the " + word + " stream is the " + (hot ? "hot" : "cold") +
                 " one: its outlet must lie " + (hot ? "below" : "above") + " its inlet, " +
                 roundTripText(T_in) + " °C",
             marks);
}

void checkBalancedDuty(const Exchange& x) {
    const ExchangerInputs& in = x.in;
    const std::optional<Stream> a = targetStream(in.asked);
    // With an outlet target, a target equal to that stream's inlet means no duty; with a duty
    // target, a value of 0 W means the same.
    const bool still = a ? in.target == inletOf(in, *a) : in.target == 0;
    if (!still) return;
    const std::string balanced(streamWord(*in.balance));
    fail(std::string(a ? (*a == Stream::Inner ? "Target T_i,out" : "Target T_o,out") : "Target Q") +
             ": " +
             (a ? "the " + std::string(streamWord(*a)) + " stream's temperatures do not move"
                : std::string("a duty of 0 W")) +
             ": the energy balance finds no " + balanced + " flow without a duty",
         bit(ExchangerInput::Target));
}

void startBalance(const Exchange& x, Numbers& numbers, RefinedStreams& streams) {
    const Stream b = *x.in.balance;
    RefinedStream& balanced = b == Stream::Inner ? streams.inner : streams.annulus;
    // A flow that is already positive is kept. Otherwise the other stream's flow choice, mass flow
    // and velocity are copied as a starting guess.
    if (balanced.mass_flow > 0) return;
    const RefinedStream& other = streams[otherStream(b)];
    balanced.flow = other.flow;
    balanced.mass_flow = other.mass_flow;
    const auto velocity = [](Stream s) {
        return static_cast<std::size_t>(s == Stream::Inner ? Field::v_i : Field::v_o);
    };
    numbers[velocity(b)] = numbers[velocity(otherStream(b))];
}

void balanceAt(Step& s, Exchange& x) {
    const Stream b = *x.in.balance;
    const StreamResult& road = (*s.refined)[b];
    // c_p is taken at the balanced stream's bulk mean for this step, so m follows the step's
    // refined properties.
    const double m = balanceFlow(s.Q, road.bulk.specific_heat, inletOf(x.in, b), x.in.target_2);
    if (!(m > 0 && std::isfinite(m)))
        fail("the energy balance gives the " + std::string(streamWord(b)) + " stream a flow of " +
                 sixDigits(m) + " kg/s (Q = " + sixDigits(s.Q) +
                 " W, c_p = " + sixDigits(road.bulk.specific_heat) +
                 " J/(kg·K) at its bulk mean): it must be a positive finite number",
             bit(ExchangerInput::Target) | bit(ExchangerInput::Target2));
    double& found = x.balance->mass_flow;
    // Relative change from the stored flow, e.g. 0.0125 → 0.0130 kg/s gives 0.04. It is infinity
    // when no positive flow has been stored yet.
    x.balance->moved =
        found > 0 ? std::fabs(m - found) / found : std::numeric_limits<double>::infinity();
    found = m;
    (b == Stream::Inner ? s.C_i : s.C_o) = m * road.bulk.specific_heat;
    s.C_r = std::fmin(s.C_i, s.C_o) / std::fmax(s.C_i, s.C_o);
}

} // namespace exchanging
} // namespace thermal
