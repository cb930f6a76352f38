#pragma once
// The two streams of a double pipe, and the words the program names them by.

#include <string_view>

namespace thermal {

enum class Stream { Inner, Annulus };

constexpr Stream otherStream(Stream s) {
    return s == Stream::Inner ? Stream::Annulus : Stream::Inner;
}

// The stream as a word in sentences and tables: "inner", "annulus" ("the inner stream").
constexpr std::string_view streamWord(Stream s) {
    return s == Stream::Inner ? "inner" : "annulus";
}

// The stream as messages name it: "the inner stream", "the annulus stream".
constexpr std::string_view theStream(Stream s) {
    return s == Stream::Inner ? "the inner stream" : "the annulus stream";
}

// Where it flows: "inner tube", "annulus".
constexpr std::string_view streamName(Stream s) {
    return s == Stream::Inner ? "inner tube" : "annulus";
}

} // namespace thermal
