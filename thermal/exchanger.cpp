#include "thermal/exchanger.h"

#include "thermal/balance.h"
#include "thermal/hairpins.h"
#include "thermal/number.h"
#include "thermal/settling.h"
#include "thermal/sizing.h"

#include <cmath>

namespace thermal {
namespace {

using namespace exchanging;

// The number as typed, less the white space around it, for messages; a text too long to quote
// (a field of a million digits) is given as its shortest round-trip form instead.
std::string typedText(std::string_view typed) {
    const std::string_view shown = trimmed(typed);
    if (shown.size() <= 32) return std::string(shown);
    return roundTripText(readNumber(shown));
}

double readInput(const std::string& typed, ExchangerInput e) {
    return readNumber(typed, std::string(exchangerInputName(e)), bit(e));
}

// −0 reads as "-0" in the copy and the windows; the exchange has no signed zeros.
void unsignZero(double& x) {
    x += 0.0;
}
void unsignZero(Maybe& x) {
    if (x) *x += 0.0;
}

// A stream's temperature `T` where its fluid does not hold is a failure (refined models only: each
// stream has a fluid of its own, with a range of its own).
void checkStreamTemperature(const Exchange& x, Stream stream, double T, bool inlet) {
    const std::string where = std::string(theStream(stream)) + (inlet ? " enters at" : " leaves at");
    const Marks marks =
        bit(stream, StreamInput::Fluid) |
        (inlet ? bit(stream == Stream::Inner ? ExchangerInput::T_i_in : ExchangerInput::T_o_in)
               : inletInputs | (isSizing(x.in.asked) ? bit(ExchangerInput::Target) : 0u));
    checkRange(stream, (*x.streams)[stream].medium, T, where, marks);
}

ExchangerResult exchangeOf(Exchange& x) {
    const ExchangerInputs& in = x.in;
    const Numbers& numbers = x.numbers;
    const bool sizing = isSizing(in.asked);
    if (x.refined()) {
        checkStreamTemperature(x, Stream::Inner, in.T_i_in, true);
        checkStreamTemperature(x, Stream::Annulus, in.T_o_in, true);
        // Without entrance effects the sizing's road is taken at the length it needs. With them
        // the typed lengths are one section, each section's flow developing anew: the road stays
        // at one section and the length needed is counted in sections, UA = scale·UA of one,
        // so that the sections, rated as they are built, are the fewest that reach the target.
        x.iteratesLength = sizing && !hasEntranceEffects(x.model);
    }
    if (x.balance) checkBalance(x);
    if (sizing) checkTarget(x);
    if (x.balance) checkBalancedDuty(x);
    ExchangerResult r = resultFor(x);
    const Step s = sizing ? sizeExchange(x, r.steps) : rating(x, in.T_i_in, in.T_o_in, 1, r.steps);

    r.Q = s.Q;
    r.T_i_out = s.T_i_out;
    r.T_o_out = s.T_o_out;
    r.C_i = s.C_i;
    r.C_o = s.C_o;
    r.C_r = s.C_r;
    r.NTU = s.NTU;
    r.effectiveness = s.effectiveness;
    r.UA = s.UA;
    r.scale = s.scale;
    const double L_i = numbers[static_cast<std::size_t>(Field::L_i)];
    const double L_o = numbers[static_cast<std::size_t>(Field::L_o)];
    r.L_i = sizing ? s.scale * L_i : L_i;
    r.L_o = sizing ? s.scale * L_o : L_o;
    // The road's ΔP and pumping power, at `at` times the typed lengths, scaled to the exchanger's.
    const double lengths = s.scale / s.at;
    const auto scaled = [&](const Maybe& m) { return scaledByLength(m, lengths); };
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
        // The flow the balance found at the last step (the road took the one before, which it
        // moved by less than 1e-12 of).
        if (x.balance)
            (*in.balance == Stream::Inner ? r.m_dot_i : r.m_dot_o) = x.balance->mass_flow;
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
        // own, the flow developing again in each, as the sizing counted them.
        r.sections = std::ceil(r.scale);
        int steps = 0;
        x.at = 1;
        x.iteratesLength = false;
        if (x.balance) x.balance->moved = 0; // the sections take the flow found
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
    unsignZero(in.target_2);
    if (in.targetText.empty()) in.targetText = roundTripText(in.target);
    return in;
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

ExchangerInputs readExchangerInputs(const ExchangerTexts& texts, std::optional<Stream> balance) {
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
                     (std::isfinite(Uo) ? typedText(texts.typed_Uo) : roundTripText(Uo)),
                 bit(ExchangerInput::TypedUo));
        in.typed_Uo = Uo;
    }
    if (balance) {
        in.balance = balance;
        in.target_2 = readInput(texts.target_2, ExchangerInput::Target2);
    }
    return in;
}

ExchangerResult exchange(const InputTexts& in, const ExchangerTexts& texts) {
    if (usesHairpins(texts)) {
        auto b = std::make_shared<BankResult>(bank(in, texts));
        ExchangerResult r = b->whole;
        r.bank = std::move(b);
        return r;
    }
    // Classic reads none of the streams' inputs, a flow from the balance with them.
    const std::optional<Stream> balance =
        in.model == Model::Classic
            ? std::nullopt
            : balanceStream(flowOf(in.streams.inner.flow), flowOf(in.streams.annulus.flow));
    const ExchangerInputs inputs = readExchangerInputs(texts, balance);
    // The typed bulk temperatures are not read: the exchange finds its own.
    Inputs view = in.view();
    view[Field::T_bi] = "0";
    view[Field::T_bo] = "0";
    if (in.model == Model::Classic)
        return exchange(in.configuration, in.fluid, readNumbers(view), inputs);
    const Numbers numbers = readNumbers(view, unreadFields(in.streams));
    return exchange(in.model, in.configuration, numbers, readStreams(in.streams, in.material, in.bundle), inputs);
}

ExchangerResult exchange(int configuration, std::string_view fluid, const Numbers& numbers,
                         const ExchangerInputs& typed) {
    const ExchangerInputs in = prepared(typed);
    Exchange x{configuration,  fluid,   numbers,      in, hotStream(in.T_i_in, in.T_o_in),
               Model::Classic, nullptr, std::nullopt, 1,  false,
               std::nullopt};
    return exchangeOf(x);
}

ExchangerResult exchange(Model model, int configuration, const Numbers& numbers,
                         const RefinedStreams& streams, const ExchangerInputs& typed) {
    if (model == Model::Classic)
        fail("the classic model takes the fluid menu's fluid, not the streams' own", 0);
    if (balanceStream(streams.inner.flow, streams.annulus.flow) != typed.balance)
        fail("the exchanger's inputs and the streams name different flows from the energy balance",
             0);
    const ExchangerInputs in = prepared(typed);
    Exchange x{configuration, {},       numbers,      in, hotStream(in.T_i_in, in.T_o_in),
               model,         &streams, std::nullopt, 1,  false,
               std::nullopt};
    // Not emplace(): clang 14 sees no default constructor in a nested aggregate with initializers.
    if (in.balance) x.balance = Exchange::Balanced{0, 0};
    return exchangeOf(x);
}


} // namespace thermal
