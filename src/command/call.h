// What the verbs and properties of the command language are given, and what they answer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "instance/instance.h"

namespace korvala {

// Outside programs see these numbers.
enum class CommandResult { NotSupported = -2, NotDone = -1, Done = 0, NothingToActOn = 1 };

constexpr CommandResult DoneIf(bool done) {
    return done ? CommandResult::Done : CommandResult::NotDone;
}

// One command line while it runs.
struct LineCall {
    PluginInstance* inst;     // choosing another instance changes it
    std::string_view object;  // the first word of the arguments
    std::string_view rest;    // what follows, with the white space before it
    std::optional<std::string> reply;
};

// The first word of a text, and what follows it with the white space before that.
struct WordAndRest {
    std::string_view word, rest;
};

// For the verbs that take the rest apart once more. Nothing when a piece is longer than the language allows.
std::optional<WordAndRest> SplitRest(const LineCall& call);

// For a value that reaches to the end of the line.
std::string_view WithoutLeadingSpace(std::string_view text);

}  // namespace korvala
