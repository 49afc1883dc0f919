// Fitting the start picture to the window happens on the CPU; these cases
// need no GL. (Drawing it is covered with the pixel tests.)
#include <gtest/gtest.h>

#include "engine/render/StartPicture.h"

namespace fl::test {
namespace {

render::TextureImage picture(int w, int h, std::vector<uint8_t> rgba) {
    render::TextureImage p;
    p.width = w;
    p.height = h;
    p.rgba = std::move(rgba);
    return p;
}

TEST(StartPicture, AtItsOwnSizeOnlyTheByteOrderChangesAndAlphaBecomesOpaque) {
    const auto p = picture(2, 1, {10, 20, 30, 0, 40, 50, 60, 128});
    const render::StartPicture bgra = render::fitStartPicture(p, 2, 1);
    EXPECT_EQ(bgra.pixels, (std::vector<uint8_t>{30, 20, 10, 255, 60, 50, 40, 255}));
    const render::StartPicture rgba = render::fitStartPicture(p, 2, 1, render::shaders::Dialect::ES300);
    EXPECT_EQ(rgba.pixels, (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 255}));
}

TEST(StartPicture, KeepsItsShapeCentredBetweenBars) {
    struct Case {
        int w, h;                      // the drawable area
        int x, y, width, height;       // where the 2:1 picture goes
    } cases[] = {
        {320, 200, 0, 20, 320, 160},   // taller window: bars above and below
        {500, 100, 150, 0, 200, 100},  // wider window: bars left and right
        {64, 32, 0, 0, 64, 32},        // the same shape: no bars
    };
    const auto p = picture(4, 2, std::vector<uint8_t>(4 * 2 * 4, 200));
    for (const Case& c : cases) {
        const render::StartPicture s = render::fitStartPicture(p, c.w, c.h);
        EXPECT_EQ(s.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(s.y, c.y) << c.w << "x" << c.h;
        EXPECT_EQ(s.width, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(s.height, c.height) << c.w << "x" << c.h;
        EXPECT_EQ(s.pixels.size(), static_cast<size_t>(c.width * c.height * 4));
        EXPECT_TRUE(s.fits(c.w, c.h));
        EXPECT_FALSE(s.fits(c.w + 1, c.h));
    }
}

// Doubling a black-and-white pair: as linear filtering samples it, the
// outer pixels keep their texel (clamped edge) and the inner two blend a
// quarter and three quarters of the way across.
TEST(StartPicture, ResizesAsLinearFilteringWould) {
    const auto p = picture(2, 1, {0, 0, 0, 255, 255, 255, 255, 255});
    const render::StartPicture s = render::fitStartPicture(p, 4, 2);
    ASSERT_EQ(s.width, 4);
    ASSERT_EQ(s.height, 2);
    const uint8_t expected[] = {0, 64, 191, 255};
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 4; ++x)
            EXPECT_NEAR(s.pixels[static_cast<size_t>((row * 4 + x) * 4 + 1)], expected[x], 1) << x << "," << row;
}

TEST(StartPicture, NothingToFitGivesNothingToShow) {
    EXPECT_FALSE(render::fitStartPicture(render::TextureImage{}, 320, 200).ok());
    EXPECT_FALSE(render::fitStartPicture(picture(2, 1, std::vector<uint8_t>(8, 0)), 0, 200).ok());
    EXPECT_FALSE(render::fitStartPicture(picture(200, 1, std::vector<uint8_t>(800, 0)), 100, 100).ok());  // under a row
}

}  // namespace
}  // namespace fl::test
