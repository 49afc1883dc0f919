#pragma once
// A small RGBA raster for drawing our own textures: shapes with soft
// (anti-aliased) edges, gradients, noise and text, written as PNG.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fl::gen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};
Rgba mix(const Rgba& a, const Rgba& b, float t);
Rgba rgb(int hex, float alpha = 1);  // 0xRRGGBB

class Canvas {
public:
    Canvas(int width, int height, Rgba fill = {0, 0, 0, 0});
    int width() const { return w_; }
    int height() const { return h_; }

    // Source-over blend of a colour with coverage in [0, 1].
    void blend(int x, int y, const Rgba& c, float coverage = 1);
    Rgba at(int x, int y) const;
    // Coverage-based shapes (pixel centres at +0.5), y down.
    void fillRoundedRect(float x, float y, float w, float h, float radius, const std::function<Rgba(float u, float v)>& paint);
    void fillRoundedRect(float x, float y, float w, float h, float radius, const Rgba& c);
    void strokeRoundedRect(float x, float y, float w, float h, float radius, float width, const Rgba& c);
    void fillCircle(float cx, float cy, float r, const Rgba& c);
    void strokeCircle(float cx, float cy, float r, float width, const Rgba& c);
    void fillPolygon(const std::vector<std::pair<float, float>>& points, const Rgba& c);
    void line(float x0, float y0, float x1, float y1, float width, const Rgba& c);
    // Every pixel through a function of its position (u, v in [0, 1]).
    void shade(const std::function<Rgba(float u, float v, Rgba current)>& fn);
    // Text with DejaVu Sans (bold or not), centred on (cx, cy); returns its width.
    float text(const std::string& s, float cx, float cy, float pixelHeight, const Rgba& c, bool bold = true);

    bool writePng(const std::filesystem::path& file) const;

private:
    int w_, h_;
    std::vector<float> px_;  // straight RGBA
};

// Value noise in [0, 1], tileable over the given period.
float tiledNoise(float x, float y, int period, uint32_t seed);
float fractalNoise(float x, float y, int period, uint32_t seed, int octaves = 4);

}  // namespace fl::gen
