#pragma once
// Field texts by name, as a user would type them, and one calculation of them.

#include "thermal/overall.h"

#include <map>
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

// A press of "Calculate Properties" in `configuration` with `fluid`; fields not in `texts` are
// empty.
inline thermal::Road run(int configuration, const char* fluid, const Texts& texts)
{
    thermal::Inputs in;
    in.configuration = configuration;
    in.fluid = fluid;
    for (int i = 0; i < thermal::fieldCount; ++i) {
        const auto field = static_cast<thermal::Field>(i);
        const auto it = texts.find(std::string(thermal::fieldName(field)));
        if (it != texts.end())
            in[field] = it->second;
    }
    return thermal::calculate(in);
}

} // namespace fixture
