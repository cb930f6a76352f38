#include "thermal/fluids/fluid.h"

#include "thermal/failure.h"
#include "thermal/sweep.h"

#include <cmath>
#include <string>

namespace thermal::fluids {
namespace {

std::string quoted(Kind k) { return "\"" + std::string(text(k)) + "\""; }

void checkOwn(const OwnProperties& own) {
    const auto positive = [](double x, const char* name) {
        if (!(x > 0 && std::isfinite(x)))
            throw Failure(quoted(Kind::Own) + ": the " + name + " must be a positive number, here \"" +
                          roundTripText(x) + "\"");
    };
    positive(own.density, "density");
    positive(own.viscosity, "viscosity");
    positive(own.specific_heat, "specific heat");
    positive(own.conductivity, "conductivity");
}

} // namespace

std::optional<Kind> kindOf(std::string_view t) {
    for (int i = 0; i < kindCount; ++i)
        if (kindTexts[static_cast<std::size_t>(i)] == t) return static_cast<Kind>(i);
    return std::nullopt;
}

State properties(const Fluid& fluid, double T, std::string_view) {
    if (fluid.kind != Kind::Own)
        throw Failure(quoted(fluid.kind) + ": not available yet"); // the other fluids come next
    checkOwn(fluid.own);
    const OwnProperties& o = fluid.own;
    return {T, o.density, o.viscosity, o.specific_heat, o.conductivity,
            o.viscosity * o.specific_heat / o.conductivity};
}

Range range(const Fluid& fluid) {
    if (fluid.kind != Kind::Own) throw Failure(quoted(fluid.kind) + ": not available yet");
    checkOwn(fluid.own);
    return {-HUGE_VAL, HUGE_VAL};
}

std::string rangeText(const Fluid&) { return "any temperature"; }

} // namespace thermal::fluids
