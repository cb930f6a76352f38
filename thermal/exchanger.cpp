#include "thermal/exchanger.h"

#include "thermal/number.h"

#include <charconv>
#include <cmath>

namespace thermal {
namespace {

// The fixed point of the bulk means: settled when both move by less than this in a step.
constexpr double settled = 1e-9; // K
constexpr int maxSteps = 100;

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

// A computed bound in six significant digits, or whole where six would read as `near`.
std::string boundText(double bound, double near) {
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, bound, std::chars_format::general, 6).ptr;
    std::string shown(buffer, end);
    return shown == text(near) ? text(bound) : shown;
}

std::string_view streamWord(Stream s) {
    return s == Stream::Inner ? "inner" : "annulus";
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

[[noreturn]] void fail(const std::string& message, std::uint32_t fields) {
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
    double C_i, C_o, C_r, UA, NTU, effectiveness, Q, T_i_out, T_o_out;
    double scale; // of the typed lengths
};

struct Exchange {
    int configuration;
    std::string_view fluid;
    Numbers numbers; // T_bi and T_bo hold the means of the step
    const ExchangerInputs& in;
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
// with the rates and the road's UA checked positive: what a rating and a sizing both start from.
Step rates(Exchange& x, double T_bi, double T_bo) {
    const int configuration = x.configuration;
    Step s{};
    s.road = roadAt(x, T_bi, T_bo);
    const double c_p = s.road.props.Sp_heat;
    s.hydraulics = hydraulics(s.road, configuration);
    s.C_i = *s.hydraulics.inner.m_dot * c_p;
    s.C_o = *s.hydraulics.annulus.m_dot * c_p;
    const auto positive = [&](double C, const char* name, const char* stream, double T) {
        if (!(C > 0 && std::isfinite(C)))
            fail(std::string("the heat-capacity rate ") + name + " = ṁ·c_p of the " + stream +
                     " stream is " + text(C) + " W/K at its bulk mean " + text(T) +
                     " °C: it must be positive",
                 inletInputs);
    };
    positive(s.C_i, "C_i", "inner", s.road.number[static_cast<std::size_t>(Field::T_bi)]);
    positive(s.C_o, "C_o", "annulus", s.road.number[static_cast<std::size_t>(Field::T_bo)]);
    if (!s.hydraulics.UA || !(*s.hydraulics.UA > 0)) {
        // Negative fouling resistances that outweigh the rest, or a convection coefficient the
        // property fits make negative at the means.
        const auto number = [&](Field f) { return s.road.number[static_cast<std::size_t>(f)]; };
        const bool fouling =
            hasFouling(configuration) && (number(Field::e7) < 0 || number(Field::e8) < 0);
        fail("UA = 1/R is " +
                 (s.hydraulics.UA ? text(*s.hydraulics.UA) : std::string("without value")) +
                 " W/K: it must be positive",
             fouling ? bit(Field::e7) | bit(Field::e8) : inletInputs);
    }
    s.C_r = std::fmin(s.C_i, s.C_o) / std::fmax(s.C_i, s.C_o);
    return s;
}

void outlets(Step& s, const ExchangerInputs& in) {
    const bool innerHot = in.T_i_in > in.T_o_in;
    const double sign = innerHot ? 1.0 : -1.0; // the inner stream loses Q when it is the hot one
    s.T_i_out = in.T_i_in - sign * s.Q / s.C_i;
    s.T_o_out = in.T_o_in + sign * s.Q / s.C_o;
}

// A rating at `multiple` times the typed lengths.
Step rateAt(Exchange& x, double T_bi, double T_bo, double multiple) {
    Step s = rates(x, T_bi, T_bo);
    s.scale = multiple;
    const double C_min = std::fmin(s.C_i, s.C_o);
    s.UA = multiple * *s.hydraulics.UA;
    s.NTU = s.UA / C_min;
    s.effectiveness = effectiveness(x.in.arrangement, s.NTU, s.C_r);
    s.Q = s.effectiveness * C_min * std::fabs(x.in.T_i_in - x.in.T_o_in);
    outlets(s, x.in);
    return s;
}

// A sizing: the duty the target asks for, and the length that gives it.
Step sizeAt(Exchange& x, double T_bi, double T_bo) {
    const ExchangerInputs& in = x.in;
    Step s = rates(x, T_bi, T_bo);
    const double C_min = std::fmin(s.C_i, s.C_o);
    const double dT = std::fabs(in.T_i_in - in.T_o_in);
    const bool innerHot = in.T_i_in > in.T_o_in;
    const bool counter = in.arrangement == Arrangement::Counterflow;
    const double mixed = (s.C_i * in.T_i_in + s.C_o * in.T_o_in) / (s.C_i + s.C_o);
    if (in.asked == Asked::Duty) {
        s.Q = in.target;
    } else {
        const Stream stream = in.asked == Asked::InnerOutlet ? Stream::Inner : Stream::Annulus;
        const double C = stream == Stream::Inner ? s.C_i : s.C_o;
        const double T_in = stream == Stream::Inner ? in.T_i_in : in.T_o_in;
        s.Q = C * std::fabs(in.target - T_in);
    }
    s.effectiveness = s.Q / (C_min * dT);
    // Counterflow can bring the stream of the smaller C to the other's inlet, no further;
    // parallel flow brings both to the mixed temperature. Either only with an endless exchanger.
    const bool reachable = counter ? s.effectiveness < 1 : s.effectiveness * (1 + s.C_r) < 1;
    if (!reachable) {
        const std::string name = targetName(in.asked);
        const std::uint32_t marks = bit(ExchangerInput::Target);
        if (in.asked == Asked::Duty) {
            const double Q_max = counter ? C_min * dT : C_min * dT / (1 + s.C_r);
            fail(name + ": the largest possible duty is " + boundText(Q_max, in.target) + " W (" +
                     (counter ? "counterflow: C_min·(T_hot,in − T_cold,in)"
                              : "parallel flow: both streams at the mixed temperature " +
                                    boundText(mixed, in.target) + " °C") +
                     "); " + text(in.target) + " W is at or above it",
                 marks);
        }
        const Stream stream = in.asked == Asked::InnerOutlet ? Stream::Inner : Stream::Annulus;
        const std::string word(streamWord(stream));
        const std::string other = stream == Stream::Inner ? "annulus" : "inner";
        const double T_other = stream == Stream::Inner ? in.T_o_in : in.T_i_in;
        if (!counter)
            fail(name + ": parallel flow brings the " + word +
                     " stream at most to the mixed temperature (C_i·T_i,in + C_o·T_o,in)/(C_i + "
                     "C_o) = " +
                     boundText(mixed, in.target) + " °C",
                 marks);
        const double C = stream == Stream::Inner ? s.C_i : s.C_o;
        if (C == C_min)
            fail(name + ": counterflow brings the " + word + " stream at most to the " + other +
                     " inlet, " + text(T_other) + " °C",
                 marks);
        const double T_in = stream == Stream::Inner ? in.T_i_in : in.T_o_in;
        const double bound =
            T_in + ((stream == Stream::Inner) == innerHot ? -1 : 1) * C_min * dT / C;
        fail(name + ": counterflow brings the " + word + " stream at most to " +
                 boundText(bound, in.target) + " °C, where the " + other +
                 " stream, of the smaller heat-capacity rate, leaves at the " + word + " inlet, " +
                 text(T_in) + " °C",
             marks);
    }
    s.NTU = transferUnits(in.arrangement, s.effectiveness, s.C_r);
    s.UA = s.NTU * C_min;
    s.scale = s.UA / *s.hydraulics.UA;
    outlets(s, in);
    // The target stream leaves at the target itself, not at what Q/C gives back from it.
    if (in.asked == Asked::InnerOutlet)
        s.T_i_out = in.target;
    else if (in.asked == Asked::AnnulusOutlet)
        s.T_o_out = in.target;
    return s;
}

// The fixed point of the bulk means from (T_bi, T_bo): each step is a rating at `multiple` times
// the typed lengths, or a sizing.
Step settle(Exchange& x, double T_bi, double T_bo, bool sizing, double multiple, int& steps) {
    Regime last = Regime::Laminar, last1 = Regime::Laminar;
    bool regimeTurns = false; // between the last two steps
    for (steps = 1; steps <= maxSteps; ++steps) {
        Step s = sizing ? sizeAt(x, T_bi, T_bo) : rateAt(x, T_bi, T_bo, multiple);
        regimeTurns = steps > 1 && (s.road.regime != last || s.road.regime1 != last1);
        last = s.road.regime;
        last1 = s.road.regime1;
        const double next_i = (x.in.T_i_in + s.T_i_out) / 2;
        const double next_o = (x.in.T_o_in + s.T_o_out) / 2;
        if (std::fabs(next_i - T_bi) < settled && std::fabs(next_o - T_bo) < settled) return s;
        T_bi = next_i;
        T_bo = next_o;
    }
    fail("the bulk means did not settle in " + std::to_string(maxSteps) + " steps: T_bi = " +
             text(T_bi) + " °C and T_bo = " + text(T_bo) + " °C still move by more than 1e-9 K" +
             (regimeTurns ? "; the flow changes regime from one step to the next" : ""),
         inletInputs | bit(ExchangerInput::Target));
}

void checkTarget(const ExchangerInputs& in) {
    const std::string name = targetName(in.asked);
    const std::uint32_t marks = bit(ExchangerInput::Target);
    if (!std::isfinite(in.target))
        fail(name + ": the target must be a finite number, here " + text(in.target), marks);
    if (in.T_i_in == in.T_o_in)
        fail(name + ": no length gives it with equal inlets, T_i,in = T_o,in = " + text(in.T_i_in) +
                 " °C: no heat flows",
             marks | inletInputs);
    const bool innerHot = in.T_i_in > in.T_o_in;
    if (in.asked == Asked::Duty) {
        if (in.target < 0)
            fail(name +
                     ": the duty is the heat from the hot stream to the cold one and cannot be "
                     "negative, here " +
                     text(in.target) + " W",
                 marks);
        return;
    }
    const bool inner = in.asked == Asked::InnerOutlet;
    const bool hot = inner == innerHot;
    const double T_in = inner ? in.T_i_in : in.T_o_in;
    if (hot ? in.target > T_in : in.target < T_in)
        fail(name + ": the " + (inner ? "inner" : "annulus") + " stream is the " +
                 (hot ? "hot" : "cold") + " one: its outlet must lie " + (hot ? "below" : "above") +
                 " its inlet, " + text(T_in) + " °C",
             marks);
}

void line(std::string& out, std::string_view name, const Maybe& value, std::string_view unit) {
    out += name;
    out += '\t';
    appendRoundTrip(out, value);
    out += '\t';
    out += unit;
    out += '\n';
}

} // namespace

std::string failureLine(const Failure& failure) {
    return std::string("failure\t") + failure.what() + "\n";
}

std::string_view exchangerInputName(ExchangerInput e) {
    switch (e) {
    case ExchangerInput::Arrangement:
        return "Arrangement";
    case ExchangerInput::T_i_in:
        return "T_i,in";
    case ExchangerInput::T_o_in:
        return "T_o,in";
    case ExchangerInput::Mode:
        return "Asked for";
    case ExchangerInput::Target:
        return "Target";
    }
    return "";
}

ExchangerInputs readExchangerInputs(const ExchangerTexts& texts) {
    ExchangerInputs in;
    in.T_i_in = readInput(texts.T_i_in, ExchangerInput::T_i_in);
    in.T_o_in = readInput(texts.T_o_in, ExchangerInput::T_o_in);
    if (texts.arrangement == arrangementTexts[0])
        in.arrangement = Arrangement::Counterflow;
    else if (texts.arrangement == arrangementTexts[1])
        in.arrangement = Arrangement::ParallelFlow;
    else
        fail("Arrangement: \"" + texts.arrangement +
                 "\" is neither \"Counterflow\" nor \"Parallel flow\"",
             bit(ExchangerInput::Arrangement));
    bool known = false;
    for (std::size_t i = 0; i < askedTexts.size(); ++i)
        if (texts.mode == askedTexts[i]) {
            in.asked = static_cast<Asked>(i);
            known = true;
        }
    if (!known)
        fail("Asked for: \"" + texts.mode + "\" is not a question the exchanger answers",
             bit(ExchangerInput::Mode));
    if (isSizing(in.asked)) in.target = readInput(texts.target, ExchangerInput::Target);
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

double Profile::startDifference() const {
    if (arrangement == Arrangement::ParallelFlow) return T_i_in - T_o_in;
    // Counterflow: the annulus enters at x = L; T_o(L) = T_o,in fixes θ(0).
    return (T_i_in - T_o_in) / (1 + UA / C_o * phi(decay()));
}

Profile::Point Profile::at(double x) const {
    const double xi = length > 0 ? x / length : 0;
    const double theta0 = startDifference();
    // The heat passed from the inner stream to the annulus between 0 and x.
    const double transferred = UA * xi * theta0 * phi(decay() * xi);
    if (arrangement == Arrangement::ParallelFlow)
        return {T_i_in - transferred / C_i, T_o_in + transferred / C_o};
    return {T_i_in - transferred / C_i, T_i_in - theta0 - transferred / C_o};
}

ExchangerResult exchange(const InputTexts& in, const ExchangerTexts& texts) {
    const ExchangerInputs inputs = readExchangerInputs(texts);
    // The typed bulk temperatures are not read: the exchange finds its own.
    Inputs view = in.view();
    view[Field::T_bi] = "0";
    view[Field::T_bo] = "0";
    return exchange(in.configuration, in.fluid, readNumbers(view), inputs);
}

ExchangerResult exchange(int configuration, std::string_view fluid, const Numbers& numbers,
                         const ExchangerInputs& in) {
    const bool sizing = isSizing(in.asked);
    if (sizing) checkTarget(in);
    Exchange x{configuration, fluid, numbers, in};
    ExchangerResult r;
    const Step s = settle(x, in.T_i_in, in.T_o_in, sizing, 1, r.steps);

    r.arrangement = in.arrangement;
    r.asked = in.asked;
    r.T_i_in = in.T_i_in;
    r.T_o_in = in.T_o_in;
    if (in.T_i_in != in.T_o_in) r.hot = in.T_i_in > in.T_o_in ? Stream::Inner : Stream::Annulus;
    r.Q = s.Q;
    r.T_i_out = s.T_i_out;
    r.T_o_out = s.T_o_out;
    r.C_i = s.C_i;
    r.C_o = s.C_o;
    r.C_r = s.C_r;
    r.NTU = s.NTU;
    r.effectiveness = s.effectiveness;
    r.UA = s.UA;
    r.Ui = s.road.Ui;
    r.Uo = s.road.Uo;
    r.road = s.road;
    r.T_bi = s.road.number[static_cast<std::size_t>(Field::T_bi)];
    r.T_bo = s.road.number[static_cast<std::size_t>(Field::T_bo)];
    r.scale = s.scale;
    const double L_i = numbers[static_cast<std::size_t>(Field::L_i)];
    const double L_o = numbers[static_cast<std::size_t>(Field::L_o)];
    r.L_i = sizing ? s.scale * L_i : L_i;
    r.L_o = sizing ? s.scale * L_o : L_o;
    // ΔP = f·(L/D)·ρv²/2 is proportional to the length, and so is the pumping power ΔP·Q.
    const auto scaled = [&](const Maybe& m) { return m ? Maybe(*m * s.scale) : Maybe(); };
    r.dP_i = scaled(s.hydraulics.inner.dP);
    r.dP_o = scaled(s.hydraulics.annulus.dP);
    r.P_i = scaled(s.hydraulics.inner.power);
    r.P_o = scaled(s.hydraulics.annulus.power);

    r.profile = {in.arrangement, r.L_i, in.T_i_in, in.T_o_in, s.C_i, s.C_o, s.UA};
    if (r.Q != 0) {
        // The end differences from the closed form, which keeps a small one to full relative
        // precision where the outlets' difference would cancel.
        const double start = r.profile.startDifference();
        r.LMTD =
            logMeanDifference(std::fabs(start), std::fabs(start) * std::exp(-r.profile.decay()));
    }

    if (sizing) {
        // The same exchange in whole sections of the typed lengths: a rating of its own, from
        // where the sizing settled.
        r.sections = std::ceil(s.scale);
        int steps = 0;
        const Step sections = settle(x, r.T_bi, r.T_bo, false, r.sections, steps);
        r.T_i_out_sections = sections.T_i_out;
        r.T_o_out_sections = sections.T_o_out;
    }
    return r;
}

std::string exchangerTable(const ExchangerResult& r) {
    std::string out;
    out.reserve(900);
    out += "hot\t";
    if (r.hot) out += streamWord(*r.hot);
    out += "\t\n";
    line(out, "Q", r.Q, "W");
    line(out, "T_i_out", r.T_i_out, "°C");
    line(out, "T_o_out", r.T_o_out, "°C");
    line(out, "C_i", r.C_i, "W/K");
    line(out, "C_o", r.C_o, "W/K");
    line(out, "C_r", r.C_r, "");
    line(out, "NTU", r.NTU, "");
    line(out, "effectiveness", r.effectiveness, "");
    line(out, "LMTD", r.LMTD, "K");
    line(out, "UA", r.UA, "W/K");
    line(out, "Ui", r.Ui, "W/(m²·K)");
    line(out, "Uo", r.Uo, "W/(m²·K)");
    line(out, "T_bi", r.T_bi, "°C");
    line(out, "T_bo", r.T_bo, "°C");
    line(out, "dP_i", r.dP_i, "Pa");
    line(out, "dP_o", r.dP_o, "Pa");
    line(out, "P_i", r.P_i, "W");
    line(out, "P_o", r.P_o, "W");
    if (isSizing(r.asked)) {
        line(out, "L_i", r.L_i, "m");
        line(out, "L_o", r.L_o, "m");
        line(out, "sections", r.sections, "");
        line(out, "T_i_out_sections", r.T_i_out_sections, "°C");
        line(out, "T_o_out_sections", r.T_o_out_sections, "°C");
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
