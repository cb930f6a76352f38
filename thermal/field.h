#pragma once
// The fields the user types into, as the calculation names and marks them.

#include <cstdint>

namespace thermal {

// Eight in the first stage, up to eight in the form.
enum class Field : std::uint8_t { L_i, L_o, e_i, e_o, T_bi, T_bo, v_i, v_o, e1, e2, e3, e4, e5, e6, e7, e8 };
inline constexpr int fieldCount = 16;

constexpr std::uint64_t bit(Field f) { return std::uint64_t{1} << static_cast<unsigned>(f); }

// Every fluid property comes from the mean of the two bulk temperatures: a step that fails on a
// property marks both.
inline constexpr std::uint64_t temperatureFields = bit(Field::T_bi) | bit(Field::T_bo);

} // namespace thermal
