#pragma once
// The two reference windows: a table of standard pipe sizes and a table of fouling factors.

class QWidget;

namespace reference {

// Each call opens one more window beside `root`, non-modal, showing its table at 1100 × 900
// (scrolling where the screen has less room), and returns at once. The window belongs to
// `root` and is deleted, picture and all, when the user closes it; closing `root` closes it
// too.
QWidget* chart(QWidget* root);  // "composite wall": the pipe sizes
QWidget* chart1(QWidget* root); // "fouling factors"

} // namespace reference
