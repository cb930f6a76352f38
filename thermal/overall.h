#pragma once
// One whole press of "Calculate Properties": from the texts of the fields to Ui and Uo.

#include "thermal/bundle.h"
#include "thermal/convection.h"
#include "thermal/failure.h"
#include "thermal/field.h"
#include "thermal/input.h"
#include "thermal/materials.h"
#include "thermal/properties.h"
#include "thermal/streams.h"
#include "thermal/units.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace thermal {

// The field's name in the program ("L_i", "e7"), which is also its widget's object name.
std::string_view fieldName(Field f);

// The unit the user types `f` in: "m", "mm", "°C", "m/s" or "m²K/W" (UTF-8).
std::string_view fieldUnit(Field f);

// The wall/fouling configurations, numbered as the configuration menu lists them.
inline constexpr std::array<std::string_view, 4> configurationTexts{
    "Consider wall thickness and fouling factor",
    "Do not consider wall fouling factor",
    "Negligible wall thickness",
    "Negligible wall thickness and no fouling factor",
};
constexpr bool hasWall(int configuration) { return configuration == 1 || configuration == 2; }

// The inner tube's wall as Classic takes it, and every model by default: steel, W/(m·K).
inline constexpr double wallConductivity = 60;
constexpr bool hasFouling(int configuration) { return configuration == 1 || configuration == 3; }

// Whether the calculation of `configuration` reads `f`. Fields it does not read may hold anything.
bool reads(int configuration, Field f);
// The fields `configuration` reads, in form order.
std::vector<Field> fieldsRead(int configuration);

// What the user calls the quantity in `f` in this configuration ("D_i₁", "D₁", "ε_o"), for
// messages.
std::string_view fieldLabel(int configuration, Field f);

struct Inputs {
    int configuration = 1;               // 1 to 4
    std::string_view fluid;              // "Air" or "Water"
    std::array<std::string_view, fieldCount> text{}; // UTF-8, indexed by Field
    // The tube material's menu text (materials.h), which only the refined models read.
    std::string_view material = defaultMaterialText;
    // The units the texts are typed in: each number is read in them and taken to SI at once.
    UnitSystem units = UnitSystem::SI;

    std::string_view& operator[](Field f) { return text[static_cast<std::size_t>(f)]; }
    std::string_view operator[](Field f) const { return text[static_cast<std::size_t>(f)]; }
};

// The same, owning its texts: what the widgets hold at one moment, kept beyond it.
struct InputTexts {
    int configuration = 1;
    std::string fluid;
    std::array<std::string, fieldCount> text{};
    // The model, and the streams' own inputs, which only the refined models read.
    Model model = Model::Classic;
    StreamsTexts streams;
    // The tube material's menu text (materials.h), which only the refined models read.
    std::string material{defaultMaterialText};
    // The tubes and their fins ("Tubes and fins"), which only the refined models read.
    BundleTexts bundle;

    bool operator==(const InputTexts&) const = default;
    std::string& operator[](Field f) { return text[static_cast<std::size_t>(f)]; }
    const std::string& operator[](Field f) const { return text[static_cast<std::size_t>(f)]; }
    // The text of any input: a field's, or a stream's own.
    std::string& operator[](const Input& i)
    {
        return i.stream ? streams[*i.stream][i.streamInput] : (*this)[i.field];
    }
    const std::string& operator[](const Input& i) const
    {
        return i.stream ? streams[*i.stream][i.streamInput] : (*this)[i.field];
    }
    Inputs view() const;
};

// Whether `a` and `b` calculate the same: the same model and configuration, and the same text in
// every input that model and configuration read (the others may differ, as nothing reads them):
// for Classic the fluid and the fields; for the refined models the fields but the velocities a
// mass flow replaces, each stream's inputs that are read, the tube material and the bundle
// (sameBundle).
bool sameCalculation(const InputTexts& a, const InputTexts& b);

// The number of every field, indexed by Field; 0 for the fields a configuration does not read.
using Numbers = std::array<double, fieldCount>;

// Every quantity on the road of one calculation, in SI units.
struct Road {
    std::array<double, fieldCount> number; // what each field read holds; 0 for fields not read
    double Ai, Ao, s;      // inner and outer heat-transfer areas (m²), annulus hydraulic diameter (m)
    Properties props;
    double rex, rex1;      // Reynolds numbers: inner tube, annulus
    double f, f1;          // Haaland friction factors
    Regime regime, regime1;
    double Nu, Nu1;        // Nusselt numbers
    double hi, ho;         // convection coefficients, W/(m²·K)
    double R_hi, R_ho;     // 1/(hi·Ai), 1/(ho·Ao), K/W
    double R_wall;         // ln(D_o1/D_i1)/(2π·k·L_i); 0 where the wall is neglected
    double R_fi, R_fo;     // e7/Ai, e8/Ao; 0 without fouling
    double R;              // total resistance, K/W
    double Ui, Uo;         // overall coefficients on the inner and the outer area, W/(m²·K)
};

// Reads every field `in.configuration` needs, in form order, but those marked in `unread` (which
// stay 0: the refined models do not read a velocity that a mass flow replaces), each in SI: a
// number typed in US customary units scaled by its unit's exact factor. Throws Failure
// for an unknown configuration and at the first field that is not a number, naming and marking
// that field.
Numbers readNumbers(const Inputs& in, Marks unread = {});

// The road from numbers already read: what a sweep uses to calculate point after point without
// reading texts again. Throws Failure at the first step without a value; its message names the
// step and its `fields` mark the inputs the step works on.
Road calculate(int configuration, std::string_view fluid, const Numbers& number);

// readNumbers, then the road: one whole press of "Calculate Properties".
Road calculate(const Inputs& in);

} // namespace thermal
