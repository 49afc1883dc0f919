/*
 * Draws shapes, text and noise in software and saves the picture as a PNG. Most shapes work alike:
 * they visit the pixels of a clipped bounding box, measure the distance from each pixel centre to
 * the edge, turn it into a coverage from 0 to 1 and hand that to blend, which mixes the colour
 * into the float RGBA buffer. Polygons count sample points instead, and text takes its coverage
 * from glyph bitmaps. Shading overwrites pixels directly, and values become bytes only on saving.
 * The noise functions don't touch a canvas; they can feed the paint and shade callbacks.
 */
#include "tools/generators/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_truetype.h>

namespace fl::gen {

// Alpha is interpolated like the colours, and t is not clamped: values outside 0..1 extrapolate.
Rgba mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Reads hex as 0xRRGGBB: 0xFF8000 gives 1, 128/255 = 0.502 and 0. Alpha comes only from the second
// argument.
Rgba rgb(int hex, float alpha) {
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, alpha};
}

// Pixels are stored row by row, four floats each, with colour not multiplied by alpha. The
// blending and the PNG writer both depend on this layout.
Canvas::Canvas(int width, int height, Rgba fill) : w_(width), h_(height), px_(size_t(width) * height * 4) {
    for (int i = 0; i < w_ * h_; ++i) {
        px_[i * 4 + 0] = fill.r;
        px_[i * 4 + 1] = fill.g;
        px_[i * 4 + 2] = fill.b;
        px_[i * 4 + 3] = fill.a;
    }
}

// There is no bounds check here, unlike in blend; x and y must lie on the canvas.
Rgba Canvas::at(int x, int y) const {
    const float* p = &px_[(size_t(y) * w_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Canvas::blend(int x, int y, const Rgba& c, float coverage) {
    // Off-canvas pixels are dropped, which text relies on: it doesn't clip its glyphs.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    float* p = &px_[(size_t(y) * w_ + x) * 4];
    // Source-over for colours not multiplied by alpha, hence the division by the new alpha. White
    // at 0.5 over opaque black gives alpha 1 and grey 0.5. On a fully transparent pixel the old
    // colour has no weight, so soft edges don't pick up a dark fringe.
    const float outA = a + p[3] * (1 - a);
    if (outA <= 0) return;
    for (int k = 0; k < 3; ++k) {
        const float src = k == 0 ? c.r : k == 1 ? c.g : c.b;
        p[k] = (src * a + p[k] * p[3] * (1 - a)) / outA;
    }
    p[3] = outA;
}

namespace {
// Signed distance to a rounded rectangle (negative inside).
float roundedRectDistance(float px, float py, float x, float y, float w, float h, float r) {
    const float cx = x + w / 2, cy = y + h / 2;
    // Symmetry folds the point into one quarter, measured from the centre of that corner's arc.
    // For a 10x10 box with radius 2, the middle gives qx = qy = -3 and a final distance of -3 - 2
    // = -5, the true depth.
    const float qx = std::abs(px - cx) - (w / 2 - r), qy = std::abs(py - cy) - (h / 2 - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
// A ramp one pixel wide: a centre half a pixel inside counts fully, one on the edge counts 0.5,
// and one half a pixel outside counts nothing.
float coverageFromDistance(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }
}  // namespace

void Canvas::fillRoundedRect(float x, float y, float w, float h, float radius,
                             const std::function<Rgba(float, float)>& paint) {
    // A radius beyond half the shorter side would break the distance formula. A 40x10 box asked
    // for radius 20 gets 5 and becomes a pill.
    radius = std::min(radius, std::min(w, h) / 2);
    // The box is a pixel larger than the shape to catch soft edges, then cut to the canvas. A
    // shape wholly outside leaves the start above the end, so the loops don't run.
    const int x0 = std::max(0, int(std::floor(x)) - 1), x1 = std::min(w_ - 1, int(std::ceil(x + w)) + 1);
    const int y0 = std::max(0, int(std::floor(y)) - 1), y1 = std::min(h_ - 1, int(std::ceil(y + h)) + 1);
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px) {
            const float d = roundedRectDistance(px + 0.5f, py + 0.5f, x, y, w, h, radius);
            const float cov = coverageFromDistance(d);
            // The paint callback gets the pixel centre as a fraction of the box. At partly covered
            // edges this can fall slightly outside 0..1, so a callback must accept such values.
            if (cov > 0) blend(px, py, paint((px + 0.5f - x) / w, (py + 0.5f - y) / h), cov);
        }
}

void Canvas::fillRoundedRect(float x, float y, float w, float h, float radius, const Rgba& c) {
    fillRoundedRect(x, y, w, h, radius, [&](float, float) { return c; });
}

void Canvas::strokeRoundedRect(float x, float y, float w, float h, float radius, float width, const Rgba& c) {
    radius = std::min(radius, std::min(w, h) / 2);
    const int x0 = std::max(0, int(x - width) - 1), x1 = std::min(w_ - 1, int(x + w + width) + 1);
    const int y0 = std::max(0, int(y - width) - 1), y1 = std::min(h_ - 1, int(y + h + width) + 1);
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px) {
            // Taking the absolute distance makes the line straddle the outline, with half the
            // width on each side. With width 4, a centre 1 pixel from the outline is fully covered
            // and one 2 pixels away is half covered.
            const float d = std::abs(roundedRectDistance(px + 0.5f, py + 0.5f, x, y, w, h, radius)) - width / 2;
            const float cov = coverageFromDistance(d);
            if (cov > 0) blend(px, py, c, cov);
        }
}

void Canvas::fillCircle(float cx, float cy, float r, const Rgba& c) {
    for (int py = std::max(0, int(cy - r) - 1); py <= std::min(h_ - 1, int(cy + r) + 1); ++py)
        for (int px = std::max(0, int(cx - r) - 1); px <= std::min(w_ - 1, int(cx + r) + 1); ++px) {
            const float d = std::hypot(px + 0.5f - cx, py + 0.5f - cy) - r;
            const float cov = coverageFromDistance(d);
            if (cov > 0) blend(px, py, c, cov);
        }
}

void Canvas::strokeCircle(float cx, float cy, float r, float width, const Rgba& c) {
    const float outer = r + width;
    for (int py = std::max(0, int(cy - outer) - 1); py <= std::min(h_ - 1, int(cy + outer) + 1); ++py)
        for (int px = std::max(0, int(cx - outer) - 1); px <= std::min(w_ - 1, int(cx + outer) + 1); ++px) {
            const float d = std::abs(std::hypot(px + 0.5f - cx, py + 0.5f - cy) - r) - width / 2;
            const float cov = coverageFromDistance(d);
            if (cov > 0) blend(px, py, c, cov);
        }
}

void Canvas::line(float x0, float y0, float x1, float y1, float width, const Rgba& c) {
    const float minX = std::min(x0, x1) - width, maxX = std::max(x0, x1) + width;
    const float minY = std::min(y0, y1) - width, maxY = std::max(y0, y1) + width;
    // The floor keeps the division below valid when both ends coincide; the result is then a round
    // dot as wide as the line.
    const float dx = x1 - x0, dy = y1 - y0, len2 = std::max(dx * dx + dy * dy, 1e-6f);
    for (int py = std::max(0, int(minY)); py <= std::min(h_ - 1, int(maxY) + 1); ++py)
        for (int px = std::max(0, int(minX)); px <= std::min(w_ - 1, int(maxX) + 1); ++px) {
            const float qx = px + 0.5f - x0, qy = py + 0.5f - y0;
            // The position of the nearest point along the segment. Clamping it gives round ends:
            // for a line from 0,0 to 10,0, the centre 12.5,0.5 gives 1.25, cut to 1, so its
            // distance is taken from the end point.
            const float t = std::clamp((qx * dx + qy * dy) / len2, 0.0f, 1.0f);
            const float d = std::hypot(qx - t * dx, qy - t * dy) - width / 2;
            const float cov = coverageFromDistance(d);
            if (cov > 0) blend(px, py, c, cov);
        }
}

void Canvas::fillPolygon(const std::vector<std::pair<float, float>>& pts, const Rgba& c) {
    // 4x4 supersampled even-odd fill.
    if (pts.size() < 3) return;
    float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
    for (auto& p : pts) {
        minX = std::min(minX, p.first);
        maxX = std::max(maxX, p.first);
        minY = std::min(minY, p.second);
        maxY = std::max(maxY, p.second);
    }
    auto inside = [&](float x, float y) {
        bool in = false;
        // j trails i by one and starts at the last point, so the outline closes itself and callers
        // needn't repeat the first point.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const auto& a = pts[i];
            const auto& b = pts[j];
            // An edge counts only if its ends lie on different sides of y. This skips level edges,
            // which would divide by zero, and counts a shared corner once. Each crossing flips the
            // result, so areas covered twice become holes.
            if ((a.second > y) != (b.second > y) &&
                x < (b.first - a.first) * (y - a.second) / (b.second - a.second) + a.first)
                in = !in;
        }
        return in;
    };
    for (int py = std::max(0, int(minY)); py <= std::min(h_ - 1, int(maxY) + 1); ++py)
        for (int px = std::max(0, int(minX)); px <= std::min(w_ - 1, int(maxX) + 1); ++px) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) hits += inside(px + (sx + 0.5f) / 4, py + (sy + 0.5f) / 4);
            // Sample points sit at 1/8, 3/8, 5/8 and 7/8 of the pixel on each axis; 8 hits out of
            // 16 give a coverage of 0.5.
            if (hits) blend(px, py, c, hits / 16.0f);
        }
}

// Replaces each pixel, alpha included, instead of blending. The callback gets the pixel centre as
// fractions of the canvas and the current colour; its result is stored unclamped.
void Canvas::shade(const std::function<Rgba(float, float, Rgba)>& fn) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const Rgba c = fn((x + 0.5f) / w_, (y + 0.5f) / h_, at(x, y));
            float* p = &px_[(size_t(y) * w_ + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
}

namespace {
// Each weight is read once and kept for the life of the process, which stb_truetype needs because
// its font info points into these bytes. If the file can't be read the buffer stays empty, and the
// next call tries again.
const std::vector<unsigned char>& fontData(bool bold) {
    static std::vector<unsigned char> regular, boldData;
    auto& data = bold ? boldData : regular;
    if (data.empty()) {
        const char* path = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        std::ifstream in(path, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(in), {});
    }
    return data;
}
}  // namespace

// Centres the string on cx, cy in two passes, one to measure and one to draw, and returns its
// width in pixels. Without a usable font it draws nothing and returns 0.
float Canvas::text(const std::string& s, float cx, float cy, float pixelHeight, const Rgba& c, bool bold) {
    const auto& data = fontData(bold);
    if (data.empty()) return 0;
    stbtt_fontinfo font;
    if (!stbtt_InitFont(&font, data.data(), 0)) return 0;
    const float scale = stbtt_ScaleForPixelHeight(&font, pixelHeight);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    float width = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&font, s[i], &adv, &lsb);
        width += adv * scale;
        if (i + 1 < s.size()) width += scale * stbtt_GetCodepointKernAdvance(&font, s[i], s[i + 1]);
    }
    float pen = cx - width / 2;
    // Descent is negative in the font's metrics. With a scaled ascent of 19 and descent of -5, the
    // baseline lies 7 below cy, so the line reaches 12 above and 12 below it.
    const float baseline = cy + (ascent + descent) * scale / 2;
    for (size_t i = 0; i < s.size(); ++i) {
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // The glyph is rasterised with the fraction of the pen position and placed at the whole
        // part, so spacing isn't rounded to full pixels.
        const float shiftX = pen - std::floor(pen);
        unsigned char* bmp =
            stbtt_GetCodepointBitmapSubpixel(&font, scale, scale, shiftX, 0, s[i], &w, &h, &xoff, &yoff);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (bmp[y * w + x]) blend(int(std::floor(pen)) + xoff + x, int(baseline) + yoff + y, c, bmp[y * w + x] / 255.0f);
        stbtt_FreeBitmap(bmp, nullptr);
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&font, s[i], &adv, &lsb);
        pen += adv * scale;
        // Advance and kerning must match the measuring pass, or the text would no longer be
        // centred.
        if (i + 1 < s.size()) pen += scale * stbtt_GetCodepointKernAdvance(&font, s[i], s[i + 1]);
    }
    return width;
}

bool Canvas::writePng(const std::filesystem::path& file) const {
    std::vector<unsigned char> bytes(px_.size());
    // Clamping must come before the conversion, since shading can leave values outside 0..1.
    // Rounding makes 0.5 into 128.
    for (size_t i = 0; i < px_.size(); ++i)
        bytes[i] = static_cast<unsigned char>(std::lround(std::clamp(px_[i], 0.0f, 1.0f) * 255));
    const bool ok = stbi_write_png(file.string().c_str(), w_, h_, 4, bytes.data(), w_ * 4) != 0;
    if (!ok) std::fprintf(stderr, "fletcher_assets: cannot write %s\n", file.string().c_str());
    return ok;
}

namespace {
float hashNoise(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so the same cell and seed give the same value on
    // every run. The low 24 bits are scaled to 0..1, both ends included.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
}
}  // namespace

float tiledNoise(float x, float y, int period, uint32_t seed) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    // The second remainder handles negative cells: with period 8, -1 becomes 7. This makes
    // opposite edges meet without a seam; period must be above zero.
    auto wrap = [period](int v) { return ((v % period) + period) % period; };
    auto n = [&](int ix, int iy) { return hashNoise(wrap(ix), wrap(iy), seed); };
    // Smoothing flattens the slope at the grid points so that cell borders don't show; 0.25
    // becomes 0.156.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = n(x0, y0) + (n(x0 + 1, y0) - n(x0, y0)) * sx;
    const float b = n(x0, y0 + 1) + (n(x0 + 1, y0 + 1) - n(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

float fractalNoise(float x, float y, int period, uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave gets its own seed, so the layers don't repeat one pattern at different
        // sizes.
        sum += amp * tiledNoise(x, y, period, seed + o * 101);
        norm += amp;
        x *= 2;
        y *= 2;
        // Doubled along with the coordinates, so each octave still repeats over the caller's
        // period: a shift of 8 becomes 16 in a layer with period 16.
        period *= 2;
        amp *= 0.5f;
    }
    // Dividing by the summed weights, 0.875 for three octaves, keeps the result in 0..1. At least
    // one octave is needed, or this is 0 / 0.
    return sum / norm;
}

}  // namespace fl::gen
