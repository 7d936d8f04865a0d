/*
 * Takes apart the rest of a command line: it splits off the first word, refusing pieces over 1,023
 * characters, or drops the white space before a value.
 */
#include "command/call.h"

#include "instance/text.h"

namespace korvala {

std::optional<WordAndRest> SplitRest(const LineCall& call) {
    constexpr size_t kMaxPiece = 1023;
    TextReader in(call.rest);
    const std::string_view word = in.word();
    if (word.size() > kMaxPiece || in.rest().size() > kMaxPiece) return std::nullopt;
    return WordAndRest{word, in.rest()};
}

std::string_view WithoutLeadingSpace(std::string_view text) {
    TextReader in(text);
    in.skipSpace();
    return in.rest();
}

}  // namespace korvala
