#pragma once
// The two reference windows: a table of standard pipe sizes and a table of fouling factors.

#include "reference/pipepicker.h"
#include "thermal/units.h"

class QWidget;

namespace reference {

// Each call opens one more window beside `root`, non-modal, showing its table at 1100 × 900
// (scrolling where the screen has less room), and returns at once. The window belongs to
// `root` and is deleted, picture and all, when the user closes it; closing `root` closes it
// too.
//
// With `use`, a row of the pipe sizes clicked is offered to the form as its inner or outer pipe.
// Each table is shown in `units`: its SI picture, or with "US customary" its twin in inches or
// h·ft²·°F/Btu.
QWidget* chart(QWidget* root, UsePipe use = {}, // "composite wall": the pipe sizes
               thermal::UnitSystem units = thermal::UnitSystem::SI);
QWidget* chart1(QWidget* root, thermal::UnitSystem units = thermal::UnitSystem::SI); // "fouling factors"

// The units have changed: every table open beside `root` shows its picture and its tooltip in
// `units`.
void showUnits(QWidget* root, thermal::UnitSystem units);

} // namespace reference
