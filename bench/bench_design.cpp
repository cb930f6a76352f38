// The design search: every pairing of the pipe table sized for one target as a bank of hairpins,
// on every core (design/allPairings refined with both ΔP limited to 100 kPa,
// design/allPairingsHairpins the same with the window's starting limits, 70 kPa, where more
// streams are split over branches, design/allPairingsFins the same with "Try fins", each pairing
// also with the fins that fit it, design/allPairingsClassic), and one pairing alone.
#include "thermal/design.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using thermal::Field;

// The main window's inputs the design reads: the bulk temperatures (Classic's density) and the
// roughness; the diameters and velocities are each pairing's own.
thermal::InputTexts mainWindow(thermal::Model model)
{
    thermal::InputTexts in;
    in.configuration = 2;
    in.fluid = "Water";
    in.model = model;
    in[Field::T_bi] = "65";
    in[Field::T_bo] = "35";
    in[Field::e_i] = "0.045";
    in[Field::e_o] = "0.045";
    // Water in the tube takes the heat of engine oil in the annulus.
    in.streams.annulus.fluid = "Engine oil";
    return in;
}

thermal::Design designOf(thermal::Model model, bool startingLimits = false, bool fins = false)
{
    thermal::DesignTexts texts;
    texts.try_fins = fins;
    thermal::ExchangerTexts exchanger{"Counterflow", "20", "80", "Length for an annulus outlet", "60"};
    texts.m_i = "0.5";
    texts.m_o = "0.8";
    if (model == thermal::Model::Classic) {
        // One fluid: hot water in the annulus.
        exchanger.mode = "Length for an inner outlet";
        exchanger.target = "50";
    }
    if (!startingLimits) {
        texts.dp_max_i = "100";
        texts.dp_max_o = "100";
    }
    return thermal::readDesign(mainWindow(model), exchanger, texts);
}

// The whole search (`whole`), or one pairing alone: DN 25 × 3.38 inside DN 50 × 3.9.
void design(benchmark::State& state, thermal::Model model, bool whole, bool startingLimits = false,
            bool fins = false)
{
    thermal::Design d;
    try {
        d = designOf(model, startingLimits, fins);
    } catch (const thermal::Failure& failure) {
        state.SkipWithError(failure.what());
        return;
    }
    if (whole) {
        thermal::DesignResult r;
        for (auto _ : state) {
            r = thermal::searchDesign(d);
            benchmark::DoNotOptimize(r.pairings.data());
        }
        state.counters["pairings"] = double(r.pairings.size());
        state.counters["feasible"] = r.feasible;
        state.counters["front"] = r.front;
        state.counters["banks"] = double(std::count_if(r.pairings.begin(), r.pairings.end(),
                                                       [](const thermal::DesignPairing& p) { return p.banked; }));
        return;
    }
    const std::vector<thermal::PipeRow>& rows = thermal::pipeRows();
    thermal::DesignPairing p;
    for (const thermal::DesignPairing& q : thermal::designPairings(d))
        if (rows[q.inner].dn == 25 && rows[q.inner].tHundredths == 338 && rows[q.outer].dn == 50
            && rows[q.outer].tHundredths == 390)
            p = q;
    for (auto _ : state) {
        thermal::DesignPairing sized = p;
        thermal::sizePairing(d, sized);
        benchmark::DoNotOptimize(sized.steel);
    }
}
// The search's time is the wall clock's: it runs on every core.
BENCHMARK_CAPTURE(design, allPairings, thermal::Model::Refined, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(design, allPairingsHairpins, thermal::Model::Refined, true, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(design, allPairingsFins, thermal::Model::Refined, true, true, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(design, allPairingsClassic, thermal::Model::Classic, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(design, onePairing, thermal::Model::Refined, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(design, onePairingClassic, thermal::Model::Classic, false)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
