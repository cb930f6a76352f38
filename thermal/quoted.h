#pragma once
// How messages name a text: between double quotes, as typed ("Water", "fast"), in the thermal
// library and in the windows alike.

#include <string>
#include <string_view>

namespace thermal {

// `text` between double quotes: "Water".
inline std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

} // namespace thermal
