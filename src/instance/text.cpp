#include "instance/text.h"

#include <algorithm>
#include <cfloat>
#include <charconv>

#include "instance/numbers.h"

namespace korvala {
namespace {

template <typename Predicate>
std::string_view TakeWhile(std::string_view& text, Predicate predicate) {
    const std::string_view taken = text.substr(0, std::ranges::find_if_not(text, predicate) - text.begin());
    text.remove_prefix(taken.size());
    return taken;
}

// Takes the white space and the sign before a number, and returns the sign.
int TakeSign(TextReader& in) {
    in.skipSpace();
    if (in.skip("-")) return -1;
    in.skip("+");
    return 1;
}

// The length of the integer conversion that the text begins with, or 0. The width has one digit, or two behind a
// zero, which keeps URL escapes such as the one in "my%20data" from being taken for one.
size_t IntegerConversionLength(std::string_view text) {
    std::string_view rest = text.substr(1);
    const std::string_view width = TakeWhile(rest, IsDigit);
    if (width.size() > (width.starts_with('0') ? 3u : 1u)) return 0;
    if (rest.size() > 1 && rest[0] == '.' && IsDigit(rest[1])) rest.remove_prefix(2);
    if (rest.empty() || !Contains("diu", rest.substr(0, 1))) return 0;
    return text.size() - rest.size() + 1;
}

// Whether a decimal number that a double cannot hold lies beyond its largest rather than too near 0. The power of ten
// of its first digit other than 0 tells: from 10^0 up, nothing is too small. The digits are those that from_chars took.
bool IsBeyondTheLargest(std::string_view number) {
    constexpr int64_t kFarBeyond = int64_t{1} << 40;  // more than any text has digits
    int64_t leadingPower = 0, pointAt = -1, digits = 0;
    bool significant = false;
    size_t at = 0;
    for (; at < number.size() && (IsDigit(number[at]) || number[at] == '.'); ++at) {
        if (number[at] == '.') {
            pointAt = digits;
            continue;
        }
        if (!significant && number[at] != '0') {
            significant = true;
            leadingPower = -digits;
        }
        ++digits;
    }
    leadingPower += (pointAt < 0 ? digits : pointAt) - 1;
    int64_t exponent = 0;
    if (at < number.size()) {
        TextReader in(number.substr(at + 1));
        const int sign = TakeSign(in);
        for (const char digit : in.rest()) exponent = std::min(exponent * 10 + (digit - '0'), kFarBeyond);
        exponent *= sign;
    }
    return leadingPower + exponent >= 0;
}

}  // namespace

std::string Format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatList(format, arguments);
    va_end(arguments);
    return text;
}

std::string FormatList(const char* format, va_list arguments) {
    va_list measuring;
    va_copy(measuring, arguments);
    std::string text(std::max(std::vsnprintf(nullptr, 0, format, measuring), 0), '\0');
    va_end(measuring);
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

std::string ExpandNumberPattern(std::string_view pattern, int number) {
    std::string text;
    bool expanded = false;
    for (size_t at = 0; at < pattern.size(); ++at) {
        const std::string_view rest = pattern.substr(at);
        const size_t length = rest[0] == '%' && !expanded ? IntegerConversionLength(rest) : 0;
        if (length > 0) {
            text += Format(std::string(rest.substr(0, length)).c_str(), number);
            expanded = true;
            at += length - 1;
        } else {
            text += rest[0];
            at += rest.starts_with("%%");  // which is one sign
        }
    }
    return text;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
    return std::ranges::equal(a, b, {}, upper, upper);
}

void TextReader::skipSpace() {
    TakeWhile(text_, IsSpace);
}

bool TextReader::skip(std::string_view prefix) {
    if (!text_.starts_with(prefix)) return false;
    text_.remove_prefix(prefix.size());
    return true;
}

std::string_view TextReader::until(char delimiter) {
    const std::string_view taken = TakeWhile(text_, [=](char c) { return c != delimiter; });
    if (!atEnd()) text_.remove_prefix(1);
    return taken;
}

std::string_view TextReader::word() {
    skipSpace();
    return TakeWhile(text_, [](char c) { return !IsSpace(c); });
}

std::optional<int> TextReader::integer() {
    TextReader ahead = *this;
    const int sign = TakeSign(ahead);
    const std::string_view digits = TakeWhile(ahead.text_, IsDigit);
    if (digits.empty()) return std::nullopt;
    double value = 0;
    for (const char digit : digits) value = value * 10 + (digit - '0');
    *this = ahead;
    return Truncate(sign * value);
}

std::optional<double> TextReader::real() {
    TextReader ahead = *this;
    const int sign = TakeSign(ahead);
    const std::string_view number = ahead.text_;
    if (number.empty() || !(IsDigit(number[0]) || number[0] == '.')) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::invalid_argument) return std::nullopt;
    const std::string_view taken = number.substr(0, end - number.data());
    text_ = number.substr(taken.size());
    if (error == std::errc::result_out_of_range) return IsBeyondTheLargest(taken) ? sign * DBL_MAX : 0;
    return sign * value;
}

size_t TextReader::floats(std::span<float> values) {
    size_t count = 0;
    for (; count < values.size(); ++count) {
        const std::optional<double> value = real();
        if (!value) break;
        values[count] = ToFloat(*value);
    }
    return count;
}

int LeadingInteger(std::string_view text) {
    return TextReader(text).integer().value_or(0);
}

double LeadingReal(std::string_view text) {
    return TextReader(text).real().value_or(0);
}

}  // namespace korvala
