// Numbers as text: the shortest decimal that reads back as the same float,
// and whole-string parses, from the standard library and from the stand-in
// the browser build uses, which must agree with it exactly.
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "engine/core/NumberText.h"

namespace {

TEST(NumberText, ShortestTextReadsBackAsTheSameFloatInBothForms) {
    std::mt19937 rnd(7);
    std::uniform_real_distribution<float> spread(-5000, 5000);
    std::vector<float> values = {0.9f, 0.1f, 1280, -2.5f, 1e-7f, 3.4e38f, 1.17549435e-38f, 0, 0.333333343f};
    for (int i = 0; i < 2000; ++i) values.push_back(spread(rnd));
    // Any finite float at all, from its bits: tiny, huge and subnormal ones too.
    std::uniform_int_distribution<uint32_t> bits;
    while (values.size() < 6000) {
        const uint32_t b = bits(rnd);
        float v;
        std::memcpy(&v, &b, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
    }
    for (float v : values) {
        const std::string text = fl::shortestText(v);
        EXPECT_EQ(fl::parseFloat(text), v) << text;
        EXPECT_EQ(fl::portable::shortestText(v), text) << v;
    }
    EXPECT_EQ(fl::shortestText(0.9f), "0.9");
}

TEST(NumberText, OnlyAWholeNumberParsesAndBothFormsAgree) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"1.5", true, 1.5},   {"-0.25", true, -0.25}, {"12", true, 12},    {"1e3", true, 1000},
                 {"", false, 0},       {"1.5x", false, 0},     {"+1", false, 0},    {" 1", false, 0},
                 {"1 ", false, 0},     {"0x10", false, 0},     {"abc", false, 0},   {".5", true, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto standard = fl::parseNumber(c.text), portable = fl::portable::parseNumber(c.text);
        EXPECT_EQ(standard.has_value(), c.ok);
        EXPECT_EQ(portable.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*standard, c.value);
            EXPECT_EQ(*portable, c.value);
        }
        EXPECT_EQ(fl::parseFloat(c.text).has_value(), c.ok);
        EXPECT_EQ(fl::portable::parseFloat(c.text).has_value(), c.ok);
    }
}

}  // namespace
