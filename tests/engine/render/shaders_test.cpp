// Programs meant to share software GL's triangle set-up code must declare
// one set of fragment inputs, and read each of them: a new input added to
// one and not the other costs a set-up build at the first frame, and shows
// in no picture.
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Shaders.h"

namespace fl::render::shaders {
namespace {

// "flat in vec4 vColor" and the like, in the order declared.
std::vector<std::string> inputsOf(const std::string& source) {
    static const std::regex declaration(R"(^\s*((?:flat\s+)?in\s+\w+\s+(\w+))\s*;)", std::regex::multiline);
    std::vector<std::string> out;
    for (std::sregex_iterator it(source.begin(), source.end(), declaration), end; it != end; ++it) {
        const std::string name = (*it)[2];
        const std::string body = source.substr(static_cast<size_t>(it->position() + it->length()));
        EXPECT_NE(body.find(name), std::string::npos) << name << " is declared and never read";
        out.push_back(std::regex_replace((*it)[1].str(), std::regex(R"(\s+)"), " "));
    }
    return out;
}

TEST(Shaders, LitAndUnlitMeshesDeclareAndReadOneInputSet) {
    const auto lit = inputsOf(kMeshFragment);
    EXPECT_EQ(lit.size(), 7u);
    EXPECT_EQ(lit, inputsOf(kMeshUnlitFragment));
}

}  // namespace
}  // namespace fl::render::shaders
