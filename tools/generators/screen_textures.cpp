// The result screens' and the house advert's artwork: ribbon titles, the
// side buttons, the score and failure boards, the dark backdrop, the
// complete page's vignette, light rays and confetti piece, the achievement note, and the card
// for the archery range.
#include <algorithm>
#include <cmath>

#include "tools/generators/Canvas.h"
#include "tools/generators/Generators.h"
#include "tools/generators/UiKit.h"

namespace fl::gen {

namespace {
using Dir = std::filesystem::path;

// A ribbon banner with folded ends and a title, 752 x 200 (drawn at twice
// the 376 x 100 the pages size it to).
bool ribbon(const Dir& file, const Rgba& face, const Rgba& dark) {
    Canvas c(752, 200);
    const Rgba fold = mix(dark, rgb(0x000000), 0.25f);
    c.fillPolygon({{8, 70}, {110, 70}, {110, 170}, {8, 170}, {46, 120}}, dark);
    c.fillPolygon({{744, 70}, {642, 70}, {642, 170}, {744, 170}, {706, 120}}, dark);
    c.fillPolygon({{110, 150}, {140, 170}, {140, 150}}, fold);
    c.fillPolygon({{642, 150}, {612, 170}, {612, 150}}, fold);
    c.fillRoundedRect(88, 36, 576, 120, 18, kShadow);
    c.fillRoundedRect(84, 28, 584, 120, 18, [&](float, float v) { return mix(mix(face, rgb(0xffffff), 0.2f), face, v); });
    c.strokeRoundedRect(96, 40, 560, 96, 12, 3, Rgba{1, 1, 1, 0.45f});
    // The title itself is written on it by the game, in the player's language.
    return c.writePng(file);
}

bool nextLevel(const Dir& dir) {
    Canvas c(300, 300);
    roundButton(c, kGreen, kGreenDark);
    // The first arrow's tip at x = 158 runs 2 pixels into the second's base at 156, so the pair
    // reads as one sign.
    c.fillPolygon({{100, 92}, {158, 150}, {100, 208}}, kCream);
    c.fillPolygon({{156, 92}, {214, 150}, {156, 208}}, kCream);
    return c.writePng(dir / "ui_next_level.png");
}

bool achievements(const Dir& dir) {
    Canvas c(180, 180);
    roundButton(c, rgb(0x8a4fb0), rgb(0x53306b));
    // The parts overlap by 2 pixels, cup to y = 98 over a stem from 96, stem to 118 over a foot
    // from 116. All are the same gold, so no seams show.
    c.fillRoundedRect(62, 48, 56, 50, 22, kGold);   // the cup
    c.strokeCircle(58, 66, 12, 6, kGold);           // handles
    c.strokeCircle(122, 66, 12, 6, kGold);
    c.fillRoundedRect(84, 96, 12, 22, 3, kGold);    // the stem
    c.fillRoundedRect(66, 116, 48, 14, 4, kGold);   // the foot
    return c.writePng(dir / "ui_achievements.png");
}

bool leaderboard(const Dir& dir) {
    Canvas c(180, 180);
    roundButton(c, rgb(0x3a6fb0), rgb(0x22446e));
    // All three bars stand on y = 132 (88 + 44, 60 + 72, 100 + 32) with 5 pixels between them; a
    // new height needs a new top as well.
    c.fillRoundedRect(46, 88, 26, 44, 4, kCream);
    c.fillRoundedRect(77, 60, 26, 72, 4, kGold);
    c.fillRoundedRect(108, 100, 26, 32, 4, kCream);
    return c.writePng(dir / "ui_leaderboard.png");
}

// Every offset and thickness is multiplied by k, so the glyph scales about (cx, cy). It reaches
// from 33k left of cx to 31k right of it. The discs come after the lines and cover their ends.
void shareGlyph(Canvas& c, float cx, float cy, float k, const Rgba& ink) {
    c.line(cx - 22 * k, cy, cx + 20 * k, cy - 20 * k, 6 * k, ink);
    c.line(cx - 22 * k, cy, cx + 20 * k, cy + 20 * k, 6 * k, ink);
    c.fillCircle(cx - 22 * k, cy, 11 * k, ink);
    c.fillCircle(cx + 20 * k, cy - 20 * k, 11 * k, ink);
    c.fillCircle(cx + 20 * k, cy + 20 * k, 11 * k, ink);
}

bool share(const Dir& dir) {
    Canvas c(180, 180);
    roundButton(c, rgb(0x2f9c8f), rgb(0x1b5e56));
    shareGlyph(c, 90, 90, 1, kCream);
    return c.writePng(dir / "ui_share.png");
}

// The overlay's wide share button: a pill with the glyph and a word.
bool sharePill(const Dir& dir) {
    Canvas c(328, 120);
    c.fillRoundedRect(6, 12, 316, 100, 50, kShadow);
    c.fillRoundedRect(4, 4, 320, 100, 50, rgb(0x1b5e56));
    c.fillRoundedRect(10, 10, 308, 88, 44, [&](float, float v) { return mix(rgb(0x45b5a6), rgb(0x2f9c8f), v); });
    shareGlyph(c, 70, 54, 0.8f, kCream);  // the word beside it is the game's
    return c.writePng(dir / "ui_share_pill.png");
}

bool scoreBoard(const Dir& dir) {
    Canvas c = board(661, 471);
    // The title ribbon sits over the top edge and the score lines over the
    // middle; a target with an arrow in it fills the bottom corner.
    const float cx = 540, cy = 360;
    const Rgba rings[] = {rgb(0xffffff), kRed, rgb(0xffffff), kRed, kGold};
    // Discs of radius 50, 40, 30, 20 and 10, each over the last, leave rings 10 wide.
    for (int i = 0; i < 5; ++i) c.fillCircle(cx, cy, 50 - i * 10.0f, rings[i]);
    // The shaft stops at (536, 357), just short of the centre, and is drawn after the rings so
    // that it lies on them. The feather joins at its far end.
    c.line(cx - 74, cy - 50, cx - 4, cy - 3, 6, kWoodDark);
    c.fillPolygon({{cx - 74, cy - 50}, {cx - 96, cy - 68}, {cx - 84, cy - 42}}, kRed);
    c.line(90, 330, 420, 330, 3, Rgba{0.6f, 0.4f, 0.2f, 0.35f});
    return c.writePng(dir / "ui_score_board.png");
}

// The failure board: the page writes what lost the level on it.
bool wideBoard(const Dir& dir) {
    Canvas c = board(944, 474);
    return c.writePng(dir / "ui_board_wide.png");
}

bool backdrop(const Dir& dir) {
    // One flat colour with 0.62 alpha, so a tiny image can be stretched to any size without
    // showing it.
    Canvas c(16, 16, Rgba{0.05f, 0.03f, 0.02f, 0.62f});
    return c.writePng(dir / "ui_backdrop.png");
}

// Darker towards the edges, clear in the middle: the page reads over the meadow.
bool vignette(const Dir& dir) {
    Canvas c(480, 270);
    c.shade([](float u, float v, Rgba) {
        const float dx = (u - 0.5f) * 2, dy = (v - 0.5f) * 2;
        // Distance from the centre, with dx and dy running from -1 to 1 and the sideways part
        // weighted less. The middle of a side gives about 0.89, the middle of the top 1 and a
        // corner 1.34.
        const float d = std::sqrt(dx * dx * 0.8f + dy * dy);
        // Alpha stays 0 until d passes 0.45, then climbs: about 0.27 at the middle of a side and
        // 0.54 in a corner. Without the lower clamp the centre would come out negative.
        return Rgba{0.08f, 0.05f, 0.02f, std::clamp((d - 0.45f) * 0.6f, 0.0f, 0.55f)};
    });
    return c.writePng(dir / "lc_vignette.png");
}

// Soft rays of light from above the board: the result page's confetti
// itself is particles that fall over it.
bool rays(const Dir& dir) {
    Canvas c(960, 540);
    c.shade([](float u, float v, Rgba) {
        const float dx = u - 0.62f, dy = v + 0.15f;
        const float angle = std::atan2(dx, dy), d = std::sqrt(dx * dx + dy * dy);
        const float ray = 0.5f + 0.5f * std::cos(angle * 18);
        const float a = ray * ray * std::clamp(1.1f - d, 0.0f, 1.0f) * 0.16f;
        return Rgba{1, 0.95f, 0.75f, a};
    });
    return c.writePng(dir / "lc_rays.png");
}

// One piece of confetti, white: each falling piece is tinted its colour.
bool confettiPiece(const Dir& dir) {
    Canvas c(16, 16);
    c.fillRoundedRect(2, 5, 12, 6, 1.5f, rgb(0xffffff));
    return c.writePng(dir / "confetti_piece.png");
}

bool toast(const Dir& dir) {
    Canvas c(640, 96);
    c.fillRoundedRect(6, 10, 628, 82, 40, kShadow);
    c.fillRoundedRect(4, 4, 632, 82, 40, kWoodDark);
    c.fillRoundedRect(10, 10, 620, 70, 34, [&](float, float v) { return mix(kWood, kWoodDark, v * 0.6f); });
    c.fillCircle(50, 45, 24, kGold);
    // Ten points, tips and notches by turns. The tips stay inside the gold disc of radius 24: the
    // lowest two are about 23 from its centre.
    c.fillPolygon({{50, 28}, {56, 41}, {70, 42}, {59, 51}, {62, 65}, {50, 57}, {38, 65}, {41, 51}, {30, 42}, {44, 41}},
                  kCream);
    return c.writePng(dir / "ui_toast.png");
}

// The house advert: a card for the archery range mode.
bool houseAdvert(const Dir& dir) {
    Canvas c(1280, 720);
    c.shade([](float, float v, Rgba) { return mix(rgb(0x7cc4ee), rgb(0xd9f0ff), v); });
    c.fillPolygon({{0, 470}, {320, 420}, {700, 455}, {1280, 410}, {1280, 720}, {0, 720}}, rgb(0x5da54b));
    c.fillPolygon({{0, 560}, {500, 520}, {1280, 545}, {1280, 720}, {0, 720}}, rgb(0x4a8f3c));
    // Three targets on stands, far to near.
    struct Target {
        float x, y, r;
    };
    for (const Target t : {Target{820, 400, 60}, Target{1010, 430, 85}, Target{640, 470, 110}}) {
        c.line(t.x - t.r * 0.5f, t.y + t.r * 1.6f, t.x, t.y, t.r * 0.12f, kWoodDark);
        c.line(t.x + t.r * 0.5f, t.y + t.r * 1.6f, t.x, t.y, t.r * 0.12f, kWoodDark);
        const Rgba rings[] = {rgb(0xffffff), kRed, rgb(0xffffff), kRed, kGold};
        for (int i = 0; i < 5; ++i) c.fillCircle(t.x, t.y, t.r * (1 - i * 0.19f), rings[i]);
    }
    // Jars on a plank.
    c.fillRoundedRect(150, 500, 300, 18, 6, kWood);
    for (int i = 0; i < 4; ++i) {
        const float x = 185 + i * 72;
        c.fillRoundedRect(x - 22, 440, 44, 60, 16, i % 2 ? rgb(0xb5673a) : rgb(0x3f7f4a));
        c.fillRoundedRect(x - 12, 428, 24, 16, 5, i % 2 ? rgb(0x8c4a26) : rgb(0x2c5e36));
    }
    // An arrow flying in.
    c.line(300, 330, 560, 410, 7, kWoodDark);
    c.fillPolygon({{566, 412}, {540, 392}, {534, 414}}, rgb(0x6f7378));
    c.fillPolygon({{300, 330}, {282, 312}, {276, 332}}, kRed);
    c.fillRoundedRect(120, 60, 1040, 200, 40, Rgba{0.36f, 0.2f, 0.09f, 0.88f});
    // Its words are the game's, in the player's language.
    return c.writePng(dir / "house_ad.png");
}

bool houseAdvertClose(const Dir& dir) {
    Canvas c(128, 128);
    roundButton(c, rgb(0x333333), rgb(0x111111));
    c.line(44, 44, 84, 84, 12, kCream);
    c.line(84, 44, 44, 84, 12, kCream);
    return c.writePng(dir / "house_ad_close.png");
}

bool completeTitle(const Dir& d) { return ribbon(d / "lc_title_complete.png", kGreen, kGreenDark); }
bool winTitle(const Dir& d) { return ribbon(d / "lc_title_win.png", kGold, rgb(0xa0701a)); }
bool failedTitle(const Dir& d) { return ribbon(d / "lf_title.png", kRed, rgb(0x7a1f16)); }
bool gameOverTitle(const Dir& d) { return ribbon(d / "lf_gameover.png", rgb(0x5a5f6a), rgb(0x30333a)); }
}  // namespace

bool generateScreenTextures(const std::filesystem::path& out) {
    const auto dir = out / "textures";
    bool ok = true;
    for (auto* fn : {completeTitle, winTitle, failedTitle, gameOverTitle, nextLevel, achievements, leaderboard, share,
                     sharePill, scoreBoard, wideBoard, backdrop, vignette, rays, confettiPiece, toast, houseAdvert,
                     houseAdvertClose})
        ok = fn(dir) && ok;
    return ok;
}

}  // namespace fl::gen
