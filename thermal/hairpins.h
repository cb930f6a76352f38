#pragma once
// The exchanger as it is built: a bank of hairpins. Each hairpin is two straight legs of one
// length joined by return bends, the tube's 180° bend inside the annulus's return; each stream
// passes the hairpins in series or split equally over parallel branches.
//
// Hairpins are numbered 1 to N. A stream split into n branches sends ṁ/n through each; branch j
// passes hairpins (j−1)·N/n + 1 … j·N/n. The inner stream's branches run up from their lowest
// hairpin. In counterflow the annulus's run down from their highest, so that the inner stream
// enters at hairpin 1, the annulus at hairpin N and in every hairpin the two flow against each
// other; in parallel flow the annulus's run up as well. The branches' outlets of a stream mix
// adiabatically: the mixed outlet is the rate-weighted mean Σ C_j·T_j / Σ C_j of the branches'
// outlets, C_j = ṁ_j·c_p over the branch (Q_j/|T_in − T_j|), so that the stream's duty is the sum
// of its branches'.
//
// Each hairpin is rated as the straight exchanger rates its length (exchanger.h): the model's road
// at the hairpin's own bulk means, (T_in + T_out)/2 of each stream through it, with its branch's
// mass flow, over one leg (L_i = L_o = leg, the heated length as the refined models take it, with
// entrance effects the flow developing anew in each leg after its return), its UA twice the leg's,
// and its ε-NTU exchange in the bank's arrangement. Each stream keeps one mass flow through the
// bank: a stream given by its mass flow keeps it; a stream given by its velocity (and both in
// Classic) flows ρ·v·A_c at its bulk mean through the whole bank, the straight exchanger's flow at
// the same means. The network of all the hairpins is solved together at each step, and the
// hairpins' bulk means (with the refined models their wall temperatures) are iterated until every
// one moves by less than 1e-9 K; a bank that does not settle is a failure.
//
// Pressure drop, each stream through one of its branches: the friction of its 2·N/n legs with the
// branch's flow (hydraulics.h, at each hairpin's means) plus one return per hairpin, K·ρv²/2 each.
// A stream's ΔP is its largest branch's, its pumping power the sum of its branches' ΔP·V̇.
//
// Failures are thermal::Failure, marked as the exchanger's are; the bank's own inputs are
// ExchangerInput::Construction, LegLength, HairpinCount, InnerBranches, AnnulusBranches
// (inputs.h).

#include "thermal/exchanger.h"
#include "thermal/exchangertexts.h"
#include "thermal/hydraulics.h"
#include "thermal/overall.h"
#include "thermal/refined.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace thermal {

// The "Built as" menu's question: a straight pipe (what the program has always rated) or a bank.
std::optional<Construction> constructionOf(std::string_view text);
constexpr std::string_view constructionText(Construction c) {
    return constructionTexts[static_cast<std::size_t>(c)];
}
// Whether the texts ask for a bank ("Hairpins"); an unknown construction is read (and refused) by
// readBankInputs.
bool usesHairpins(const ExchangerTexts& texts);

// The largest bank the program rates or sizes; a target that needs more is refused with the count.
inline constexpr int largestBank = 10000;

// The bank's inputs as numbers.
struct BankInputs {
    double leg_length = 0;    // m: one straight leg; a hairpin heats over two
    int hairpin_count = 1;    // the bank's hairpins when rating; not read when sizing (found)
    int inner_branches = 1;   // parallel branches of the inner stream; 1: in series through all
    int annulus_branches = 1; // the same for the annulus
    // Sizing: the straight exchanger's sizing of these inputs at one leg, its `scale` in legs,
    // where the caller has made it already (the design's estimate): the count starts from it
    // without sizing the straight exchanger again. None: sized here.
    Maybe straight_legs;
};

// Reads the bank's texts in the window's order: the leg, the hairpin count (rating only), the
// inner and the annulus branches. Throws Failure naming and marking the first that is not what it
// must be: a leg that is not a positive finite length, a count that is not a whole number ≥ 1 (or
// above largestBank), a branch count that is not a whole number ≥ 1 or does not divide the
// hairpin count.
BankInputs readBankInputs(const ExchangerTexts& texts, Asked asked);

// The returns' loss coefficients, ΔP = K·ρv²/2 at the stream's velocity and density in the leg.
// The tube: Crane TP-410 (2009), A-29, the close-pattern 180° return bend K = 50·f_T, with f_T
// Crane's friction factor of fully turbulent flow, f_T = 0.25/[log10(ε/(3.7·D))]² (Colebrook's
// equation as Re → ∞), at the tube's bore D and roughness ε, m. A smooth tube (ε = 0) has no
// fully turbulent factor: the commercial steel of Crane's table, ε = 0.045 mm, is taken then.
double fullyTurbulentFactor(double D, double roughness);
double tubeReturnK(double D, double roughness);
// The annulus: one velocity head per hairpin for its return and its connections, Kern, Process
// Heat Transfer (1950), §6, eq. (6.44) and Example 6.1.
inline constexpr double annulusReturnK = 1;

// Classic: where a stream's regime ends inside a hairpin (its Re reaches 2300 or 10⁴ there), the
// hairpin is rated in parts split there, each at its own means in its own regime over its share
// of the length (hairpins.cpp, Bank::split): the share before the split, from the inner inlet,
// and the streams' temperatures at it, whose film (T_i + T_o)/2 gives the stream's Re at the
// limit.
struct HairpinSplit {
    double at = 0;
    double T_i = 0, T_o = 0; // °C
};

// One hairpin of a rated bank.
struct HairpinRow {
    int hairpin = 0;                       // 1 to N
    int inner_branch = 0, annulus_branch = 0; // 1 to n_i, 1 to n_o
    double T_i_in = 0, T_i_out = 0;        // °C, the inner stream through this hairpin
    double T_o_in = 0, T_o_out = 0;        // °C, the annulus stream
    double T_bi = 0, T_bo = 0;             // its bulk means, °C
    double T_w_i = 0, T_w_o = 0;           // refined: each stream's side of the wall, °C
    double Q = 0;                          // W, hot to cold, ≥ 0
    double C_i = 0, C_o = 0;               // the branches' ṁ·c_p at its means, W/K
    double Ui = 0, Uo = 0;                 // W/(m²·K) at its means
    double UA = 0;                         // W/K of its two legs
    double dP_i = 0, dP_o = 0;             // Pa: its two legs' friction and its return
    std::vector<HairpinSplit> splits;      // none where no regime ends inside it
};

// The bank rated as one straight set of properties would: every hairpin at the bank's own bulk
// means, (T_in + T_out)/2 of each stream (the straight exchanger's way), in the same network.
struct SingleProperties {
    double Q = 0;                      // W, the bank of `hairpins`
    double T_i_out = 0, T_o_out = 0;   // °C
    double T_bi = 0, T_bo = 0;         // the bank's means it was taken at, °C
    int hairpins = 0;                  // the count it rates or, sizing, needs
    // False where one set of properties has no fixed point (Classic, a stream's regime ending at
    // the bank's means): the bank is rated without the comparison, the numbers above not given.
    bool settled = true;
};

struct BankResult {
    // The whole bank's quantities as the straight exchanger has them: Q, the outlets (mixed),
    // C_i = Q/|ΔT_i| and C_o, NTU = UA/C_min and ε = Q/Q_max of the bank, LMTD of its ends, UA =
    // Σ UA of the hairpins, Ui = UA/A_i and Uo = UA/A_o over the bank's areas, ΔP and pumping
    // power of each stream, the streams' mass flows and bulk means (the bank's), steps (of the
    // network's iteration). L_i = L_o = 2·N·leg; its sizing lines (L, sections) are not the
    // bank's: `hairpins` and `over_design` are.
    ExchangerResult whole;
    int hairpins = 0;                       // N: as typed when rating, found when sizing
    double leg_length = 0;                  // m
    int inner_branches = 1, annulus_branches = 1;
    // Sizing: the count a real number of hairpins would need, interpolating the duty linearly
    // between the two counts around it, and (N − needed)/needed; none when rating or at Q = 0.
    Maybe hairpins_needed, over_design;
    // Each stream's ΔP through its largest branch, in its legs' friction and its returns, Pa.
    Maybe dP_i_friction, dP_i_returns, dP_o_friction, dP_o_returns;
    double K_return_i = 0, K_return_o = 0; // the returns' loss coefficients
    int returns_i = 0, returns_o = 0;      // returns a branch passes: N/n each
    // The inner tubes' metal over the 2·N legs, kg, of the tube material's density (Classic:
    // steel's, 7850 kg/m³): ρ·N_t·(π/4·(D_o₁² − D_i₁²) + N_f·H·δ)·2·N·leg, the fins' included;
    // none in the thin-wall forms, which give no wall.
    Maybe metal_mass;
    std::vector<HairpinRow> rows;           // hairpin 1 to N
    SingleProperties single;
};

// The bank of the main window's inputs `in` (their L_i, L_o, T_bi and T_bo not read) and the
// exchanger's, which must ask for "Hairpins". Sizing finds the smallest count, a whole multiple of
// both branch counts, whose duty reaches the target. Throws Failure for the inputs, for a flow
// from the energy balance (not taken with hairpins), for a target no count reaches (as the
// straight exchanger refuses one no length reaches), for a count above largestBank (with the count
// needed), a step that fails, a bank that does not settle, a result that is not finite.
BankResult bank(const InputTexts& in, const ExchangerTexts& texts);
// The same from numbers already read (readNumbers; L_i, L_o, T_bi and T_bo not used): Classic.
BankResult bank(int configuration, std::string_view fluid, const Numbers& numbers,
                const ExchangerInputs& inputs, const BankInputs& bank);
// The same for a refined model, the streams already made (readStreams). A stream given by its
// velocity reads the main window's v_i or v_o from `numbers`.
BankResult bank(Model model, int configuration, const Numbers& numbers,
                const RefinedStreams& streams, const ExchangerInputs& inputs,
                const BankInputs& bank);

// A bank asks its fluids again and again for their properties at temperatures it asked before,
// to the bit: a fifth of its roads' questions in a bank of 36, the means and walls of hairpins
// that settled from one step to the next (and a quarter of the design's straight estimates').
// `m` made to keep the properties of the temperatures asked last, in slots picked by the
// temperature's bits, and to give them again for the very same bits, as its fluid would give
// them; a temperature the fluid refuses is not kept. The slots are each thread's, made once and
// kept from bank to bank (a bank's own, made and freed with it, cost more in fresh pages than they
// saved), each medium's marked with its own number, so that one never gives another's: `m` may be
// asked on any thread.
void rememberingProperties(Medium& m);

// The bank's own lines of the copy, after the exchange's (exchangerTable), each with its name in
// the copy, its caption and tooltip in the Exchanger window, its unit and its value:
// construction ("Hairpins"), hairpins, leg_length, inner_branches, annulus_branches, when sizing
// hairpins_needed and over_design, then dP_i_friction, dP_i_returns, K_return_i, returns_i, the
// same for _o, metal_mass, and the single set of properties: Q_single, and when sizing
// hairpins_single.
struct BankQuantity {
    std::string_view name, caption, unit, tip;
    Maybe (*value)(const BankResult&); // none for the construction's word, or without a value
    bool sizingOnly = false;
};
extern const std::array<BankQuantity, 18> bankQuantities;
bool shows(const BankQuantity& q, const BankResult& r);
// Its kind of quantity, from its SI unit (units.h), and its unit in `units`.
Quantity quantityOf(const BankQuantity& q);
std::string_view unitOf(const BankQuantity& q, UnitSystem units);
// Its value in `units`, in its shortest round-trip form and in six digits.
std::string copiedValue(const BankQuantity& q, const BankResult& r, UnitSystem units = UnitSystem::SI);
std::string shownValue(const BankQuantity& q, const BankResult& r, UnitSystem units = UnitSystem::SI);
// `name<TAB>value<TAB>unit\n` for each bank quantity shown, in `units`.
std::string bankTable(const BankResult& r, UnitSystem units = UnitSystem::SI);

// A hairpin row's numbers in the order the copy and the JSON give them, after the hairpin and its
// branches: the JSON's name, the copy's header (before its unit), its kind of quantity, its value.
struct HairpinColumn {
    std::string_view name, header;
    Quantity quantity;
    double HairpinRow::*value;
};
inline constexpr std::array<HairpinColumn, 10> hairpinColumns{{
    {"T_i_in", "T_i,in", Quantity::Temperature, &HairpinRow::T_i_in},
    {"T_i_out", "T_i,out", Quantity::Temperature, &HairpinRow::T_i_out},
    {"T_o_in", "T_o,in", Quantity::Temperature, &HairpinRow::T_o_in},
    {"T_o_out", "T_o,out", Quantity::Temperature, &HairpinRow::T_o_out},
    {"Q", "Q", Quantity::Power, &HairpinRow::Q},
    {"Ui", "Ui", Quantity::HeatTransferCoefficient, &HairpinRow::Ui},
    {"Uo", "Uo", Quantity::HeatTransferCoefficient, &HairpinRow::Uo},
    {"UA", "UA", Quantity::Conductance, &HairpinRow::UA},
    {"dP_i", "ΔP_i", Quantity::PressureDrop, &HairpinRow::dP_i},
    {"dP_o", "ΔP_o", Quantity::PressureDrop, &HairpinRow::dP_o},
}};

// The hairpins' rows as "Copy profile" copies them for a bank: the header
// `hairpin<TAB>inner branch<TAB>annulus branch<TAB>T_i,in (°C)<TAB>T_i,out (°C)<TAB>T_o,in (°C)
// <TAB>T_o,out (°C)<TAB>Q (W)<TAB>Ui (W/(m²·K))<TAB>Uo (W/(m²·K))<TAB>UA (W/K)<TAB>ΔP_i (Pa)
// <TAB>ΔP_o (Pa)`, then a line a hairpin, numbers in their shortest round-trip form; the units
// those of `units`.
std::string hairpinTable(const BankResult& r, UnitSystem units = UnitSystem::SI);

} // namespace thermal
