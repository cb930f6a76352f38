#pragma once
// Holman's given-U problem as the help types it (docs/exchanger.md): water, 68 kg/min, heated
// 35 → 75 °C in a 25 mm thin tube by an oil of c_p = 1.9 kJ/(kg·K) cooled 110 → 75 °C in the
// 50 mm annulus, the oil's flow from the energy balance, 1 m typed lengths that the sizing scales.

#include "thermal/exchanger.h"

#include <string>
#include <utility>

namespace fixture {

// The oil: a fluid of one's own with the book's c_p, its flow from the energy balance.
inline thermal::StreamTexts holmanOil() {
    thermal::StreamTexts oil;
    oil.fluid = "Fluid of your own";
    oil.density = "850";
    oil.viscosity = "0.01";
    oil.specific_heat = "1900";
    oil.conductivity = "0.14";
    oil.flow = thermal::flowTexts[2];
    return oil;
}

inline thermal::InputTexts holmanInputs(thermal::Model model = thermal::Model::Refined) {
    thermal::InputTexts in;
    in.configuration = 4;
    in.fluid = "Air"; // the fluid menu's first entry, which the refined models do not read
    in.model = model;
    for (const auto& [field, text] : {std::pair{thermal::Field::L_i, "1"},
                                      {thermal::Field::L_o, "1"},
                                      {thermal::Field::e_i, "0.05"},
                                      {thermal::Field::e_o, "0.05"},
                                      {thermal::Field::e1, "25"},
                                      {thermal::Field::e2, "50"}})
        in[field] = text;
    in.streams = thermal::startingStreams("Air");
    in.streams.inner.fluid = "Water";
    in.streams.inner.flow = thermal::flowTexts[1];
    in.streams.inner.mass_flow = "1.1333333333333333"; // 68 kg/min
    in.streams.annulus = holmanOil();
    return in;
}

// Counterflow, the water's outlet asked for, the oil's in Target 2; `typed_Uo` empty: calculated.
inline thermal::ExchangerTexts holmanQuestion(const std::string& typed_Uo) {
    thermal::ExchangerTexts x{"Counterflow", "35",    "110", std::string(thermal::askedTexts[1]),
                              "75",          typed_Uo};
    x.target_2 = "75";
    return x;
}

} // namespace fixture
