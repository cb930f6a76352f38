/*
 * Names the two streams' inputs and reads the texts a stream is described by. The input list's
 * entries for each stream are checked at compile time to share one key and label after the
 * stream's prefix, so the key and label of any stream input are read from the inner entries alone.
 * StreamTexts gives each input's text by StreamInput, `reads` says which inputs a stream's fluid
 * and flow make it use, and `unreadFields` marks the velocity fields that a mass flow or a
 * balanced flow leaves unused.
 */
#include "thermal/streams.h"

#include <utility>

namespace thermal {
namespace {

using fluids::Kind;

std::size_t index(Stream s) { return static_cast<std::size_t>(s); }

constexpr std::array<std::string_view, 2> streamKeys{"inner", "annulus"};

// The list of inputs names a stream's input after its stream's key and captions it after the
// stream ("inner_mass_flow", "Inner mass flow (kg/s)"): the input's key and label are what follows.
constexpr std::string_view afterStream(std::string_view text)
{
    // With no '_' or ' ' in the text, find_first_of gives npos, and npos + 1 wraps to 0, so the
    // whole text comes back. "inner_mass_flow" gives "mass_flow".
    return text.substr(text.find_first_of("_ ") + 1);
}

constexpr bool listedAlike()
{
    for (const Stream s : {Stream::Inner, Stream::Annulus})
        for (int i = 0; i < streamInputCount; ++i) {
            const InputEntry& e = inputEntry(inputId({s, StreamInput(i)}));
            const InputEntry& inner = inputEntry(inputId({Stream::Inner, StreamInput(i)}));
            const std::string_view key = streamKeys[static_cast<std::size_t>(s)];
            // The first '_' of the name and the first ' ' of the caption must both fall right
            // after the key ("Annulus mass flow": the space sits at 7, the size of "annulus"), and
            // what follows must match the inner entry's.
            if (!e.name.starts_with(key) || e.name.find('_') != key.size() || e.caption.find(' ') != key.size()
                || afterStream(e.name) != afterStream(inner.name) || afterStream(e.caption) != afterStream(inner.caption))
                return false;
        }
    return true;
}
static_assert(listedAlike(), "inputList: each stream's inputs named and captioned alike, after the stream");


} // namespace

std::optional<Model> modelOf(std::string_view t)
{
    // A text's position in modelTexts is taken as its Model value; a text not listed gives
    // nullopt.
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
    if (t == flowTexts[2]) return Flow::Balance;
    return std::nullopt;
}

std::string_view streamKey(Stream s) { return streamKeys[index(s)]; }
std::string_view streamInputKey(StreamInput i) { return afterStream(nameOf(inputId({Stream::Inner, i}))); }
std::string_view streamInputLabel(StreamInput i) { return afterStream(captionOf(inputId({Stream::Inner, i}))); }

std::string& StreamTexts::operator[](StreamInput i)
{
    // Both overloads share the const one's switch.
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
    // Only a StreamInput value outside the listed cases reaches this line, and it gets the fluid
    // text.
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
    // An unknown fluid yields an empty kind, which never equals Kind::Own, so the fluid's own
    // properties are not read.
    default: return kind == Kind::Own;
    }
}

StreamsTexts startingStreams(std::string_view fluid)
{
    StreamsTexts s;
    s.inner.fluid = s.annulus.fluid = std::string(fluid);
    return s;
}

Marks unreadFields(std::optional<Flow> inner, std::optional<Flow> annulus)
{
    const auto unread = [](std::optional<Flow> f) {
        return f == Flow::MassFlow || f == Flow::Balance;
    };
    // An unknown flow text (nullopt) marks no velocity as unread.
    return (unread(inner) ? bit(Field::v_i) : 0) | (unread(annulus) ? bit(Field::v_o) : 0);
}

Marks unreadFields(const StreamsTexts& texts)
{
    return unreadFields(flowOf(texts.inner.flow), flowOf(texts.annulus.flow));
}

} // namespace thermal
