#pragma once
// How the Explore U window names the inputs: as the form and the Streams window label them, with
// their units; and the model the charts are of.

#include "thermal/overall.h"

#include <QString>

namespace explore {

inline QString label(int configuration, const thermal::Input& i) {
    return QString::fromUtf8(thermal::fieldLabel(configuration, i));
}
inline QString unit(const thermal::Input& i) {
    return QString::fromUtf8(thermal::fieldUnit(i));
}

inline const QString uUnit = QStringLiteral("W/(m²·K)");

// What a text of the charts adds for `model`: nothing for Classic, whose charts say what they
// always said; ", model: Refined" for the others.
inline QString modelWords(thermal::Model model) {
    if (model == thermal::Model::Classic) return {};
    return QStringLiteral(", model: ") + QString::fromUtf8(thermal::text(model));
}

} // namespace explore
