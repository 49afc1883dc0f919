// The desktop icon's small sizes are drawn for their pixels: the arrow
// through the apple is one unbroken row of solid cream pixels, not a blur
// of part-covered ones left by shrinking the large design.
#include <string>

#include <gtest/gtest.h>

#include "engine/render/TextureImage.h"

namespace {

class SmallIcon : public ::testing::TestWithParam<int> {};

TEST_P(SmallIcon, ItsArrowIsASolidRowOfWholePixels) {
    const int size = GetParam();
    const auto icon = fl::render::readTextureImage(
        std::string(FLETCHER_GENERATED_DIR) + "/icons/fletcher-" + std::to_string(size) + ".png", false);
    ASSERT_TRUE(icon.ok());
    ASSERT_EQ(icon.width, size);
    int longest = 0;
    for (int y = 0; y < size; ++y) {
        int run = 0;
        for (int x = 0; x < size; ++x) {
            const uint8_t* p = &icon.rgba[(static_cast<size_t>(y) * size + x) * 4];
            const bool cream = p[0] > 235 && p[1] > 225 && p[2] > 200 && p[3] == 255;
            run = cream ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    EXPECT_GE(longest, size / 2) << "the longest run of solid cream pixels in a row";
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallIcon, ::testing::Values(16, 22, 24, 32),
                         [](const auto& info) { return "Px" + std::to_string(info.param); });

}  // namespace
