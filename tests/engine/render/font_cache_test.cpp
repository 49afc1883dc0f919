// Glyph atlases built side by side for a new screen's texts are the ones a
// single build makes, one for each style however often it is asked for.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace fl::render
