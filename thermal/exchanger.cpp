#include "thermal/exchanger.h"

#include "thermal/number.h"

#include <charconv>
#include <cmath>

namespace thermal {
namespace {

// The fixed point of the bulk means: settled when both move by less than this in a step.
constexpr double settled = 1e-9; // K
constexpr int maxSteps = 100;
// The refined models: the bulk means with the wall temperatures (and, when sizing, the length)
// settle together, at most in this many steps; the length when it moves by less than this part of
// itself.
constexpr int refinedSteps = 200;
constexpr double lengthSettled = 1e-12;

// φ(z) = (1 − e^(−z))/z, and its limit 1 at z = 0, where |φ(z) − 1| ≤ |z|/2: no jump.
double phi(double z) {
    return z == 0 ? 1.0 : -std::expm1(-z) / z;
}

// ψ(y) = ln(1 + y)/y, and its limit 1 at y = 0.
double psi(double y) {
    return y == 0 ? 1.0 : std::log1p(y) / y;
}

std::string text(double x) {
    return roundTripText(x);
}

// A computed bound in six significant digits, rounded towards `target` where the nearest six
// digits would cross it: the message says the target is at or beyond the bound, and so must the
// digits it shows.
std::string boundText(double bound, double target) {
    std::string shown = sixDigits(bound);
    const double read = readNumber(shown);
    const bool crosses = target >= bound ? read > target : read < target;
    if (!crosses || !std::isfinite(bound) || bound == 0) return shown;
    // One unit of the sixth digit towards the target, from the digits the nearest rounding gave.
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(bound))) - 5);
    return sixDigits(target >= bound ? read - unit : read + unit);
}

// The number as typed, less the white space around it, for messages; a text too long to quote
// (a field of a million digits) is given as its shortest round-trip form instead.
std::string typedText(std::string_view typed) {
    const std::string_view shown = trimmed(typed);
    if (shown.size() <= 32) return std::string(shown);
    return text(readNumber(shown));
}

// "Target T_i,out", "Target T_o,out" or "Target Q": what a failure of the target names.
std::string targetName(Asked a) {
    switch (a) {
    case Asked::InnerOutlet:
        return "Target T_i,out";
    case Asked::AnnulusOutlet:
        return "Target T_o,out";
    default:
        return "Target Q";
    }
}

[[noreturn]] void fail(const std::string& message, Marks fields) {
    throw Failure(message, fields);
}

double readInput(const std::string& typed, ExchangerInput e) {
    try {
        return readNumber(typed);
    } catch (const Failure& failure) {
        fail(std::string(exchangerInputName(e)) + ": " + failure.what(), bit(e));
    }
}

// What one step of the iteration finds at a pair of bulk means.
struct Step {
    Road road;
    Hydraulics hydraulics;
    std::optional<RefinedRoad> refined; // the refined models' road instead of `road`
    double at = 1; // the multiple of the typed lengths the road was taken at
    double UA_typed; // W/K of the typed lengths: 1/R, or the typed Uo times A_o
    double C_i, C_o, C_r, UA, NTU, effectiveness, Q, T_i_out, T_o_out;
    double scale;   // of the typed lengths
    bool reachable; // a sizing: some length gives its target at these means
};

struct Exchange {
    int configuration;
    std::string_view fluid;
    Numbers numbers; // T_bi and T_bo hold the means of the step
    const ExchangerInputs& in;
    std::optional<Stream> hot;
    // The refined models: the streams, the wall temperatures of the last road (where the next
    // one's iteration starts), and the multiple of the typed lengths the next road is taken at,
    // which a refined sizing iterates with the bulk means.
    Model model = Model::Classic;
    const RefinedStreams* streams = nullptr;
    std::optional<WallStart> walls;
    double at = 1;
    bool iteratesLength = false;

    bool refined() const { return model != Model::Classic; }

    // +1 where the inner stream gives the heat, −1 where it takes it.
    double innerSign() const { return hot == Stream::Inner ? 1.0 : -1.0; }
    double dT() const { return std::fabs(in.T_i_in - in.T_o_in); }
    bool counter() const { return in.arrangement == Arrangement::Counterflow; }
};

// The road at the means `T_bi`, `T_bo` and the typed lengths. Its own failure goes on, with
// the marks on the temperatures moved to the inlets, which the means come from.
Road roadAt(Exchange& x, double T_bi, double T_bo) {
    // The means as the sweep calculates its inputs: a number whose shortest round-trip text
    // reads back as itself, so that typing those texts gives the same road to the bit.
    x.numbers[static_cast<std::size_t>(Field::T_bi)] = T_bi;
    x.numbers[static_cast<std::size_t>(Field::T_bo)] = T_bo;
    try {
        return calculate(x.configuration, x.fluid, x.numbers);
    } catch (const Failure& failure) {
        if (!(failure.fields & temperatureFields)) throw;
        fail(failure.what(), (failure.fields & ~temperatureFields) | inletInputs);
    }
}

// The road at the means `T_bi`, `T_bo` and the typed lengths, its heat-capacity rates and C_r,
// with the rates and the UA of the typed lengths checked positive: what a rating and a sizing
// both start from.
Step refinedRates(Exchange& x, double T_bi, double T_bo);

Step rates(Exchange& x, double T_bi, double T_bo) {
    if (x.refined()) return refinedRates(x, T_bi, T_bo);
    const int configuration = x.configuration;
    Step s{};
    s.road = roadAt(x, T_bi, T_bo);
    const double c_p = s.road.props.Sp_heat;
    s.hydraulics = hydraulics(s.road, configuration);
    s.C_i = *s.hydraulics.inner.m_dot * c_p;
    s.C_o = *s.hydraulics.annulus.m_dot * c_p;
    const auto positive = [&](double C, const char* name, Stream stream, double T) {
        if (!(C > 0 && std::isfinite(C)))
            fail(std::string("the heat-capacity rate ") + name + " = ṁ·c_p of the " +
                     std::string(streamWord(stream)) + " stream is " + sixDigits(C) +
                     " W/K at its bulk mean " + sixDigits(T) + " °C: it must be positive",
                 inletInputs);
    };
    positive(s.C_i, "C_i", Stream::Inner, s.road.number[static_cast<std::size_t>(Field::T_bi)]);
    positive(s.C_o, "C_o", Stream::Annulus, s.road.number[static_cast<std::size_t>(Field::T_bo)]);
    const auto number = [&](Field f) { return s.road.number[static_cast<std::size_t>(f)]; };
    if (x.in.typed_Uo) {
        s.UA_typed = *x.in.typed_Uo * s.road.Ao;
        if (!(s.UA_typed > 0 && std::isfinite(s.UA_typed)))
            // A_o = 3.14·D·L_o: a negative diameter of the inner tube or a negative L_o.
            fail("UA = Uo·A_o is " + sixDigits(s.UA_typed) + " W/K with A_o = " +
                     sixDigits(s.road.Ao) + " m²: it must be a positive finite number",
                 bit(ExchangerInput::TypedUo) | bit(Field::L_o) |
                     bit(hasWall(configuration) ? Field::e3 : Field::e1));
    } else {
        if (!s.hydraulics.UA || !(*s.hydraulics.UA > 0)) {
            // Negative fouling resistances that outweigh the rest, or a convection coefficient
            // the property fits make negative at the means.
            const bool fouling =
                hasFouling(configuration) && (number(Field::e7) < 0 || number(Field::e8) < 0);
            fail(
                "UA = 1/R is " +
                    (s.hydraulics.UA ? sixDigits(*s.hydraulics.UA) : std::string("without value")) +
                    " W/K: it must be positive",
                fouling ? bit(Field::e7) | bit(Field::e8) : inletInputs);
        }
        s.UA_typed = *s.hydraulics.UA;
    }
    s.C_r = std::fmin(s.C_i, s.C_o) / std::fmax(s.C_i, s.C_o);
    return s;
}

// The refined road at the means `T_bi`, `T_bo` and x.at times the typed lengths, each stream's
// rate ṁ·c_p at its own bulk mean, and the UA of those lengths. The road's own failure goes on,
// its marks on the temperatures moved to the inlets, which the means come from.
Step refinedRates(Exchange& x, double T_bi, double T_bo) {
    Step s{};
    s.at = x.at;
    Numbers n = x.numbers;
    n[static_cast<std::size_t>(Field::T_bi)] = T_bi;
    n[static_cast<std::size_t>(Field::T_bo)] = T_bo;
    n[static_cast<std::size_t>(Field::L_i)] *= x.at;
    n[static_cast<std::size_t>(Field::L_o)] *= x.at;
    try {
        s.refined = refinedRoad(x.model, x.configuration, n, *x.streams, x.walls);
    } catch (const Failure& failure) {
        if (!(failure.fields & temperatureFields)) throw;
        fail(failure.what(), (failure.fields & ~temperatureFields) | inletInputs);
    }
    const RefinedRoad& road = *s.refined;
    x.walls = WallStart{road.inner.T_w, road.annulus.T_w};
    s.C_i = road.inner.mass_flow * road.inner.bulk.specific_heat;
    s.C_o = road.annulus.mass_flow * road.annulus.bulk.specific_heat;
    for (const Stream stream : {Stream::Inner, Stream::Annulus}) {
        const double C = stream == Stream::Inner ? s.C_i : s.C_o;
        if (!(C > 0 && std::isfinite(C)))
            fail(std::string("the heat-capacity rate ") +
                     (stream == Stream::Inner ? "C_i = ṁ_i·c_p,i" : "C_o = ṁ_o·c_p,o") + " of the " +
                     std::string(streamWord(stream)) + " stream is " + sixDigits(C) +
                     " W/K at its bulk mean " + sixDigits(road[stream].bulk.T) +
                     " °C: it must be a positive finite number",
                 inletInputs | bit(stream, StreamInput::MassFlow));
    }
    s.UA_typed = x.in.typed_Uo ? *x.in.typed_Uo * road.A_o : road.UA;
    if (!(s.UA_typed > 0 && std::isfinite(s.UA_typed)))
        fail("UA is " + sixDigits(s.UA_typed) + " W/K with A_o = " + sixDigits(road.A_o) +
                 " m²: it must be a positive finite number",
             inletInputs | (x.in.typed_Uo ? bit(ExchangerInput::TypedUo) : 0u));
    s.C_r = std::fmin(s.C_i, s.C_o) / std::fmax(s.C_i, s.C_o);
    return s;
}

void outlets(Step& s, const Exchange& x) {
    const double sign = x.innerSign(); // the inner stream loses Q when it is the hot one
    s.T_i_out = x.in.T_i_in - sign * s.Q / s.C_i;
    s.T_o_out = x.in.T_o_in + sign * s.Q / s.C_o;
}

// A rating at `multiple` times the typed lengths.
Step rateAt(Exchange& x, double T_bi, double T_bo, double multiple) {
    Step s = rates(x, T_bi, T_bo);
    s.scale = multiple;
    const double C_min = std::fmin(s.C_i, s.C_o);
    s.UA = multiple * s.UA_typed;
    s.NTU = s.UA / C_min;
    s.effectiveness = effectiveness(x.in.arrangement, s.NTU, s.C_r);
    s.Q = s.effectiveness * C_min * x.dT();
    outlets(s, x);
    return s;
}

// The largest effectiveness any length reaches: counterflow brings the stream of the smaller C to
// the other's inlet, parallel flow both streams to the mixed temperature; either only with an
// endless exchanger.
double largestEffectiveness(const Exchange& x, const Step& s) {
    return x.counter() ? 1.0 : 1 / (1 + s.C_r);
}

// The endless exchanger: the limit of every length at its own bulk means, what a target out of
// reach is refused by.
Step endlessAt(Exchange& x, double T_bi, double T_bo) {
    Step s = rates(x, T_bi, T_bo);
    s.effectiveness = largestEffectiveness(x, s);
    s.Q = s.effectiveness * std::fmin(s.C_i, s.C_o) * x.dT();
    outlets(s, x);
    return s;
}

// A sizing: the duty the target asks for, the outlets it gives and, where some length reaches
// it at these means, that length.
Step sizeAt(Exchange& x, double T_bi, double T_bo) {
    const ExchangerInputs& in = x.in;
    Step s = rates(x, T_bi, T_bo);
    const double C_min = std::fmin(s.C_i, s.C_o);
    if (const std::optional<Stream> stream = targetStream(in.asked)) {
        const double C = *stream == Stream::Inner ? s.C_i : s.C_o;
        const double T_in = *stream == Stream::Inner ? in.T_i_in : in.T_o_in;
        s.Q = C * std::fabs(in.target - T_in);
    } else {
        s.Q = in.target;
    }
    s.effectiveness = s.Q / (C_min * x.dT());
    s.reachable = x.counter() ? s.effectiveness < 1 : s.effectiveness * (1 + s.C_r) < 1;
    outlets(s, x);
    // The target stream leaves at the target itself, not at what Q/C gives back from it.
    if (in.asked == Asked::InnerOutlet)
        s.T_i_out = in.target;
    else if (in.asked == Asked::AnnulusOutlet)
        s.T_o_out = in.target;
    if (!s.reachable) return s;
    s.NTU = transferUnits(in.arrangement, s.effectiveness, s.C_r);
    s.UA = s.NTU * C_min;
    s.scale = s.UA / s.UA_typed * s.at;
    return s;
}

// A refined sizing's road: the multiple of the typed lengths it was taken at, and its UA there.
struct Taken {
    double at, UA;
};

// The multiple of the typed lengths the next road of a refined sizing is taken at. UA grows as
// L^p, p = 1 without entrance effects and below it with them (about 2/3 where the laminar flow
// develops over the whole length), so the length the step needs, at·UA/UA(at), settles only by
// a factor 1 − p a step. The exponent between this road and the one before gives the length
// where L^p reaches the UA needed instead; where it is not known well (lengths too close, or an
// exponent out of what the correlations give), the step's own length.
double nextLength(const Step& s, const std::optional<Taken>& previous) {
    if (!previous) return s.scale;
    const double lengths = std::log(s.at / previous->at);
    const double p = std::log(s.UA_typed / previous->UA) / lengths;
    if (!(std::fabs(lengths) > 1e-6 && p >= 0.2 && p <= 1.5)) return s.scale;
    const double next = s.at * std::pow(s.UA / s.UA_typed, 1 / p);
    return next > 0 && std::isfinite(next) ? next : s.scale;
}

// The fixed point of the bulk means from (T_bi, T_bo), each step found by `at`.
template <class At> Step settle(Exchange& x, double T_bi, double T_bo, int& steps, const At& at) {
    Regime last = Regime::Laminar, last1 = Regime::Laminar;
    bool regimeTurns = false; // between the last two steps
    const int limit = x.refined() ? refinedSteps : maxSteps;
    double lengthMoves = 0; // the last step's change of the length, a part of it
    std::optional<Taken> previous;
    for (steps = 1; steps <= limit; ++steps) {
        Step s = at(T_bi, T_bo);
        const Regime regime = s.refined ? s.refined->inner.regime : s.road.regime;
        const Regime regime1 = s.refined ? s.refined->annulus.regime : s.road.regime1;
        regimeTurns = steps > 1 && (regime != last || regime1 != last1);
        last = regime;
        last1 = regime1;
        const double next_i = (x.in.T_i_in + s.T_i_out) / 2;
        const double next_o = (x.in.T_o_in + s.T_o_out) / 2;
        // A refined sizing takes its next road at the length this step needs; a duty of 0 needs
        // none, and has no road there.
        bool lengthSteady = true;
        if (x.iteratesLength && s.reachable && s.scale > 0 && std::isfinite(s.scale)) {
            lengthMoves = std::fabs(s.scale - s.at) / s.at;
            lengthSteady = lengthMoves <= lengthSettled;
            x.at = nextLength(s, previous);
            previous = {s.at, s.UA_typed};
        }
        if (std::fabs(next_i - T_bi) < settled && std::fabs(next_o - T_bo) < settled &&
            lengthSteady)
            return s;
        T_bi = next_i;
        T_bo = next_o;
    }
    if (x.refined())
        fail(std::string(x.iteratesLength ? "the bulk means and the length" : "the bulk means") +
                 " did not settle with the wall temperatures in " + std::to_string(limit) +
                 " steps: T_bi = " + sixDigits(T_bi) + " °C and T_bo = " + sixDigits(T_bo) +
                 " °C must move by less than 1e-9 K" +
                 (x.iteratesLength ? ", the length by less than 1e-12 of itself (it moved by " +
                                         sixDigits(lengthMoves) + ")"
                                   : std::string()) +
                 (regimeTurns ? "; the flow changes regime from one step to the next" : ""),
             inletInputs | bit(ExchangerInput::Target));
    fail("the bulk means did not settle in " + std::to_string(maxSteps) +
             " steps: T_bi = " + sixDigits(T_bi) + " °C and T_bo = " + sixDigits(T_bo) +
             " °C still move by more than 1e-9 K" +
             (regimeTurns ? "; the flow changes regime from one step to the next" : ""),
         inletInputs | bit(ExchangerInput::Target));
}

Step rating(Exchange& x, double T_bi, double T_bo, double multiple, int& steps) {
    return settle(x, T_bi, T_bo, steps,
                  [&](double t_i, double t_o) { return rateAt(x, t_i, t_o, multiple); });
}

// The refusal of a target that no length reaches with the rates of `s`, which put it at or
// beyond the bound they give.
[[noreturn]] void outOfReach(const Exchange& x, const Step& s) {
    const ExchangerInputs& in = x.in;
    const std::string name = targetName(in.asked);
    const Marks marks = bit(ExchangerInput::Target);
    const double C_min = std::fmin(s.C_i, s.C_o);
    const double Q_max = largestEffectiveness(x, s) * C_min * x.dT();
    const double mixed = (s.C_i * in.T_i_in + s.C_o * in.T_o_in) / (s.C_i + s.C_o);
    const std::optional<Stream> stream = targetStream(in.asked);
    if (!stream)
        fail(name + ": the largest possible duty is " + boundText(Q_max, in.target) + " W (" +
                 (x.counter() ? "counterflow: C_min·(T_hot,in − T_cold,in)"
                              : "parallel flow: both streams at the mixed temperature " +
                                    sixDigits(mixed) + " °C") +
                 "); " + in.targetText + " W is at or above it",
             marks);
    const std::string word(streamWord(*stream));
    const std::string other(streamWord(otherStream(*stream)));
    if (!x.counter())
        fail(name + ": parallel flow brings the " + word +
                 " stream at most to the mixed temperature (C_i·T_i,in + C_o·T_o,in)/(C_i + "
                 "C_o) = " +
                 boundText(mixed, in.target) + " °C",
             marks);
    const double C = *stream == Stream::Inner ? s.C_i : s.C_o;
    const double T_in = *stream == Stream::Inner ? in.T_i_in : in.T_o_in;
    if (C == C_min)
        fail(name + ": counterflow brings the " + word + " stream at most to the " + other +
                 " inlet, " + text(*stream == Stream::Inner ? in.T_o_in : in.T_i_in) + " °C",
             marks);
    const double bound = T_in + (*stream == x.hot ? -1 : 1) * C_min * x.dT() / C;
    fail(name + ": counterflow brings the " + word + " stream at most to " +
             boundText(bound, in.target) + " °C, where the " + other +
             " stream, of the smaller heat-capacity rate, leaves at the " + word + " inlet, " +
             text(T_in) + " °C",
         marks);
}

// Whether the target lies at or beyond what the rates of `s` reach.
bool beyond(const Exchange& x, const Step& s) {
    const double Q_max = largestEffectiveness(x, s) * std::fmin(s.C_i, s.C_o) * x.dT();
    const std::optional<Stream> stream = targetStream(x.in.asked);
    if (!stream) return x.in.target >= Q_max;
    const double C = *stream == Stream::Inner ? s.C_i : s.C_o;
    const double T_in = *stream == Stream::Inner ? x.in.T_i_in : x.in.T_o_in;
    return C * std::fabs(x.in.target - T_in) >= Q_max;
}

// The sizing settled at its own bulk means. A target that no length reaches there is refused
// with the bound of the endless exchanger, whose means have settled too; where the sizing's steps
// fail or do not settle on their way to a target beyond that bound, the bound is the failure.
Step sizeExchange(Exchange& x, int& steps) {
    const ExchangerInputs& in = x.in;
    const auto endless = [&] {
        int endlessSteps = 0;
        // The rates do not depend on the length: the endless exchanger's roads at the typed one.
        x.at = 1;
        x.iteratesLength = false;
        return settle(x, in.T_i_in, in.T_o_in, endlessSteps,
                      [&](double t_i, double t_o) { return endlessAt(x, t_i, t_o); });
    };
    Step s;
    try {
        s = settle(x, in.T_i_in, in.T_o_in, steps,
                   [&](double t_i, double t_o) { return sizeAt(x, t_i, t_o); });
    } catch (const Failure&) {
        std::optional<Step> bound;
        try {
            bound = endless();
        } catch (const Failure&) {
        }
        if (bound && beyond(x, *bound)) outOfReach(x, *bound);
        throw;
    }
    if (s.reachable) return s;
    const Step bound = endless();
    // The bound of the endless exchanger where the target lies beyond it, as it does but for
    // exchanges whose means move the bound across it; then the bound at the sizing's own means.
    outOfReach(x, beyond(x, bound) ? bound : s);
}

void checkTarget(const Exchange& x) {
    const ExchangerInputs& in = x.in;
    const std::string name = targetName(in.asked);
    const Marks marks = bit(ExchangerInput::Target);
    if (!std::isfinite(in.target))
        fail(name + ": the target must be a finite number, here " + text(in.target), marks);
    if (!x.hot)
        fail(name + ": no length gives it with equal inlets, T_i,in = T_o,in = " + text(in.T_i_in) +
                 " °C: no heat flows",
             marks | inletInputs);
    const std::optional<Stream> stream = targetStream(in.asked);
    if (!stream) {
        if (in.target < 0)
            fail(name +
                     ": the duty is the heat from the hot stream to the cold one and cannot be "
                     "negative, here " +
                     in.targetText + " W",
                 marks);
        return;
    }
    const bool hot = *stream == *x.hot;
    const double T_in = *stream == Stream::Inner ? in.T_i_in : in.T_o_in;
    if (hot ? in.target > T_in : in.target < T_in)
        fail(name + ": the " + std::string(streamWord(*stream)) + " stream is the " +
                 (hot ? "hot" : "cold") + " one: its outlet must lie " + (hot ? "below" : "above") +
                 " its inlet, " + text(T_in) + " °C",
             marks);
}

// A result with a number that is not finite is no result: inputs of a size no exchange has
// (inlets near the largest doubles) carry inf or nan through the arithmetic.
void checkFinite(const ExchangerResult& r) {
    for (const ExchangerQuantity& q : exchangerQuantities) {
        if (q.refinedOnly && r.model == Model::Classic) continue;
        const Maybe value = q.value(r);
        if (value && !std::isfinite(*value))
            fail(std::string(q.name) + " is " + text(*value) + (q.unit.empty() ? "" : " ") +
                     std::string(q.unit) + ": the exchange has no finite result at these inputs",
                 inletInputs | (isSizing(r.asked) ? bit(ExchangerInput::Target) : 0u));
    }
}

// −0 reads as "-0" in the copy and the windows; the exchange has no signed zeros.
void unsignZero(double& x) {
    x += 0.0;
}
void unsignZero(Maybe& x) {
    if (x) *x += 0.0;
}

} // namespace

std::string failureLine(const Failure& failure) {
    return std::string("failure\t") + failure.what() + "\n";
}

std::string_view exchangerInputName(ExchangerInput e) { return captionOf(inputId(e)); }

std::optional<Asked> askedOf(std::string_view text) {
    for (std::size_t i = 0; i < askedTexts.size(); ++i)
        if (text == askedTexts[i]) return static_cast<Asked>(i);
    return std::nullopt;
}

std::optional<Arrangement> arrangementOf(std::string_view text) {
    for (std::size_t i = 0; i < arrangementTexts.size(); ++i)
        if (text == arrangementTexts[i]) return static_cast<Arrangement>(i);
    return std::nullopt;
}

ExchangerInputs readExchangerInputs(const ExchangerTexts& texts) {
    ExchangerInputs in;
    in.T_i_in = readInput(texts.T_i_in, ExchangerInput::T_i_in);
    in.T_o_in = readInput(texts.T_o_in, ExchangerInput::T_o_in);
    const std::optional<Arrangement> arrangement = arrangementOf(texts.arrangement);
    if (!arrangement)
        fail("Arrangement: \"" + texts.arrangement + "\" is neither \"" +
                 std::string(arrangementTexts[0]) + "\" nor \"" + std::string(arrangementTexts[1]) +
                 "\"",
             bit(ExchangerInput::Arrangement));
    in.arrangement = *arrangement;
    const std::optional<Asked> asked = askedOf(texts.mode);
    if (!asked)
        fail("Asked for: \"" + texts.mode + "\" is not a question the exchanger answers",
             bit(ExchangerInput::Mode));
    in.asked = *asked;
    if (isSizing(in.asked)) {
        in.target = readInput(texts.target, ExchangerInput::Target);
        in.targetText = typedText(texts.target);
    }
    if (!texts.typed_Uo.empty()) {
        const double Uo = readInput(texts.typed_Uo, ExchangerInput::TypedUo);
        if (!(Uo > 0 && std::isfinite(Uo)))
            fail(std::string(exchangerInputName(ExchangerInput::TypedUo)) +
                     ": the overall coefficient must be a positive finite number of W/(m²·K), "
                     "here " +
                     (std::isfinite(Uo) ? typedText(texts.typed_Uo) : text(Uo)),
                 bit(ExchangerInput::TypedUo));
        in.typed_Uo = Uo;
    }
    return in;
}

double effectiveness(Arrangement a, double NTU, double C_r) {
    if (a == Arrangement::ParallelFlow) {
        const double b = 1 + C_r;
        return -std::expm1(-NTU * b) / b;
    }
    // Divided through by 1 − C_r: with g = (1 − e^(−NTU(1−C_r)))/(1 − C_r) = NTU·φ(NTU(1−C_r)),
    // ε = g/(g + e^(−NTU(1−C_r))), which is NTU/(1 + NTU) at C_r = 1 and near it. For C_r in
    // [0.5, 1], 1 − C_r is exact.
    const double d = 1 - C_r;
    const double a_ = NTU * d;
    const double g = NTU * phi(a_);
    return g / (g + std::exp(-a_));
}

double transferUnits(Arrangement a, double effectiveness, double C_r) {
    if (a == Arrangement::ParallelFlow) {
        const double b = 1 + C_r;
        return -std::log1p(-effectiveness * b) / b;
    }
    // NTU = ln((1 − ε·C_r)/(1 − ε))/(1 − C_r) = ln(1 + x·(1 − C_r))/(1 − C_r) with x = ε/(1 − ε),
    // which is x·ψ(x·(1 − C_r)), and x at C_r = 1.
    const double x = effectiveness / (1 - effectiveness);
    return x * psi(x * (1 - C_r));
}

double logMeanDifference(double dT1, double dT2) {
    if (dT1 == dT2) return dT1;
    // ln(big/small) = log1p((big − small)/small), a log1p of a positive number: the difference
    // is exact where the two are within a factor 2 of each other, so the quotient keeps full
    // precision however close they are, and nothing cancels where they are far apart.
    const bool firstLarger = std::fabs(dT1) > std::fabs(dT2);
    const double big = firstLarger ? dT1 : dT2, small = firstLarger ? dT2 : dT1;
    const double difference = big - small;
    return difference / std::log1p(difference / small);
}

double Profile::decay() const {
    // C_o − C_i rather than C_i·C_o·(1/C_i − 1/C_o): exact where the two are close.
    const double sum = arrangement == Arrangement::ParallelFlow ? C_i + C_o : C_o - C_i;
    return UA * sum / (C_i * C_o);
}

namespace {

// Counterflow with C_o < C_i: |θ| grows along x, and is largest at x = L. Everywhere else (and
// for a profile of no exchange, whose k is nan) it is taken from x = 0.
bool fromEnd(const Profile& p, double k) {
    return p.arrangement == Arrangement::Counterflow && k < 0;
}

} // namespace

// Counterflow fixes θ by the two inlets at opposite ends: T_i(0) = T_i,in, T_o(L) = T_o,in. At
// the end where |θ| is the larger, θ = ΔT_in/(1 + UA/C·φ(|k|)), C the rate of the stream that
// enters at the other end; UA/C·φ(|k|) tends to a ratio of the rates as |k| grows, so nothing
// overflows.
double Profile::startDifference() const {
    if (arrangement == Arrangement::ParallelFlow) return T_i_in - T_o_in;
    const double k = decay();
    if (fromEnd(*this, k)) return endDifference() * std::exp(k);
    return (T_i_in - T_o_in) / (1 + UA / C_o * phi(k));
}

double Profile::endDifference() const {
    const double k = decay();
    if (fromEnd(*this, k)) return (T_i_in - T_o_in) / (1 + UA / C_i * phi(-k));
    return startDifference() * std::exp(-k);
}

double Profile::meanDifference() const {
    const double k = decay();
    return std::fabs(fromEnd(*this, k) ? endDifference() : startDifference()) * phi(std::fabs(k));
}

Profile::Point Profile::at(double x) const {
    const double xi = length > 0 ? x / length : 0;
    const double k = decay();
    if (!fromEnd(*this, k)) {
        const double theta0 = startDifference();
        // The heat passed from the inner stream to the annulus between 0 and x.
        const double transferred = UA * xi * theta0 * phi(k * xi);
        if (arrangement == Arrangement::ParallelFlow)
            return {T_i_in - transferred / C_i, T_o_in + transferred / C_o};
        return {T_i_in - transferred / C_i, T_i_in - theta0 - transferred / C_o};
    }
    // Counterflow with |θ| growing along x: from x = L, where the annulus enters, backwards. The
    // heat passed between x and L, and over the whole length.
    const double thetaL = endDifference();
    const double eta = 1 - xi;
    const double fromEnd = UA * eta * thetaL * phi(-k * eta);
    const double whole = UA * thetaL * phi(-k);
    return {T_i_in - (whole - fromEnd) / C_i, T_o_in + fromEnd / C_o};
}

namespace {

// A stream's temperature `T` where its fluid does not hold is a failure (refined models only: each
// stream has a fluid of its own, with a range of its own).
void checkStreamTemperature(const Exchange& x, Stream stream, double T, bool inlet) {
    const std::string where = "the " + std::string(streamWord(stream)) + " stream " +
                              (inlet ? "enters at" : "leaves at");
    const Marks marks =
        bit(stream, StreamInput::Fluid) |
        (inlet ? bit(stream == Stream::Inner ? ExchangerInput::T_i_in : ExchangerInput::T_o_in)
               : inletInputs | (isSizing(x.in.asked) ? bit(ExchangerInput::Target) : 0u));
    checkRange(stream, (*x.streams)[stream].medium, T, where, marks);
}

ExchangerResult exchangeOf(Exchange& x) {
    const ExchangerInputs& in = x.in;
    const Numbers& numbers = x.numbers;
    const int configuration = x.configuration;
    const bool sizing = isSizing(in.asked);
    if (x.refined()) {
        checkStreamTemperature(x, Stream::Inner, in.T_i_in, true);
        checkStreamTemperature(x, Stream::Annulus, in.T_o_in, true);
        x.iteratesLength = sizing;
    }
    if (sizing) checkTarget(x);
    ExchangerResult r;
    const Step s = sizing ? sizeExchange(x, r.steps) : rating(x, in.T_i_in, in.T_o_in, 1, r.steps);

    r.model = x.model;
    r.configuration = configuration;
    r.fluid = x.fluid;
    r.arrangement = in.arrangement;
    r.asked = in.asked;
    r.T_i_in = in.T_i_in;
    r.T_o_in = in.T_o_in;
    r.hot = x.hot;
    r.Q = s.Q;
    r.T_i_out = s.T_i_out;
    r.T_o_out = s.T_o_out;
    r.C_i = s.C_i;
    r.C_o = s.C_o;
    r.C_r = s.C_r;
    r.NTU = s.NTU;
    r.effectiveness = s.effectiveness;
    r.UA = s.UA;
    r.typedUo = in.typed_Uo.has_value();
    r.scale = s.scale;
    const double L_i = numbers[static_cast<std::size_t>(Field::L_i)];
    const double L_o = numbers[static_cast<std::size_t>(Field::L_o)];
    r.L_i = sizing ? s.scale * L_i : L_i;
    r.L_o = sizing ? s.scale * L_o : L_o;
    // ΔP = f·(L/D)·ρv²/2 is proportional to the length, and so is the pumping power ΔP·Q: the
    // road's, at `at` times the typed lengths, scaled to the exchanger's.
    const double lengths = s.scale / s.at;
    const auto scaled = [&](const Maybe& m) { return m ? Maybe(*m * lengths) : Maybe(); };
    if (const std::optional<RefinedRoad>& road = s.refined) {
        r.A_o = road->A_o;
        r.Ui = in.typed_Uo ? s.UA_typed / road->A_i : road->Ui;
        r.Uo = in.typed_Uo ? *in.typed_Uo : road->Uo;
        r.T_bi = road->number[static_cast<std::size_t>(Field::T_bi)];
        r.T_bo = road->number[static_cast<std::size_t>(Field::T_bo)];
        r.c_p_i = road->inner.bulk.specific_heat;
        r.c_p_o = road->annulus.bulk.specific_heat;
        r.m_dot_i = road->inner.mass_flow;
        r.m_dot_o = road->annulus.mass_flow;
        r.T_w_i = road->inner.T_w;
        r.T_w_o = road->annulus.T_w;
        r.dP_i = scaled(road->inner.hydraulics.dP);
        r.dP_o = scaled(road->annulus.hydraulics.dP);
        r.P_i = scaled(road->inner.hydraulics.power);
        r.P_o = scaled(road->annulus.hydraulics.power);
        r.refined = road;
    } else {
        r.A_o = s.road.Ao;
        r.Ui = in.typed_Uo ? s.UA_typed / s.road.Ai : s.road.Ui;
        r.Uo = in.typed_Uo ? *in.typed_Uo : s.road.Uo;
        r.road = s.road;
        r.T_bi = s.road.number[static_cast<std::size_t>(Field::T_bi)];
        r.T_bo = s.road.number[static_cast<std::size_t>(Field::T_bo)];
        r.c_p_i = r.c_p_o = s.road.props.Sp_heat;
        r.m_dot_i = *s.hydraulics.inner.m_dot;
        r.m_dot_o = *s.hydraulics.annulus.m_dot;
        r.dP_i = scaled(s.hydraulics.inner.dP);
        r.dP_o = scaled(s.hydraulics.annulus.dP);
        r.P_i = scaled(s.hydraulics.inner.power);
        r.P_o = scaled(s.hydraulics.annulus.power);
    }

    for (double* d : {&r.Q, &r.T_i_out, &r.T_o_out, &r.NTU, &r.effectiveness, &r.UA, &r.Ui, &r.Uo,
                      &r.T_bi, &r.T_bo, &r.L_i, &r.L_o, &r.scale, &r.T_w_i, &r.T_w_o})
        unsignZero(*d);
    for (Maybe* m : {&r.dP_i, &r.dP_o, &r.P_i, &r.P_o})
        unsignZero(*m);
    r.profile = {in.arrangement, r.L_i, in.T_i_in, in.T_o_in, s.C_i, s.C_o, r.UA};
    if (r.Q != 0) r.LMTD = r.profile.meanDifference();

    if (sizing) {
        // The same exchange in whole sections of the typed lengths: a rating of its own, from
        // where the sizing settled. With entrance effects each section is a heated length of its
        // own, the flow developing again in each.
        r.sections = std::ceil(r.scale);
        int steps = 0;
        x.at = 1;
        x.iteratesLength = false;
        const Step sections = rating(x, r.T_bi, r.T_bo, r.sections, steps);
        r.T_i_out_sections = sections.T_i_out;
        r.T_o_out_sections = sections.T_o_out;
        unsignZero(r.T_i_out_sections);
        unsignZero(r.T_o_out_sections);
    }
    checkFinite(r);
    if (x.refined()) {
        checkStreamTemperature(x, Stream::Inner, r.T_i_out, false);
        checkStreamTemperature(x, Stream::Annulus, r.T_o_out, false);
    }
    return r;
}

// The inputs as the numbers overloads take them: −0 made 0, the target's text where none is given.
ExchangerInputs prepared(const ExchangerInputs& typed) {
    ExchangerInputs in = typed;
    unsignZero(in.T_i_in);
    unsignZero(in.T_o_in);
    unsignZero(in.target);
    if (in.targetText.empty()) in.targetText = text(in.target);
    return in;
}

} // namespace

ExchangerResult exchange(const InputTexts& in, const ExchangerTexts& texts) {
    const ExchangerInputs inputs = readExchangerInputs(texts);
    // The typed bulk temperatures are not read: the exchange finds its own.
    Inputs view = in.view();
    view[Field::T_bi] = "0";
    view[Field::T_bo] = "0";
    if (in.model == Model::Classic)
        return exchange(in.configuration, in.fluid, readNumbers(view), inputs);
    const Numbers numbers = readNumbers(view, unreadFields(in.streams));
    return exchange(in.model, in.configuration, numbers, readStreams(in.streams), inputs);
}

ExchangerResult exchange(int configuration, std::string_view fluid, const Numbers& numbers,
                         const ExchangerInputs& typed) {
    const ExchangerInputs in = prepared(typed);
    Exchange x{configuration, fluid, numbers, in, hotStream(in.T_i_in, in.T_o_in), Model::Classic,
               nullptr, std::nullopt, 1, false};
    return exchangeOf(x);
}

ExchangerResult exchange(Model model, int configuration, const Numbers& numbers,
                         const RefinedStreams& streams, const ExchangerInputs& typed) {
    if (model == Model::Classic)
        fail("the classic model takes the fluid menu's fluid, not the streams' own", 0);
    const ExchangerInputs in = prepared(typed);
    Exchange x{configuration, {}, numbers, in, hotStream(in.T_i_in, in.T_o_in), model, &streams,
               std::nullopt, 1, false};
    return exchangeOf(x);
}

namespace {

Maybe none(const ExchangerResult&) {
    return std::nullopt;
}
std::string_view noWord(const ExchangerResult&) {
    return {};
}
std::string_view hotWord(const ExchangerResult& r) {
    return r.hot ? streamWord(*r.hot) : std::string_view();
}

template <double ExchangerResult::*member> Maybe number(const ExchangerResult& r) {
    return r.*member;
}
template <Maybe ExchangerResult::*member> Maybe maybe(const ExchangerResult& r) {
    return r.*member;
}

constexpr std::string_view uUnit = "W/(m²·K)";

} // namespace

// Captions and tooltips as the Exchanger window shows them.
const std::array<ExchangerQuantity, 31> exchangerQuantities{{
    {"hot", "Hot stream", "", "The stream with the higher inlet.", none, hotWord},
    {"Q", "Q", "W", "The duty: heat from the hot stream to the cold one.",
     number<&ExchangerResult::Q>, noWord},
    {"T_i_out", "T_i,out", "°C", "Outlet of the inner-tube stream.",
     number<&ExchangerResult::T_i_out>, noWord},
    {"T_o_out", "T_o,out", "°C", "Outlet of the annulus stream.", number<&ExchangerResult::T_o_out>,
     noWord},
    {"C_i", "C_i = ṁ_i·c_p", "W/K", "Heat-capacity rate of the inner-tube stream.",
     number<&ExchangerResult::C_i>, noWord},
    {"C_o", "C_o = ṁ_o·c_p", "W/K", "Heat-capacity rate of the annulus stream.",
     number<&ExchangerResult::C_o>, noWord},
    {"c_p_i", "c_p,i", "J/(kg·K)", "Specific heat of the inner-tube stream at its bulk mean T_bi.",
     number<&ExchangerResult::c_p_i>, noWord, false, false, {}, true},
    {"c_p_o", "c_p,o", "J/(kg·K)", "Specific heat of the annulus stream at its bulk mean T_bo.",
     number<&ExchangerResult::c_p_o>, noWord, false, false, {}, true},
    {"m_dot_i", "ṁ_i", "kg/s",
     "Mass flow of the inner-tube stream: as typed, or ρ·v·A_c at T_bi where its velocity is given.",
     number<&ExchangerResult::m_dot_i>, noWord, false, false, {}, true},
    {"m_dot_o", "ṁ_o", "kg/s",
     "Mass flow of the annulus stream: as typed, or ρ·v·A_c at T_bo where its velocity is given.",
     number<&ExchangerResult::m_dot_o>, noWord, false, false, {}, true},
    {"C_r", "C_r = C_min/C_max", "", "Ratio of the heat-capacity rates, 0 to 1.",
     number<&ExchangerResult::C_r>, noWord},
    {"NTU", "NTU = UA/C_min", "", "Number of transfer units.", number<&ExchangerResult::NTU>,
     noWord},
    {"effectiveness", "ε", "", "Effectiveness: Q over the largest duty any length could give.",
     number<&ExchangerResult::effectiveness>, noWord},
    {"LMTD", "LMTD", "K", "Log mean temperature difference; none when Q is 0.",
     maybe<&ExchangerResult::LMTD>, noWord},
    {"UA", "UA = 1/R", "W/K", "Overall conductance of the exchanger's length.",
     number<&ExchangerResult::UA>, noWord, false, false, "UA = Uo·A_o"},
    {"A_o", "A_o", "m²",
     "Outer area of the inner tube as the calculation takes it, at the typed L_o (the refined "
     "models: at the heated length, min(L_i, L_o)): UA = Uo·A_o with the typed Uo.",
     number<&ExchangerResult::A_o>, noWord, false, true},
    {"Ui", "Ui", uUnit,
     "Ui at the exchange's bulk means; beside it, the main window's Ui at the typed T_bi and "
     "T_bo.",
     number<&ExchangerResult::Ui>, noWord},
    {"Uo", "Uo", uUnit,
     "Uo at the exchange's bulk means; beside it, the main window's Uo at the typed T_bi and "
     "T_bo.",
     number<&ExchangerResult::Uo>, noWord},
    {"T_bi", "T_bi", "°C",
     "Bulk mean of the inner stream, (T_i,in + T_i,out)/2: the properties are taken here.",
     number<&ExchangerResult::T_bi>, noWord},
    {"T_bo", "T_bo", "°C", "Bulk mean of the annulus stream, (T_o,in + T_o,out)/2.",
     number<&ExchangerResult::T_bo>, noWord},
    {"T_w_i", "T_w,i", "°C",
     "Temperature of the wall's inner-tube side (its fouling layer, if any) at the bulk means: "
     "the wall correction of the inner stream's Nu is taken here.",
     number<&ExchangerResult::T_w_i>, noWord, false, false, {}, true},
    {"T_w_o", "T_w,o", "°C",
     "Temperature of the wall's annulus side (its fouling layer, if any) at the bulk means: the "
     "wall correction of the annulus stream's Nu is taken here.",
     number<&ExchangerResult::T_w_o>, noWord, false, false, {}, true},
    {"dP_i", "ΔP_i", "Pa", "Pressure drop of the inner-tube stream over the exchanger's length.",
     maybe<&ExchangerResult::dP_i>, noWord},
    {"dP_o", "ΔP_o", "Pa", "Pressure drop of the annulus stream over the exchanger's length.",
     maybe<&ExchangerResult::dP_o>, noWord},
    {"P_i", "P_i", "W", "Pumping power of the inner-tube stream, ΔP_i·Q_i.",
     maybe<&ExchangerResult::P_i>, noWord},
    {"P_o", "P_o", "W", "Pumping power of the annulus stream, ΔP_o·Q_o.",
     maybe<&ExchangerResult::P_o>, noWord},
    {"L_i", "L_i", "m", "Inner tube length needed: the typed L_i times the same factor as L_o.",
     number<&ExchangerResult::L_i>, noWord, true},
    {"L_o", "L_o", "m", "Outer tube length needed.", number<&ExchangerResult::L_o>, noWord, true},
    {"sections", "Sections", "",
     "Sections of the typed lengths in series that give at least the length needed.",
     number<&ExchangerResult::sections>, noWord, true},
    {"T_i_out_sections", "T_i,out of the sections", "°C", "Inner outlet of that many sections.",
     number<&ExchangerResult::T_i_out_sections>, noWord, true},
    {"T_o_out_sections", "T_o,out of the sections", "°C", "Annulus outlet of that many sections.",
     number<&ExchangerResult::T_o_out_sections>, noWord, true},
}};

std::string_view captionOf(const ExchangerQuantity& q, const ExchangerResult& r) {
    return r.typedUo && !q.typedUoCaption.empty() ? q.typedUoCaption : q.caption;
}

bool shows(const ExchangerQuantity& q, const ExchangerResult& r) {
    return (!q.sizingOnly || isSizing(r.asked)) && (!q.typedUoOnly || r.typedUo) &&
           (!q.refinedOnly || r.model != Model::Classic);
}

const ExchangerQuantity* findQuantity(std::string_view name) {
    for (const ExchangerQuantity& q : exchangerQuantities)
        if (q.name == name) return &q;
    return nullptr;
}

std::string copiedValue(const ExchangerQuantity& q, const ExchangerResult& r) {
    if (const Maybe value = q.value(r)) return roundTripText(*value);
    return std::string(q.word(r));
}

std::string shownValue(const ExchangerQuantity& q, const ExchangerResult& r) {
    if (const Maybe value = q.value(r)) return sixDigits(*value);
    const std::string_view word = q.word(r);
    return word.empty() ? std::string("—") : std::string(word);
}

std::string exchangerTable(const ExchangerResult& r) {
    std::string out;
    out.reserve(1200);
    for (const ExchangerQuantity& q : exchangerQuantities) {
        if (!shows(q, r)) continue;
        out += q.name;
        out += '\t';
        out += copiedValue(q, r);
        out += '\t';
        out += q.unit;
        out += '\n';
    }
    return out;
}

namespace {

// A table of the exchange of the texts, or the line of its failure.
std::string tableOrFailure(const InputTexts& in, const ExchangerTexts& texts,
                           std::string (*table)(const ExchangerResult&)) {
    try {
        return table(exchange(in, texts));
    } catch (const Failure& failure) {
        return failureLine(failure);
    }
}

} // namespace

std::string exchangerCopyText(const InputTexts& in, const ExchangerTexts& texts) {
    return tableOrFailure(in, texts, exchangerTable);
}

double profileRowX(double length, int k) {
    // The last row at L itself, not at what L·100/100 rounds to.
    return k == profileRows - 1 ? length : length * k / (profileRows - 1);
}

std::string profileTable(const ExchangerResult& r) {
    std::string out = "x (m)\tT_i (°C)\tT_o (°C)\n";
    out.reserve(out.size() + profileRows * 64);
    for (int k = 0; k < profileRows; ++k) {
        const double x = profileRowX(r.profile.length, k);
        const Profile::Point p = r.profile.at(x);
        appendRoundTrip(out, x);
        out += '\t';
        appendRoundTrip(out, p.T_i);
        out += '\t';
        appendRoundTrip(out, p.T_o);
        out += '\n';
    }
    return out;
}

std::string exchangerProfileText(const InputTexts& in, const ExchangerTexts& texts) {
    return tableOrFailure(in, texts, profileTable);
}

} // namespace thermal
