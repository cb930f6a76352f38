#include "thermal/settling.h"

#include "thermal/balance.h"
#include "thermal/number.h"

namespace thermal::exchanging {
namespace {

// A failure of the road at the bulk means goes on, its marks on the temperatures moved to the
// inlets, which the means come from.
[[noreturn]] void atTheMeans(const Failure& failure) {
    if (!(failure.fields & temperatureFields)) throw failure;
    fail(failure.what(), (failure.fields & ~temperatureFields) | inletInputs);
}

// The road at the means `T_bi`, `T_bo` and the typed lengths.
Road roadAt(Exchange& x, double T_bi, double T_bo) {
    // The means as the sweep calculates its inputs: a number whose shortest round-trip text
    // reads back as itself, so that typing those texts gives the same road to the bit.
    x.numbers[static_cast<std::size_t>(Field::T_bi)] = T_bi;
    x.numbers[static_cast<std::size_t>(Field::T_bo)] = T_bo;
    try {
        return calculate(x.configuration, x.fluid, x.numbers);
    } catch (const Failure& failure) {
        atTheMeans(failure);
    }
}

// A heat-capacity rate ṁ·c_p, named as `name` ("C_i = ṁ·c_p"), that is not a positive finite
// number at the bulk mean `T` of its stream ends the exchange.
void checkRate(double C, std::string_view name, Stream stream, double T, Marks marks) {
    if (!(C > 0 && std::isfinite(C)))
        fail("the heat-capacity rate " + std::string(name) + " of the " +
                 std::string(streamWord(stream)) + " stream is " + sixDigits(C) +
                 " W/K at its bulk mean " + sixDigits(T) +
                 " °C: it must be a positive finite number",
             marks);
}

// The refined road at the means `T_bi`, `T_bo` and x.at times the typed lengths, each stream's
// rate ṁ·c_p at its own bulk mean, and the UA of those lengths.
Step refinedRates(Exchange& x, double T_bi, double T_bo) {
    Step s{};
    s.at = x.at;
    Numbers n = x.numbers;
    n[static_cast<std::size_t>(Field::T_bi)] = T_bi;
    n[static_cast<std::size_t>(Field::T_bo)] = T_bo;
    n[static_cast<std::size_t>(Field::L_i)] *= x.at;
    n[static_cast<std::size_t>(Field::L_o)] *= x.at;
    // A flow from the energy balance: the road takes the flow the last step found.
    RefinedStreams balanced;
    const RefinedStreams* streams = x.streams;
    if (x.balance) {
        balanced = *x.streams;
        (*x.in.balance == Stream::Inner ? balanced.inner : balanced.annulus).mass_flow =
            x.balance->mass_flow;
        startBalance(x, n, balanced);
        streams = &balanced;
    }
    try {
        s.refined = refinedRoad(x.model, x.configuration, n, *streams, x.walls);
    } catch (const Failure& failure) {
        atTheMeans(failure);
    }
    const RefinedRoad& road = *s.refined;
    x.walls = WallStart{road.inner.T_w, road.annulus.T_w};
    s.C_i = road.inner.mass_flow * road.inner.bulk.specific_heat;
    s.C_o = road.annulus.mass_flow * road.annulus.bulk.specific_heat;
    for (const Stream stream : {Stream::Inner, Stream::Annulus})
        checkRate(stream == Stream::Inner ? s.C_i : s.C_o,
                  stream == Stream::Inner ? "C_i = ṁ_i·c_p,i" : "C_o = ṁ_o·c_p,o", stream,
                  road[stream].bulk.T, inletInputs | bit(stream, StreamInput::MassFlow));
    s.UA_typed = x.in.typed_Uo ? *x.in.typed_Uo * road.A_o : road.UA;
    if (!(s.UA_typed > 0 && std::isfinite(s.UA_typed)))
        fail("UA is " + sixDigits(s.UA_typed) + " W/K with A_o = " + sixDigits(road.A_o) +
                 " m²: it must be a positive finite number",
             inletInputs | (x.in.typed_Uo ? bit(ExchangerInput::TypedUo) : 0u));
    s.C_r = std::fmin(s.C_i, s.C_o) / std::fmax(s.C_i, s.C_o);
    return s;
}

} // namespace

Step rates(Exchange& x, double T_bi, double T_bo) {
    if (x.refined()) return refinedRates(x, T_bi, T_bo);
    const int configuration = x.configuration;
    Step s{};
    s.road = roadAt(x, T_bi, T_bo);
    const double c_p = s.road.props.Sp_heat;
    s.hydraulics = hydraulics(s.road, configuration);
    s.C_i = *s.hydraulics.inner.m_dot * c_p;
    s.C_o = *s.hydraulics.annulus.m_dot * c_p;
    const auto number = [&](Field f) { return s.road.number[static_cast<std::size_t>(f)]; };
    checkRate(s.C_i, "C_i = ṁ·c_p", Stream::Inner, number(Field::T_bi), inletInputs);
    checkRate(s.C_o, "C_o = ṁ·c_p", Stream::Annulus, number(Field::T_bo), inletInputs);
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

// A result with a number that is not finite is no result: inputs of a size no exchange has
// (inlets near the largest doubles) carry inf or nan through the arithmetic.
void checkFinite(const ExchangerResult& r) {
    for (const ExchangerQuantity& q : exchangerQuantities) {
        if (q.refinedOnly && r.model == Model::Classic) continue;
        const Maybe value = q.value(r);
        if (value && !std::isfinite(*value))
            fail(std::string(q.name) + " is " + roundTripText(*value) + (q.unit.empty() ? "" : " ") +
                     std::string(q.unit) + ": the exchange has no finite result at these inputs",
                 inletInputs | (isSizing(r.asked) ? bit(ExchangerInput::Target) : 0u));
    }
}

ExchangerResult resultFor(const Exchange& x) {
    ExchangerResult r;
    r.model = x.model;
    r.configuration = x.configuration;
    r.fluid = x.fluid;
    r.arrangement = x.in.arrangement;
    r.asked = x.in.asked;
    r.T_i_in = x.in.T_i_in;
    r.T_o_in = x.in.T_o_in;
    r.balance = x.in.balance;
    r.hot = x.hot;
    r.typedUo = x.in.typed_Uo.has_value();
    return r;
}

void outlets(Step& s, const Exchange& x) {
    const double sign = x.innerSign(); // the inner stream loses Q when it is the hot one
    s.T_i_out = x.in.T_i_in - sign * s.Q / s.C_i;
    s.T_o_out = x.in.T_o_in + sign * s.Q / s.C_o;
}

void unsettled(const Exchange& x, int limit, double T_bi, double T_bo, double lengthMoves,
               bool regimeTurns) {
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
    fail("the bulk means did not settle in " + std::to_string(limit) +
             " steps: T_bi = " + sixDigits(T_bi) + " °C and T_bo = " + sixDigits(T_bo) +
             " °C still move by more than 1e-9 K" +
             (regimeTurns ? "; the flow changes regime from one step to the next" : ""),
         inletInputs | bit(ExchangerInput::Target));
}

Step rating(Exchange& x, double T_bi, double T_bo, double multiple, int& steps) {
    // A rating at `multiple` times the typed lengths: UA of the typed lengths times it.
    return settle(x, T_bi, T_bo, steps, [&](double t_i, double t_o) {
        Step s = rates(x, t_i, t_o);
        s.scale = multiple;
        const double C_min = std::fmin(s.C_i, s.C_o);
        s.UA = multiple * s.UA_typed;
        s.NTU = s.UA / C_min;
        s.effectiveness = effectiveness(x.in.arrangement, s.NTU, s.C_r);
        s.Q = s.effectiveness * C_min * x.dT();
        outlets(s, x);
        return s;
    });
}

} // namespace thermal::exchanging
