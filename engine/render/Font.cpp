/*
 * Turns the bytes of a TrueType font into a square coverage texture of packed glyphs, and lays
 * out, measures and wraps UTF-8 text with the metrics gathered on the way. FreeType renders each
 * glyph, stb_rect_pack places it, and the text methods read the resulting glyph and kerning
 * tables, so an atlas must be built before it is asked about text. The cache searches the font
 * folders once, then holds one atlas for each pair of weight and clamped size. Builds may be
 * started ahead on worker threads; the first request for such an atlas collects the result, and
 * other requests build on the spot.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/FileBytes.h"
#include "engine/core/FileLimits.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include <stb_rect_pack.h>

namespace fl::render {

namespace {

// A run of consecutive code points: {0x2018, 4} covers 0x2018 to 0x201B.
struct Range {
    uint32_t first, count;
};
// Latin text, the Latin-1 supplement and Latin Extended-A (the catalogues'
// languages), and the punctuation and signs a game's texts use (an
// unlimited budget shows as infinity).
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x2013, 2}, {0x2018, 4}, {0x201C, 4}, {0x2022, 1}, {0x2026, 1},
                             {0x100, 128}, {0x20AC, 1}, {0x2190, 4}, {0x221E, 1}, {0x2605, 2}, {0xFFFD, 1}};

// One FreeType library and face for the life of a build: atlases build on
// worker threads, and FreeType objects are not shared between threads.
class Face {
public:
    // FreeType reads the face from ttf's own memory without copying it, so the bytes must outlive
    // this object. On any failure get() returns null.
    explicit Face(const std::vector<unsigned char>& ttf) {
        if (ttf.empty() || FT_Init_FreeType(&library_) != 0) return;
        if (FT_New_Memory_Face(library_, ttf.data(), static_cast<FT_Long>(ttf.size()), 0, &face_) != 0) face_ = nullptr;
        // Scalable outlines, with ascender and descender to size them by.
        if (face_ && (!FT_IS_SCALABLE(face_) || face_->ascender - face_->descender <= 0)) {
            FT_Done_Face(face_);
            face_ = nullptr;
        }
    }
    ~Face() {
        // The face goes first: closing the library also destroys the faces it still holds, and
        // face_ would then dangle.
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    FT_Face get() const { return face_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// A rendered glyph waiting to be packed. The coverage holds width * height bytes with no padding
// between rows; top counts upward from the baseline to the bitmap's top row. A glyph without ink,
// such as the space, has zero width and height but still carries its advance.
struct Bitmap {
    uint32_t codepoint;
    int width, height, left, top;
    float advance;
    std::vector<uint8_t> coverage;
};

}  // namespace

// Decodes one UTF-8 code point at i and moves i past it; i must be below s.size(). The bytes E2 82
// AC give 2, then 0x82, then 0x20AC. A broken sequence gives 0xFFFD and leaves the byte that broke
// it unread, so the next call starts there. At least one byte is consumed, so a loop over the text
// ends.
uint32_t nextCodepoint(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // The lead byte tells how many bytes follow; -1 marks a continuation byte (0x80 to 0xBF) with
    // no lead before it.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the lead byte's payload: the mask is 0x1F, 0x0F or 0x07 for one, two or three
    // following bytes.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

bool fontIsUsable(const std::vector<unsigned char>& ttf) {
    Face face(ttf);
    if (!face.get()) return false;
    // A face that opens may still fail where its glyphs are read.
    const FT_UInt index = FT_Get_Char_Index(face.get(), 'A');
    // Index 0 is the missing-glyph shape, so a font without an 'A' is refused even if it opens.
    return index != 0 && FT_Set_Pixel_Sizes(face.get(), 0, 16) == 0 &&
           FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) == 0;
}

// Fails if the font does not open, the size is refused, or the glyphs do not fit the largest
// texture. The size and line metrics are set before packing can fail, so the cache discards an
// atlas whose build returned false.
bool FontAtlas::build(const std::vector<unsigned char>& ttf, int pixelSize) {
    Face font(ttf);
    FT_Face face = font.get();
    if (!face) return false;
    size_ = std::max(1, pixelSize);
    // Sized as its ascender to descender spans the pixel size, not its em.
    FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_REAL_DIM, 0, static_cast<FT_Long>(size_) * 64, 0, 0};
    if (FT_Request_Size(face, &request) != 0) return false;
    // Pixels per font unit. With ascender 1900, descender -500 and size 24 the scale is 0.01,
    // giving an ascent of 19 and a descent of 5; the descender is negative in the font and is
    // stored positive.
    const float scale = static_cast<float>(size_) / static_cast<float>(face->ascender - face->descender);
    ascent_ = std::round(face->ascender * scale);
    descent_ = std::round(-face->descender * scale);
    lineHeight_ = std::round(std::max<int>(face->height, face->ascender - face->descender) * scale);

    // Each glyph rendered once; a code point the font lacks gets its
    // missing-glyph shape, as text shows it.
    std::vector<Bitmap> bitmaps;
    // The printable ASCII glyphs' indices, looked up once for the kerning pairs.
    FT_UInt ascii[127] = {};
    for (const Range& r : kRanges)
        for (uint32_t cp = r.first; cp < r.first + r.count; ++cp) {
            const FT_UInt index = FT_Get_Char_Index(face, cp);
            if (cp < 127) ascii[cp] = index;
            Bitmap b{cp, 0, 0, 0, 0, 0, {}};
            // A glyph that fails to load is still recorded, empty and with no advance, so looking
            // it up does not fall back to the replacement character.
            if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) == 0) {
                const FT_GlyphSlot g = face->glyph;
                const FT_Bitmap& bm = g->bitmap;
                // A 16.16 fixed-point value, not rounded to whole pixels: 98304 is an advance of
                // 1.5.
                b.advance = static_cast<float>(g->linearHoriAdvance) / 65536.0f;
                // With its one-pixel gap, a glyph 4095 wide or high is the largest that fits the
                // 4096 texture.
                if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.width > 0 && bm.rows > 0 && bm.width < 4096 &&
                    bm.rows < 4096) {
                    b.width = static_cast<int>(bm.width);
                    b.height = static_cast<int>(bm.rows);
                    b.left = g->bitmap_left;
                    b.top = g->bitmap_top;
                    b.coverage.resize(static_cast<size_t>(b.width) * b.height);
                    // Copied row by row, as FreeType's pitch may differ from the width.
                    for (int y = 0; y < b.height; ++y)
                        std::copy_n(bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch, b.width,
                                    &b.coverage[static_cast<size_t>(y) * b.width]);
                }
            }
            bitmaps.push_back(std::move(b));
        }

    std::vector<stbrp_rect> rects(bitmaps.size());
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        // One pixel between glyphs, so that sampling never bleeds.
        rects[i].w = bitmaps[i].width + 1;
        rects[i].h = bitmaps[i].height + 1;
    }
    // Tries 128, 256 and so on up to 4096, and keeps the first side that holds every glyph. Each
    // try packs all the rectangles afresh. The node array is as long as the texture is wide, so
    // that the packer need not round widths up.
    for (int side = 128; side <= 4096; side *= 2) {
        std::vector<stbrp_node> nodes(static_cast<size_t>(side));
        stbrp_context pack;
        stbrp_init_target(&pack, side, side, nodes.data(), side);
        if (!stbrp_pack_rects(&pack, rects.data(), static_cast<int>(rects.size()))) continue;
        width_ = height_ = side;
        pixels_.assign(static_cast<size_t>(side) * side, 0);
        glyphs_.clear();
        for (size_t i = 0; i < bitmaps.size(); ++i) {
            const Bitmap& b = bitmaps[i];
            const int x = rects[i].x, y = rects[i].y;
            for (int row = 0; row < b.height; ++row)
                std::copy_n(&b.coverage[static_cast<size_t>(row) * b.width], b.width,
                            &pixels_[static_cast<size_t>(y + row) * side + x]);
            // The far corner leaves out the gap. The vertical offset is the negated top, so it is
            // below zero for a glyph that rises above the baseline.
            glyphs_[b.codepoint] = {static_cast<uint16_t>(x),
                                    static_cast<uint16_t>(y),
                                    static_cast<uint16_t>(x + b.width),
                                    static_cast<uint16_t>(y + b.height),
                                    static_cast<float>(b.left),
                                    static_cast<float>(-b.top),
                                    b.advance};
        }
        // Kerning is kept for printable ASCII pairs alone, with the left code point in the key's
        // upper 32 bits. The values come in font units, hence the scale; zero pairs are not
        // stored, as kern() answers 0 for a missing key.
        kerning_.clear();
        if (FT_HAS_KERNING(face))
            for (uint32_t a = 32; a < 127; ++a)
                for (uint32_t c = 32; c < 127; ++c) {
                    FT_Vector k{0, 0};
                    if (FT_Get_Kerning(face, ascii[a], ascii[c], FT_KERNING_UNSCALED, &k) == 0 && k.x)
                        kerning_[(static_cast<uint64_t>(a) << 32) | c] = static_cast<float>(k.x) * scale;
                }
        ++version_;
        return true;
    }
    return false;
}

// Code points outside the atlas show as 0xFFFD, which is among the built ranges; null therefore
// means that the atlas has no glyphs yet.
const FontAtlas::Glyph* FontAtlas::glyph(uint32_t cp) const {
    auto it = glyphs_.find(cp);
    if (it == glyphs_.end()) it = glyphs_.find(0xFFFD);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float FontAtlas::kern(uint32_t a, uint32_t b) const {
    auto it = kerning_.find((static_cast<uint64_t>(a) << 32) | b);
    return it == kerning_.end() ? 0.0f : it->second;
}

// Appends one quad for each inked glyph and returns the pen's x after the line, stopping at a
// newline. Here y grows upward: with the baseline at 100, a glyph whose top is 15 and height 15
// spans 100 to 115. Only the quads are rounded; the pen keeps its fraction, so rounding errors do
// not add up along the line.
float FontAtlas::layoutLine(std::string_view line, float x, float baseline, std::vector<GlyphQuad>& out) const {
    uint32_t prev = 0;
    size_t i = 0;
    const float iw = 1.0f / static_cast<float>(width_), ih = 1.0f / static_cast<float>(height_);
    while (i < line.size()) {
        const uint32_t cp = nextCodepoint(line, i);
        if (cp == '\n') break;
        const Glyph* g = glyph(cp);
        if (!g) continue;
        // Zero means there is no glyph to the left yet. Kerning moves the pen before the glyph is
        // placed.
        if (prev) x += kern(prev, cp);
        prev = cp;
        if (g->x1 > g->x0) {
            // Whole pixels: the packed bitmap maps one to one onto the screen.
            const float gx = std::round(x + g->xoff);
            const float top = std::round(baseline) - std::round(g->yoff);
            const float w = static_cast<float>(g->x1 - g->x0), h = static_cast<float>(g->y1 - g->y0);
            out.push_back({gx, top - h, gx + w, top, g->x0 * iw, g->y0 * ih, g->x1 * iw, g->y1 * ih});
        }
        x += g->xadvance;
    }
    return x;
}

// The widest line, found with the same advances and kerning as layoutLine(), so the two must
// change together. It sums advances, not the extent of the ink.
float FontAtlas::measure(std::string_view text) const {
    float widest = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        float x = 0;
        uint32_t prev = 0;
        size_t i = 0;
        while (i < line.size()) {
            const uint32_t cp = nextCodepoint(line, i);
            const Glyph* g = glyph(cp);
            if (!g) continue;
            if (prev) x += kern(prev, cp);
            prev = cp;
            x += g->xadvance;
        }
        widest = std::max(widest, x);
        start = end + 1;
    }
    return widest;
}

// Empty text counts as one line and "a\n" as two, matching the lines that wrap() returns for a
// width nothing exceeds.
int FontAtlas::lineCount(std::string_view text) const {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Fills lines greedily and keeps the text's own line breaks. If letters are 10 wide and spaces 5,
// "aa bb cc" at width 50 gives "aa bb" (45), since adding "cc" would make 70, and then "cc". A
// word wider than the limit is not split but gets a line to itself.
std::vector<std::string> FontAtlas::wrap(std::string_view text, float maxWidth) const {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view para = text.substr(start, end - start);
        std::string current;
        size_t i = 0;
        // The bound is inclusive so that an empty paragraph still passes once and a trailing space
        // yields its last, empty word.
        while (i <= para.size()) {
            size_t sp = para.find(' ', i);
            if (sp == std::string_view::npos) sp = para.size();
            const std::string word(para.substr(i, sp - i));
            const std::string tryLine = current.empty() ? word : current + " " + word;
            if (!current.empty() && measure(tryLine) > maxWidth) {
                lines.push_back(current);
                current = word;
            } else {
                current = tryLine;
            }
            i = sp + 1;
        }
        lines.push_back(current);
        start = end + 1;
    }
    return lines;
}

namespace {
// The fonts the game looks for, in order: DejaVu where distributions keep it,
// then other common sans faces. A damaged file is passed over for the next.
std::vector<unsigned char> firstUsableFont(const std::vector<std::filesystem::path>& dirs, const char* const* names) {
    // Names are the outer loop: a preferred font in the last folder wins over a lesser one in the
    // first.
    for (const char* const* name = names; *name; ++name)
        for (const auto& d : dirs) {
            const std::filesystem::path path = d / *name;
            const FileRead file = readRegularFile(path, limits::kFontFileBytes);
            // An absent file is expected and passed over silently; other faults are logged.
            if (file.fault == ReadFault::Missing) continue;
            if (file.bytes && fontIsUsable(*file.bytes)) return std::move(*file.bytes);
            log::warn("text: ", path.string(), " is not a usable font (",
                      file.bytes ? "it does not parse" : file.why(), "); trying the next");
        }
    return {};
}
}  // namespace

FontCache::FontCache()
    : FontCache({
#ifdef __EMSCRIPTEN__
                 "/data/fonts",  // a browser build packs its fonts with its data
#endif
                 "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
                 "/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/freefont"}) {}

FontCache::FontCache(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}

// Searches once and remembers the outcome, so a missing font is logged a single time and not
// looked for at every text.
bool FontCache::load() {
    if (tried_) return !regular_.empty();
    tried_ = true;
    static const char* const kRegular[] = {"DejaVuSans.ttf", "LiberationSans-Regular.ttf", "FreeSans.ttf", nullptr};
    static const char* const kBold[] = {"DejaVuSans-Bold.ttf", "LiberationSans-Bold.ttf", "FreeSansBold.ttf", nullptr};
    regular_ = firstUsableFont(folders_, kRegular);
    if (regular_.empty()) {
        log::error("text: no usable font found (install fonts-dejavu-core); texts are not drawn");
        return false;
    }
    bold_ = firstUsableFont(folders_, kBold);
    // Without a bold face, bold text uses the regular one, so both are filled once loading
    // succeeds.
    if (bold_.empty()) bold_ = regular_;
    return true;
}

namespace {
// Applied before every lookup, so that sizes 1 and 4 share one atlas and 1000 becomes 400.
int clampedSize(int pixelSize) { return std::clamp(pixelSize, 4, 400); }
}  // namespace

// Returns null if there is no font or the build failed. The slot owns the atlas on the heap, so
// the pointer stays good when other styles are added.
const FontAtlas* FontCache::atlas(bool bold, int pixelSize) {
    if (!load()) return nullptr;
    const Style key{bold, clampedSize(pixelSize)};
    auto& slot = atlases_[key];
    // A failed style keeps an empty slot; failed_ stops it from being built again on each call.
    if (!slot && !failed_.count(key)) {
        if (auto b = building_.find(key); b != building_.end()) {
            // Waits here if the worker is still building; a failed build hands over null.
            slot = b->second.get();
            building_.erase(b);
        } else {
            slot = std::make_unique<FontAtlas>();
            if (!slot->build(ttf(bold), key.second)) slot.reset();
        }
        if (!slot) {
            log::warn("text: could not build a ", key.second, " px atlas");
            failed_.insert(key);
        }
    }
    return slot.get();
}

void FontCache::uploaded(const FontAtlas* atlas) {
    for (auto& [style, a] : atlases_)
        if (a.get() == atlas) a->releasePixels();
}

// Starts builds that atlas() will collect later, without waiting for them.
void FontCache::prepare(const std::vector<Style>& styles) {
    if (!load()) return;
    for (auto [bold, size] : styles) {
        const Style key{bold, clampedSize(size)};
        // Skips a style that is built, under way or failed, which also covers one listed twice.
        if (atlases_.count(key) || building_.count(key) || failed_.count(key)) continue;
        if (!kThreadsAvailable) return;  // atlas() builds each where it is asked for
        try {
            // The worker reads the font bytes by reference, so they must not be moved or changed
            // while it runs; load() has set them before the first build and does not touch them
            // again.
            building_.emplace(key, std::async(std::launch::async, [&font = ttf(bold), size = key.second] {
                auto a = std::make_unique<FontAtlas>();
                return a->build(font, size) ? std::move(a) : nullptr;
            }));
        } catch (const std::system_error&) {
            return;  // no thread to be had: atlas() builds the rest where it is asked for
        }
    }
}

}  // namespace fl::render
