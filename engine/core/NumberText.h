#pragma once
// Numbers to and from text the same way on every build, locale or not: the
// shortest decimal that reads back as the same float (dumps and recordings
// replay exactly), and a parse of a whole string that takes nothing else.
// Where the standard library has no floating-point to_chars / from_chars
// (the browser build's), a careful stand-in gives the same results.
#include <optional>
#include <string>
#include <string_view>

namespace fl {

std::string shortestText(float value);
// The whole text as a number; nothing when it is not one or has more after it.
std::optional<double> parseNumber(std::string_view text);
// The same, read straight as a float (no rounding by way of a double).
std::optional<float> parseFloat(std::string_view text);

// The stand-in itself, on every build, so that tests hold it to the standard library's answers.
namespace portable {
std::string shortestText(float value);
std::optional<double> parseNumber(std::string_view text);
std::optional<float> parseFloat(std::string_view text);
}  // namespace portable

}  // namespace fl
