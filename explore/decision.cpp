#include "explore/decision.h"

#include "charts/view.h"
#include "explore/names.h"
#include "thermal/number.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace explore {
namespace {

using thermal::Field;
using thermal::Input;
using thermal::StreamInput;

// A glycol fraction, like a temperature, moves by amounts, not by factors: 0 % is pure water.
bool isFraction(const Input& i) {
    return i.stream && i.streamInput == StreamInput::Fraction;
}

std::optional<double> numberIn(const std::string& text) {
    try {
        return thermal::readNumber(text);
    } catch (const thermal::Failure&) {
        return std::nullopt;
    }
}

// A number the swept input holds that a starting range can be made around.
std::optional<double> usable(const std::optional<double>& x, const Input& f) {
    if (x && std::isfinite(*x) && (thermal::isTemperature(f) || isFraction(f) || *x != 0)) return x;
    return std::nullopt;
}

Range typicalRange(const Input& f) {
    if (f.stream) {
        switch (f.streamInput) {
        case StreamInput::Pressure:
            return {1, 10};
        case StreamInput::Fraction:
            return {0, 50};
        default:
            return {0.01, 1}; // a mass flow
        }
    }
    switch (f.field) {
    case Field::v_i:
    case Field::v_o:
        return {0.1, 10};
    case Field::L_i:
    case Field::L_o:
        return {0.5, 10};
    case Field::T_bi:
    case Field::T_bo:
        return {10, 90};
    case Field::e_i:
    case Field::e_o:
        return {0, 0.5};
    case Field::e7:
    case Field::e8:
        return {0, 0.001};
    default:
        return {5, 100}; // diameters
    }
}

// `x` to four significant digits, as a user would type it: the 1 % to spare is far more than the
// rounding takes away.
double fourDigits(double x) {
    return thermal::readNumber(QString::number(x, 'g', 4).toStdString());
}

// The diameters that bound `f` below and above, where the geometry has them.
struct Bounds {
    std::optional<Field> below, above;
};
Bounds bounds(int configuration, const Input& f) {
    if (f.stream) return {};
    if (thermal::hasWall(configuration)) {
        // D_i₁ (e1) < D_o₁ (e3) < D_i₂ (e2).
        if (f == Field::e1) return {std::nullopt, Field::e3};
        if (f == Field::e3) return {Field::e1, Field::e2};
        if (f == Field::e2) return {Field::e3, std::nullopt};
    } else {
        // D₁ (e1) < D₂ (e2).
        if (f == Field::e1) return {std::nullopt, Field::e2};
        if (f == Field::e2) return {Field::e1, std::nullopt};
    }
    return {};
}

Range withinGeometry(const thermal::InputTexts& in, const Input& f, Range r) {
    const Bounds b = bounds(in.configuration, f);
    if (!b.below && !b.above) return r;
    double lo = std::min(r.from, r.to), hi = std::max(r.from, r.to);
    if (!(lo > 0)) return r;
    const auto bound = [&](std::optional<Field> g) -> std::optional<double> {
        if (!g) return std::nullopt;
        const std::optional<double> x = numberIn(in[*g]);
        return x && std::isfinite(*x) && *x > 0 ? x : std::nullopt;
    };
    if (const auto below = bound(b.below)) lo = std::max(lo, fourDigits(*below * 1.01));
    if (const auto above = bound(b.above)) hi = std::min(hi, fourDigits(*above * 0.99));
    if (!(lo < hi)) return r; // the typed diameters leave no room: the plain range
    return r.from <= r.to ? Range{lo, hi} : Range{hi, lo};
}

} // namespace

Range startingRange(const thermal::InputTexts& in, const Input& f) {
    Range r = typicalRange(f);
    if (const std::optional<double> x = usable(numberIn(in[f]), f)) {
        if (thermal::isTemperature(f))
            r = {*x - 20, *x + 20};
        else if (isFraction(f))
            r = {std::max(*x - 20, 0.0), std::min(*x + 20, 100.0)};
        else
            r = {*x / 10, *x * 10};
        // A fraction beyond 0 to 100 % has no range within them: the typical one.
        if (!(r.from < r.to)) r = typicalRange(f);
    }
    return withinGeometry(in, f, r);
}

QString rangeNote(const thermal::InputTexts& in, const Input& f, const thermal::Sweep& sweep) {
    const std::optional<double> x = numberIn(in[f]);
    if (usable(x, f) || sweep.points.empty() || sweep.field != f) return {};
    const Range r = startingRange(in, f);
    if (sweep.points.front().x != r.from || sweep.points.back().x != r.to) return {};
    const QString name = label(in.configuration, f);
    return (x ? name + QStringLiteral(" is ") + charts::brief(*x)
              : name + QStringLiteral(" has no number yet")) +
           QStringLiteral(": sweeping ") + charts::brief(r.from) + QStringLiteral(" to ") +
           charts::brief(r.to, unit(f)) + QLatin1Char('.');
}

Decision decide(const std::optional<thermal::InputTexts>& in, const Input& field,
                const thermal::Sweep& sweep, const QString& sweepFailure,
                const QString& sensitivityFailure) {
    Decision d;
    if (!in) {
        d.message = QStringLiteral("No inputs yet: press \"Enter inputs\" in the main window.");
        d.failure = true;
        return d;
    }
    if (!sweepFailure.isEmpty()) {
        d.message = sweepFailure;
        d.failure = true;
        return d;
    }
    if (sweep.points.empty() || sweep.failures == static_cast<int>(sweep.points.size())) {
        // Nothing to draw: the failure of the inputs as they stand, as a press would show it,
        // or else the points' own.
        d.message = !sensitivityFailure.isEmpty() || sweep.points.empty()
                        ? sensitivityFailure
                        : QString::fromStdString(sweep.points.front().failure);
        d.failure = true;
        return d;
    }
    d.drawSweep = true;
    d.drawSensitivities = sensitivityFailure.isEmpty();
    if (const std::optional<double> x = numberIn((*in)[field]); x && std::isfinite(*x))
        d.current = x;

    QStringList parts;
    if (const QString note = rangeNote(*in, field, sweep); !note.isEmpty()) parts << note;
    if (!sensitivityFailure.isEmpty())
        parts << QStringLiteral("No sensitivities: %1.").arg(sensitivityFailure);
    if (sweep.failures > 0) {
        const auto first = std::find_if(sweep.points.begin(), sweep.points.end(),
                                        [](const thermal::SweepPoint& p) { return !p.ok; });
        parts << QStringLiteral("%1 of %2 points fail, leaving gaps; the first at %3 = %4: %5")
                     .arg(sweep.failures)
                     .arg(sweep.points.size())
                     .arg(label(in->configuration, field), QString::fromUtf8(first->inputText()),
                          QString::fromStdString(first->failure));
    }
    if (sweep.unlocated > 0)
        parts << QStringLiteral("%1 regime %2 could not be placed: every value tried between "
                                "the two points fails.")
                     .arg(sweep.unlocated)
                     .arg(sweep.unlocated == 1 ? QStringLiteral("change")
                                               : QStringLiteral("changes"));
    d.message = parts.join(QLatin1Char(' '));
    return d;
}

} // namespace explore
