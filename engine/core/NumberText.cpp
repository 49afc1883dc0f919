#include "engine/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace fl {

namespace {
// from_chars takes no sign of +, no leading space and no hex: nor does the stand-in.
template <typename T, typename Read>
std::optional<T> readWhole(std::string_view text, Read read) {
    if (text.empty() || text.size() > 64 || text[0] == '+' || text[0] == ' ' || text.find_first_of("xXpP") != text.npos)
        return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    const T v = read(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return v;
}
}  // namespace

namespace portable {

std::string shortestText(float value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    // The fewest significant digits that read back as the very same float...
    char sci[32];
    int digits = 1;
    for (; digits <= 9; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(sci, nullptr) == value) break;
    }
    // ...written as to_chars writes them: plain or with an exponent, whichever
    // is shorter (plain on a tie).
    const std::string s(sci);
    const bool negative = s[0] == '-';
    const size_t e = s.find('e');
    std::string mantissa;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (s[i] != '.') mantissa += s[i];
    const int exponent = std::atoi(s.c_str() + e + 1);
    std::string plain;
    if (exponent < 0) {
        plain = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    } else if (exponent + 1 >= static_cast<int>(mantissa.size())) {
        // A whole number: its exact digits are as short as the rounded ones
        // and nearer the value, which to_chars prefers.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value < 0 ? -value : value));
        plain = whole;
    } else {
        plain = mantissa.substr(0, static_cast<size_t>(exponent + 1)) + "." + mantissa.substr(static_cast<size_t>(exponent + 1));
    }
    if (negative) plain = "-" + plain;
    return plain.size() <= s.size() ? plain : s;
}

std::optional<double> parseNumber(std::string_view text) { return readWhole<double>(text, std::strtod); }
std::optional<float> parseFloat(std::string_view text) { return readWhole<float>(text, std::strtof); }

}  // namespace portable

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

namespace {
template <typename T>
std::optional<T> parseWhole(std::string_view text) {
    T v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}
}  // namespace

std::string shortestText(float value) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : "0";
}
std::optional<double> parseNumber(std::string_view text) { return parseWhole<double>(text); }
std::optional<float> parseFloat(std::string_view text) { return parseWhole<float>(text); }

#else

std::string shortestText(float value) { return portable::shortestText(value); }
std::optional<double> parseNumber(std::string_view text) { return portable::parseNumber(text); }
std::optional<float> parseFloat(std::string_view text) { return portable::parseFloat(text); }

#endif

}  // namespace fl
