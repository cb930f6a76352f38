#pragma once
// The published tables the liquids are read from, each the whole text of its file in this folder
// (UTF-8, tab-separated, its comment block with the source, units and range first). The source
// that defines them is written from the files at build time by embed.cmake.

#include <string_view>

namespace thermal::fluids::data {

extern const std::string_view incroperaEngineOil;
extern const std::string_view incroperaEthyleneGlycol;
extern const std::string_view incroperaGlycerin;

extern const std::string_view melinderEthyleneGlycolDensity;
extern const std::string_view melinderEthyleneGlycolSpecificHeat;
extern const std::string_view melinderEthyleneGlycolConductivity;
extern const std::string_view melinderEthyleneGlycolViscosity;
extern const std::string_view melinderEthyleneGlycolFreezing;

extern const std::string_view melinderPropyleneGlycolDensity;
extern const std::string_view melinderPropyleneGlycolSpecificHeat;
extern const std::string_view melinderPropyleneGlycolConductivity;
extern const std::string_view melinderPropyleneGlycolViscosity;
extern const std::string_view melinderPropyleneGlycolFreezing;

} // namespace thermal::fluids::data
