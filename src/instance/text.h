// Making text, and the bounded cursor through which all untrusted text is read.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#ifdef __MINGW_PRINTF_FORMAT
#define KORVALA_PRINTF(formatIndex) __attribute__((format(__MINGW_PRINTF_FORMAT, formatIndex, formatIndex + 1)))
#else
#define KORVALA_PRINTF(formatIndex) __attribute__((format(printf, formatIndex, formatIndex + 1)))
#endif

namespace korvala {

KORVALA_PRINTF(1) std::string Format(const char* format, ...);
std::string FormatList(const char* format, va_list arguments);

// Puts a number into a pattern that came from outside and so must never be a format. The first integer conversion
// ("%d", "%04d", "%i") is replaced and "%%" is one percent sign, as printf has them; everything else, such as "%20" or
// "%s", stays as it is.
std::string ExpandNumberPattern(std::string_view pattern, int number);

bool EqualIgnoringCase(std::string_view a, std::string_view b);

inline bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A read that fails takes nothing from the text. Numbers are decimal and do not depend on the browser's locale.
class TextReader {
public:
    explicit TextReader(std::string_view text) : text_(text) {}

    std::string_view rest() const { return text_; }
    bool atEnd() const { return text_.empty(); }

    void skipSpace();
    // Takes the prefix if the text goes on with exactly that.
    bool skip(std::string_view prefix);
    // Everything before the delimiter, which is taken too; the whole rest when there is none.
    std::string_view until(char delimiter);

    // These skip white space first.
    std::string_view word();
    std::optional<int> integer();  // values beyond an int become its limits
    std::optional<double> real();  // beyond a double its largest, too near 0 for one 0; never inf or NaN
    // Fills the values in order and returns how many were found.
    size_t floats(std::span<float> values);

private:
    std::string_view text_;
};

// The number that the text begins with, or 0.
int LeadingInteger(std::string_view text);
double LeadingReal(std::string_view text);

}  // namespace korvala
