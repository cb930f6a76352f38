#include "thermal/streams.h"

#include <utility>

namespace thermal {
namespace {

using fluids::Kind;

std::size_t index(Stream s) { return static_cast<std::size_t>(s); }
std::size_t index(StreamInput i) { return static_cast<std::size_t>(i); }

constexpr std::array<std::string_view, 2> streamKeys{"inner", "annulus"};
constexpr std::array<std::string_view, streamInputCount> inputKeys{
    "fluid",     "pressure",  "fraction",      "flow",         "mass_flow",
    "density",   "viscosity", "specific_heat", "conductivity",
};
constexpr std::array<std::string_view, streamInputCount> inputLabels{
    "fluid",
    "pressure (bar)",
    "glycol mass fraction (%)",
    "flow given as",
    "mass flow (kg/s)",
    "density (kg/m³)",
    "viscosity (Pa·s)",
    "specific heat (J/(kg·K))",
    "conductivity (W/(m·K))",
};


} // namespace

std::optional<Model> modelOf(std::string_view t)
{
    for (int i = 0; i < modelCount; ++i)
        if (modelTexts[static_cast<std::size_t>(i)] == t)
            return static_cast<Model>(i);
    return std::nullopt;
}

std::optional<Flow> flowOf(std::string_view t)
{
    if (t == flowTexts[0])
        return Flow::Velocity;
    if (t == flowTexts[1])
        return Flow::MassFlow;
    return std::nullopt;
}

std::string_view streamKey(Stream s) { return streamKeys[index(s)]; }
std::string_view streamInputKey(StreamInput i) { return inputKeys[index(i)]; }
std::string_view streamInputLabel(StreamInput i) { return inputLabels[index(i)]; }

std::string& StreamTexts::operator[](StreamInput i)
{
    return const_cast<std::string&>(std::as_const(*this)[i]);
}

const std::string& StreamTexts::operator[](StreamInput i) const
{
    switch (i) {
    case StreamInput::Fluid: return fluid;
    case StreamInput::Pressure: return pressure;
    case StreamInput::Fraction: return fraction;
    case StreamInput::Flow: return flow;
    case StreamInput::MassFlow: return mass_flow;
    case StreamInput::Density: return density;
    case StreamInput::Viscosity: return viscosity;
    case StreamInput::SpecificHeat: return specific_heat;
    case StreamInput::Conductivity: return conductivity;
    }
    return fluid;
}

bool reads(const StreamTexts& texts, StreamInput i)
{
    const std::optional<Kind> kind = fluids::kindOf(texts.fluid);
    switch (i) {
    case StreamInput::Fluid:
    case StreamInput::Flow: return true;
    case StreamInput::Pressure: return kind && fluids::readsPressure(*kind);
    case StreamInput::Fraction: return kind && fluids::hasFraction(*kind);
    case StreamInput::MassFlow: return flowOf(texts.flow) == Flow::MassFlow;
    default: return kind == Kind::Own;
    }
}

StreamsTexts startingStreams(std::string_view fluid)
{
    StreamsTexts s;
    s.inner.fluid = s.annulus.fluid = std::string(fluid);
    return s;
}

std::uint64_t unreadFields(std::optional<Flow> inner, std::optional<Flow> annulus)
{
    return (inner == Flow::MassFlow ? bit(Field::v_i) : 0) | (annulus == Flow::MassFlow ? bit(Field::v_o) : 0);
}

std::uint64_t unreadFields(const StreamsTexts& texts)
{
    return unreadFields(flowOf(texts.inner.flow), flowOf(texts.annulus.flow));
}

} // namespace thermal
