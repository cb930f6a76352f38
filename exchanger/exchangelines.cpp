#include "exchanger/exchangelines.h"

#include "thermal/number.h"
#include "thermal/validity.h"

#include <QStringList>

namespace exchanger {
namespace {

QString utf(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace

std::vector<ExchangeLine> exchangeLines(const thermal::ExchangerResult& r,
                                        const std::optional<thermal::Road>& typed) {
    std::vector<ExchangeLine> lines;
    for (const thermal::ExchangerQuantity& q : thermal::exchangerQuantities) {
        if (!thermal::shows(q, r)) continue;
        ExchangeLine line{utf(thermal::captionOf(q, r)),
                          QString::fromStdString(thermal::shownValue(q, r)),
                          utf(q.unit),
                          {}};
        // The main window's own Ui and Uo, to compare with the exchange's at its bulk means.
        double thermal::Road::*main = q.name == "Ui"   ? &thermal::Road::Ui
                                      : q.name == "Uo" ? &thermal::Road::Uo
                                                       : nullptr;
        if (main)
            line.beside = QLatin1String(typedMeansWords) +
                          (typed ? QString::fromStdString(thermal::sixDigits((*typed).*main))
                                 : QStringLiteral("—"));
        lines.push_back(line);
    }
    return lines;
}

std::optional<thermal::Road> typedRoad(const thermal::InputTexts& in) {
    try {
        return thermal::calculate(in.view());
    } catch (const thermal::Failure&) {
        return std::nullopt;
    }
}

QString exchangeNotes(const thermal::ExchangerResult& r) {
    QStringList notes;
    for (const thermal::Note& note : thermal::exchangerNotes(r))
        notes << QString::fromStdString(note.text);
    return notes.join(QLatin1Char('\n'));
}

} // namespace exchanger
