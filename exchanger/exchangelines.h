#pragma once
// The lines of an exchange as the Exchanger window shows them, made from the calculation's
// quantity list (thermal/exchanger.h) and nothing else: what the calculation sheet prints of a
// case's exchange without any window.

#include "thermal/exchanger.h"

#include <QString>

#include <optional>
#include <vector>

namespace exchanger {

struct ExchangeLine {
    QString caption, value, unit, beside;
};

// What stands before the main window's Ui and Uo beside the exchange's.
inline constexpr char typedMeansWords[] = "at the typed T_bi and T_bo: ";

// The lines `r` shows, in the list's order: caption, value to six digits and unit, and beside Ui
// and Uo the main window's value at the typed T_bi and T_bo (of `typed`; "—" where there is none).
std::vector<ExchangeLine> exchangeLines(const thermal::ExchangerResult& r,
                                        const std::optional<thermal::Road>& typed);

// The main window's calculation of `in` at the typed T_bi and T_bo; none where it fails.
std::optional<thermal::Road> typedRoad(const thermal::InputTexts& in);

// The notes of `r`, a line each.
QString exchangeNotes(const thermal::ExchangerResult& r);

} // namespace exchanger
