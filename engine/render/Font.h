#pragma once
// Text from the DejaVu Sans fonts through FreeType: one glyph atlas per
// font and pixel size, packed without oversampling and laid out on whole
// pixels so that text is sharp at every size. CPU-side only; the renderer
// uploads the atlases.
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fl::render {

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels, y up
    float u0, v0, u1, v1;  // atlas coordinates, v down the atlas rows
};

class FontAtlas {
public:
    // False when the font data does not parse or the glyphs do not fit.
    bool build(const std::vector<unsigned char>& ttf, int pixelSize);

    int pixelSize() const { return size_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }  // coverage, row 0 on top; empty once released
    // Frees the coverage once it is on the GPU; the glyphs' metrics stay.
    void releasePixels() { std::vector<uint8_t>().swap(pixels_); }

    float ascent() const { return ascent_; }    // above the baseline, pixels
    float descent() const { return descent_; }  // below the baseline (positive)
    float lineHeight() const { return lineHeight_; }

    // Width of the widest line of the text (UTF-8; '\n' breaks lines).
    float measure(std::string_view text) const;
    int lineCount(std::string_view text) const;
    // Quads of one line starting at the pen position (baseline, y up);
    // returns the pen's x after the last glyph.
    float layoutLine(std::string_view line, float x, float baseline, std::vector<GlyphQuad>& out) const;
    // Breaks the text into lines no wider than maxWidth (at spaces).
    std::vector<std::string> wrap(std::string_view text, float maxWidth) const;

    uint64_t version() const { return version_; }

private:
    struct Glyph {
        uint16_t x0, y0, x1, y1;
        float xoff, yoff, xadvance;
    };
    const Glyph* glyph(uint32_t codepoint) const;
    float kern(uint32_t a, uint32_t b) const;

    int size_ = 0, width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::map<uint32_t, Glyph> glyphs_;
    std::map<uint64_t, float> kerning_;
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
    uint64_t version_ = 0;
};

// Whether FreeType opens the font and renders its "A": a damaged font found
// on the system is passed over for the next.
bool fontIsUsable(const std::vector<unsigned char>& ttf);

// Decodes one UTF-8 code point at i and advances i (U+FFFD for bad bytes).
uint32_t nextCodepoint(std::string_view s, size_t& i);

// The two faces at any size, built on first use.
class FontCache {
public:
    FontCache();
    // Looks for the font files in these folders instead of the system's.
    explicit FontCache(std::vector<std::filesystem::path> folders);

    // Loads DejaVu Sans and DejaVu Sans Bold (or the next usable sans face);
    // false (with one log line) when there is none.
    bool load();
    // nullptr when the fonts are not loaded. Waits for the atlas if it is
    // being built.
    const FontAtlas* atlas(bool bold, int pixelSize);
    // Starts building the atlases of these styles (bold, pixel size) that
    // are not built yet, side by side on worker threads: a new screen's
    // texts build while the frame's 3D passes draw, until atlas() asks.
    void prepare(const std::vector<std::pair<bool, int>>& styles);
    // The renderer has this atlas's texture: its coverage is not kept twice.
    void uploaded(const FontAtlas* atlas);

private:
    using Style = std::pair<bool, int>;
    const std::vector<unsigned char>& ttf(bool bold) const { return bold ? bold_ : regular_; }
    std::vector<std::filesystem::path> folders_;
    std::vector<unsigned char> regular_, bold_;
    bool tried_ = false;
    std::map<Style, std::unique_ptr<FontAtlas>> atlases_;
    std::map<Style, std::future<std::unique_ptr<FontAtlas>>> building_;  // a failed one yields nullptr
    std::set<Style> failed_;  // reported once, then left out
};

}  // namespace fl::render
