#pragma once
// The model a calculation takes, and each stream's own inputs as the user types them: its fluid,
// pressure, glycol fraction, how its flow is given and, for a fluid of the user's own, its
// properties. Kept as texts, like the fields, so that a case file holds them character for
// character. The Classic model reads none of them.

#include "thermal/field.h"
#include "thermal/fluids/fluid.h"
#include "thermal/inputs.h"
#include "thermal/stream.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace thermal {

enum class Model : std::uint8_t { Classic, Refined, RefinedWithEntrance, Textbook };
inline constexpr int modelCount = 4;
// The model menu's texts, in Model's order.
inline constexpr std::array<std::string_view, modelCount> modelTexts{
    "Classic", "Refined", "Refined with entrance effects",
    "Textbook (fully developed, no wall correction)"};
constexpr std::string_view text(Model m) { return modelTexts[static_cast<std::size_t>(m)]; }
// The model whose menu text is `text`; none for any other text.
std::optional<Model> modelOf(std::string_view text);
constexpr bool hasEntranceEffects(Model m) { return m == Model::RefinedWithEntrance; }

// How a stream's flow is given: by the main window's velocity field, by its mass flow, or left to
// the Exchanger window's energy balance (balance.h), which finds it from the other stream's duty
// and this stream's two temperatures.
enum class Flow : std::uint8_t { Velocity, MassFlow, Balance };
inline constexpr std::array<std::string_view, 3> flowTexts{"Velocity (main window)", "Mass flow",
                                                           "From the energy balance"};
std::optional<Flow> flowOf(std::string_view text);

// A stream's own inputs (StreamInput) and their marks, bit(Stream, StreamInput), are in the list
// of every input (inputs.h).

// "inner", "annulus": the case file's key of a stream, and its widgets' prefix ("inner_").
std::string_view streamKey(Stream s);
// The case file's key of an input, and its widget's name after the prefix: "mass_flow".
std::string_view streamInputKey(StreamInput i);
// What the Streams window calls an input: "mass flow (kg/s)".
std::string_view streamInputLabel(StreamInput i);

// A stream's inputs as typed, every text kept exactly (UTF-8).
struct StreamTexts {
    std::string fluid{fluids::text(fluids::Kind::Water)};
    std::string pressure{"1.01325"}; // bar
    std::string fraction{"30"};      // glycol mass fraction, %
    std::string flow{flowTexts[0]};
    std::string mass_flow;           // kg/s
    std::string density, viscosity, specific_heat, conductivity; // "Fluid of your own"

    std::string& operator[](StreamInput i);
    const std::string& operator[](StreamInput i) const;
    bool operator==(const StreamTexts&) const = default;
};

struct StreamsTexts {
    StreamTexts inner, annulus;

    StreamTexts& operator[](Stream s) { return s == Stream::Inner ? inner : annulus; }
    const StreamTexts& operator[](Stream s) const { return s == Stream::Inner ? inner : annulus; }
    bool operator==(const StreamsTexts&) const = default;
};

// Whether the refined models read input `i` of a stream typed as `texts`: the fluid and the flow
// always, the pressure for water and air, the fraction for the glycol solutions,
// the mass flow when the flow is given by it, the four properties for a fluid of the user's own.
// An input that is not read may hold anything.
bool reads(const StreamTexts& texts, StreamInput i);

// The streams as they start: both of `fluid` (the fluid menu's text, "Air" or "Water"), at
// 1 atm, 30 %, flowing at the main window's velocities. A case whose streams are these was never
// given streams of its own.
StreamsTexts startingStreams(std::string_view fluid);

// The main window's fields that the refined models do not read for `texts`: the velocity of each
// stream whose flow is given by its mass flow or found by the energy balance (marked as
// bit(Field)).
Marks unreadFields(const StreamsTexts& texts);
// The same for streams whose flows are given as `inner` and `annulus`.
Marks unreadFields(std::optional<Flow> inner, std::optional<Flow> annulus);

} // namespace thermal
