#pragma once
// A flow from the energy balance: where one stream's flow is "From the energy balance"
// (Flow::Balance), the Exchanger is given both of that stream's temperatures (its inlet, and its
// outlet in the second target, target_2) and the other stream's flow, inlet and outlet target or
// duty. The other stream's duty Q then fixes the balanced stream's flow,
//     ṁ = Q / (c_p·|T_out − T_in|),
// with c_p at that stream's bulk mean (T_in + T_out)/2, and the sizing finds the length. The flow
// is iterated with the bulk means and the wall temperatures (settling.h): each step's road takes
// the flow the step before found, and the exchange has settled when the flow moves by less than
// flowSettled of itself too. The first step's road takes the other stream's typed velocity or
// mass flow for it, so that it starts where the exchanger's flows are of a size.

#include "thermal/exchanger.h"
#include "thermal/settling.h"
#include "thermal/streams.h"

#include <optional>

namespace thermal {

// The stream whose flow comes from the energy balance, for flows given as `inner` and `annulus`;
// none where neither's does. Throws Failure, marking both flows, where both do: each balances the
// other, and nothing gives either.
std::optional<Stream> balanceStream(std::optional<Flow> inner, std::optional<Flow> annulus);

// ṁ = Q/(c_p·|T_out − T_in|), kg/s: the flow that takes the duty Q, W, from T_in to T_out, °C.
double balanceFlow(double Q, double c_p, double T_in, double T_out);

// `streams` with the flow the exchange `r` found from the energy balance given as that stream's
// mass flow (its shortest round-trip text), for a calculation that needs a flow of its own (the
// command line's main part); `streams` as they are where `r` found none.
StreamsTexts withFoundFlow(StreamsTexts streams, const ExchangerResult& r);

namespace exchanging {

// The balanced flow has settled when it moves by less than this part of itself in a step.
inline constexpr double flowSettled = 1e-12;

// Refuses a question the balance cannot answer, in the order a user reads the window: a rating
// (the balance finds its flow for a length), a target on the balanced stream's own outlet (that is
// Target 2), a Target 2 that is not finite, at the inlet (the stream's temperatures do not move),
// or on the wrong side of it, and a duty of 0 (nothing to balance).
void checkBalance(const Exchange& x);
// Refuses, after the target's own checks, a target that moves no heat: an outlet target at its
// inlet or a duty of 0, which leave the energy balance no flow to find.
void checkBalancedDuty(const Exchange& x);

// The road of the step's first bulk means: the balanced stream at the other's velocity or mass
// flow, where no flow has been found yet. Changes `numbers` (the velocity field) and `streams`.
void startBalance(const Exchange& x, Numbers& numbers, RefinedStreams& streams);

// The flow of the duty s.Q at the means of step `s`: kept for the next step's road, and the
// balanced stream's C = ṁ·c_p and C_r of the step made from it.
void balanceAt(Step& s, Exchange& x);

} // namespace exchanging
} // namespace thermal
