#include "thermal/fluids/fluid.h"

#include "thermal/failure.h"
#include "thermal/fluids/air.h"
#include "thermal/fluids/table.h"
#include "thermal/fluids/water.h"
#include "thermal/sweep.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <string>

namespace thermal::fluids {
namespace {

constexpr double kelvin = 273.15;

// Liquid water: IF97 region 1 from the triple point up to T_sat(p), or up to its edge at 350 °C
// where the pressure is above p_sat(350 °C); the pressures region 1 takes, 0.001 to 100 MPa.
constexpr double waterLow = 0.01, waterHigh = 350;
constexpr double waterLowPressure = 1e3, waterHighPressure = 100e6;
// Dry air: Lemmon et al. (2000) and Lemmon & Jacobsen (2004) as far as this program takes them.
// Air's critical temperature is −140.6 °C: from −100 °C up there is no liquid.
constexpr double airLow = -100, airHigh = 1000;
constexpr double airLowPressure = 1e3, airHighPressure = 10e6;

// Numbers in messages take the typographic minus "−" (U+2212), not the hyphen.
std::string withMinus(std::string s) {
    for (std::size_t at = s.find('-'); at != std::string::npos; at = s.find('-', at + 3))
        s.replace(at, 1, "\u2212");
    return s;
}
// A value as given (a stream's temperature, a fraction, an own property): its shortest text.
std::string given(double x) { return withMinus(roundTripText(x)); }
// An end of a table or formulation, which lies on 0.01 K: to two decimals, without trailing zeros.
std::string endText(double x) {
    char buffer[64];
    std::string s(buffer, std::to_chars(buffer, buffer + sizeof buffer, x,
                                        std::chars_format::fixed, 2).ptr);
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    return withMinus(s == "-0" ? "0" : s);
}
// A computed boiling or freezing point: to one decimal, or to as many more (up to six) as it
// takes to show it on the side of `T` it lies on, so that a message never reads "boils at
// 100.0 °C: … is at 99.98 °C". Without a `T`, to one decimal.
std::string limitText(double limit, double T = NAN) {
    char buffer[64];
    std::string s;
    for (int decimals = 1; decimals <= 6; ++decimals) {
        s.assign(buffer, std::to_chars(buffer, buffer + sizeof buffer, limit,
                                       std::chars_format::fixed, decimals).ptr);
        double shown = 0;
        std::from_chars(s.data(), s.data() + s.size(), shown);
        if (std::isnan(T) || (limit <= T ? shown <= T : shown > T)) break;
    }
    return withMinus(s);
}
std::string barText(double p) { return given(p / 1e5); }

std::string quoted(Kind k) { return "\"" + std::string(text(k)) + "\""; }
std::string stateName(const Fluid& f) {
    return quoted(f.kind) + (hasFraction(f.kind) ? " at " + given(f.fraction) + " %" : "");
}

[[noreturn]] void outside(const Fluid& f, std::string_view what, double low, double high, double T,
                          std::string_view stream, std::string_view at = {}) {
    throw Failure(stateName(f) + std::string(at) + ": " + std::string(what) + " from " +
                  endText(low) + " to " + endText(high) + " °C; " + std::string(stream) +
                  " is at " + given(T) + " °C");
}

void checkOwn(const OwnProperties& own) {
    const auto positive = [](double x, const char* name) {
        if (!(x > 0 && std::isfinite(x)))
            throw Failure(quoted(Kind::Own) + ": the " + name + " must be a positive number, here \"" +
                          given(x) + "\"");
    };
    positive(own.density, "density");
    positive(own.viscosity, "viscosity");
    positive(own.specific_heat, "specific heat");
    positive(own.conductivity, "conductivity");
}

void checkPressure(const Fluid& f, double low, double high) {
    if (!(f.pressure >= low && f.pressure <= high))
        throw Failure(quoted(f.kind) + ": the formulation runs from " + barText(low) + " to " +
                      barText(high) + " bar; the pressure is " + barText(f.pressure) + " bar");
}

const SolutionTable& solution(Kind k) {
    return k == Kind::EthyleneGlycolWater ? ethyleneGlycolWater() : propyleneGlycolWater();
}
const TemperatureTable& pure(Kind k) {
    return k == Kind::EthyleneGlycol ? ethyleneGlycol() : k == Kind::Glycerin ? glycerin() : engineOil();
}

const SolutionTable& checkedSolution(const Fluid& f) {
    const SolutionTable& table = solution(f.kind);
    if (!(f.fraction >= table.lowestFraction() && f.fraction <= table.highestFraction()))
        throw Failure(quoted(f.kind) + ": the data run from " + endText(table.lowestFraction()) +
                      " to " + endText(table.highestFraction()) + " % glycol; the fraction is " +
                      given(f.fraction) + " %");
    return table;
}

// The saturation pressure at region 1's edge, above which no boiling point ends the liquid.
double edgePressure() {
    static const double p = water::saturationPressure(waterHigh + kelvin);
    return p;
}

// The boiling point at the fluid's pressure, or none (as infinity) above edgePressure(). Every
// evaluation checks against it, and a road, a sweep most of all, asks at one pressure again and
// again: the boiling point of the last pressure asked is kept, each thread its own.
double waterBoiling(const Fluid& f) {
    if (f.pressure > edgePressure()) return HUGE_VAL;
    thread_local std::uint64_t pressure = std::bit_cast<std::uint64_t>(double(NAN));
    thread_local double boiling = NAN;
    if (std::bit_cast<std::uint64_t>(f.pressure) != pressure) {
        boiling = water::saturationTemperature(f.pressure) - kelvin;
        pressure = std::bit_cast<std::uint64_t>(f.pressure);
    }
    return boiling;
}

State finished(State s) {
    s.Pr = s.viscosity * s.specific_heat / s.conductivity;
    return s;
}

State waterAt(const Fluid& f, double T, std::string_view stream) {
    checkPressure(f, waterLowPressure, waterHighPressure);
    if (T < waterLow) {
        throw Failure(quoted(f.kind) + " freezes at " + endText(waterLow) + " °C; " +
                      std::string(stream) + " is at " + given(T) + " °C");
    }
    const double boiling = waterBoiling(f);
    if (std::isfinite(boiling) && T >= boiling)
        throw Failure(quoted(f.kind) + " boils at " + limitText(boiling, T) + " °C at " +
                      barText(f.pressure) + " bar: " + std::string(stream) + " is at " + given(T) +
                      " °C; raise its pressure or lower its temperature");
    if (!(T <= waterHigh))
        outside(f, "the formulation runs", waterLow, waterHigh, T, stream,
                " at " + barText(f.pressure) + " bar");
    const water::Properties w = water::at(T + kelvin, f.pressure);
    return finished({T, w.density, w.viscosity, w.specific_heat, w.conductivity, 0});
}

State airAt(const Fluid& f, double T, std::string_view stream) {
    checkPressure(f, airLowPressure, airHighPressure);
    if (!(T >= airLow && T <= airHigh)) outside(f, "the formulation runs", airLow, airHigh, T, stream);
    air::Properties a;
    try {
        a = air::at(T + kelvin, f.pressure);
    } catch (const Failure&) {
        // Said again in the units of the inputs, with the stream.
        throw Failure(quoted(f.kind) + " at " + barText(f.pressure) +
                      " bar: its density does not converge at " + given(T) + " °C, the temperature of " +
                      std::string(stream));
    }
    return finished({T, a.density, a.viscosity, a.specific_heat, a.conductivity, 0});
}

State solutionAt(const Fluid& f, double T, std::string_view stream) {
    const SolutionTable& table = checkedSolution(f);
    const SolutionTable::Mixture m = table.mixture(f.fraction);
    if (T < m.freezing)
        throw Failure(stateName(f) + " freezes at " + limitText(m.freezing, T) + " °C; " +
                      std::string(stream) + " is at " + given(T) + " °C");
    if (!(T >= m.low && T <= table.high())) outside(f, "the data run", m.low, table.high(), T, stream);
    return finished(table.at(m, T));
}

State pureAt(const Fluid& f, double T, std::string_view stream) {
    const TemperatureTable& table = pure(f.kind);
    if (!(T >= table.low() && T <= table.high()))
        outside(f, "the data run", table.low(), table.high(), T, stream);
    return finished(table.at(T));
}

State ownAt(const Fluid& f, double T) {
    checkOwn(f.own);
    const OwnProperties& o = f.own;
    return finished({T, o.density, o.viscosity, o.specific_heat, o.conductivity, 0});
}

} // namespace

std::optional<Kind> kindOf(std::string_view t) {
    for (int i = 0; i < kindCount; ++i)
        if (kindTexts[static_cast<std::size_t>(i)] == t) return static_cast<Kind>(i);
    return std::nullopt;
}

State properties(const Fluid& fluid, double T, std::string_view stream) {
    if (!std::isfinite(T))
        throw Failure(quoted(fluid.kind) + ": " + std::string(stream) + " is at " + given(T) +
                      " °C; its temperature must be a finite number");
    switch (fluid.kind) {
    case Kind::Water:
        return waterAt(fluid, T, stream);
    case Kind::Air:
        return airAt(fluid, T, stream);
    case Kind::EthyleneGlycolWater:
    case Kind::PropyleneGlycolWater:
        return solutionAt(fluid, T, stream);
    case Kind::EthyleneGlycol:
    case Kind::Glycerin:
    case Kind::EngineOil:
        return pureAt(fluid, T, stream);
    case Kind::Own:
        break;
    }
    return ownAt(fluid, T);
}

Range range(const Fluid& fluid) {
    using End = Range::End;
    switch (fluid.kind) {
    case Kind::Water: {
        checkPressure(fluid, waterLowPressure, waterHighPressure);
        const double boiling = waterBoiling(fluid);
        return boiling <= waterHigh ? Range{waterLow, boiling, End::Freezing, End::Boiling}
                                    : Range{waterLow, waterHigh, End::Freezing, End::Data};
    }
    case Kind::Air:
        checkPressure(fluid, airLowPressure, airHighPressure);
        return {airLow, airHigh};
    case Kind::EthyleneGlycolWater:
    case Kind::PropyleneGlycolWater: {
        const SolutionTable& table = checkedSolution(fluid);
        // The cells start at or above the freezing point: the data end the range there.
        const SolutionTable::Mixture m = table.mixture(fluid.fraction);
        return m.freezing >= m.low ? Range{m.freezing, table.high(), End::Freezing, End::Data}
                                   : Range{m.low, table.high()};
    }
    case Kind::EthyleneGlycol:
    case Kind::Glycerin:
    case Kind::EngineOil:
        return {pure(fluid.kind).low(), pure(fluid.kind).high()};
    case Kind::Own:
        break;
    }
    checkOwn(fluid.own);
    return {-HUGE_VAL, HUGE_VAL};
}

double Range::nearest(double T) const {
    if (below(T)) return low;
    if (above(T)) return highEnd == End::Boiling ? std::nextafter(high, -HUGE_VAL) : high;
    return T;
}

std::string rangeText(const Fluid& fluid) {
    if (fluid.kind == Kind::Own) {
        checkOwn(fluid.own);
        return "any temperature";
    }
    const Range r = range(fluid);
    // Computed ends to one decimal, the ends of a table or formulation as they are.
    const auto end = [&](double x, Range::End e) {
        const bool computed =
            e == Range::End::Boiling || (e == Range::End::Freezing && hasFraction(fluid.kind));
        return computed ? limitText(x) : endText(x);
    };
    std::string s = std::string(isGas(fluid.kind) ? "gas" : "liquid") + " from " +
                    end(r.low, r.lowEnd) + " to " + end(r.high, r.highEnd) + " °C";
    if (readsPressure(fluid.kind)) s += " at " + barText(fluid.pressure) + " bar";
    if (hasFraction(fluid.kind)) s += " at " + given(fluid.fraction) + " %";
    return s;
}

} // namespace thermal::fluids
