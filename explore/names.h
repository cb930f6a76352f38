#pragma once
// How the Explore U window names the inputs: as the form labels them, with their units.

#include "thermal/overall.h"

#include <QString>

namespace explore {

inline QString label(int configuration, thermal::Field f) {
    return QString::fromUtf8(thermal::fieldLabel(configuration, f));
}
inline QString unit(thermal::Field f) {
    return QString::fromUtf8(thermal::fieldUnit(f));
}

inline const QString uUnit = QStringLiteral("W/(m²·K)");

} // namespace explore
