#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
// Private copies: other tools link their own stb_truetype.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace fl::render {

namespace {

struct Range {
    uint32_t first, count;
};
// Latin text, the Latin-1 supplement and the punctuation a game's texts use.
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x2013, 2}, {0x2018, 4}, {0x201C, 4}, {0x2022, 1}, {0x2026, 1},
                             {0x20AC, 1}, {0x2190, 4}, {0x2605, 2}, {0xFFFD, 1}};

std::vector<unsigned char> readFile(const std::filesystem::path& p) { return readFileBytes(p).value_or(std::vector<unsigned char>{}); }

}  // namespace

uint32_t nextCodepoint(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

bool FontAtlas::build(const std::vector<unsigned char>& ttf, int pixelSize) {
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) return false;
    size_ = std::max(1, pixelSize);
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(size_));
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = std::round(asc * scale);
    descent_ = std::round(-desc * scale);
    lineHeight_ = std::round((asc - desc + gap) * scale);

    std::vector<stbtt_packedchar> packed;
    uint32_t total = 0;
    for (const Range& r : kRanges) total += r.count;
    packed.resize(total);
    std::vector<stbtt_pack_range> ranges;
    uint32_t offset = 0;
    for (const Range& r : kRanges) {
        stbtt_pack_range pr{};
        pr.font_size = static_cast<float>(size_);
        pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        pr.num_chars = static_cast<int>(r.count);
        pr.chardata_for_range = packed.data() + offset;
        offset += r.count;
        ranges.push_back(pr);
    }
    std::vector<stbrp_rect> rects(total);
    for (int side = 128; side <= 4096; side *= 2) {
        width_ = side;
        height_ = side;
        // Placed first, with no pixels yet, and drawn only into a square they
        // all fit: clearing and drawing into squares too small is wasted.
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, nullptr, width_, height_, 0, 1, nullptr)) return false;
        stbtt_PackSetOversampling(&pc, 1, 1);
        const int count = stbtt_PackFontRangesGatherRects(&pc, &info, ranges.data(), static_cast<int>(ranges.size()),
                                                          rects.data());
        stbtt_PackFontRangesPackRects(&pc, rects.data(), count);
        bool all = true;
        for (int i = 0; i < count; ++i) all = all && rects[static_cast<size_t>(i)].was_packed;
        if (all) {
            pixels_.assign(static_cast<size_t>(width_) * height_, 0);
            pc.pixels = pixels_.data();
        }
        const bool ok = all && stbtt_PackFontRangesRenderIntoRects(&pc, &info, ranges.data(),
                                                                   static_cast<int>(ranges.size()), rects.data());
        stbtt_PackEnd(&pc);
        if (!ok) continue;
        glyphs_.clear();
        uint32_t k = 0;
        for (const Range& r : kRanges)
            for (uint32_t i = 0; i < r.count; ++i, ++k) {
                const stbtt_packedchar& p = packed[k];
                glyphs_[r.first + i] = {p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xadvance};
            }
        kerning_.clear();
        // Glyph indices looked up once, not twice for each of the 95 x 95 pairs.
        int index[127] = {};
        for (uint32_t c = 32; c < 127; ++c) index[c] = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
        for (uint32_t a = 32; a < 127; ++a)
            for (uint32_t b = 32; b < 127; ++b) {
                const int kv = stbtt_GetGlyphKernAdvance(&info, index[a], index[b]);
                if (kv) kerning_[(static_cast<uint64_t>(a) << 32) | b] = kv * scale;
            }
        ++version_;
        return true;
    }
    return false;
}

const FontAtlas::Glyph* FontAtlas::glyph(uint32_t cp) const {
    auto it = glyphs_.find(cp);
    if (it == glyphs_.end()) it = glyphs_.find(0xFFFD);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float FontAtlas::kern(uint32_t a, uint32_t b) const {
    auto it = kerning_.find((static_cast<uint64_t>(a) << 32) | b);
    return it == kerning_.end() ? 0.0f : it->second;
}

float FontAtlas::layoutLine(std::string_view line, float x, float baseline, std::vector<GlyphQuad>& out) const {
    uint32_t prev = 0;
    size_t i = 0;
    const float iw = 1.0f / static_cast<float>(width_), ih = 1.0f / static_cast<float>(height_);
    while (i < line.size()) {
        const uint32_t cp = nextCodepoint(line, i);
        if (cp == '\n') break;
        const Glyph* g = glyph(cp);
        if (!g) continue;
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

int FontAtlas::lineCount(std::string_view text) const {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

std::vector<std::string> FontAtlas::wrap(std::string_view text, float maxWidth) const {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view para = text.substr(start, end - start);
        std::string current;
        size_t i = 0;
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

bool FontCache::load() {
    if (tried_) return !regular_.empty();
    tried_ = true;
    const std::filesystem::path dirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                                          "/usr/share/fonts/TTF"};
    for (const auto& d : dirs) {
        if (regular_.empty()) regular_ = readFile(d / "DejaVuSans.ttf");
        if (bold_.empty()) bold_ = readFile(d / "DejaVuSans-Bold.ttf");
    }
    if (regular_.empty()) {
        log::error("text: DejaVuSans.ttf not found (install fonts-dejavu-core); texts are not drawn");
        return false;
    }
    if (bold_.empty()) bold_ = regular_;
    return true;
}

namespace {
int clampedSize(int pixelSize) { return std::clamp(pixelSize, 4, 400); }
}  // namespace

const FontAtlas* FontCache::atlas(bool bold, int pixelSize) {
    if (!load()) return nullptr;
    const Style key{bold, clampedSize(pixelSize)};
    auto& slot = atlases_[key];
    if (!slot && !failed_.count(key)) {
        if (auto b = building_.find(key); b != building_.end()) {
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

void FontCache::prepare(const std::vector<Style>& styles) {
    if (!load()) return;
    for (auto [bold, size] : styles) {
        const Style key{bold, clampedSize(size)};
        if (atlases_.count(key) || building_.count(key) || failed_.count(key)) continue;
        try {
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
