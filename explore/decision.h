#pragma once
// What Explore U shows for the inputs as they stand and the sweep made of them, decided without
// any widget: the window only draws it, and each decision can be checked on its own.

#include "thermal/sweep.h"

#include <QString>

#include <optional>

namespace explore {

// The range a new sweep of `f` starts on.
//
// A hundredfold around the value typed (a tenth to ten times it), ±20 K around a temperature,
// or ±20 % around a glycol fraction within 0 to 100 %. Where the input holds no number, or 0
// that a hundredfold cannot spread, a range typical of the quantity (a mass flow 0.01 to 1 kg/s,
// a pressure 1 to 10 bar, a fraction 0 to 50 %). A diameter's range is kept to where the
// geometry calculates, with 1 % to spare: an annulus wider than the tube in it, a tube wall
// thicker than nothing (D_i₂ above D_o₁, D_o₁ between D_i₁ and D_i₂, D_i₁ below D_o₁; D₂ above
// D₁, D₁ below D₂), where the other diameters are numbers and that leaves a range.
struct Range {
    double from, to;
};
Range startingRange(const thermal::InputTexts& in, const thermal::Input& f);

// Why the window sweeps where it does, while that still holds: "v_i has no number yet: sweeping
// 0.1 to 10 m/s." while the swept input has no number (or is 0) and the sweep runs over the
// typical range; empty otherwise.
QString rangeNote(const thermal::InputTexts& in, const thermal::Input& f,
                  const thermal::Sweep& sweep);

struct Decision {
    QString message;      // the line above the charts
    bool failure = false; // the message says why nothing new is drawn: in red
    // What is drawn anew; a chart that is not keeps its last drawing, greyed.
    bool drawSweep = false, drawSensitivities = false;
    std::optional<double> current; // the swept input as typed, where it is a finite number
};

// The decision for the inputs `in` (none before the main window's first form) with `field`
// swept into `sweep`. `sweepFailure`: why the sweep could not be made (the window's own fields,
// a range that cannot be swept), empty when it was made. `sensitivityFailure`: why the inputs as
// they stand do not calculate, empty when they do.
//
// The window's own fields come first: they are what the user is typing in. A sweep in which some
// point calculates is drawn, whatever the swept input's own text holds, since the sweep does not
// read it; the sensitivities need that text to be a number that calculates.
Decision decide(const std::optional<thermal::InputTexts>& in, const thermal::Input& field,
                const thermal::Sweep& sweep, const QString& sweepFailure,
                const QString& sensitivityFailure);

} // namespace explore
