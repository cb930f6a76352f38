#pragma once
// Field texts by object name, as the window tests type them into the main window.

#include <QString>

#include <map>

namespace fixture {

using WindowTexts = std::map<QString, QString>;

// The first stage of the air example (v_i 10 m/s, v_o 5 m/s) and its thick-wall form with fouling.
inline const WindowTexts airInputs{{"L_i", "2"},   {"L_o", "2"},   {"e_i", "0.05"}, {"e_o", "0.05"},
                                   {"T_bi", "60"}, {"T_bo", "20"}, {"v_i", "10"},   {"v_o", "5"}};
inline const WindowTexts airForm{{"e1", "20"}, {"e2", "50"}, {"e3", "25"}, {"e7", "0.0001"}, {"e8", "0.0002"}};
// The first stage of the water example (v_i 1 m/s, v_o 0.5 m/s).
inline const WindowTexts waterInputs{{"L_i", "2"},   {"L_o", "2"},   {"e_i", "0.05"}, {"e_o", "0.05"},
                                     {"T_bi", "60"}, {"T_bo", "20"}, {"v_i", "1"},    {"v_o", "0.5"}};

} // namespace fixture
