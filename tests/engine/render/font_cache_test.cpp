// Glyph atlases built side by side for a new screen's texts are the ones a
// single build makes, one for each style however often it is asked for.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/Font.h"

namespace fl::render {
namespace {

TEST(FontCache, AtlasesPreparedTogetherMatchOnesBuiltAlone) {
    FontCache together, alone;
    // Repeats, and a size below the smallest (clamped to it), alongside.
    together.prepare({{false, 20}, {true, 32}, {false, 20}, {true, 11}, {false, 3}, {false, 4}});
    const FontAtlas* prepared = together.atlas(false, 20);
    ASSERT_NE(prepared, nullptr) << "the fonts are missing (fonts-dejavu-core)";
    for (auto [bold, size] : {std::pair{false, 20}, {true, 32}, {true, 11}, {false, 4}}) {
        SCOPED_TRACE(testing::Message() << (bold ? "bold " : "") << size << " px");
        const FontAtlas* a = together.atlas(bold, size);
        const FontAtlas* b = alone.atlas(bold, size);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->pixelSize(), size);
        EXPECT_EQ(a->width(), b->width());
        EXPECT_EQ(a->height(), b->height());
        EXPECT_EQ(a->pixels(), b->pixels());
        EXPECT_FLOAT_EQ(a->measure("Level 12: 3 apples"), b->measure("Level 12: 3 apples"));
    }
    EXPECT_EQ(together.atlas(false, 3), together.atlas(false, 4));
    // Asking again builds nothing new: the atlas already handed out stays.
    together.prepare({{false, 20}, {true, 40}});
    EXPECT_EQ(together.atlas(false, 20), prepared);
}

TEST(FontCache, AnAtlasOnTheGpuKeepsItsGlyphsButNotItsPixels) {
    FontCache cache;
    const FontAtlas* a = cache.atlas(true, 24);
    ASSERT_NE(a, nullptr) << "the fonts are missing (fonts-dejavu-core)";
    const float width = a->measure("Shoot the apple!");
    std::vector<GlyphQuad> before, after;
    a->layoutLine("Shoot the apple!", 0, 0, before);
    ASSERT_FALSE(a->pixels().empty());
    cache.uploaded(a);
    EXPECT_TRUE(a->pixels().empty());
    EXPECT_EQ(cache.atlas(true, 24), a);  // not built again
    EXPECT_FLOAT_EQ(a->measure("Shoot the apple!"), width);
    a->layoutLine("Shoot the apple!", 0, 0, after);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(std::memcmp(&after[i], &before[i], sizeof after[i]), 0);
}

}  // namespace
}  // namespace fl::render
