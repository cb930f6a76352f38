// The number reader on arbitrary bytes: it either returns a double or throws thermal::Failure,
// nothing else, and it answers the same text the same way every time, to the bit.
#include "thermal/failure.h"
#include "thermal/number.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

struct Outcome {
    bool failed = false;
    std::uint64_t bits = 0; // the value's bits: nan compares by its bits, not by ==
    std::string text;       // shownText of the value, or the failure's message
};

Outcome read(std::string_view text)
{
    Outcome o;
    try {
        const double value = thermal::readNumber(text);
        o.bits = std::bit_cast<std::uint64_t>(value);
        o.text = thermal::shownText(value);
    } catch (const thermal::Failure& failure) {
        o.failed = true;
        o.text = failure.what();
        if (o.text.empty()) {
            std::fprintf(stderr, "a failure without a message\n");
            std::abort();
        }
    }
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A buffer of exactly the text's size, so that AddressSanitizer sees a read past its end.
    const auto copy = std::make_unique<char[]>(size ? size : 1);
    if (size)
        std::memcpy(copy.get(), data, size);
    const std::string_view text(copy.get(), size);

    const Outcome first = read(text);
    const Outcome second = read(text);
    if (first.failed != second.failed || first.bits != second.bits || first.text != second.text) {
        std::fprintf(
            stderr, "two reads of the same text differ: %s %016llx \"%s\" / %s %016llx \"%s\"\n",
            first.failed ? "failure" : "value", static_cast<unsigned long long>(first.bits),
            first.text.c_str(), second.failed ? "failure" : "value",
            static_cast<unsigned long long>(second.bits), second.text.c_str());
        std::abort();
    }
    return 0;
}
