#pragma once
// The models of the calculation: the program's own ("Classic": one fluid at the mean of the two
// bulk temperatures, exactly as overall.h calculates it) and the refined ones, in which each
// stream has its own fluid at its own temperature and pressure, the annulus its own correlations,
// the heat passes over the heated length min(L_i, L_o), and the wall's temperature corrects
// each Nusselt number. "Refined with entrance effects" adds what the flow gains over a heated
// length that is not long beside the diameter.
// "Textbook (fully developed, no wall correction)" goes the
// same road with the textbooks' correlations (textbook.h): no wall correction, no entrance effects.
//
// calculate(model, inputs, streams) is one whole press for any model, from the texts. The refined
// road itself, refinedRoad(), takes numbers already read and each stream's fluid already made, so
// that the exchanger and the sweeps can call it point after point with other bulk temperatures
// and lengths.
//
// Failures are thermal::Failure (failure.h), marked as everywhere: bit(Field) for the main
// window's fields, and bit(Stream, StreamInput) for the streams' own inputs.

#include "thermal/bundle.h"
#include "thermal/convection.h"
#include "thermal/fluids/fluid.h"
#include "thermal/hydraulics.h"
#include "thermal/number.h"
#include "thermal/overall.h"
#include "thermal/streams.h"
#include "thermal/validity.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace thermal {

// A stream's inputs as numbers.
struct StreamNumbers {
    fluids::Fluid fluid;
    double pressure_bar = 1.01325; // as typed; fluid.pressure holds it in Pa
    Flow flow = Flow::Velocity;
    double mass_flow = 0; // kg/s; Flow::MassFlow only
};

// Reads the inputs of stream `s` that the refined models read, in the window's order. Throws
// Failure naming the stream and the input ("Inner mass flow (kg/s): …") and marking it, at the
// first that is not what it must be: an unknown fluid or flow, a text that is not a number, a
// pressure or an own property that is not a positive finite number, a fraction that is not finite.
// The numbers are typed in `units`, and read in SI.
StreamNumbers readStream(Stream s, const StreamTexts& texts, UnitSystem units = UnitSystem::SI);

// How the wall's temperature corrects a stream's Nusselt number (correlations.h).
enum class WallCorrection : std::uint8_t { None, Liquid, Gas };

// What the road needs of a stream's fluid: its properties at a temperature, the range where they
// hold, its correction and how messages name it. medium() makes it for every fluid a user can
// pick; the tests make fluids of their own with properties in closed form.
struct Medium {
    std::string name; // as messages name it: "\"Water\" at 1.01325 bar", "\"Ethylene glycol–water\" at 30 %"
    WallCorrection correction = WallCorrection::None;
    fluids::Range range;
    bool readsPressure = false; // whether it reads the stream's pressure (its boiling point moves)
    bool readsFraction = false; // whether it reads the stream's glycol fraction
    // The properties at T °C; throws Failure where they do not hold.
    std::function<fluids::State(double T)> properties;
};

// A stream as the road takes it: its fluid and how its flow is given.
struct RefinedStream {
    Medium medium;
    Flow flow = Flow::Velocity;
    double mass_flow = 0; // kg/s; Flow::MassFlow only
};
struct RefinedStreams {
    RefinedStream inner, annulus;
    // And the tube between them, made once with them: its material, whose k the wall term and the
    // fins take.
    Material material = defaultMaterial;
    // The tubes the inner stream splits over equally, each the form's inner tube, and their fins
    // in the annulus stream (bundle.h): one bare tube, the double pipe, unless given.
    Bundle bundle;
    const RefinedStream& operator[](Stream s) const { return s == Stream::Inner ? inner : annulus; }
};

// The stream `s` given by `numbers`, its fluid from fluids/. Throws Failure, marking the pressure
// and the fraction, where the fluid holds at no temperature at them.
RefinedStream refinedStream(Stream s, const StreamNumbers& numbers);

// The material the tube material's menu lists as `text`. Throws Failure naming the input and
// marking it for a text the menu does not list.
Material readMaterial(std::string_view text);

// Both streams from their texts, read (readStream) and made (refinedStream), the inner first,
// then the tube's material (readMaterial), then the bundle (readBundle): what a caller that goes
// the road point after point makes once.
RefinedStreams readStreams(const StreamsTexts& texts, std::string_view material = defaultMaterialText,
                           const BundleTexts& bundle = {}, UnitSystem units = UnitSystem::SI);

// Throws Failure where `T` °C lies outside the range `medium` holds in, saying so after `where`
// ("the annulus side of the wall is at", "the annulus stream leaves at"): "… 104.2 °C, above the
// boiling point of "Water" at 1.01325 bar (100.0 °C): a single-phase model does not hold there;
// raise the annulus pressure". Both numbers take one decimal, or as many more as tell them apart
// and show an end the range takes (a freezing point or a data end, not a boiling point) as one
// that typed is taken. It marks `marks`, and stream `s`'s pressure where raising it helps.
void checkRange(Stream s, const Medium& medium, double T, const std::string& where, Marks marks);

// The main window's fields the refined models do not read, for readNumbers: the velocity of a
// stream given by its mass flow (an unknown flow text gives none).
Marks unreadFields(const StreamsTexts& texts);
Marks unreadFields(const RefinedStreams& streams);

// One stream on the road of a refined calculation, in SI units.
struct StreamResult {
    fluids::State bulk;  // the properties at the stream's bulk temperature
    fluids::State wall;  // and at T_w
    double T_w = 0;      // °C, of the surface the stream touches (the fouling layer, if any)
    double K = 1;        // the wall's correction of Nu
    double velocity = 0; // m/s
    double mass_flow = 0; // kg/s: as typed, or ρ·v·A_c
    double D = 0;        // hydraulic diameter, m
    double length = 0;   // the stream's own length, m, for its pressure drop
    double Re = 0;
    double f = 0;        // Haaland's Darcy factor at Re, with the stream's roughness
    Regime regime = Regime::Laminar; // Transitional: 2300 ≤ Re < 10⁴, Nu interpolated
    double Nu_correlation = 0; // the correlation's Nu, before K
    double Nu = 0;       // K·Nu_correlation, which h comes from
    std::string_view correlation; // "annulus: turbulent (Gnielinski 2009, annular gap)"
    double h = 0;        // Nu·k/D, W/(m²·K)
    StreamHydraulics hydraulics; // over `length`, with the bulk properties
};

// A resistance of the series, K/W, and its share of R (a fraction).
struct Term {
    double R = 0, share = 0;
};

struct RefinedRoad {
    Model model = Model::Refined;
    int configuration = 1;
    Numbers number{}; // what each field read holds; 0 for the fields not read
    double L = 0;     // the heated length min(L_i, L_o), m
    double A_i = 0, A_o = 0; // π·D_i₁·L and π·D_o₁·L, m²; with a bundle, the tubes' bores and A_t
    double a = 0;     // D_o₁/D_i₂: the annulus's diameter ratio
    // With a bundle (streams.bundle not bare): the annulus's equivalent diameter 4·A_c/P_heated,
    // which h takes (m), the fins' area A_f and the outer area A_t = A_o of tubes and fins (m²),
    // the fins' efficiency η_f and the surface's η_o at the settled h_o. One bare tube: 0 and 1.
    Bundle bundle;
    double D_e = 0, A_fins = 0, A_total = 0;
    double fin_efficiency = 1, surface_efficiency = 1;
    StreamResult inner, annulus;
    // In series, from the inner stream out: 1/(h_i·A_i), R_fi/A_i, ln(D_o₁/D_i₁)/(2πkL),
    // R_fo/A_o, 1/(h_o·A_o); the wall and the fouling 0 where the configuration neglects them.
    // With a bundle the wall's term is the tubes' in parallel, and the annulus's R_fo/(η_o·A_t)
    // and 1/(η_o·h_o·A_t).
    Term R_hi, R_fi, R_wall, R_fo, R_ho;
    // The tube's material and the k its wall term takes, at T_metal, the mean of the metal's two
    // surfaces (°C; where k depends on the temperature and a wall or fins read it, else 0).
    Material material = defaultMaterial;
    double k_wall = wallConductivity; // W/(m·K)
    double T_metal = 0;
    double R = 0;            // K/W
    double Ui = 0, Uo = 0;   // 1/(A_i·R), 1/(A_o·R), W/(m²·K)
    double UA = 0;           // 1/R, W/K
    double q = 0;            // (T_bi − T_bo)/R, W: the heat flow the wall temperatures come from
    int steps = 0;           // of the wall temperatures' iteration
    std::vector<Note> notes; // in the order of the road

    const StreamResult& operator[](Stream s) const { return s == Stream::Inner ? inner : annulus; }
};

// The wall temperatures the iteration starts from (°C): those of an earlier road, say the
// exchanger's previous step. Without them it starts from the wall temperatures with K = 1.
struct WallStart {
    double inner = 0, annulus = 0;
};

// The wall temperatures are settled when both move by less than this in a step, within at most
// wallSteps steps.
inline constexpr double wallSettled = 1e-9; // K
inline constexpr int wallSteps = 100;

// The refined road from numbers already read (readNumbers, with the velocities of the streams
// given by mass flow not read): T_bi and T_bo are the streams' bulk temperatures. Throws Failure
// at the first step without a value, naming the step and the stream and marking the inputs to look
// at: a model that is not a refined one, a length, diameter or width that is not positive, a
// velocity or mass flow that is not positive, a negative fouling resistance, a temperature where a
// fluid does not hold (at the bulk, or at the settled wall: "the annulus side of the wall is
// at …"; the steps on the way take the properties at the range's nearest end), a stream that
// Gnielinski's forms would take below Pr = 0.1, a Nu, h or R that is not positive, wall
// temperatures that do not settle, and a result that is not finite.
// The flow areas the road takes of the form's diameters in `numbers`, m²: the inner tubes' bores
// together, and the annulus's free-flow area around them and their fins (bundle.h). Throws
// Failure where the road's geometry would (a diameter or length that is not what it must be,
// a bundle that does not fit).
struct FlowAreas {
    double tubes, annulus;
};
FlowAreas flowAreas(int configuration, const Numbers& numbers, const Bundle& bundle);

RefinedRoad refinedRoad(Model model, int configuration, const Numbers& numbers,
                        const RefinedStreams& streams, const std::optional<WallStart>& start = {});

// A whole calculation: today's road for Classic, the refined road for the others.
struct Calculation {
    Model model = Model::Classic;
    std::variant<Road, RefinedRoad> road;

    const Road* classic() const { return std::get_if<Road>(&road); }
    const RefinedRoad* refined() const { return std::get_if<RefinedRoad>(&road); }
};

// One whole press from the texts. Classic is calculate(in) and reads nothing of `streams` (nor
// anything new of `in`); the refined models read the main window's fields but the fluid menu and
// the velocities that a mass flow replaces, then each stream's inputs, then go the refined road.
Calculation calculate(Model model, const Inputs& in, const StreamsTexts& streams,
                      const BundleTexts& bundle = {});
// The same with the model, the streams and the bundle that `in` holds, every text typed in
// `units`: each number read in them and taken to SI once read, to the same double as the
// calculation of inSI(in, units) reads.
Calculation calculateWhole(const InputTexts& in, UnitSystem units = UnitSystem::SI);

} // namespace thermal
