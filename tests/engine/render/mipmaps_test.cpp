// Mipmap levels made on the CPU: sizes down to 1x1, means of the blocks
// under each texel, odd edges folded into the last block.
#include <gtest/gtest.h>

#include "engine/render/Mipmaps.h"

namespace fl::render {
namespace {

TEST(Mipmaps, TheChainHalvesEachSideDownToOneTexel) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> sizes;
    } cases[] = {
        {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {1, 4, {{1, 2}, {1, 1}}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> texels(static_cast<size_t>(c.w) * c.h * 4, 7);
        std::vector<std::pair<int, int>> sizes;
        for (const MipLevel& m : mipChain(texels.data(), c.w, c.h, 4)) {
            sizes.push_back({m.width, m.height});
            EXPECT_EQ(m.texels, std::vector<uint8_t>(static_cast<size_t>(m.width) * m.height * 4, 7))
                << "a flat colour stays flat at " << m.width << "x" << m.height;
        }
        EXPECT_EQ(sizes, c.sizes) << c.w << "x" << c.h;
    }
}

TEST(Mipmaps, EachTexelIsTheRoundedMeanOfTheBlockUnderIt) {
    // One channel, 4x2: two 2x2 blocks.
    const uint8_t two[] = {0, 255, 10, 20,
                           255, 0, 30, 41};
    EXPECT_EQ(halveLevel(two, 4, 2, 1).texels, (std::vector<uint8_t>{128, 25}));
    // 3x1: the odd last column joins the block before it.
    const uint8_t odd[] = {30, 60, 90};
    EXPECT_EQ(halveLevel(odd, 3, 1, 1).texels, (std::vector<uint8_t>{60}));
    // Channels stay apart.
    const uint8_t rgba[] = {255, 0, 0, 255, 0, 0, 255, 255};
    EXPECT_EQ(halveLevel(rgba, 2, 1, 4).texels, (std::vector<uint8_t>{128, 0, 128, 255}));
}

}  // namespace
}  // namespace fl::render
