#pragma once
// The design search: these two streams and this duty, which pipes? Every pairing of an inner and
// an outer pipe of the standard table (pipes.h) that fits one inside the other is sized for the
// exchanger's target as a bank of hairpins (hairpins.h) whose leg is the section length, each
// stream split over as few parallel branches (1 to 4) as keep its pressure drop within its
// limit, and the pairings that reach the target within the pressure drops allowed are ranked by
// the steel they take against the power that pumps them.
//
// A bank is rated hairpin by hairpin, which costs a few milliseconds a pairing: the search first
// sizes every pairing as the straight exchanger of the same length (a few tens of microseconds),
// which estimates its hairpins, its branches and its pressure drops, then rates as banks the
// pairings that the estimate does not put out: those within its limits and near its front.
//
// The search is a calculation like any other here: no Qt, no window. It runs split over the
// machine's cores with std::jthread (searchDesign), or pairing by pairing from whatever splitter
// a caller has (designPairings, sizePairing, arrangeDesign), checks a stop token between pairings
// and reports its progress through a callback.
//
// Failures of the inputs are thermal::Failure, marked as everywhere (inputs.h): bit(Field),
// bit(ExchangerInput), bit(Stream, StreamInput) and bit(DesignInput). A pairing that cannot be
// sized is no failure of the search: it is out, and keeps why.

#include "thermal/bundle.h"
#include "thermal/exchanger.h"
#include "thermal/hydraulics.h"
#include "thermal/inputs.h"
#include "thermal/units.h"
#include "thermal/pipes.h"
#include "thermal/refined.h"
#include "thermal/streams.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace thermal {

// The design's own inputs (DesignInput) and their marks, bit(DesignInput), are in the list of
// every input (inputs.h).

// The case file's key of an input, and its widget's name: "m_i", "section_length", "dp_max_i",
// "inner_dn_min".
std::string_view designInputKey(DesignInput d);
// What messages call it, as the window captions it: "ṁ_i", "Section length", "Largest ΔP_i",
// "Inner DN from".
std::string_view designInputName(DesignInput d);

// The design's inputs as typed (UTF-8, every text kept exactly). The largest pressure drops are
// typed in kPa, empty for no limit; they start at 70 kPa (about 10 psi), the drop commonly allowed
// a liquid stream through an exchanger, so that the first ranked pairings are ones a pump can
// drive. An empty DN bound leaves that end of the range open.
struct DesignTexts {
    std::string m_i, m_o;            // kg/s
    std::string section_length{"6"}; // m: a hairpin leg
    std::string dp_max_i{"70"}, dp_max_o{"70"}; // kPa
    std::string R_fi{"0"}, R_fo{"0"}; // m²K/W
    std::string inner_dn_min, inner_dn_max, outer_dn_min, outer_dn_max;
    // The bundle's menu: false "Bare, as the form", true "Try fins" (designBundleTexts).
    bool try_fins = false;

    std::string& operator[](DesignInput d);
    const std::string& operator[](DesignInput d) const;
    bool operator==(const DesignTexts&) const = default;
};

// The design's inputs as the Design window starts them for the main window's inputs `in`: each
// mass flow the stream's own where the refined models give it by mass flow, else ρ·v·A_c of the
// form's geometry (Classic: the one fluid's density at the mean of T_bi and T_bo; the refined
// models: the stream's at its bulk temperature), in its shortest round-trip form, and empty where
// the texts give no positive finite mass flow; the fouling resistances the form's as typed where
// its configuration has them, else "0"; the rest DesignTexts' own. Never throws.
DesignTexts startingDesign(const InputTexts& in);

// The design's bundle menu: each pairing as the form's one bare tube, as today, or with a short
// list of fins tried on the Tubes and fins window's tubes (finOptions).
inline constexpr std::array<std::string_view, 2> designBundleTexts{"Bare, as the form", "Try fins"};

// The nominal bores a pipe may have, both ends included.
struct DnRange {
    double min = -HUGE_VAL, max = HUGE_VAL;
    bool holds(int dn) const { return dn >= min && dn <= max; }
};

// The design's inputs as numbers, in SI.
struct DesignInputs {
    double m_i = 0, m_o = 0;         // kg/s
    double section_length = 6;       // m
    std::optional<double> dp_max_i, dp_max_o; // Pa; none: no limit
    double R_fi = 0, R_fo = 0;       // m²K/W
    DnRange inner, outer;
    bool try_fins = false;
};

// Reads the texts in the window's order with the field grammar (number.h). Throws Failure naming
// and marking the first input that is not what it must be: a mass flow or a section length that
// is not a positive finite number, a largest pressure drop that is neither empty nor a positive
// finite number of kPa, a fouling resistance that is negative or not finite, a DN bound that is
// not finite, a range whose "to" lies below its "from", or a range that holds no pipe of the table.
DesignInputs readDesignInputs(const DesignTexts& texts);

// Everything one pairing's sizing needs, as numbers: the model and its fluids, the main window's
// temperatures (Classic takes the one fluid's density at their mean to turn the mass flows into
// velocities) and roughness, the exchanger's question and the design's inputs.
struct Design {
    Model model = Model::Classic;
    std::string fluid;      // Classic: "Air" or "Water"
    RefinedStreams streams; // the refined models: both given by the design's mass flows
    double T_bi = 0, T_bo = 0; // °C; Classic only
    double e_i = 0, e_o = 0;   // mm
    ExchangerInputs exchanger; // a sizing: a length for an outlet or for a duty
    DesignInputs inputs;
    // Fins tried on each pairing (the refined models only: Classic takes one bare tube), on
    // streams.bundle's tubes, which are then the Tubes and fins window's, bare.
    bool tryFins = false;

    // With fouling the pairings take configuration 1, else 2: the thick-wall forms.
    int configuration() const { return inputs.R_fi != 0 || inputs.R_fo != 0 ? 1 : 2; }
    // The pipes' metal: the tube material's for the refined models, Classic's steel else.
    Material material() const { return model == Model::Classic ? defaultMaterial : streams.material; }
    double density() const { return entry(material()).density; }
};

// Reads for Classic the main window's T_bi and T_bo, then ε_i and ε_o, for the refined models the
// streams' fluids (not their flows: the design's mass flows replace them), then the exchanger's
// inputs and the design's. Throws Failure at the first input that fails, marked as where it is
// read; the exchanger must be asked for a length ("Asked for"). With "Try fins" and a refined
// model, the tubes are then the bundle's (in.bundle's tubes, read as readBundle reads them, its
// failure marked as there), without its fins: the design tries its own.
Design readDesign(const InputTexts& in, const ExchangerTexts& exchanger, const DesignTexts& design);

// Why a pairing is out of the design.
enum class Out : std::uint8_t {
    No,           // feasible
    Target,       // no length reaches the target with these pipes
    PressureDrop, // a stream's ΔP exceeds its limit even over 4 branches
    Road,         // a step of the calculation fails
    Outranked,    // by the straight estimate far from its front: not rated as a bank
};

// The most parallel branches the design splits a stream into.
inline constexpr int mostBranches = 4;

// One pairing: an inner and an outer row of pipeRows(), sized. A value without a number is one
// the pairing never reached (an out pairing whose sizing failed). A feasible pairing is a bank
// rated hairpin by hairpin (`banked`); one that is out may hold the straight estimate's numbers.
struct DesignPairing {
    int inner = 0, outer = 0; // indices into pipeRows()
    Maybe v_i, v_o;           // m/s in one branch, at the bank's bulk means
    Maybe Ui, Uo;             // W/(m²·K), the bank's
    Maybe L;                  // the heated length the target needs: 2·leg × the hairpins needed, m
    Maybe hairpins;           // N: the fewest whole hairpins (a multiple of both branch counts) that reach it
    Maybe overDesign;         // (N − needed)/needed, a fraction; none at L = 0
    Maybe T_i_out, T_o_out;   // °C, of the N hairpins
    Maybe dP_i, dP_o;         // Pa through a branch: its legs' friction and its returns
    Maybe P_i, P_o;           // pumping power of all the branches, W
    Maybe power;              // P_i + P_o, W
    Maybe steel;              // both pipes over the 2·N legs, kg (of the tube's material: Design::density)
    int inner_branches = 1, annulus_branches = 1; // the parallel branches of each stream
    Bundle bundle;            // the tubes and fins in the shell: the form's one bare tube unless fins are tried
    bool banked = false;      // the numbers are the bank's, not the straight estimate's
    // The least pumping power the bank may take by the straight estimate (over the branches that
    // keep its ΔP within half the limits), W: the pairings not yet sized are outranked by it.
    Maybe leastPower;
    Out out = Out::No;
    std::string why;          // empty for a feasible pairing
    bool front = false;       // on the Pareto front of steel against pumping power

    bool feasible() const { return out == Out::No; }
};

// The density of carbon steel, kg/m³: the default material's.
inline constexpr double steelDensity = 7850;
static_assert(entry(defaultMaterial).density == steelDensity);

// The pairings the design sizes, in table order (inner row, then outer row, as pipeRows() lists
// them): each inner row in the inner DN range with each outer row in the outer DN range whose D_i
// exceeds the inner row's D_o. A row of the same size and wall as an earlier one (Sch 40S beside
// Sch 40) is the same pipe and is paired under the earlier one's name only. The sized fields are
// empty. With Design::tryFins each such pairing once for every fin option that fits it
// (finOptions), in their order.
std::vector<DesignPairing> designPairings(const Design& d);
// The same over the rows `rows` in place of pipeRows(), the indices into them.
std::vector<DesignPairing> designPairings(const Design& d, const std::vector<PipeRow>& rows);

// The fins "Try fins" tries, all 0.9 mm thick: 16 to 36 a tube in steps of 4, 12.7 mm (½ in.)
// and 19 mm (¾ in.) high, the sizes of the commercial finned hairpins (Kern, Process Heat
// Transfer, ch. 16, takes ½ in. fins; Kakaç & Liu's finned annuli 12.7 to 25.4 mm).
inline constexpr std::array<int, 6> finCounts{16, 20, 24, 28, 32, 36};
inline constexpr std::array<std::string_view, 2> finHeights{"12.7", "19"}; // mm, as the Tubes and fins window takes them
inline constexpr std::string_view finThickness = "0.9";                     // mm

// The bundles tried on the pipes `inner` in `outer` with `tubes` tubes: bare first, then each
// height's counts in the order above, as the Tubes and fins window's texts read them; only those
// the road takes with these pipes (fins whose roots overlap around the tube, or that reach the
// shell, or tubes that do not fit in it, are left out as bundleGeometry refuses them).
std::vector<Bundle> finOptions(const Design& d, const PipeRow& inner, const PipeRow& outer);

// What a pairing's "fins" cell says: "bare", or "20 × 12.7 × 0.9 mm" (the fins a tube, their
// height and thickness, in `units`' small length).
std::string finsText(const DesignPairing& p, UnitSystem units = UnitSystem::SI);

// Estimates pairing `p` in place from the straight exchanger: the velocities from the mass flows
// (v = ṁ/(ρ·A_c): for Classic at the one fluid's density at the mean of T_bi and T_bo, for the
// refined models at each stream's own, which the road finds), the exchange's sizing
// (thermal::exchange) with the section length as the typed lengths, N = ⌈L/(2·section)⌉ hairpins,
// each stream's branches the fewest of 1 to 4 whose ΔP, the straight exchanger's over the 2·N legs
// divided by the branches' count squared (laminar friction: each branch has 1/n of the legs at 1/n
// of the flow; turbulent friction falls faster), is within its limit, N then a multiple of both
// counts, the pumping power likewise, and the metal, ρ × π/4·(D_o² − D_i²) × 2·N·section for each
// pipe (every tube, and the fins' cross sections N_t·N_f·H·δ beside the tubes' with fins), ρ the
// tube material's (7850 kg/m³ for steel and Classic). With its own bundle (fins tried), the
// pairing is sized with it in place of d.streams.bundle. Never throws: a pairing that cannot be sized is out, with the failure's message
// as why; one whose ΔP exceeds a limit even over 4 branches is out with it.
void estimatePairing(const Design& d, DesignPairing& p);

// Sizes pairing `p` in place as a bank (thermal::bank) of hairpins of leg = the section length,
// each stream in one string first: each stream whose ΔP through its branch exceeds its limit is
// split over one branch more, up to 4, and the bank sized again, until both fit (feasible) or a
// stream over its limit has 4 (out, with the last bank's numbers). Its velocities are each
// branch's at the bank's bulk means, the rest the bank's; the steel as the estimate's over the
// bank's 2·N legs. Never throws: a pairing that cannot be sized is out, with the failure's message
// as why.
void sizePairing(const Design& d, DesignPairing& p);

// The result of a search.
struct DesignResult {
    // The search was stopped before it sized every pairing: then `pairings` is empty, never part
    // of a search.
    bool cancelled = false;
    // Every pairing once: the front by steel ascending (its pumping power descending), then the
    // other feasible pairings by steel ascending, then those that are out in table order. Ties in
    // steel go by pumping power, then table order.
    std::vector<DesignPairing> pairings;
    int front = 0, feasible = 0; // how many of each lead the list
    // The pipes' metal, whose density their mass takes (Design::material).
    Material material = defaultMaterial;
    // Fins were tried: each pairing's bundle is its own, and the table has a "fins" column.
    bool fins = false;
};

// Marks the front and puts the sized pairings in the result's order. A feasible pairing is on the
// front where no other feasible pairing is at most as heavy and at most as costly to pump and
// strictly less in one of the two: of pairings equal in both, all or none are on it.
DesignResult arrangeDesign(std::vector<DesignPairing> pairings);

// How a search is run: a stop token checked between pairings (a newer search stops an older one),
// a progress callback called from the search's threads with the pairings sized so far and their
// total (every few dozen pairings, and once at the end), and the threads to use (0: one a core).
struct DesignRun {
    std::stop_token stop;
    std::function<void(int done, int total)> progress;
    int threads = 0;
};

// How far from the front a pairing may lie by its estimate and still be sized as a bank: a pairing
// not yet sized is outranked where another one, by its bank or by its estimate, takes at most
// 1/1.2 of its estimated steel and 1/1.5 of the least pumping power its estimate allows
// (DesignPairing::leastPower). The estimate misses the bank's steel by −3 % to +17 % (the count:
// the properties hairpin by hairpin, the entrance of each leg) and its power mostly by the
// branches the bank needs: the margins keep such pairings sized.
inline constexpr double outrankedSteel = 1.2, outrankedPower = 1.5;

// The whole search on `run.threads` threads: designPairings, each estimated (estimatePairing);
// then, until none is left, the pairings within their limits by the estimate that no pairing
// outranks (the rated ones by their banks' numbers) are sized as banks (sizePairing), and the
// rest outranked; then arranged (arrangeDesign); or a cancelled result where `run.stop` was asked
// to stop. With fins tried, each pipe pairing's bare tube, fewest fins and most fins are estimated
// first, and its other fins only where one of those three is not outranked; the others are
// outranked unestimated, without numbers. The progress counts every option.
DesignResult searchDesign(const Design& d, const DesignRun& run = {});

// The main window's inputs `in` as pairing `p` of design `d` has them, what "Use this design" types:
// the thick-wall form of d.configuration(), the rows' four diameters and two walls, both lengths
// the 2·N legs (one leg with entrance effects), the fouling resistances where the form has them,
// the whole stream's velocity (each branch's times its branches) of each stream the main window
// gives by velocity (both for Classic) and the design's mass flow of each stream it gives by mass
// flow, each in its shortest round-trip form; everything else as in `in`. `p` must have been
// sized as a bank. Where fins were tried, the bundle is the pairing's (its tubes and fins, and the
// fins' height and thickness where it has fins); a bare design of a refined model, one bare tube.
InputTexts designedInputs(const InputTexts& in, const Design& d, const DesignPairing& p);
// The Exchanger window's texts `t` as pairing `p` of design `d` builds them: "Hairpins", its leg
// the section length, its count and its branches; everything else as in `t`.
ExchangerTexts designedExchanger(const ExchangerTexts& t, const Design& d, const DesignPairing& p);

// What "Copy table" and --design print: the header line
// `inner DN  inner NPS  inner t (mm)  outer DN  outer NPS  outer t (mm)  v_i (m/s)  v_o (m/s)
// Ui (W/(m²·K))  Uo (W/(m²·K))  L needed (m)  hairpins  branches  over-design (%)  dP_i (Pa)
// dP_o (Pa)  pumping power (W)  steel (kg)  front  out because` (tab-separated; a column "fins"
// after "branches" where fins were tried, each cell finsText; "metal (kg)" for
// a tube material that is not a steel), then a line a
// pairing in the result's order, numbers in their shortest round-trip form, a value without a
// number an empty cell, the branches as "inner × annulus" ("1 × 2"), front "yes" or empty, and
// why a pairing is out (empty for a feasible one).
// In `units` (the result is in SI): each pairing's numbers shownIn writes them, the walls in in.
// A reason ("ΔP_o = … kPa is above the largest, 70 kPa") names the limits of `typed` as typed.
std::string designTable(const DesignResult& r, UnitSystem units = UnitSystem::SI,
                        const std::vector<TypedNumber>& typed = {});
// A pairing's branches as the table shows them: "1 × 2", the inner stream's, then the annulus's.
std::string branchesText(const DesignPairing& p);

// The same result, each pairing's velocities, coefficients, lengths, outlets, pressure drops,
// pumping powers and steel in `units`, and the numbers of each reason, the limits of `typed` as
// typed.
DesignResult shownIn(const DesignResult& r, UnitSystem units, const std::vector<TypedNumber>& typed = {});

} // namespace thermal
