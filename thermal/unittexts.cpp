#include "thermal/unittexts.h"

#include "thermal/failure.h"
#include "thermal/inputs.h"
#include "thermal/number.h"

#include <cmath>

namespace thermal {
namespace {

// What each step does with an input: converts its text, or notes it as a typed number.
struct Step {
    UnitSystem from, to;
    UnitMemory* memory = nullptr;
    std::vector<TypedNumber>* typed = nullptr;
};

void convertOne(std::string& text, const InputEntry& e, Quantity q, UnitSystem from, UnitSystem to,
                UnitMemory* memory, std::vector<TypedNumber>* typed = nullptr)
{
    if (q == Quantity::None)
        return;
    if (typed) {
        try {
            const double x = readNumber(text);
            if (std::isfinite(x))
                typed->push_back({q, toSI(q, from, x), std::string(trimmed(text))});
        } catch (const Failure&) {
        }
        return;
    }
    if (from == to)
        return;
    text = memory ? memory->convert(static_cast<int>(&e - inputList.data()), q, from, to, text)
                  : convertText(q, from, to, text);
}

// Each input of `kind` in the list, with its text.
template <class Text>
void eachOf(InputKind kind, const Text& text, UnitSystem from, UnitSystem to, UnitMemory* memory,
            std::vector<TypedNumber>* typed = nullptr)
{
    for (const InputEntry& e : inputList)
        if (e.input.kind == kind)
            convertOne(text(e.input.index), e, e.quantity, from, to, memory, typed);
}

InputKind kindOf(Stream s) { return s == Stream::Inner ? InputKind::InnerStream : InputKind::AnnulusStream; }

// The bundle's texts by their place in the list: tubes, fins, fin height, fin thickness.
std::string& bundleText(BundleTexts& b, std::uint8_t i)
{
    std::string* const texts[] = {&b.tubes, &b.fins, &b.fin_height, &b.fin_thickness};
    return *texts[i];
}

} // namespace

Quantity targetQuantity(std::string_view mode)
{
    return mode == askedTexts[3] ? Quantity::Power : quantityOf(inputId(ExchangerInput::Target));
}

void convertTexts(StreamTexts& texts, Stream s, UnitSystem from, UnitSystem to, UnitMemory* memory)
{
    eachOf(kindOf(s), [&](std::uint8_t i) -> std::string& { return texts[static_cast<StreamInput>(i)]; }, from, to,
           memory);
}

void convertTexts(StreamsTexts& texts, UnitSystem from, UnitSystem to, UnitMemory* memory)
{
    for (const Stream s : {Stream::Inner, Stream::Annulus})
        convertTexts(texts[s], s, from, to, memory);
}

std::vector<TypedNumber> typedNumbers(Stream s, const StreamTexts& texts, UnitSystem system)
{
    std::vector<TypedNumber> typed;
    StreamTexts copy = texts;
    eachOf(kindOf(s), [&](std::uint8_t i) -> std::string& { return copy[static_cast<StreamInput>(i)]; }, system,
           system, nullptr, &typed);
    return typed;
}

std::vector<TypedNumber> typedNumbers(const InputTexts& texts, UnitSystem system)
{
    std::vector<TypedNumber> typed;
    InputTexts copy = texts;
    eachOf(InputKind::Field, [&](std::uint8_t i) -> std::string& { return copy.text[i]; }, system, system, nullptr,
           &typed);
    for (const Stream s : {Stream::Inner, Stream::Annulus})
        for (TypedNumber& t : typedNumbers(s, texts.streams[s], system))
            typed.push_back(std::move(t));
    eachOf(InputKind::Bundle, [&](std::uint8_t i) -> std::string& { return bundleText(copy.bundle, i); }, system,
           system, nullptr, &typed);
    return typed;
}

std::vector<TypedNumber> typedNumbers(const DesignTexts& texts, UnitSystem system)
{
    std::vector<TypedNumber> typed;
    DesignTexts copy = texts;
    eachOf(InputKind::Design, [&](std::uint8_t i) -> std::string& { return copy[static_cast<DesignInput>(i)]; },
           system, system, nullptr, &typed);
    return typed;
}

void convertTexts(InputTexts& texts, UnitSystem from, UnitSystem to, UnitMemory* memory)
{
    eachOf(InputKind::Field, [&](std::uint8_t i) -> std::string& { return texts.text[i]; }, from, to, memory);
    convertTexts(texts.streams, from, to, memory);
    convertTexts(texts.bundle, from, to, memory);
}

void convertTexts(BundleTexts& texts, UnitSystem from, UnitSystem to, UnitMemory* memory)
{
    eachOf(InputKind::Bundle, [&](std::uint8_t i) -> std::string& { return bundleText(texts, i); }, from, to, memory);
}

namespace {

void eachExchangerInput(ExchangerTexts& texts, UnitSystem from, UnitSystem to, UnitMemory* memory,
                        std::vector<TypedNumber>* typed)
{
    for (const InputEntry& e : inputList) {
        if (e.input.kind != InputKind::Exchanger)
            continue;
        switch (static_cast<ExchangerInput>(e.input.index)) {
        case ExchangerInput::T_i_in: convertOne(texts.T_i_in, e, e.quantity, from, to, memory, typed); break;
        case ExchangerInput::T_o_in: convertOne(texts.T_o_in, e, e.quantity, from, to, memory, typed); break;
        case ExchangerInput::Target:
            convertOne(texts.target, e, targetQuantity(texts.mode), from, to, memory, typed);
            break;
        case ExchangerInput::TypedUo: convertOne(texts.typed_Uo, e, e.quantity, from, to, memory, typed); break;
        case ExchangerInput::Target2: convertOne(texts.target_2, e, e.quantity, from, to, memory, typed); break;
        case ExchangerInput::LegLength: convertOne(texts.leg_length, e, e.quantity, from, to, memory, typed); break;
        default: break; // the arrangement and the question are choices
        }
    }
}

} // namespace

void convertTexts(ExchangerTexts& texts, UnitSystem from, UnitSystem to, UnitMemory* memory)
{
    eachExchangerInput(texts, from, to, memory, nullptr);
}

std::vector<TypedNumber> typedNumbers(const ExchangerTexts& texts, UnitSystem system)
{
    std::vector<TypedNumber> typed;
    ExchangerTexts copy = texts;
    eachExchangerInput(copy, system, system, nullptr, &typed);
    return typed;
}

void convertTexts(DesignTexts& texts, UnitSystem from, UnitSystem to, UnitMemory* memory)
{
    eachOf(InputKind::Design, [&](std::uint8_t i) -> std::string& { return texts[static_cast<DesignInput>(i)]; },
           from, to, memory);
}

} // namespace thermal
