// The range's artwork: the chapter icons (a target with its number), the
// curtains and back button of the chapter screen, the briefing's play button
// and the faces of the targets and jars.
#include <cmath>
#include <string>

#include "tools/generators/Canvas.h"
#include "tools/generators/Generators.h"
#include "tools/generators/UiKit.h"

namespace fl::gen {

namespace {
using Dir = std::filesystem::path;

// From the rim to the centre, one colour for each of the five rings targetFace paints.
const Rgba kTargetRings[] = {rgb(0xf4efe4), rgb(0x2a2a2e), rgb(0x2f6fc0), rgb(0xd23a2c), rgb(0xf2c230)};

// Paints full discs from the largest down, so each covers the middle of the one before and leaves
// a ring. The radii are 1, 0.81, 0.62, 0.43 and 0.24 of r. The outline is 1.2% of r but at least
// 1: r = 126 gives about 1.5, r = 74 gives 1.
void targetFace(Canvas& c, float cx, float cy, float r) {
    for (int ring = 0; ring < 5; ++ring) {
        const float rr = r * (1 - 0.19f * float(ring));
        c.fillCircle(cx, cy, rr, kTargetRings[ring]);
        c.strokeCircle(cx, cy, rr, std::max(1.0f, r * 0.012f), Rgba{0, 0, 0, 0.35f});
    }
}

bool chapterIcons(const Dir& d) {
    bool ok = true;
    for (int n = 1; n <= 12; ++n) {
        Canvas c(256, 256);
        c.fillRoundedRect(10, 16, 236, 232, 34, kShadow);
        c.fillRoundedRect(6, 6, 244, 236, 34, kWoodDark);
        // The noise runs faster along v than along u, which stretches the grain across the board.
        c.fillRoundedRect(16, 16, 224, 216, 28, [&](float u, float v) {
            const float grain = fractalNoise(u * 3, v * 16, 3, 31, 3);
            return mix(mix(kWood, rgb(0xb87a45), v * 0.5f), kWoodDark, grain * 0.3f);
        });
        targetFace(c, 128, 108, 74);
        // The face reaches down to y = 182 and the plate starts at 178, so the plate must come
        // after it to cover the rim.
        c.fillRoundedRect(70, 178, 116, 50, 22, kCream);
        c.text(std::to_string(n), 128, 203, 44, kWoodDark);
        ok = c.writePng(d / ("chapter" + std::to_string(n) + ".png")) && ok;
    }
    return ok;
}

bool curtain(const Dir& d) {
    Canvas c(128, 512);
    c.shade([](float u, float v, Rgba) {
        // Three and a half waves across the width: fold is 1 at u = 0, 0 at u = 1/7, and 0 again
        // at u = 1, so one side edge is lit and the other deep.
        const float fold = 0.5f + 0.5f * std::cos(u * 6.2832f * 3.5f);
        const Rgba deep = rgb(0x5a0d12), lit = rgb(0xb3232b);
        Rgba p = mix(deep, lit, fold * (0.75f + 0.25f * v));
        // Replaces the cloth colour altogether for v below 0.08, about 41 of the 512 rows.
        if (v < 0.08f) p = mix(kGold, rgb(0x9a6a18), v / 0.08f);  // the pelmet's fringe
        return p;
    });
    return c.writePng(d / "curtain.png");
}

bool backButton(const Dir& d) {
    Canvas c(160, 160);
    roundButton(c, kGreen, kGreenDark);
    c.fillPolygon({{46, 80}, {84, 48}, {84, 112}}, kCream);
    // The shaft starts at x = 80, four pixels inside the head's base at 84, so no gap shows
    // between them.
    c.fillRoundedRect(80, 68, 38, 24, 6, kCream);
    return c.writePng(d / "ui_back.png");
}

bool rangeBackdrop(const Dir& d) {
    Canvas c(512, 288);
    c.shade([](float u, float v, Rgba) {
        const float grain = fractalNoise(u * 6, v * 30, 6, 17, 4);
        return mix(mix(rgb(0x3a2414), rgb(0x6b4226), 1 - v), rgb(0x24160c), grain * 0.35f);
    });
    return c.writePng(d / "range_backdrop.png");
}

// The target's painted face, for the disc that faces the archer.
bool targetTexture(const Dir& d) {
    // The ground has the same colour as the outermost ring, so the corners beyond the disc match
    // its rim.
    Canvas c(256, 256, rgb(0xf4efe4));
    targetFace(c, 128, 128, 126);
    return c.writePng(d / "target_face.png");
}

bool jarGlaze(const Dir& d) {
    Canvas c(128, 128);
    c.shade([](float u, float v, Rgba) {
        // The sine peaks at v = 0.1, 0.3, 0.5, 0.7 and 0.9, giving five bands. The 0.93 threshold
        // keeps each about 6 of the 128 rows high, with hard edges.
        const float band = std::abs(std::sin(v * 3.1416f * 5)) > 0.93f ? 1.0f : 0.0f;
        const float speck = fractalNoise(u * 8, v * 8, 8, 5, 3);
        Rgba p = mix(rgb(0xb5652f), rgb(0x8a4420), speck * 0.6f);
        return mix(p, rgb(0xf1d9a8), band * 0.8f);
    });
    return c.writePng(d / "jar_glaze.png");
}
}  // namespace

bool generateRangeTextures(const std::filesystem::path& out) {
    const auto dir = out / "textures";
    bool ok = true;
    // The painters share one signature so that they can stand in one list. Calling fn before
    // testing ok means one failure doesn't stop the others from being written.
    for (auto* fn : {chapterIcons, curtain, backButton, rangeBackdrop, targetTexture, jarGlaze}) ok = fn(dir) && ok;
    return ok;
}

}  // namespace fl::gen
