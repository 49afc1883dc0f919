// The desktop icon, drawn at every size the icon theme asks for: a red apple
// pierced by an arrow on a round green badge.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/generators/Generators.h"
#include "tools/generators/UiKit.h"

namespace fl::gen {

namespace {
// Small sizes are drawn for their pixels, not shrunk from the large design:
// edges on whole pixels, the arrow level along one row of them, and only
// what still reads at that size (no shadow ring, highlight or fletching).
Canvas smallIcon(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    const float unit = s / 16;  // one pixel of the 16 px design
    c.fillCircle(s * 0.5f, s * 0.5f, s * 0.5f, kGreenDark);
    c.fillCircle(s * 0.5f, s * 0.5f, s * 0.5f - unit, kGreen);
    // A big apple, its stem a whole column of pixels.
    c.fillCircle(s * 0.5f, s * 0.56f, s * 0.3f, kRed);
    const float stem = std::round(s * 0.5f);
    c.fillRoundedRect(stem, std::round(s * 0.14f), std::max(1.0f, std::round(unit)), std::round(s * 0.14f), 0, kWoodDark);
    c.fillRoundedRect(stem + std::round(unit), std::round(s * 0.16f), std::round(2 * unit), std::max(1.0f, std::round(unit)),
                      0, rgb(0x6fbf3a));
    // The arrow straight across, on whole rows: shaft, then a head.
    const float row = std::round(s * 0.56f), thick = std::max(1.0f, std::round(unit));
    c.fillRoundedRect(std::round(2 * unit), row, std::round(s * 0.62f), thick, 0, kCream);
    const float tip = std::round(s * 0.62f + 2 * unit);
    for (int i = 0; i < static_cast<int>(std::round(3 * unit)); ++i)
        c.fillRoundedRect(tip + static_cast<float>(i), row - std::round(2 * unit) + static_cast<float>(i),
                          1, thick + 2 * (std::round(2 * unit) - static_cast<float>(i)), 0, kCream);
    c.fillRoundedRect(std::round(2 * unit), row - thick, std::round(2 * unit), 3 * thick, 0, kGold);
    return c;
}

Canvas icon(int size) {
    if (size <= 32) return smallIcon(size);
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
