#pragma once
// Marks as a failed comparison shows them: the names of the inputs marked ("T_bi | T_bo").

#include "thermal/inputs.h"

#include <QByteArray>
#include <QMetaType>
#include <QtGlobal>

namespace thermal {

inline char* toString(const Marks& marks)
{
    QByteArray names;
    for (int i = 0; i < inputCount; ++i)
        if (marks.test(InputId(i))) {
            const std::string_view name = nameOf(InputId(i));
            if (!names.isEmpty())
                names += " | ";
            names += QByteArray(name.data(), qsizetype(name.size()));
        }
    return qstrdup(names.isEmpty() ? "none" : names.constData());
}

} // namespace thermal

Q_DECLARE_METATYPE(thermal::Marks)
