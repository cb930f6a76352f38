#pragma once
// The typed texts of every window taken from one unit system to the other: each input by its
// kind of quantity in the list of every input (inputs.h). What the calculation reads is the SI
// form of the texts shown (inSI); what switching the Units menu shows is the other system's form,
// given back byte for byte on switching back (UnitMemory).

#include "thermal/design.h"
#include "thermal/exchangertexts.h"
#include "thermal/overall.h"
#include "thermal/streams.h"
#include "thermal/units.h"

namespace thermal {

// The kind of the exchanger's target for the question `mode` (one of askedTexts): a duty for
// "Length for a duty", else an outlet temperature.
Quantity targetQuantity(std::string_view mode);

// The texts converted, each input of a kind with units by `memory` when given, else by
// convertText; the others (fluids, choices, fractions, DNs) as they are.
void convertTexts(InputTexts& texts, UnitSystem from, UnitSystem to, UnitMemory* memory = nullptr);
void convertTexts(StreamsTexts& texts, UnitSystem from, UnitSystem to, UnitMemory* memory = nullptr);
void convertTexts(BundleTexts& texts, UnitSystem from, UnitSystem to, UnitMemory* memory = nullptr);
void convertTexts(StreamTexts& texts, Stream s, UnitSystem from, UnitSystem to, UnitMemory* memory = nullptr);
void convertTexts(ExchangerTexts& texts, UnitSystem from, UnitSystem to, UnitMemory* memory = nullptr);
void convertTexts(DesignTexts& texts, UnitSystem from, UnitSystem to, UnitMemory* memory = nullptr);

// The numbers typed in `system` that a message may name: each input of a kind with units whose
// text is a finite number, with its value in SI and its text.
std::vector<TypedNumber> typedNumbers(const InputTexts& texts, UnitSystem system);
std::vector<TypedNumber> typedNumbers(Stream s, const StreamTexts& texts, UnitSystem system);
std::vector<TypedNumber> typedNumbers(const ExchangerTexts& texts, UnitSystem system);
std::vector<TypedNumber> typedNumbers(const DesignTexts& texts, UnitSystem system);

// The texts converted, as a copy.
template <class Texts> Texts convertedTexts(Texts texts, UnitSystem from, UnitSystem to)
{
    convertTexts(texts, from, to);
    return texts;
}

// The texts as the calculation reads them: in SI, each number converted exactly once from the
// text typed in `system` (in SI the texts themselves).
template <class Texts> Texts inSI(Texts texts, UnitSystem system)
{
    convertTexts(texts, system, UnitSystem::SI);
    return texts;
}

} // namespace thermal
