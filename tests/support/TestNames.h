#pragma once
// Readable names for parameterised test cases: "slow, then stalled in z"
// becomes "SlowThenStalledInZ", so `ctest -N` lists sentences, not bytes.
#include <cctype>
#include <string>
#include <string_view>

namespace fl::test {

inline std::string caseName(std::string_view text) {
    std::string out;
    bool upper = true;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c)) {
            out += upper ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
            upper = false;
        } else {
            upper = true;
        }
    }
    return out.empty() ? "Unnamed" : out;
}

}  // namespace fl::test
