// Glyph atlases built side by side for a new screen's texts are the ones a
// single build makes, one for each style however often it is asked for.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/Font.h"
#include "tests/support/TestRuntime.h"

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

std::vector<unsigned char> systemFont(const char* name) {
    std::ifstream in(std::string("/usr/share/fonts/truetype/dejavu/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Damaged fonts: whatever their tables claim, they are refused, never read
// past their end (the sanitizer build sees to that).
TEST(FontFile, DamagedFontsAreRefusedWithoutReadingPastThem) {
    const std::vector<unsigned char> real = systemFont("DejaVuSans.ttf");
    ASSERT_GT(real.size(), 100000u) << "the fonts are missing (fonts-dejavu-core)";
    EXPECT_TRUE(fontIsUsable(real));
    std::vector<std::pair<const char*, std::vector<unsigned char>>> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"the table directory alone", {real.begin(), real.begin() + 200}});
    cases.push_back({"cut in half", {real.begin(), real.begin() + static_cast<std::ptrdiff_t>(real.size() / 2)}});
    std::vector<unsigned char> far = real;
    // Every table's offset (12 + 16 * i + 8) pointed past the end of the file.
    const int tables = (far[4] << 8) | far[5];
    for (int i = 0; i < tables; ++i) {
        unsigned char* offset = &far[12 + 16 * static_cast<size_t>(i) + 8];
        offset[0] = 0x7F, offset[1] = 0xFF, offset[2] = 0xFF, offset[3] = 0x00;
    }
    cases.push_back({"table offsets past the end", far});
    std::vector<unsigned char> noise(real.size());
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
    std::copy_n(real.begin(), 12, noise.begin());  // a TrueType header before the noise
    cases.push_back({"noise under a header", noise});
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(fontIsUsable(bytes));
        FontAtlas atlas;
        EXPECT_FALSE(atlas.build(bytes, 20));
    }
}

// A damaged font in the first folder looked in: the next one found serves.
TEST(FontFile, ADamagedFontIsPassedOverForTheNextFound) {
    fl::test::TempDir dir;
    const auto damaged = dir.path() / "first", good = dir.path() / "second";
    std::filesystem::create_directories(damaged);
    std::filesystem::create_directories(good);
    const std::vector<unsigned char> real = systemFont("DejaVuSans.ttf");
    ASSERT_FALSE(real.empty());
    std::ofstream(damaged / "DejaVuSans.ttf", std::ios::binary).write(reinterpret_cast<const char*>(real.data()), 4000);
    std::ofstream(good / "DejaVuSans.ttf", std::ios::binary)
        .write(reinterpret_cast<const char*>(real.data()), static_cast<std::streamsize>(real.size()));
    FontCache cache(std::vector<std::filesystem::path>{damaged, good});
    const FontAtlas* a = cache.atlas(false, 20);
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->measure("Fletcher"), 40.0f);
    FontCache none(std::vector<std::filesystem::path>{damaged});
    EXPECT_EQ(none.atlas(false, 20), nullptr) << "no usable font: no text, no crash";
}

}  // namespace
}  // namespace fl::render
