#pragma once
// The design the command line's and the sheet's tests size: engine oil in the annulus at 0.8 kg/s
// cooled from 100 °C to 60 °C in counterflow by water in the tube at 0.5 kg/s, entering at 20 °C,
// in sections of 6 m with at most 50 kPa in the annulus.

#include "cases/case.h"

namespace fixture {

// `c` (a refined case of water in the tube and engine oil in the annulus) with that exchanger and
// design.
inline cases::Case withDesign(cases::Case c)
{
    c.exchanger = thermal::ExchangerTexts{"Counterflow", "20", "100", "Length for an annulus outlet", "60"};
    thermal::DesignTexts design;
    design.m_i = "0.5";
    design.m_o = "0.8";
    design.dp_max_o = "50";
    c.design = design;
    return c;
}

} // namespace fixture
