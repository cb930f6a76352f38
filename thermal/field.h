#pragma once
// The fields the user types into, as the calculation names and marks them (their enumerators and
// lines in the list of every input, inputs.h).

#include "thermal/inputs.h"

namespace thermal {

// Every fluid property comes from the mean of the two bulk temperatures: a step that fails on a
// property marks both.
inline constexpr Marks temperatureFields = bit(Field::T_bi) | bit(Field::T_bo);

} // namespace thermal
