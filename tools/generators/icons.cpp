// The desktop icon, drawn at every size the icon theme asks for: a red apple
// pierced by an arrow on a round green badge.
#include <algorithm>
#include <string>

#include "tools/generators/Generators.h"
#include "tools/generators/UiKit.h"

namespace fl::gen {

namespace {
Canvas icon(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    c.fillCircle(s * 0.5f, s * 0.52f, s * 0.47f, kShadow);
    c.fillCircle(s * 0.5f, s * 0.5f, s * 0.46f, kGreenDark);
    c.fillCircle(s * 0.5f, s * 0.5f, s * 0.42f, kGreen);
    // The apple, with a highlight, its stem and a leaf.
    c.fillCircle(s * 0.5f, s * 0.56f, s * 0.24f, kRed);
    c.fillCircle(s * 0.43f, s * 0.49f, s * 0.07f, {1, 1, 1, 0.35f});
    c.line(s * 0.5f, s * 0.34f, s * 0.53f, s * 0.24f, std::max(1.0f, s * 0.035f), kWoodDark);
    c.fillPolygon({{s * 0.53f, s * 0.28f}, {s * 0.66f, s * 0.22f}, {s * 0.6f, s * 0.31f}}, rgb(0x6fbf3a));
    // The arrow through it, left to right and a little upward.
    const float w = std::max(1.0f, s * 0.04f);
    c.line(s * 0.12f, s * 0.66f, s * 0.8f, s * 0.48f, w, kCream);
    c.fillPolygon({{s * 0.9f, s * 0.45f}, {s * 0.76f, s * 0.42f}, {s * 0.8f, s * 0.54f}}, kCream);
    c.fillPolygon({{s * 0.12f, s * 0.66f}, {s * 0.2f, s * 0.58f}, {s * 0.24f, s * 0.63f}}, kGold);
    c.fillPolygon({{s * 0.12f, s * 0.66f}, {s * 0.17f, s * 0.72f}, {s * 0.24f, s * 0.63f}}, kGold);
    return c;
}
}  // namespace

bool generateIcons(const std::filesystem::path& out) {
    std::error_code ec;
    std::filesystem::create_directories(out / "icons", ec);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        if (!icon(size).writePng(out / "icons" / ("fletcher-" + std::to_string(size) + ".png"))) return false;
    return true;
}

}  // namespace fl::gen
