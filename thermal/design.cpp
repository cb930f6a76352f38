#include "thermal/design.h"

#include "thermal/hairpins.h"
#include "thermal/number.h"
#include "thermal/properties.h"
#include "thermal/sweep.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <set>
#include <thread>
#include <tuple>
#include <utility>

namespace thermal {
namespace {

std::size_t index(Field f) { return static_cast<std::size_t>(f); }

[[noreturn]] void fail(const std::string& message, Marks fields)
{
    throw Failure(message, fields);
}

std::string name(DesignInput d) { return std::string(designInputName(d)); }

// The number `d` holds, its failure named and marked.
double number(const DesignTexts& texts, DesignInput d)
{
    return readNumber(texts[d], name(d), bit(d));
}

// "here 0", with the typed text echoed as typed (less the white space around it).
std::string here(const DesignTexts& texts, DesignInput d)
{
    return "here " + visibleText(trimmed(texts[d]));
}

double positive(const DesignTexts& texts, DesignInput d, std::string_view what)
{
    const double x = number(texts, d);
    if (!(x > 0 && std::isfinite(x)))
        fail(name(d) + ": " + std::string(what) + " must be a positive finite number, " + here(texts, d), bit(d));
    return x;
}

// A limit in kPa, given back in Pa; none for an empty text.
std::optional<double> limit(const DesignTexts& texts, DesignInput d)
{
    if (trimmed(texts[d]).empty())
        return std::nullopt;
    const double x = number(texts, d);
    if (!(x > 0 && std::isfinite(x)))
        fail(name(d) + ": the largest pressure drop must be a positive finite number of kPa, or empty for no limit, "
                 + here(texts, d),
             bit(d));
    return x * 1000;
}

double fouling(const DesignTexts& texts, DesignInput d)
{
    const double x = number(texts, d);
    if (!(x >= 0 && std::isfinite(x)))
        fail(name(d) + ": a fouling resistance must be a finite number of m²K/W, 0 or more, " + here(texts, d), bit(d));
    return x + 0.0; // −0 is 0: no fouling
}

DnRange range(const DesignTexts& texts, DesignInput from, DesignInput to)
{
    DnRange r;
    for (const DesignInput d : {from, to}) {
        if (trimmed(texts[d]).empty())
            continue;
        const double x = number(texts, d);
        if (!std::isfinite(x))
            fail(name(d) + ": a DN must be a finite number, or empty for no bound, " + here(texts, d), bit(d));
        (d == from ? r.min : r.max) = x;
    }
    if (r.max < r.min)
        fail(name(to) + ": " + roundTripText(r.max) + " lies below " + name(from) + ", " + roundTripText(r.min),
             bit(from) | bit(to));
    const std::vector<PipeRow>& rows = pipeRows();
    if (std::none_of(rows.begin(), rows.end(), [&](const PipeRow& row) { return r.holds(row.dn); }))
        fail(name(from) + ", " + name(to) + ": no pipe of the table has a DN in this range", bit(from) | bit(to));
    return r;
}

// The main window's field `f`, read as readNumbers reads it.
double field(const InputTexts& in, Field f, int configuration)
{
    return readNumber(in[f], std::string(fieldLabel(configuration, f)), bit(f));
}

// A row's length in millimetres, as the form reads it when the picker types it: the hundredths'
// text read back, which is the double nearest to it.
double mm(int hundredths) { return hundredths / 100.0; }

// The numbers of one pairing as the form of `configuration` would hold them, its fields that the
// form does not read 0 as readNumbers leaves them, and the velocities not yet set.
Numbers pairingNumbers(const Design& d, const PipeRow& inner, const PipeRow& outer)
{
    const int configuration = d.configuration();
    Numbers n{};
    // One section is the typed length: the exchange's sections are then N = ⌈L/section⌉.
    n[index(Field::L_i)] = d.inputs.section_length;
    n[index(Field::L_o)] = d.inputs.section_length;
    n[index(Field::e_i)] = d.e_i;
    n[index(Field::e_o)] = d.e_o;
    n[index(Field::T_bi)] = d.T_bi;
    n[index(Field::T_bo)] = d.T_bo;
    n[index(Field::e1)] = mm(inner.diHundredths());
    n[index(Field::e2)] = mm(outer.diHundredths());
    n[index(Field::e3)] = mm(inner.doHundredths);
    if (hasFouling(configuration)) {
        n[index(Field::e7)] = d.inputs.R_fi;
        n[index(Field::e8)] = d.inputs.R_fo;
    }
    return n;
}

// The sizing of one pairing's numbers, and the quantities the design takes of it.
struct Sized {
    double v_i, v_o, Ui, Uo, L, sections, T_i_out, T_o_out;
    Maybe dP_i, P_i, dP_o, P_o; // over one section, at the sizing's bulk means
    double scale;               // the length in sections, not rounded up (ExchangerResult::scale)
};

// The flow areas of a pairing's numbers, with the exact π as the hydraulics have them.
double tubeFlowArea(const Numbers& n) { return tubeArea(n[index(Field::e1)] / 1000); }
double annulusFlowArea(const Numbers& n)
{
    return annulusArea(n[index(Field::e3)] / 1000, n[index(Field::e2)] / 1000);
}

// Classic: the velocities of the design's mass flows at the one fluid's density at the mean of
// the main window's bulk temperatures, as the classic road takes its properties.
void classicVelocities(const Design& d, Numbers& n)
{
    const double density = properties(d.fluid, d.T_bi, d.T_bo).density;
    n[index(Field::v_i)] = velocityOf(d.inputs.m_i, density, tubeFlowArea(n));
    n[index(Field::v_o)] = velocityOf(d.inputs.m_o, density, annulusFlowArea(n));
}

Sized sizeClassic(const Design& d, Numbers n)
{
    classicVelocities(d, n);
    const int configuration = d.configuration();
    const ExchangerResult r = exchange(configuration, d.fluid, n, d.exchanger);
    const Hydraulics h = hydraulics(r.road, configuration);
    return {n[index(Field::v_i)], n[index(Field::v_o)], r.Ui, r.Uo, r.L_i, r.sections,
            r.T_i_out_sections, r.T_o_out_sections, h.inner.dP, h.inner.power, h.annulus.dP, h.annulus.power,
            r.scale};
}

// The refined models: each stream's velocity from its mass flow at its own density is the road's
// (RefinedStream::mass_flow), and the road the sizing ends on is at the length it needs, not at
// one section.
Sized sizeRefined(const Design& d, const Numbers& n)
{
    const ExchangerResult r = exchange(d.model, d.configuration(), n, d.streams, d.exchanger);
    const RefinedRoad& road = *r.refined;
    const auto perSection = [&](const StreamResult& s, const Maybe& x) {
        return scaledByLength(x, d.inputs.section_length / s.length);
    };
    return {road.inner.velocity, road.annulus.velocity, r.Ui, r.Uo, r.L_i, r.sections,
            r.T_i_out_sections, r.T_o_out_sections,
            perSection(road.inner, road.inner.hydraulics.dP), perSection(road.inner, road.inner.hydraulics.power),
            perSection(road.annulus, road.annulus.hydraulics.dP),
            perSection(road.annulus, road.annulus.hydraulics.power), r.scale};
}

// The sizing of the model the design takes.
Sized size(const Design& d, const Numbers& n)
{
    return d.model == Model::Classic ? sizeClassic(d, n) : sizeRefined(d, n);
}

// π/4·(D_o² − D_i²) of a row, m².
double wallArea(const PipeRow& row)
{
    return annulusArea(mm(row.diHundredths()) / 1000, mm(row.doHundredths) / 1000);
}

// "ΔP_i = 12.3456 kPa is above the largest 10 kPa": a limit as typed is in kPa.
std::string above(std::string_view stream, double dP, double limit)
{
    return std::string("ΔP_") + std::string(stream) + " = " + sixDigits(dP / 1000) + " kPa is above the largest, "
           + sixDigits(limit / 1000) + " kPa";
}

// The mass flow the main window's inputs give stream `s`, ρ·v·A_c for a stream given by its
// velocity, as the roads take them: the flow areas with the exact π, the tube's bore e1 and the
// annulus between the tube's outer diameter (D_o₁, or D₁ in the thin-wall forms) and e2. Throws
// Failure where the texts give none.
double startingMassFlow(const InputTexts& in, Stream s)
{
    const StreamTexts& stream = in.streams[s];
    const bool classic = in.model == Model::Classic;
    if (!classic && flowOf(stream.flow) == Flow::MassFlow)
        return readNumber(stream.mass_flow);
    const int configuration = in.configuration;
    if (configuration < 1 || configuration > 4)
        fail("unknown configuration " + std::to_string(configuration), 0);
    const double D = readNumber(in[Field::e1]) / 1000;
    double A_c = tubeArea(D);
    if (s == Stream::Annulus) {
        const double D_out = readNumber(in[Field::e2]) / 1000;
        const double D_in = hasWall(configuration) ? readNumber(in[Field::e3]) / 1000 : D;
        A_c = annulusArea(D_in, D_out);
    }
    const double T_bi = readNumber(in[Field::T_bi]), T_bo = readNumber(in[Field::T_bo]);
    const double v = readNumber(in[s == Stream::Inner ? Field::v_i : Field::v_o]);
    // Each in the order of the ṁ its road shows, to the bit: Classic's hydraulics take ρ·Q, the
    // refined road ρ·v, then the area (and takes no velocity that is not positive).
    if (classic)
        return properties(in.fluid, T_bi, T_bo).density * (std::abs(v) * A_c);
    const Medium medium = refinedStream(s, readStream(s, stream)).medium;
    return massFlow(medium.properties(s == Stream::Inner ? T_bi : T_bo).density, v, A_c);
}

} // namespace

DesignTexts startingDesign(const InputTexts& in)
{
    DesignTexts t;
    for (const auto& [s, text] : {std::pair{Stream::Inner, &t.m_i}, std::pair{Stream::Annulus, &t.m_o}}) {
        try {
            const double m = startingMassFlow(in, s);
            if (m > 0 && std::isfinite(m))
                *text = roundTripText(m);
        } catch (const Failure&) {
            // No mass flow to start from: the user types one.
        }
    }
    // A fouling field left empty starts the design clean rather than failing it.
    if (hasFouling(in.configuration))
        for (const auto& [d, f] : {std::pair{DesignInput::R_fi, Field::e7}, std::pair{DesignInput::R_fo, Field::e8}})
            if (!trimmed(in[f]).empty())
                t[d] = in[f];
    return t;
}

std::string& DesignTexts::operator[](DesignInput d)
{
    return const_cast<std::string&>(std::as_const(*this)[d]);
}

const std::string& DesignTexts::operator[](DesignInput d) const
{
    switch (d) {
    case DesignInput::m_i: return m_i;
    case DesignInput::m_o: return m_o;
    case DesignInput::SectionLength: return section_length;
    case DesignInput::dPMax_i: return dp_max_i;
    case DesignInput::dPMax_o: return dp_max_o;
    case DesignInput::R_fi: return R_fi;
    case DesignInput::R_fo: return R_fo;
    case DesignInput::InnerDnMin: return inner_dn_min;
    case DesignInput::InnerDnMax: return inner_dn_max;
    case DesignInput::OuterDnMin: return outer_dn_min;
    case DesignInput::OuterDnMax: return outer_dn_max;
    }
    return m_i;
}

std::string_view designInputKey(DesignInput d) { return nameOf(inputId(d)); }
std::string_view designInputName(DesignInput d) { return captionOf(inputId(d)); }

DesignInputs readDesignInputs(const DesignTexts& texts)
{
    DesignInputs in;
    in.m_i = positive(texts, DesignInput::m_i, "a mass flow (kg/s)");
    in.m_o = positive(texts, DesignInput::m_o, "a mass flow (kg/s)");
    in.section_length = positive(texts, DesignInput::SectionLength, "the length of a section (m)");
    in.dp_max_i = limit(texts, DesignInput::dPMax_i);
    in.dp_max_o = limit(texts, DesignInput::dPMax_o);
    in.R_fi = fouling(texts, DesignInput::R_fi);
    in.R_fo = fouling(texts, DesignInput::R_fo);
    in.inner = range(texts, DesignInput::InnerDnMin, DesignInput::InnerDnMax);
    in.outer = range(texts, DesignInput::OuterDnMin, DesignInput::OuterDnMax);
    in.try_fins = texts.try_fins;
    return in;
}

Design readDesign(const InputTexts& in, const ExchangerTexts& exchanger, const DesignTexts& design)
{
    Design d;
    d.model = in.model;
    // The pairings take the thick-wall forms, which name their fields alike.
    constexpr int form = 1;
    if (d.model == Model::Classic) {
        d.T_bi = field(in, Field::T_bi, form);
        d.T_bo = field(in, Field::T_bo, form);
    }
    d.e_i = field(in, Field::e_i, form);
    d.e_o = field(in, Field::e_o, form);
    if (d.model == Model::Classic) {
        d.fluid = in.fluid;
        // The fluid and the temperatures its density is taken at fail here, once, not in every
        // pairing.
        properties(d.fluid, d.T_bi, d.T_bo);
    } else {
        // The design's mass flows take the place of the streams' flows, which are not read.
        StreamsTexts streams = in.streams;
        for (StreamTexts* s : {&streams.inner, &streams.annulus})
            s->flow = flowTexts[0];
        d.streams = readStreams(streams, in.material);
    }
    d.exchanger = readExchangerInputs(exchanger);
    if (!isSizing(d.exchanger.asked))
        fail(std::string(exchangerInputName(ExchangerInput::Mode))
                 + ": a design sizes the exchanger: ask for a length for an outlet or for a duty",
             bit(ExchangerInput::Mode));
    d.inputs = readDesignInputs(design);
    // The streams flow as the design's mass flows give them.
    for (RefinedStream* s : {&d.streams.inner, &d.streams.annulus})
        s->flow = Flow::MassFlow;
    d.streams.inner.mass_flow = d.inputs.m_i;
    d.streams.annulus.mass_flow = d.inputs.m_o;
    // The fins are the design's own; the tubes, the Tubes and fins window's.
    d.tryFins = d.inputs.try_fins && d.model != Model::Classic;
    if (d.tryFins)
        d.streams.bundle.tubes = readBundle(BundleTexts{in.bundle.tubes, "0"}).tubes;
    return d;
}

namespace {

// Whether row `k` repeats the pipe of an earlier row under another schedule's name.
bool repeatsEarlierRow(const std::vector<PipeRow>& rows, int k)
{
    const PipeRow& r = rows[std::size_t(k)];
    return std::any_of(rows.begin(), rows.begin() + k, [&](const PipeRow& e) {
        return e.dn == r.dn && e.doHundredths == r.doHundredths && e.tHundredths == r.tHundredths
               && e.diHundredths() == r.diHundredths();
    });
}

} // namespace

std::vector<DesignPairing> designPairings(const Design& d)
{
    return designPairings(d, pipeRows());
}

namespace {

// Every bundle "Try fins" tries on `tubes` tubes, before what fits.
std::vector<Bundle> triedBundles(int tubes)
{
    const std::string count = std::to_string(tubes);
    std::vector<Bundle> tried{readBundle(BundleTexts{count, "0"})};
    for (const std::string_view height : finHeights)
        for (const int fins : finCounts)
            tried.push_back(
                readBundle(BundleTexts{count, std::to_string(fins), std::string(height), std::string(finThickness)}));
    return tried;
}

// Those of `tried` that fit the pipes, as the road's geometry takes their numbers' diameters.
void appendFitting(std::vector<Bundle>& options, const std::vector<Bundle>& tried, const PipeRow& inner,
                   const PipeRow& outer)
{
    const double D_o1 = mm(inner.doHundredths) / 1000, D_i2 = mm(outer.diHundredths()) / 1000;
    for (const Bundle& b : tried)
        if (bundleFits(b, D_o1, D_i2))
            options.push_back(b);
}

} // namespace

std::vector<Bundle> finOptions(const Design& d, const PipeRow& inner, const PipeRow& outer)
{
    std::vector<Bundle> options;
    appendFitting(options, triedBundles(d.streams.bundle.tubes), inner, outer);
    return options;
}

std::vector<DesignPairing> designPairings(const Design& d, const std::vector<PipeRow>& rows) {
    std::vector<bool> paired(rows.size());
    for (int k = 0; k < int(rows.size()); ++k)
        paired[std::size_t(k)] = !repeatsEarlierRow(rows, k);
    const std::vector<Bundle> tried = d.tryFins ? triedBundles(d.streams.bundle.tubes) : std::vector<Bundle>{};
    // Each pipe pairing with the options that fit it (with fins), counted first: some 80,000
    // pairings grown one by one would be copied over and over.
    std::vector<std::pair<int, int>> pipes;
    std::vector<std::vector<Bundle>> options;
    std::size_t count = 0;
    for (int i = 0; i < int(rows.size()); ++i) {
        if (!paired[std::size_t(i)] || !d.inputs.inner.holds(rows[i].dn))
            continue;
        for (int o = 0; o < int(rows.size()); ++o)
            if (paired[std::size_t(o)] && d.inputs.outer.holds(rows[o].dn)
                && rows[o].diHundredths() > rows[i].doHundredths) {
                pipes.emplace_back(i, o);
                if (d.tryFins) {
                    appendFitting(options.emplace_back(), tried, rows[std::size_t(i)], rows[std::size_t(o)]);
                    count += options.back().size();
                } else {
                    ++count;
                }
            }
    }
    std::vector<DesignPairing> pairings;
    pairings.reserve(count);
    for (std::size_t k = 0; k < pipes.size(); ++k) {
        DesignPairing p;
        p.inner = pipes[k].first;
        p.outer = pipes[k].second;
        if (!d.tryFins) {
            pairings.push_back(std::move(p));
            continue;
        }
        for (const Bundle& b : options[k]) {
            p.bundle = b;
            pairings.push_back(p);
        }
    }
    return pairings;
}

namespace {

// "DN 25 × 3.38 in DN 50 × 3.91": the inner pipe in the outer one.
std::string pairingText(const DesignPairing& p)
{
    const auto pipe = [](const PipeRow& r) { return "DN " + std::to_string(r.dn) + " × " + formatHundredths(r.tHundredths); };
    return pipe(pipeRows()[std::size_t(p.inner)]) + " in " + pipe(pipeRows()[std::size_t(p.outer)])
           + (p.bundle.bare() ? "" : ", " + summary(p.bundle));
}

// Whether two bundles are the same tubes and fins.
bool same(const Bundle& a, const Bundle& b)
{
    return a.tubes == b.tubes && a.fins == b.fins && a.height == b.height && a.thickness == b.thickness;
}

// Design `d` with pairing `p`'s bundle.
Design withBundle(const Design& d, const DesignPairing& p)
{
    Design own = d;
    own.streams.bundle = p.bundle;
    return own;
}

// Whether ΔP `dP` of a stream is over its limit `max` (none: no limit).
bool over(const Maybe& dP, const std::optional<double>& max) { return max && !(*dP <= *max); }

// Why a pairing is over its limits: "ΔP_i = 123.456 kPa is above the largest, 70 kPa, over 4
// branches", each stream over its limit.
std::string overLimits(const Design& d, const DesignPairing& p)
{
    std::string why;
    for (const auto& [stream, dP, max, n] :
         {std::tuple{"i", p.dP_i, d.inputs.dp_max_i, p.inner_branches},
          std::tuple{"o", p.dP_o, d.inputs.dp_max_o, p.annulus_branches}})
        if (over(dP, max))
            why += (why.empty() ? "" : "; ") + above(stream, *dP, *max) + ", over " + std::to_string(n)
                   + (n == 1 ? " branch" : " branches");
    return why;
}

// The sized values as the table wants them: no −0.
void unsigned0(DesignPairing& p)
{
    for (Maybe* m : {&p.dP_i, &p.dP_o, &p.P_i, &p.P_o, &p.power, &p.steel, &p.overDesign})
        if (*m)
            **m += 0.0;
}

// The metal of both pipes over `legs` legs of the section length, of the tube material's density:
// with a bundle every tube and its fins' cross sections, N_t·N_f·H·δ.
double steelOf(const Design& d, const DesignPairing& p, double legs)
{
    const double inner = wallArea(pipeRows()[std::size_t(p.inner)]);
    const double outer = wallArea(pipeRows()[std::size_t(p.outer)]);
    const Bundle& b = p.bundle;
    const double section = b.bare() ? inner + outer : b.tubes * (inner + b.fins * b.height * b.thickness) + outer;
    return d.density() * section * (legs * d.inputs.section_length);
}

// Everything but the pairing's pipes and branches, emptied.
void clearSizing(DesignPairing& p)
{
    DesignPairing empty;
    empty.inner = p.inner;
    empty.outer = p.outer;
    empty.inner_branches = p.inner_branches;
    empty.annulus_branches = p.annulus_branches;
    empty.leastPower = p.leastPower;
    empty.bundle = p.bundle;
    p = std::move(empty);
}

// A pairing whose sizing failed: out, the exchange naming the target first where no length reaches
// it ("Target T_o,out: …").
void failed(DesignPairing& p, const Failure& failure)
{
    clearSizing(p);
    const std::string_view message = failure.what();
    p.out = message.starts_with("Target") ? Out::Target : Out::Road;
    p.why = message;
}

} // namespace

namespace {

// estimatePairing, giving the straight sizing's length in sections of one leg (its `scale`), which
// the pairing's bank starts from; none where the sizing fails.
Maybe estimate(const Design& d, DesignPairing& p)
{
    if (!same(p.bundle, d.streams.bundle))
        return estimate(withBundle(d, p), p);
    const PipeRow& inner = pipeRows()[p.inner];
    const PipeRow& outer = pipeRows()[p.outer];
    Sized s;
    try {
        s = size(d, pairingNumbers(d, inner, outer));
    } catch (const Failure& failure) {
        failed(p, failure);
        return std::nullopt;
    }
    p.banked = false;
    p.v_i = s.v_i;
    p.v_o = s.v_o;
    p.Ui = s.Ui;
    p.Uo = s.Uo;
    p.L = s.L;
    p.T_i_out = s.T_i_out;
    p.T_o_out = s.T_o_out;
    if (!s.dP_i || !s.dP_o || !s.P_i || !s.P_o) {
        p.out = Out::Road;
        p.why = "the pressure drops have no value with these pipes";
        return s.scale;
    }
    // Two legs a hairpin; each stream's branches the fewest that fit at the count they and the
    // other stream's make, a multiple of both, until neither moves.
    const double unsplit = std::ceil(s.sections / 2);
    const auto hairpins = [&](int a, int b) {
        const int m = std::lcm(a, b);
        return std::ceil(unsplit / m) * m;
    };
    // Within `share` of each limit.
    const auto branches = [&](double share) {
        const auto fewest = [&](const Maybe& dP, const std::optional<double>& max, int other, bool inner) {
            for (int n = 1; n < mostBranches; ++n)
                if (!max || *dP * 2 * (inner ? hairpins(n, other) : hairpins(other, n)) / (n * n) <= share * *max)
                    return n;
            return mostBranches;
        };
        std::pair<int, int> n{1, 1};
        for (int pass = 0; pass < 8; ++pass) {
            const int a = fewest(s.dP_i, d.inputs.dp_max_i, n.second, true);
            const int b = fewest(s.dP_o, d.inputs.dp_max_o, a, false);
            if (std::pair(a, b) == n)
                break;
            n = {a, b};
        }
        return n;
    };
    const std::pair<int, int> chosen = branches(1);
    const int n_i = chosen.first, n_o = chosen.second;
    const double N = hairpins(n_i, n_o);
    p.inner_branches = n_i;
    p.annulus_branches = n_o;
    p.hairpins = N;
    p.v_i = s.v_i / n_i;
    p.v_o = s.v_o / n_o;
    if (s.L > 0)
        p.overDesign = (2 * N * d.inputs.section_length - s.L) / s.L;
    // Each branch: 1/n of the 2·N legs at 1/n of the flow; laminar friction, ΔP ∝ L·v.
    p.dP_i = *s.dP_i * 2 * N / (n_i * n_i);
    p.dP_o = *s.dP_o * 2 * N / (n_o * n_o);
    p.P_i = *s.P_i * 2 * N / (n_i * n_i);
    p.P_o = *s.P_o * 2 * N / (n_o * n_o);
    p.power = *p.P_i + *p.P_o;
    p.steel = steelOf(d, p, 2 * N);
    unsigned0(p);
    // The bank's ΔP of a viscous stream cooled along it exceeds the estimate's by up to about
    // 1.7 (its viscosity hairpin by hairpin), and it may then need more branches, which pump for
    // less: the least power it may take is the estimate's over the branches within half the limits.
    const std::pair<int, int> more = branches(0.5);
    const double M = hairpins(more.first, more.second);
    p.leastPower = (*s.P_i / (more.first * more.first) + *s.P_o / (more.second * more.second)) * 2 * M + 0.0;
    std::string why = overLimits(d, p);
    if (!why.empty()) {
        p.out = Out::PressureDrop;
        p.why = why + " (the straight exchanger's estimate: not rated as a bank)";
    } else {
        p.out = Out::No;
        p.why.clear();
    }
    return s.scale;
}

} // namespace

void estimatePairing(const Design& d, DesignPairing& p)
{
    estimate(d, p);
}

namespace {

// The bank of pairing numbers `n` with these branches, sized for the design's target from the
// pairing's straight estimate `legs` (the very sizing the bank would start from: the same numbers,
// streams and target at one leg), or from its own where none is given.
BankResult sizedBank(const Design& d, const Numbers& n, int n_i, int n_o, const Maybe& legs)
{
    BankInputs b;
    b.leg_length = d.inputs.section_length;
    b.inner_branches = n_i;
    b.annulus_branches = n_o;
    b.straight_legs = legs;
    if (d.model == Model::Classic)
        return bank(d.configuration(), d.fluid, n, d.exchanger, b);
    return bank(d.model, d.configuration(), n, d.streams, d.exchanger, b);
}

// Each stream's density at the bank's bulk means: the one fluid's at both (Classic), each
// stream's own at its mean.
std::pair<double, double> bankDensities(const Design& d, const ExchangerResult& w)
{
    if (d.model == Model::Classic) {
        const double rho = properties(d.fluid, w.T_bi, w.T_bo).density;
        return {rho, rho};
    }
    return {d.streams.inner.medium.properties(w.T_bi).density, d.streams.annulus.medium.properties(w.T_bo).density};
}

} // namespace

namespace {

// Pairing `p` sized as the bank of numbers `n` with these branches; throws the bank's Failure.
void sizeAsBank(const Design& d, Numbers& n, DesignPairing& p, int n_i, int n_o, const Maybe& legs)
{
    if (d.model == Model::Classic)
        classicVelocities(d, n);
    const BankResult r = sizedBank(d, n, n_i, n_o, legs);
    const std::pair<double, double> density = bankDensities(d, r.whole);
    const ExchangerResult& w = r.whole;
    clearSizing(p);
    p.banked = true;
    p.inner_branches = n_i;
    p.annulus_branches = n_o;
    // With a bundle, in each tube and in the annulus's free-flow area around the fins.
    const FlowAreas areas = p.bundle.bare() ? FlowAreas{tubeFlowArea(n), annulusFlowArea(n)}
                                            : flowAreas(d.configuration(), n, p.bundle);
    p.v_i = w.m_dot_i / n_i / (density.first * areas.tubes);
    p.v_o = w.m_dot_o / n_o / (density.second * areas.annulus);
    p.Ui = w.Ui;
    p.Uo = w.Uo;
    if (r.hairpins_needed)
        p.L = 2 * d.inputs.section_length * *r.hairpins_needed;
    p.hairpins = r.hairpins;
    p.overDesign = r.over_design;
    p.T_i_out = w.T_i_out;
    p.T_o_out = w.T_o_out;
    p.dP_i = w.dP_i;
    p.dP_o = w.dP_o;
    p.P_i = w.P_i;
    p.P_o = w.P_o;
    if (p.P_i && p.P_o)
        p.power = *p.P_i + *p.P_o;
    p.steel = steelOf(d, p, 2.0 * r.hairpins);
    unsigned0(p);
}

// Whether a sized bank fits both limits.
bool fits(const Design& d, const DesignPairing& p)
{
    return !over(p.dP_i, d.inputs.dp_max_i) && !over(p.dP_o, d.inputs.dp_max_o);
}

} // namespace

namespace {

// sizePairing, each bank starting from `legs`, the pairing's straight estimate (estimate's) where
// the caller has it.
void sizeBanks(const Design& d, DesignPairing& p, const Maybe& legs)
{
    if (!same(p.bundle, d.streams.bundle))
        return sizeBanks(withBundle(d, p), p, legs);
    const PipeRow& inner = pipeRows()[p.inner];
    const PipeRow& outer = pipeRows()[p.outer];
    Numbers n = pairingNumbers(d, inner, outer);
    // From one string each: the estimate's ΔP may miss the bank's by a factor of 2 either way,
    // and the fewest branches that fit are the bank's.
    int n_i = 1, n_o = 1;
    // The other stream's branches when each was last split further: a stream split while the
    // other had fewer may fit with one branch less at the other's last count.
    int with_i = 1, with_o = 1;
    bool sized = false;
    for (;;) {
        try {
            sizeAsBank(d, n, p, n_i, n_o, legs);
        } catch (const Failure& failure) {
            if (!sized) {
                p.inner_branches = n_i;
                p.annulus_branches = n_o;
                failed(p, failure);
                p.banked = true;
                return;
            }
            // More branches fail where fewer were only over a limit: out over it, with the
            // fewer branches' bank.
            p.out = Out::PressureDrop;
            p.why = overLimits(d, p) + "; over more branches: " + failure.what();
            return;
        }
        sized = true;
        if (!p.power || !p.dP_i || !p.dP_o) {
            p.out = Out::Road;
            p.why = "the pressure drops have no value with these pipes";
            return;
        }
        if (fits(d, p))
            break;
        const bool over_i = over(p.dP_i, d.inputs.dp_max_i), over_o = over(p.dP_o, d.inputs.dp_max_o);
        const bool more = (over_i && n_i < mostBranches) || (over_o && n_o < mostBranches);
        if (!more) {
            p.out = Out::PressureDrop;
            p.why = overLimits(d, p);
            return;
        }
        const int was_i = n_i, was_o = n_o;
        if (over_i && n_i < mostBranches) {
            ++n_i;
            with_i = was_o;
        }
        if (over_o && n_o < mostBranches) {
            ++n_o;
            with_o = was_i;
        }
    }
    // Feasible: each stream with one branch less at the other's count, where that was not tried.
    for (bool fewer = true; fewer;) {
        fewer = false;
        for (const bool inner : {true, false}) {
            int& mine = inner ? n_i : n_o;
            int& with = inner ? with_i : with_o;
            const int other = inner ? n_o : n_i;
            if (mine == 1 || with == other)
                continue;
            with = other; // tried now
            DesignPairing q = p;
            try {
                sizeAsBank(d, n, q, inner ? n_i - 1 : n_i, inner ? n_o : n_o - 1, legs);
            } catch (const Failure&) {
                continue; // fewer branches fail: these stay
            }
            if (q.power && q.dP_i && q.dP_o && fits(d, q)) {
                p = std::move(q);
                --mine;
                with = 0; // and perhaps fewer still
                fewer = true;
            }
        }
    }
}

} // namespace

void sizePairing(const Design& d, DesignPairing& p)
{
    sizeBanks(d, p, std::nullopt);
}

DesignResult arrangeDesign(std::vector<DesignPairing> pairings)
{
    // Arranged as indices, the pairings moved once at the end: with fins they are some 80,000.
    std::vector<int> order(pairings.size());
    std::iota(order.begin(), order.end(), 0);
    const auto at = [&](int k) -> DesignPairing& { return pairings[std::size_t(k)]; };
    // Table order first, so that the sorts below can fall back on it.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return std::tuple(at(a).inner, at(a).outer, at(a).bundle.height, at(a).bundle.fins)
               < std::tuple(at(b).inner, at(b).outer, at(b).bundle.height, at(b).bundle.fins);
    });
    const auto feasibleEnd = std::stable_partition(order.begin(), order.end(), [&](int k) { return at(k).feasible(); });
    std::stable_sort(order.begin(), feasibleEnd, [&](int a, int b) {
        return std::pair(*at(a).steel, *at(a).power) < std::pair(*at(b).steel, *at(b).power);
    });
    // Going up in steel, a pairing is on the front where it is the least costly to pump of its
    // steel and less costly than every lighter one: any pairing lighter and no more costly, or as
    // heavy and less costly, would dominate it.
    double least = HUGE_VAL; // the least pumping power of the lighter pairings
    for (auto group = order.begin(); group != feasibleEnd;) {
        const double steel = *at(*group).steel;
        const auto end = std::find_if(group, feasibleEnd, [&](int k) { return *at(k).steel != steel; });
        const double power = *at(*group).power; // the group's least, as it is sorted
        if (power < least)
            for (auto p = group; p != end && *at(*p).power == power; ++p)
                at(*p).front = true;
        least = std::fmin(least, power);
        group = end;
    }
    DesignResult r;
    std::stable_partition(order.begin(), feasibleEnd, [&](int k) { return at(k).front; });
    r.feasible = int(feasibleEnd - order.begin());
    r.front = int(std::count_if(order.begin(), feasibleEnd, [&](int k) { return at(k).front; }));
    r.pairings.reserve(order.size());
    for (const int k : order)
        r.pairings.push_back(std::move(at(k)));
    return r;
}

namespace {

// Runs f(k) for each k of `items` on `threads` threads, in blocks of `block` handed out from one
// counter (the pairings differ in cost: laminar, turbulent, the iterations' steps, a bank's
// hairpins), reporting every block; false where `run.stop` stopped it.
template <class F>
bool inParallel(const std::vector<int>& items, int block, const DesignRun& run, std::atomic<int>& done,
                int total, int threads, const F& f)
{
    const int count = int(items.size());
    std::atomic<int> next{0};
    std::atomic<bool> stopped{false};
    const auto work = [&] {
        for (;;) {
            const int first = next.fetch_add(block);
            if (first >= count)
                return;
            const int last = std::min(count, first + block);
            for (int k = first; k < last; ++k) {
                if (run.stop.stop_requested()) {
                    stopped = true;
                    return;
                }
                f(items[std::size_t(k)]);
            }
            const int sized = done.fetch_add(last - first) + (last - first);
            if (run.progress)
                run.progress(sized, total);
        }
    };
    {
        std::vector<std::jthread> workers;
        for (int t = 1; t < std::min(threads, (count + block - 1) / block); ++t)
            workers.emplace_back(work);
        work();
    }
    return !stopped && !run.stop.stop_requested();
}

// Whether a pairing counts for the front: rated and feasible, or not yet rated and feasible by
// its estimate.
bool ranked(const DesignPairing& p) { return p.feasible(); }

// The pairings within their limits by the estimate that are not yet rated and that no ranked
// pairing outranks; the outranked ones are marked so, with the pairing that outranks them.
std::vector<int> unoutranked(std::vector<DesignPairing>& pairings)
{
    std::vector<int> order;
    for (int k = 0; k < int(pairings.size()); ++k)
        if (ranked(pairings[std::size_t(k)]))
            order.push_back(k);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return std::pair(*pairings[std::size_t(a)].steel, a) < std::pair(*pairings[std::size_t(b)].steel, b);
    });
    // Going up in steel: the least pumping power of the pairings at most 1/outrankedSteel as heavy.
    std::vector<int> rated;
    std::size_t lighter = 0;
    int least = -1;
    for (const int k : order) {
        DesignPairing& p = pairings[std::size_t(k)];
        while (lighter < order.size()
               && *pairings[std::size_t(order[lighter])].steel * outrankedSteel <= *p.steel) {
            const int q = order[lighter++];
            if (least < 0 || *pairings[std::size_t(q)].power < *pairings[std::size_t(least)].power)
                least = q;
        }
        if (p.banked)
            continue;
        const DesignPairing* q = least >= 0 ? &pairings[std::size_t(least)] : nullptr;
        if (q && *q->power * outrankedPower <= *p.leastPower && (*q->steel < *p.steel || *q->power < *p.leastPower)) {
            p.out = Out::Outranked;
            p.why = "outranked by " + pairingText(*q) + " (" + (q->banked ? "its bank" : "its estimate")
                    + "), which takes at most 1/" + roundTripText(outrankedSteel) + " of its steel and 1/"
                    + roundTripText(outrankedPower)
                    + " of the least pumping power this one may take by the straight exchanger's estimate: not "
                      "rated as a bank";
            continue;
        }
        rated.push_back(k);
    }
    return rated;
}

} // namespace

DesignResult searchDesign(const Design& d, const DesignRun& run)
{
    std::vector<DesignPairing> pairings = designPairings(d);
    const int count = int(pairings.size());
    const int threads = run.threads > 0 ? run.threads : int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<int> first, later;
    if (!d.tryFins) {
        first.resize(static_cast<std::size_t>(count));
        std::iota(first.begin(), first.end(), 0);
    } else {
        // Each pipe pairing's options follow each other, bare first: its bare tube, its fewest
        // fins and its most are estimated first, the fins between them only where one of those
        // three is near the front.
        for (int b = 0; b < count;) {
            int e = b;
            while (e < count && pairings[std::size_t(e)].inner == pairings[std::size_t(b)].inner
                   && pairings[std::size_t(e)].outer == pairings[std::size_t(b)].outer)
                ++e;
            for (int k = b; k < e; ++k)
                (k == b || k == b + 1 || k == e - 1 ? first : later).push_back(k);
            b = e;
        }
    }
    std::atomic<int> done{0};
    const int total = count;
    // Each pairing's straight estimate in legs, kept for its bank's sizing, which starts from it.
    // The estimates' fluids give again the properties of a temperature asked before.
    std::vector<Maybe> legs(pairings.size());
    Design remembered = d;
    if (d.model != Model::Classic)
        for (RefinedStream* s : {&remembered.streams.inner, &remembered.streams.annulus})
            rememberingProperties(s->medium);
    const auto estimated = [&](int k) { legs[std::size_t(k)] = estimate(remembered, pairings[std::size_t(k)]); };
    bool whole = inParallel(first, 32, run, done, total, threads, estimated);
    if (whole && !later.empty()) {
        for (const int k : later) {
            DesignPairing& p = pairings[std::size_t(k)];
            p.out = Out::Outranked;
            p.why = "outranked with the bare tube, the fewest and the most fins of its pipes, which the straight "
                    "exchanger's estimate puts out or far from the front: not estimated";
        }
        std::set<std::pair<int, int>> near;
        for (const int k : unoutranked(pairings))
            near.insert({pairings[std::size_t(k)].inner, pairings[std::size_t(k)].outer});
        std::vector<int> between;
        for (const int k : later)
            if (near.count({pairings[std::size_t(k)].inner, pairings[std::size_t(k)].outer}))
                between.push_back(k);
        // The options left out are done.
        done += int(later.size() - between.size());
        whole = inParallel(between, 32, run, done, total, threads, estimated);
    }
    // Rated in passes: a pairing that its bank puts out outranks none, so that the ones it alone
    // outranked are looked at again.
    int rated = total;
    while (whole) {
        for (DesignPairing& p : pairings)
            if (p.out == Out::Outranked && p.steel) {
                p.out = Out::No;
                p.why.clear();
            }
        const std::vector<int> banks = unoutranked(pairings);
        if (banks.empty())
            break;
        rated += int(banks.size());
        whole = inParallel(banks, 1, run, done, rated, threads, [&](int k) {
            sizeBanks(d, pairings[std::size_t(k)], legs[std::size_t(k)]);
        });
    }
    if (!whole) {
        DesignResult r;
        r.cancelled = true;
        return r;
    }
    DesignResult r = arrangeDesign(std::move(pairings));
    r.material = d.material();
    r.fins = d.tryFins;
    return r;
}

InputTexts designedInputs(const InputTexts& in, const Design& d, const DesignPairing& p)
{
    InputTexts out = in;
    const PipeRow& inner = pipeRows()[std::size_t(p.inner)];
    const PipeRow& outer = pipeRows()[std::size_t(p.outer)];
    out.configuration = d.configuration();
    const std::pair<Field, int> rows[] = {
        {Field::e1, inner.diHundredths()}, {Field::e2, outer.diHundredths()}, {Field::e3, inner.doHundredths},
        {Field::e4, outer.doHundredths},   {Field::e5, inner.tHundredths},    {Field::e6, outer.tHundredths},
    };
    for (const auto& [f, hundredths] : rows)
        out[f] = formatHundredths(hundredths);
    // The bank's 2·N legs as one length; with entrance effects one leg, where the flow develops.
    const std::string length =
        roundTripText((hasEntranceEffects(d.model) ? 1 : 2 * *p.hairpins) * d.inputs.section_length);
    out[Field::L_i] = length;
    out[Field::L_o] = length;
    if (hasFouling(out.configuration)) {
        out[Field::e7] = roundTripText(d.inputs.R_fi);
        out[Field::e8] = roundTripText(d.inputs.R_fo);
    }
    const bool classic = d.model == Model::Classic;
    // The whole stream's velocity, which the bank divides among the branches: Classic's the very
    // one its banks took.
    Numbers n = pairingNumbers(d, inner, outer);
    if (classic)
        classicVelocities(d, n);
    const std::tuple<Stream, Field, double, double> streams[] = {
        {Stream::Inner, Field::v_i, d.inputs.m_i,
         classic ? n[index(Field::v_i)] : *p.v_i * p.inner_branches},
        {Stream::Annulus, Field::v_o, d.inputs.m_o,
         classic ? n[index(Field::v_o)] : *p.v_o * p.annulus_branches},
    };
    for (const auto& [stream, velocity, massFlow, v] : streams) {
        if (!classic && flowOf(in.streams[stream].flow) == Flow::MassFlow)
            out.streams[stream].mass_flow = roundTripText(massFlow);
        else
            out[velocity] = roundTripText(v);
    }
    if (d.tryFins) {
        // The options' own texts, which read back to the very bundle sized.
        out.bundle.tubes = std::to_string(p.bundle.tubes);
        out.bundle.fins = std::to_string(p.bundle.fins);
        if (p.bundle.fins > 0) {
            for (const std::string_view height : finHeights)
                if (readBundle(BundleTexts{"1", "1", std::string(height), "1"}).height == p.bundle.height)
                    out.bundle.fin_height = std::string(height);
            out.bundle.fin_thickness = std::string(finThickness);
        }
    } else if (!classic) {
        // The bare design's pairing is of one bare tube, whatever the bundle it did not read.
        out.bundle = BundleTexts{};
    }
    return out;
}

ExchangerTexts designedExchanger(const ExchangerTexts& t, const Design& d, const DesignPairing& p)
{
    ExchangerTexts out = t;
    out.construction = constructionText(Construction::Hairpins);
    out.leg_length = roundTripText(d.inputs.section_length);
    out.hairpin_count = roundTripText(*p.hairpins);
    out.inner_branches = std::to_string(p.inner_branches);
    out.annulus_branches = std::to_string(p.annulus_branches);
    return out;
}

std::string finsText(const DesignPairing& p, UnitSystem units)
{
    if (p.bundle.fins == 0)
        return "bare";
    const auto small = [units](double m) { return sixDigits(fromSI(Quantity::SmallLength, units, m * 1000)); };
    return std::to_string(p.bundle.fins) + " × " + small(p.bundle.height) + " × " + small(p.bundle.thickness) + " "
           + std::string(unitText(Quantity::SmallLength, units));
}

std::string branchesText(const DesignPairing& p)
{
    return std::to_string(p.inner_branches) + " × " + std::to_string(p.annulus_branches);
}

DesignResult shownIn(const DesignResult& r, UnitSystem units, const std::vector<TypedNumber>& typed)
{
    DesignResult shown = r;
    if (units == UnitSystem::SI)
        return shown;
    // Each number of a pairing with its kind; the sections and the over-design have none.
    using Member = Maybe DesignPairing::*;
    static constexpr std::pair<Member, Quantity> kinds[] = {
        {&DesignPairing::v_i, Quantity::Velocity},
        {&DesignPairing::v_o, Quantity::Velocity},
        {&DesignPairing::Ui, Quantity::HeatTransferCoefficient},
        {&DesignPairing::Uo, Quantity::HeatTransferCoefficient},
        {&DesignPairing::L, Quantity::Length},
        {&DesignPairing::T_i_out, Quantity::Temperature},
        {&DesignPairing::T_o_out, Quantity::Temperature},
        {&DesignPairing::dP_i, Quantity::PressureDrop},
        {&DesignPairing::dP_o, Quantity::PressureDrop},
        {&DesignPairing::P_i, Quantity::PumpingPower},
        {&DesignPairing::P_o, Quantity::PumpingPower},
        {&DesignPairing::power, Quantity::PumpingPower},
        {&DesignPairing::steel, Quantity::Mass},
    };
    for (DesignPairing& p : shown.pairings)
        for (const auto& kind : kinds)
            if (Maybe& m = p.*kind.first)
                *m = fromSI(kind.second, units, *m);
    for (DesignPairing& p : shown.pairings)
        p.why = unitsText(p.why, units, typed);
    return shown;
}

std::string designTable(const DesignResult& siResult, UnitSystem units, const std::vector<TypedNumber>& typed)
{
    const DesignResult r = shownIn(siResult, units, typed);
    const auto unit = [units](Quantity q) { return std::string(unitText(q, units)); };
    const std::string wall = unit(Quantity::SmallLength), u = unit(Quantity::HeatTransferCoefficient);
    std::string out = "inner DN\tinner NPS\tinner t (" + wall + ")\touter DN\touter NPS\touter t (" + wall +
                      ")\tv_i (" + unit(Quantity::Velocity) + ")\tv_o (" + unit(Quantity::Velocity) + ")\tUi (" + u +
                      ")\tUo (" + u + ")\tL needed (" + unit(Quantity::Length) +
                      ")\thairpins\tbranches\t" + (r.fins ? "fins\t" : "") + "over-design (%)\tdP_i (" + unit(Quantity::PressureDrop) + ")\tdP_o (" +
                      unit(Quantity::PressureDrop) + ")\tpumping power (" + unit(Quantity::PumpingPower) +
                      ")\t" + std::string(entry(r.material).word) + " (" + unit(Quantity::Mass) + ")\tfront\tout because\n";
    out.reserve(out.size() + r.pairings.size() * 200);
    const std::vector<PipeRow>& rows = pipeRows();
    for (const DesignPairing& p : r.pairings) {
        for (const int row : {p.inner, p.outer}) {
            out += std::to_string(rows[std::size_t(row)].dn);
            out += '\t';
            out += npsName(rows[std::size_t(row)]);
            out += '\t';
            appendRoundTrip(out, fromSI(Quantity::SmallLength, units, mm(rows[std::size_t(row)].tHundredths)));
            out += '\t';
        }
        const Maybe percent = p.overDesign ? Maybe(*p.overDesign * 100) : Maybe();
        for (const Maybe* m : {&p.v_i, &p.v_o, &p.Ui, &p.Uo, &p.L, &p.hairpins}) {
            appendRoundTrip(out, *m);
            out += '\t';
        }
        if (p.hairpins)
            out += branchesText(p);
        out += '\t';
        if (r.fins) {
            out += finsText(p, units);
            out += '\t';
        }
        for (const Maybe* m : {&percent, &p.dP_i, &p.dP_o, &p.power, &p.steel}) {
            appendRoundTrip(out, *m);
            out += '\t';
        }
        out += p.front ? "yes\t" : "\t";
        out += visibleText(p.why);
        out += '\n';
    }
    return out;
}

} // namespace thermal
