// The whole calculation from random field texts, with the notes on a result: it either returns a
// road or throws thermal::Failure, nothing else, and the same inputs give the same answer twice,
// to the bit.
//
// The input is read as lines. The first line chooses the press: its first byte the
// configuration (the digits '1' to '4' mean themselves, any other byte maps onto 1 to 4), its
// second byte the fluid ('W' or 'w' for "Water", anything else "Air"). The next 16 lines are the
// field texts in thermal::Field order (L_i … v_o, e1 … e8); missing lines are empty fields.
#include "thermal/failure.h"
#include "thermal/number.h"
#include "thermal/overall.h"
#include "thermal/validity.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Outcome {
    bool failed = false;
    thermal::Marks fields;
    std::string message;
    std::vector<std::uint64_t> bits; // every number on the road, as bits (nan != nan)
    std::string shown;               // Ui and Uo as the results show them, and the notes
};

void add(Outcome& o, double value) { o.bits.push_back(std::bit_cast<std::uint64_t>(value)); }

Outcome run(const thermal::Inputs& in)
{
    Outcome o;
    try {
        const thermal::Road r = thermal::calculate(in);
        const double numbers[] = {r.Ai, r.Ao, r.s, r.props.T_film, r.props.density,
                                  r.props.dynamic_vis, r.props.Sp_heat, r.props.th_cond,
                                  r.props.prno, r.rex, r.rex1, r.f, r.f1, r.Nu, r.Nu1, r.hi, r.ho,
                                  r.R_hi, r.R_ho, r.R_wall, r.R_fi, r.R_fo, r.R, r.Ui, r.Uo};
        for (double value : numbers)
            add(o, value);
        o.bits.push_back(static_cast<std::uint64_t>(r.regime));
        o.bits.push_back(static_cast<std::uint64_t>(r.regime1));
        o.shown = thermal::shownText(r.Ui) + " " + thermal::shownText(r.Uo);
        // The notes a successful press shows beside the results.
        for (const thermal::Note& note : thermal::validityNotes(r, in.configuration, in.fluid))
            o.shown += "\n" + std::to_string(static_cast<int>(note.kind)) + " " + note.text;
    } catch (const thermal::Failure& failure) {
        o.failed = true;
        o.fields = failure.fields;
        o.message = failure.what();
        if (o.message.empty()) {
            std::fprintf(stderr, "a failure without a message\n");
            std::abort();
        }
    }
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start <= input.size() && lines.size() < 1 + thermal::fieldCount;) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        lines.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    const std::string_view header = lines.empty() ? std::string_view() : lines[0];

    thermal::Inputs in;
    const unsigned char c = header.empty() ? '1' : static_cast<unsigned char>(header[0]);
    in.configuration = static_cast<int>((c + 3u) % 4u) + 1; // '1' -> 1 … '4' -> 4
    in.fluid = header.size() > 1 && (header[1] == 'W' || header[1] == 'w') ? "Water" : "Air";

    // Each text in a buffer of exactly its size, so that AddressSanitizer sees a read past it.
    std::array<std::unique_ptr<char[]>, thermal::fieldCount> texts;
    for (int i = 0; i < thermal::fieldCount; ++i) {
        const std::string_view line =
            static_cast<std::size_t>(i) + 1 < lines.size() ? lines[i + 1] : std::string_view();
        texts[i] = std::make_unique<char[]>(line.size() ? line.size() : 1);
        if (!line.empty())
            std::memcpy(texts[i].get(), line.data(), line.size());
        in.text[i] = std::string_view(texts[i].get(), line.size());
    }

    const Outcome first = run(in);
    const Outcome second = run(in);
    if (first.failed != second.failed || first.fields != second.fields
        || first.message != second.message || first.bits != second.bits
        || first.shown != second.shown) {
        std::fprintf(stderr, "two calculations of the same inputs differ: \"%s\" / \"%s\"\n",
                     first.failed ? first.message.c_str() : first.shown.c_str(),
                     second.failed ? second.message.c_str() : second.shown.c_str());
        std::abort();
    }
    return 0;
}
