#pragma once
// Return and Enter press the push button that has the focus, as Space does, in every window of
// the program: Qt gives them to buttons in dialogs only.

namespace app {

// Installs the one application-wide filter that does it; calling it again does nothing.
void pressButtonsWithReturn();

} // namespace app
