// The game's textures, drawn by code: tiling surfaces (grass, bark, wood,
// stone, dirt, leaves, apple skin, cloth, metal, checker), faces (the
// archery target), interface pieces (buttons, panels, icons) and the sky.
// Every texture is deterministic: the same build draws the same pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/StbLibs.h"
#include "tools/generators/Generators.h"

namespace fl::gen {

namespace {

// Components run nominally from 0 to 1, and colour is kept separate from alpha, not multiplied by
// it. Intermediate results may stray past the range, since clamping happens only when Image::set
// stores a pixel. Three-value initialisers are opaque because a defaults to 1.
struct Color {
    float r, g, b, a = 1;
};

// Blends alpha along with the colour and does not clamp t, so callers keep t within 0 to 1
// themselves.
Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Leaves alpha alone, so shading a colour never changes its opacity.
Color scale(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// The edges may be given in falling order, which flips the ramp: smooth(0.44, 0.3, x) is 0 from
// 0.44 upward and 1 from 0.3 downward. Equal edges would divide by zero.
float smooth(float e0, float e1, float x) {
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Works in unsigned arithmetic, where overflow wraps by definition, so negative coordinates and
// large products give the same value on each run.
uint32_t hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
// Keeps 24 bits because a float holds that many exactly; the largest result is 16777215/16777216,
// so 1 is never returned.
float rand01(int x, int y, uint32_t seed) { return static_cast<float>(hash(x, y, seed) & 0xFFFFFF) / 16777216.0f; }

// Value noise on a lattice that repeats every `period` cells: tiles seamlessly.
float noise(float x, float y, int period, uint32_t seed) {
    // floor rather than a plain cast, so that negative coordinates still give fractions from 0 up
    // to 1.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    auto at = [&](int i, int j) {
        // The second modulo brings negative indices back into range: with period 8, cell -1 gives
        // -1, then 7. Cell 8 maps to 0, which is what joins the right edge to the left.
        return rand01(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    // Eased weights have zero slope at the lattice points, which hides the cell borders that
    // straight interpolation would show.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Fractal noise over [0,1)^2 with `base` cells at the coarsest octave.
float fbm(float u, float v, int base, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    int period = base;
    for (int o = 0; o < octaves; ++o) {
        // Scaling u by the same period that noise wraps at makes each octave repeat when u or v
        // grows by 1. The sum therefore tiles as long as the caller passes u and v over a whole
        // unit. The seed shifts per octave so the layers do not line up.
        sum += amp * noise(u * period, v * period, period, seed + o * 101);
        norm += amp;
        amp *= 0.5f;
        period *= 2;
    }
    // Dividing by the summed weights keeps the result between 0 and 1 for any octave count above
    // zero. Five octaves add up to 0.96875, for example.
    return sum / norm;
}

// An 8-bit RGBA picture, rows stored top to bottom without padding. Drawing code hands fill or
// fillSmooth a function of position, and both store through set.
class Image {
public:
    // The pixels start as zeros, which is transparent black.
    Image(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4) {}
    int width() const { return w_; }
    int height() const { return h_; }
    // Does no bounds check: x must lie in [0, width) and y in [0, height). Channels are clamped
    // first, so the cast to a byte cannot overflow, then rounded to nearest: 0.5 becomes 127.5 and
    // is stored as 128.
    void set(int x, int y, const Color& c) {
        uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        p[0] = static_cast<uint8_t>(std::lround(clamp01(c.r) * 255));
        p[1] = static_cast<uint8_t>(std::lround(clamp01(c.g) * 255));
        p[2] = static_cast<uint8_t>(std::lround(clamp01(c.b) * 255));
        p[3] = static_cast<uint8_t>(std::lround(clamp01(c.a) * 255));
    }
    // fn(u, v) with u, v in [0, 1) at pixel centres, v = 0 at the top row.
    void fill(const std::function<Color(float, float)>& fn) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) set(x, y, fn((x + 0.5f) / w_, (y + 0.5f) / h_));
    }
    // Four samples a pixel, for shapes with clean edges.
    void fillSmooth(const std::function<Color(float, float)>& fn) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                Color s{0, 0, 0, 0};
                for (int k = 0; k < 4; ++k) {
                    // The two bits of k pick the column and the row, placing the samples at the
                    // centres of the pixel's four quarters.
                    const float ox = (k & 1) ? 0.75f : 0.25f, oy = (k & 2) ? 0.75f : 0.25f;
                    Color c = fn((x + ox) / w_, (y + oy) / h_);
                    // Colour is weighted by alpha so transparent samples add nothing to it. With
                    // two opaque red samples and two clear ones, the sums are red 2 and alpha 2,
                    // giving pure red at alpha 0.5 instead of a dark red fringe.
                    s.r += c.r * c.a, s.g += c.g * c.a, s.b += c.b * c.a, s.a += c.a;
                }
                // Colour is divided by the summed alpha to undo the weighting, while alpha is
                // averaged over all four samples. The test avoids 0/0 where each sample is clear.
                if (s.a > 0) set(x, y, {s.r / s.a, s.g / s.a, s.b / s.a, s.a / 4});
                else set(x, y, {0, 0, 0, 0});
            }
    }
    // The last argument is the row stride in bytes. The folder must already exist, and stb reports
    // failure as 0.
    bool write(const std::filesystem::path& path) const {
        return stbi_write_png(path.string().c_str(), w_, h_, 4, px_.data(), w_ * 4) != 0;
    }

private:
    int w_, h_;
    std::vector<uint8_t> px_;
};

// Signed distance to a rounded rectangle centred in the unit square (pixels
// of an w x h image), negative inside.
float roundedRect(float u, float v, int w, int h, float inset, float radius) {
    const float x = (u - 0.5f) * w, y = (v - 0.5f) * h;
    // Half extents of the rectangle left after taking off the inset and the corner radius; the
    // final subtraction of radius grows it back with round corners. For 256 x 96 with inset 3 and
    // radius 30.72 they are 94.28 and 14.28, so the centre gives -14.28 - 30.72 = -45, the
    // distance to the long edges.
    const float hx = w / 2.0f - inset - radius, hy = h / 2.0f - inset - radius;
    const float dx = std::max(std::abs(x) - hx, 0.0f), dy = std::max(std::abs(y) - hy, 0.0f);
    const float outside = std::sqrt(dx * dx + dy * dy);
    const float inside = std::min(std::max(std::abs(x) - hx, std::abs(y) - hy), 0.0f);
    return outside + inside - radius;
}

// A glossy button face: a rounded body with a gradient, a light top lip, a
// darker rim and a soft drop shadow. Mid-grey tint leaves these colours.
Image button(int w, int h, Color top, Color bottom, Color rim) {
    Image img(w, h);
    const float radius = h * 0.32f;
    img.fillSmooth([&](float u, float v) -> Color {
        const float d = roundedRect(u, v, w, h, 3, radius);
        // Sampling three pixels higher shifts the same shape three pixels down, which makes the
        // drop shadow.
        const float shadow = roundedRect(u, v - 3.0f / h, w, h, 3, radius);
        if (d > 0) {
            // Outside the face, the shadow is 0.35 opaque under its own shape and fades to nothing
            // over four pixels.
            const float a = clamp01(1 - shadow / 4) * 0.35f;
            return {0, 0, 0, shadow < 4 ? a : 0};
        }
        Color c = mix(top, bottom, smooth(0.0f, 1.0f, v));
        // The rim colour starts four pixels inside the edge and is complete one pixel inside it.
        // The gloss below begins at five, so it stays off the rim.
        if (d > -4) c = mix(c, rim, clamp01((d + 4) / 3));
        // Glossy upper half.
        if (v < 0.48f && d < -5) c = mix(c, {1, 1, 1, 1}, 0.18f * (1 - v / 0.48f));
        // v is scaled by h / w to keep the grain cells square: on a 256 x 96 button both
        // directions get 32-pixel cells.
        const float grain = fbm(u, v * h / w, 8, 3, 7) - 0.5f;
        c = scale(c, 1 + grain * 0.08f);
        c.a = 1;
        return c;
    });
    return img;
}

// Works inward from the edge by distance in pixels: a gold border, a faint lighter line, then a
// slightly see-through body.
Image panel(int w, int h) {
    Image img(w, h);
    img.fillSmooth([&](float u, float v) -> Color {
        const float d = roundedRect(u, v, w, h, 2, 22);
        if (d > 0) return {0, 0, 0, 0};
        Color c = mix({0.16f, 0.22f, 0.30f, 0.88f}, {0.08f, 0.11f, 0.16f, 0.92f}, v);
        // Gold blends in from 5 to 2.5 pixels inside the edge and is solid from there outward. Its
        // alpha of 1 also makes the border opaque.
        if (d > -5) c = mix(c, {0.86f, 0.74f, 0.46f, 1}, clamp01((d + 5) / 2.5f));
        if (d > -9 && d <= -5) c = mix(c, {0.3f, 0.4f, 0.52f, 0.95f}, 0.4f);
        return c;
    });
    return img;
}

Image target(int size) {
    Image img(size, size);
    // From the centre out: gold, red, blue, black, white, each two bands.
    const Color rings[] = {{1.0f, 0.86f, 0.16f}, {0.90f, 0.14f, 0.12f}, {0.12f, 0.52f, 0.86f},
                           {0.10f, 0.10f, 0.12f}, {0.97f, 0.96f, 0.93f}};
    img.fillSmooth([&](float u, float v) -> Color {
        const float x = u - 0.5f, y = v - 0.5f;
        const float r = std::sqrt(x * x + y * y) * 2;  // 1 at the edge
        if (r > 1) return {0, 0, 0, 0};
        // r can be exactly 1 here, which would give band 10 and read past the five colours, hence
        // the cap at 9. A radius of 0.65 gives band 6 and rings[3], black.
        const int band = std::min(9, static_cast<int>(r * 10));
        Color c = rings[band / 2];
        // Thin dividing lines between the bands.
        const float f = r * 10 - std::floor(r * 10);
        // f is the position within a band, so a line covers 6% on either side of each boundary.
        // Bands 6 and 7 are black and take a grey line, since a dark one would not show.
        if (f < 0.06f || f > 0.94f) c = mix(c, band >= 6 && band < 8 ? Color{0.6f, 0.6f, 0.6f} : Color{0.1f, 0.1f, 0.1f}, 0.6f);
        // The outer rim and the centre dot come after the lines so that they replace them.
        if (r > 0.975f) c = {0.25f, 0.18f, 0.12f};
        if (r < 0.012f) c = {0.1f, 0.1f, 0.1f};
        const float n = fbm(u, v, 6, 3, 11);
        c = scale(c, 0.94f + 0.1f * n);
        return c;
    });
    return img;
}

// Compares each sample's distance from the centre with an outline radius that depends only on its
// angle.
Image star(int size, Color fill, Color edge) {
    Image img(size, size);
    img.fillSmooth([&](float u, float v) -> Color {
        const float x = u - 0.5f, y = 0.5f - v;
        const float r = std::sqrt(x * x + y * y) * 2;
        // With x first, and y pointing up, the angle is zero straight up, which puts one point of
        // the star at the top. The fold below maps each fifth of the turn to -36 to 36 degrees;
        // the added full turn keeps fmod's input positive.
        float a = std::atan2(x, y);
        // A five-pointed star: the radius swings between outer and inner points.
        const float k = std::fmod(a + 3.14159265f * 2 + 3.14159265f / 5, 2 * 3.14159265f / 5) - 3.14159265f / 5;
        // At k = 0 the outline is 0.209 + 0.22 + 0.2 = 0.629, the tip; at 36 degrees the middle
        // term vanishes and it falls to about 0.458, the notch.
        const float edgeR = 0.38f / std::cos(k) * 0.55f + 0.4f * (1 - std::abs(k) / (3.14159265f / 5)) * 0.55f + 0.2f;
        const float d = r - edgeR;
        if (d > 0) return {0, 0, 0, 0};
        return d > -0.07f ? edge : mix(fill, {1, 1, 0.8f}, clamp01(y + 0.2f) * 0.35f);
    });
    return img;
}

// Radii are fractions of half the image size. The edge colour fills the ring from 0.84 to 0.96,
// and the fill darkens to three quarters towards the bottom.
Image circle(int size, Color fill, Color edge) {
    Image img(size, size);
    img.fillSmooth([&](float u, float v) -> Color {
        const float x = u - 0.5f, y = v - 0.5f;
        const float r = std::sqrt(x * x + y * y) * 2;
        if (r > 0.96f) return {0, 0, 0, 0};
        if (r > 0.84f) return edge;
        return mix(fill, scale(fill, 0.75f), clamp01(v));
    });
    return img;
}

Image padlock(int size) {
    Image img(size, size);
    img.fillSmooth([&](float u, float v) -> Color {
        const float x = (u - 0.5f) * size, y = (v - 0.5f) * size;
        // Lengths below are written for a 128-pixel image, and s scales them to the real size.
        const float s = size / 128.0f;
        // Body.
        if (std::abs(x) < 34 * s && y > -6 * s && y < 46 * s) {
            Color c = mix({0.95f, 0.78f, 0.25f}, {0.72f, 0.5f, 0.12f}, clamp01((y + 6 * s) / (52 * s)));
            // The keyhole is a circle of radius 8 centred 16 units below the middle, joined to a
            // slot 7 wide and 18 long.
            const float kx = x, ky = y - 16 * s;
            if (kx * kx + ky * ky < 64 * s * s || (std::abs(kx) < 3.5f * s && ky > 0 && ky < 18 * s))
                c = {0.25f, 0.16f, 0.05f};
            return c;
        }
        // Shackle: a half ring above the body.
        const float ry = y + 6 * s, r = std::sqrt(x * x + ry * ry);
        if (ry < 0 && r > 18 * s && r < 29 * s) return {0.75f, 0.76f, 0.8f};
        if (ry >= 0 && ry < 2 * s && std::abs(std::abs(x) - 23.5f * s) < 5.5f * s) return {0.75f, 0.76f, 0.8f};
        return {0, 0, 0, 0};
    });
    return img;
}

}  // namespace

// Draws and saves the textures one after another. A failed write is reported and the rest are
// still attempted; the result is true only if each one was written.
bool generateTextures(const std::filesystem::path& out) {
    const std::filesystem::path dir = out / "textures";
    std::error_code ec;
    // The error_code overload does not throw. If the folder could not be made, the writes that
    // follow fail and are reported by save.
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    auto save = [&](const char* name, const Image& img) {
        if (!img.write(dir / (std::string(name) + ".png"))) {
            std::fprintf(stderr, "fletcher_assets: cannot write texture %s\n", name);
            ok = false;
        }
    };

    // ---- interface ----------------------------------------------------------
    save("button", button(256, 96, {0.98f, 0.72f, 0.28f}, {0.86f, 0.44f, 0.10f}, {0.45f, 0.22f, 0.05f}));
    save("button_green", button(256, 96, {0.55f, 0.86f, 0.36f}, {0.22f, 0.58f, 0.16f}, {0.10f, 0.30f, 0.08f}));
    save("button_blue", button(256, 96, {0.45f, 0.72f, 0.98f}, {0.16f, 0.40f, 0.80f}, {0.06f, 0.18f, 0.42f}));
    save("button_red", button(256, 96, {0.98f, 0.45f, 0.40f}, {0.76f, 0.16f, 0.14f}, {0.38f, 0.06f, 0.05f}));
    save("button_round", circle(128, {0.98f, 0.66f, 0.22f}, {0.45f, 0.22f, 0.05f}));
    save("panel", panel(256, 256));
    save("target", target(256));
    save("star", star(128, {1.0f, 0.82f, 0.2f}, {0.55f, 0.35f, 0.05f}));
    save("star_empty", star(128, {0.35f, 0.35f, 0.38f}, {0.18f, 0.18f, 0.2f}));
    save("lock", padlock(128));
    {
        Image white(8, 8);
        white.fill([](float, float) { return Color{1, 1, 1, 1}; });
        save("white", white);
    }
    {
        // A vignette for full-screen overlays: clear centre, dark edges.
        Image img(256, 256);
        img.fill([](float u, float v) {
            const float x = u - 0.5f, y = v - 0.5f;
            // Alpha stays 0 up to about 0.18 of the width from the centre (0.25 / 1.4). The middle
            // of a side gives 0.7 and is almost at the full 0.8, which the corners reach.
            return Color{0, 0, 0, smooth(0.25f, 0.75f, std::sqrt(x * x + y * y) * 1.4f) * 0.8f};
        });
        save("vignette", img);
    }
    {
        Image img(32, 256);
        img.fill([](float, float v) {
            return mix(Color{0.28f, 0.50f, 0.86f}, Color{0.80f, 0.89f, 0.97f}, smooth(0.0f, 1.0f, v));
        });
        save("sky", img);
    }
    {
        Image img(64, 64);
        img.fillSmooth([](float u, float v) {
            const float x = u - 0.5f, y = v - 0.5f;
            const float d = std::sqrt(x * x + y * y) * 2;
            // The clamp must come before the power: corners have d above 1, and a negative base
            // with a fractional exponent gives NaN.
            return Color{1, 1, 1, std::pow(clamp01(1 - d), 0.8f)};
        });
        save("particle", img);
    }

    // ---- surfaces (tile seamlessly) --------------------------------------------
    {
        // Ten metres of meadow a tile: patches of dry and of lush grass a few
        // metres across, so the ground is not one green, over the blades.
        Image img(512, 512);
        img.fill([](float u, float v) {
            const float n = fbm(u, v, 8, 5, 1);
            const float blades = fbm(u * 1.0f, v, 128, 2, 2);
            // Three cells a tile make patches of roughly a third of it. Above 0.56 the ground
            // turns dry, below 0.44 lush, so the two tints never meet on one pixel.
            const float patch = fbm(u, v, 3, 3, 7);
            Color c = mix({0.22f, 0.36f, 0.12f}, {0.40f, 0.54f, 0.20f}, n);
            c = mix(c, {0.50f, 0.55f, 0.22f}, smooth(0.56f, 0.7f, patch) * 0.35f);  // dry
            c = mix(c, {0.13f, 0.3f, 0.11f}, smooth(0.44f, 0.3f, patch) * 0.3f);   // lush
            c = mix(c, {0.54f, 0.62f, 0.30f}, smooth(0.62f, 0.85f, blades) * 0.6f);
            c = mix(c, {0.14f, 0.24f, 0.08f}, smooth(0.45f, 0.2f, blades) * 0.5f);
            return c;
        });
        save("grass", img);
    }
    {
        Image img(256, 256);
        img.fill([](float u, float v) {
            const float stretch = fbm(u, v * 0.125f, 16, 4, 3);  // long vertical ridges
            // The distance from the noise's midpoint is near zero only along thin winding lines
            // where it crosses 0.5. The reversed ramp below darkens those lines into cracks.
            const float cracks = std::abs(fbm(u, v * 0.25f, 12, 3, 4) - 0.5f);
            Color c = mix({0.22f, 0.14f, 0.08f}, {0.45f, 0.32f, 0.20f}, stretch);
            c = mix(c, {0.10f, 0.06f, 0.03f}, smooth(0.06f, 0.0f, cracks));
            const float moss = smooth(0.62f, 0.8f, fbm(u, v, 3, 4, 5));
            return mix(c, {0.28f, 0.38f, 0.14f}, moss * 0.5f);
        });
        save("bark", img);
    }
    {
        Image img(256, 256);
        img.fill([](float u, float v) {
            // Four planks across, each with its own shade and grain.
            const int plank = static_cast<int>(v * 4);
            const float pv = v * 4 - plank;
            const float shade = 0.85f + 0.3f * rand01(plank, 0, 9);
            // The shift in u and the separate seed give each plank its own grain, so the pattern
            // does not run on across the joints.
            const float grain = fbm(u + plank * 0.37f, pv * 0.25f, 4, 4, 10 + plank);
            // Six whole waves fit across u, so the rings meet at the left and right edges; the
            // grain term bends them.
            const float rings = std::sin((u * 6 + grain * 5) * 6.2831853f) * 0.5f + 0.5f;
            Color c = mix({0.52f, 0.33f, 0.17f}, {0.74f, 0.52f, 0.30f}, rings * 0.6f + grain * 0.4f);
            c = scale(c, shade);
            if (pv < 0.035f || pv > 0.965f) c = scale(c, 0.45f);
            return c;
        });
        save("wood", img);
    }
    {
        Image img(256, 256);
        img.fill([](float u, float v) {
            // Cobbles: distance to the nearest cell point of a tiling grid.
            const int cells = 6;
            const float x = u * cells, y = v * cells;
            const int cx = static_cast<int>(x), cy = static_cast<int>(y);
            float best = 9, second = 9;
            int bi = 0;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    // Wrapped indices choose the random point, while its position below uses the
                    // unwrapped cell. Cobbles thus match across the tile's edge and distances
                    // there stay correct.
                    const int gx = ((cx + i) % cells + cells) % cells, gy = ((cy + j) % cells + cells) % cells;
                    // Points keep 0.2 away from their cell's sides. The one in the sample's own
                    // cell is at most 1.13 away and any two cells off at least 1.2, so searching
                    // the 3 x 3 neighbours always finds the nearest.
                    const float px = cx + i + 0.2f + 0.6f * rand01(gx, gy, 21), py = cy + j + 0.2f + 0.6f * rand01(gx, gy, 22);
                    const float d = std::hypot(x - px, y - py);
                    if (d < best) {
                        // The old best has to move down before it is overwritten, or second would
                        // miss it.
                        second = best;
                        best = d;
                        // Unique per cell because gy is below 31, and built from wrapped indices,
                        // so a stone cut by the tile's edge has one shade on both sides.
                        bi = gx * 31 + gy;
                    } else if (d < second) {
                        second = d;
                    }
                }
            // Zero where two points are equally near, which is the border between stones; small
            // values become the dark joint.
            const float edge = second - best;
            const float n = fbm(u, v, 8, 4, 23);
            Color c = scale(Color{0.55f, 0.54f, 0.50f}, 0.8f + 0.35f * rand01(bi, 1, 24));
            c = scale(c, 0.85f + 0.3f * n);
            return mix({0.25f, 0.23f, 0.2f}, c, smooth(0.02f, 0.12f, edge));
        });
        save("stone", img);
    }
    {
        Image img(256, 256);
        img.fill([](float u, float v) {
            const float n = fbm(u, v, 4, 5, 31);
            const float pebbles = fbm(u, v, 32, 2, 32);
            Color c = mix({0.36f, 0.26f, 0.17f}, {0.56f, 0.44f, 0.30f}, n);
            return mix(c, {0.66f, 0.60f, 0.52f}, smooth(0.7f, 0.8f, pebbles) * 0.7f);
        });
        save("dirt", img);
    }
    {
        Image img(256, 256);
        img.fill([](float u, float v) {
            const float n = fbm(u, v, 8, 4, 41);
            const float blobs = fbm(u, v, 16, 3, 42);
            Color c = mix({0.10f, 0.26f, 0.08f}, {0.30f, 0.52f, 0.16f}, n);
            // Highlights and gaps come from opposite ends of the same noise, above 0.6 and below
            // 0.4, so they never overlap.
            c = mix(c, {0.42f, 0.62f, 0.22f}, smooth(0.6f, 0.75f, blobs) * 0.6f);
            return mix(c, {0.05f, 0.14f, 0.04f}, smooth(0.4f, 0.25f, blobs) * 0.6f);
        });
        save("leaves", img);
    }
    {
        // Soft white clouds on a clear sky (alpha), for a scrolling layer overhead.
        Image img(256, 256);
        img.fill([](float u, float v) {
            const float n = fbm(u, v, 4, 5, 61);
            const float a = smooth(0.48f, 0.72f, n);
            // Clear pixels stay white, so filtering between neighbours does not draw dark outlines
            // around the clouds.
            return Color{1, 1, 1, a * 0.9f};
        });
        save("clouds", img);
    }
    {
        // Ripples on dark water, tiling both ways, for a scrolling pond.
        Image img(256, 256);
        img.fill([](float u, float v) {
            const float n = fbm(u, v, 6, 4, 71);
            // Eight whole waves over v, bent by noise that itself repeats, keep the ripples
            // continuous at the edges. Only crests above 0.82 catch the light.
            const float ripples = std::sin((v * 8 + n * 1.5f) * 6.2831853f) * 0.5f + 0.5f;
            Color c = mix({0.10f, 0.24f, 0.36f}, {0.22f, 0.44f, 0.58f}, n);
            return mix(c, {0.70f, 0.84f, 0.92f}, smooth(0.82f, 0.98f, ripples) * 0.55f);
        });
        save("water", img);
    }
    {
        Image img(128, 128);
        img.fill([](float u, float v) {
            // Red skin with yellow streaks running from top to bottom, and pale speckles.
            const float streak = fbm(u, v * 0.25f, 10, 3, 51);
            Color c = mix({0.62f, 0.04f, 0.05f}, {0.88f, 0.16f, 0.10f}, fbm(u, v, 4, 4, 52));
            c = mix(c, {0.95f, 0.62f, 0.18f}, smooth(0.62f, 0.78f, streak) * 0.55f);
            // Multiplying by 128, the image size, gives each pixel its own draw, and about 1.5% of
            // them become speckles. Change both together.
            if (rand01(static_cast<int>(u * 128), static_cast<int>(v * 128), 53) > 0.985f) c = mix(c, {1, 0.9f, 0.7f}, 0.6f);
            return c;
        });
        save("apple", img);
    }
    {
        Image img(128, 128);
        img.fill([](float u, float v) {
            // A woven cloth: alternating threads.
            const float tx = std::sin(u * 64 * 3.14159265f), ty = std::sin(v * 64 * 3.14159265f);
            // Thirty-two threads each way, four pixels wide. The count is even, so the over and
            // under pattern carries on across the edge.
            const bool over = (static_cast<int>(u * 32) + static_cast<int>(v * 32)) % 2 == 0;
            const float t = over ? tx * 0.5f + 0.5f : ty * 0.5f + 0.5f;
            return scale(Color{0.85f, 0.82f, 0.76f}, 0.8f + 0.2f * t + 0.08f * (fbm(u, v, 4, 3, 61) - 0.5f));
        });
        save("cloth", img);
    }
    {
        Image img(128, 128);
        img.fill([](float u, float v) {
            // Squeezing u leaves under two coarse cells across the image against 64 down it, which
            // draws the noise out into streaks along u.
            const float brushed = fbm(u * 0.03f, v, 64, 3, 71);
            return scale(Color{0.62f, 0.64f, 0.68f}, 0.85f + 0.25f * brushed);
        });
        save("metal", img);
    }
    {
        Image img(128, 128);
        img.fill([](float u, float v) {
            // Eight squares of 16 pixels a side; an even number keeps the colours alternating from
            // tile to tile.
            const bool on = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 == 0;
            return on ? Color{0.9f, 0.9f, 0.88f} : Color{0.55f, 0.56f, 0.58f};
        });
        save("checker", img);
    }
    {
        Image img(128, 128);
        img.fill([](float u, float v) {
            // Straw for the target boss: tangled light strands.
            const float a = fbm(u, v * 0.2f, 16, 3, 81), b = fbm(u * 0.2f, v, 16, 3, 82);
            // The larger of the two strand sets wins instead of their sum, so crossings are no
            // brighter than single strands.
            const float s = std::max(smooth(0.55f, 0.7f, a), smooth(0.55f, 0.7f, b));
            return mix(Color{0.62f, 0.50f, 0.24f}, Color{0.92f, 0.82f, 0.50f}, s);
        });
        save("straw", img);
    }
    return ok;
}

}  // namespace fl::gen
