#pragma once
// Inside the exchange (exchanger.h): the length for an outlet temperature or a duty, and the
// refusal of a target that no length reaches.

#include "thermal/settling.h"

namespace thermal::exchanging {

// Refuses a target that cannot be asked for: one that is not finite, any with equal inlets, a
// negative duty, an outlet on the wrong side of its inlet.
void checkTarget(const Exchange& x);

// The sizing settled at its own bulk means. A target that no length reaches there is refused
// with the bound of the endless exchanger, whose means have settled too; where the sizing's steps
// fail or do not settle on their way to a target beyond that bound, the bound is the failure.
Step sizeExchange(Exchange& x, int& steps);

} // namespace thermal::exchanging
