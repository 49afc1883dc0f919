#pragma once
// Small text helpers shared across the engine.
#include <cctype>
#include <string_view>

namespace fl {

// ASCII letters compared without regard to case (argument and curve names).
inline bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace fl
