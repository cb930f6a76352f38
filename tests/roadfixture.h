#pragma once
// Field texts by name, as a user would type them, and one calculation of them.

#include "thermal/overall.h"

#include <map>
#include <stdexcept>
#include <string>

namespace fixture {

using Texts = std::map<std::string, std::string>;

// `texts` with some fields typed anew.
inline Texts with(Texts texts, const Texts& changes)
{
    for (const auto& [name, text] : changes)
        texts[name] = text;
    return texts;
}

// What the fields hold, as a press would read them; fields not in `texts` are empty.
inline thermal::InputTexts inputs(int configuration, const char* fluid, const Texts& texts)
{
    thermal::InputTexts in;
    in.configuration = configuration;
    in.fluid = fluid;
    for (int i = 0; i < thermal::fieldCount; ++i) {
        const auto field = static_cast<thermal::Field>(i);
        if (const auto it = texts.find(std::string(thermal::fieldName(field))); it != texts.end())
            in[field] = it->second;
    }
    return in;
}

// The field the program calls `name` ("v_i", "e2").
inline thermal::Field fieldNamed(const std::string& name)
{
    for (int i = 0; i < thermal::fieldCount; ++i)
        if (thermal::fieldName(thermal::Field(i)) == name)
            return thermal::Field(i);
    throw std::invalid_argument("no field " + name);
}

// A press of "Calculate Properties" in `configuration` with `fluid`.
inline thermal::Road run(int configuration, const char* fluid, const Texts& texts)
{
    return thermal::calculate(inputs(configuration, fluid, texts).view());
}

} // namespace fixture
