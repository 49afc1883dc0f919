// The game's interface artwork: head-up buttons and panels, the pause
// screen's buttons and the first-level help card. Warm wood and cream on a
// meadow, so every screen reads at a glance on a small window.
#include <array>
#include <cmath>

#include "tools/generators/Canvas.h"
#include "tools/generators/Generators.h"
#include "tools/generators/UiKit.h"

namespace fl::gen {

// A round button: drop shadow, rim, domed face with a highlight.
void roundButton(Canvas& c, const Rgba& face, const Rgba& rim) {
    const float s = float(c.width());
    const float r = s * 0.44f;
    c.fillCircle(s / 2, s / 2 + s * 0.03f, r, kShadow);
    c.fillCircle(s / 2, s / 2, r, rim);
    c.fillRoundedRect(s / 2 - r * 0.86f, s / 2 - r * 0.86f, r * 1.72f, r * 1.72f, r * 0.86f, [&](float, float v) {
        return mix(mix(face, rgb(0xffffff), 0.25f), mix(face, rgb(0x000000), 0.15f), v);
    });
    c.fillRoundedRect(s / 2 - r * 0.55f, s / 2 - r * 0.78f, r * 1.1f, r * 0.5f, r * 0.25f, Rgba{1, 1, 1, 0.22f});
}

// The cream board on dark wood that the pause screen and the result cards share.
Canvas board(int width, int height) {
    Canvas c(width, height);
    const float w = float(width), h = float(height), k = h / 320;
    c.fillRoundedRect(10 * k, 16 * k, w - 20 * k, h - 22 * k, 44 * k, kShadow);
    c.fillRoundedRect(6 * k, 6 * k, w - 12 * k, h - 20 * k, 44 * k, kWoodDark);
    c.fillRoundedRect(18 * k, 18 * k, w - 36 * k, h - 44 * k, 34 * k, [&](float, float v) { return mix(kCream, rgb(0xf0dcb4), v); });
    c.strokeRoundedRect(30 * k, 30 * k, w - 60 * k, h - 68 * k, 26 * k, 3 * k, Rgba{0.6f, 0.4f, 0.2f, 0.5f});
    return c;
}

namespace {

bool pauseButton(const std::filesystem::path& dir) {
    Canvas c(128, 128);
    roundButton(c, kWood, kWoodDark);
    c.fillRoundedRect(44, 38, 14, 52, 5, kCream);
    c.fillRoundedRect(70, 38, 14, 52, 5, kCream);
    return c.writePng(dir / "ui_pause.png");
}

bool closeButton(const std::filesystem::path& dir) {
    Canvas c(128, 128);
    roundButton(c, kRed, rgb(0x7a1f16));
    c.line(44, 44, 84, 84, 13, kCream);
    c.line(84, 44, 44, 84, 13, kCream);
    return c.writePng(dir / "ui_close.png");
}

bool homeButton(const std::filesystem::path& dir) {
    Canvas c(160, 160);
    roundButton(c, kGreen, kGreenDark);
    c.fillPolygon({{80, 40}, {122, 78}, {38, 78}}, kCream);
    c.fillRoundedRect(50, 74, 60, 44, 4, kCream);
    c.fillRoundedRect(72, 92, 16, 26, 3, kGreen);
    return c.writePng(dir / "ui_home.png");
}

bool retryButton(const std::filesystem::path& dir) {
    Canvas c(160, 160);
    roundButton(c, kWood, kWoodDark);
    // A circular arrow: an arc of short strokes and a head.
    const float cx = 80, cy = 82, r = 32;
    for (int i = 0; i <= 40; ++i) {
        const float a0 = 0.5f + i * 0.13f, a1 = a0 + 0.14f;
        if (a1 > 5.7f) break;
        c.line(cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1), cy + r * std::sin(a1), 11, kCream);
    }
    const float a = 5.75f;
    const float hx = cx + r * std::cos(a), hy = cy + r * std::sin(a);
    c.fillPolygon({{hx - 4, hy - 20}, {hx + 18, hy + 4}, {hx - 12, hy + 12}}, kCream);
    return c.writePng(dir / "ui_retry.png");
}

bool playButton(const std::filesystem::path& dir) {
    Canvas c(160, 160);
    roundButton(c, kGreen, kGreenDark);
    c.fillPolygon({{62, 46}, {114, 80}, {62, 114}}, kCream);
    return c.writePng(dir / "ui_play.png");
}

bool moreButton(const std::filesystem::path& dir) {
    Canvas c(160, 160);
    roundButton(c, rgb(0x3a6fb0), rgb(0x22446e));
    for (int i = 0; i < 3; ++i) c.fillCircle(52 + i * 28, 82, 9, kCream);
    return c.writePng(dir / "ui_more.png");
}

bool arrowIcon(const std::filesystem::path& dir) {
    Canvas c(128, 128);
    roundButton(c, kCream, kWood);
    c.line(34, 94, 92, 36, 7, kWoodDark);
    c.fillPolygon({{100, 28}, {78, 36}, {92, 50}}, rgb(0x6f7378));
    c.fillPolygon({{34, 94}, {24, 92}, {30, 82}, {42, 86}}, kRed);
    c.fillPolygon({{34, 94}, {36, 104}, {46, 98}, {42, 86}}, kRed);
    return c.writePng(dir / "ui_arrow_icon.png");
}

bool timerPanel(const std::filesystem::path& dir) {
    Canvas c(256, 170);
    c.fillRoundedRect(8, 14, 240, 148, 40, kShadow);
    c.fillRoundedRect(6, 6, 244, 150, 40, kWoodDark);
    c.fillRoundedRect(14, 14, 228, 134, 34, [&](float u, float v) {
        const float grain = fractalNoise(u * 6, v * 40, 6, 7, 3);
        return mix(mix(kWood, rgb(0xb87a45), v * 0.6f), kWoodDark, grain * 0.35f);
    });
    // A small clock face on the left; the seconds are drawn as text beside it.
    c.fillCircle(52, 81, 28, kCream);
    c.strokeCircle(52, 81, 28, 4, kWoodDark);
    c.line(52, 81, 52, 62, 5, kWoodDark);
    c.line(52, 81, 66, 88, 5, kWoodDark);
    return c.writePng(dir / "ui_timer_panel.png");
}

bool panel(const std::filesystem::path& dir) {
    Canvas c = board(512, 320);  // the pop-up writes "PAUSED" on it
    return c.writePng(dir / "ui_panel.png");
}

// The same board without a title, for overlays that write their own.
bool plainPanel(const std::filesystem::path& dir) { return board(512, 320).writePng(dir / "ui_panel_plain.png"); }

// The first level's hint: a fat arrow pointing left at the arrow counter.
bool arrowHint(const std::filesystem::path& dir) {
    Canvas c(236, 106);
    const std::vector<std::pair<float, float>> shape = {{8, 53}, {62, 8}, {62, 32}, {226, 32},
                                                        {226, 74}, {62, 74}, {62, 98}};
    std::vector<std::pair<float, float>> shadow;
    for (auto [x, y] : shape) shadow.push_back({x + 2, y + 4});
    c.fillPolygon(shadow, kShadow);
    c.fillPolygon(shape, kWoodDark);
    std::vector<std::pair<float, float>> inner = {{20, 53}, {56, 22}, {56, 38}, {220, 38},
                                                  {220, 68}, {56, 68}, {56, 84}};
    c.fillPolygon(inner, rgb(0xffc94a));
    return c.writePng(dir / "ui_arrow_hint.png");  // the word on it is the game's
}

bool nextButton(const std::filesystem::path& dir) {
    Canvas c(340, 78);
    c.fillRoundedRect(4, 8, 332, 68, 30, kShadow);
    c.fillRoundedRect(2, 2, 336, 68, 30, kGreenDark);
    c.fillRoundedRect(8, 6, 324, 58, 26, [&](float, float v) { return mix(rgb(0x5cb85a), kGreen, v); });
    c.fillPolygon({{240, 20}, {272, 36}, {240, 52}}, kCream);
    return c.writePng(dir / "ui_next.png");
}

// The first level's help. The director stretches this picture over 0.9 of
// the screen from (0.12, 0.14), so the card is drawn where that puts it in
// the middle of the screen, on a clear surround (the texture keeps the
// screen's 16:9 shape).
bool helpCard(const std::filesystem::path& dir) {
    Canvas c(1024, 576);
    const float k = 0.94f, ox = 432 - 384 * k, oy = 313 - 256 * k;
    auto X = [&](float x) { return ox + x * k; };
    auto Y = [&](float y) { return oy + y * k; };
    auto S = [&](float v) { return v * k; };
    c.fillRoundedRect(X(12), Y(20), S(744), S(484), S(56), kShadow);
    c.fillRoundedRect(X(6), Y(6), S(756), S(490), S(56), kWoodDark);
    c.fillRoundedRect(X(20), Y(20), S(728), S(462), S(44), [&](float, float v) { return mix(kCream, rgb(0xf3dfb8), v); });
    // Three steps: hold, drag, let go, each with a little mark; the words
    // (which name a click or a tap) are written by the game over the card.
    for (int i = 0; i < 3; ++i) {
        const float cx = X(140 + i * 244.0f), cy = Y(210);
        c.fillCircle(cx, cy, S(62), Rgba{0.99f, 0.9f, 0.7f, 1});
        c.strokeCircle(cx, cy, S(62), S(5), kWood);
        if (i == 0) {
            c.fillCircle(cx, cy, S(18), kRed);
            c.strokeCircle(cx, cy, S(32), S(4), Rgba{0.78f, 0.25f, 0.18f, 0.6f});
        } else if (i == 1) {
            c.fillCircle(cx - S(22), cy + S(14), S(14), kRed);
            c.line(cx - S(14), cy + S(6), cx + S(22), cy - S(22), S(6), kWoodDark);
            c.fillPolygon({{cx + S(34), cy - S(34)}, {cx + S(12), cy - S(28)}, {cx + S(28), cy - S(12)}}, kWoodDark);
        } else {
            c.line(cx - S(36), cy + S(20), cx + S(30), cy - S(20), S(6), kWoodDark);
            c.fillPolygon({{cx + S(42), cy - S(27)}, {cx + S(18), cy - S(26)}, {cx + S(30), cy - S(8)}}, rgb(0x6f7378));
            c.fillPolygon({{cx - S(36), cy + S(20)}, {cx - S(50), cy + S(18)}, {cx - S(42), cy + S(4)}}, kRed);
        }
    }
    c.fillRoundedRect(X(244), Y(412), S(280), S(52), S(26), kGreen);
    return c.writePng(dir / "help_level1.png");
}
// The aim: a reticle where the arrow is loosed toward, the dots of the draw
// ring and of the flight's arc, and the mark where the arc ends. White on a
// dark rim, so they read over sky and grass alike.
bool aimReticle(const std::filesystem::path& dir) {
    Canvas c(96, 96);
    c.strokeCircle(48, 48, 30, 9, Rgba{0.08f, 0.05f, 0.03f, 0.75f});
    c.strokeCircle(48, 48, 30, 4, rgb(0xffffff));
    for (const auto& [x0, y0, x1, y1] : {std::array{48.f, 6.f, 48.f, 24.f}, std::array{48.f, 72.f, 48.f, 90.f},
                                         std::array{6.f, 48.f, 24.f, 48.f}, std::array{72.f, 48.f, 90.f, 48.f}}) {
        c.line(x0, y0, x1, y1, 8, Rgba{0.08f, 0.05f, 0.03f, 0.75f});
        c.line(x0, y0, x1, y1, 3.5f, rgb(0xffffff));
    }
    c.fillCircle(48, 48, 5, Rgba{0.08f, 0.05f, 0.03f, 0.75f});
    c.fillCircle(48, 48, 3, rgb(0xffffff));
    return c.writePng(dir / "aim_reticle.png");
}

bool aimDot(const std::filesystem::path& dir) {
    Canvas c(32, 32);
    c.fillCircle(16, 16, 13, Rgba{0.08f, 0.05f, 0.03f, 0.7f});
    c.fillCircle(16, 16, 9, rgb(0xffffff));
    return c.writePng(dir / "aim_dot.png");
}

// Blank pill buttons: the game writes their word over them.
Canvas pill(const Rgba& face, const Rgba& rim) {
    Canvas c(328, 120);
    c.fillRoundedRect(6, 12, 316, 100, 50, kShadow);
    c.fillRoundedRect(4, 4, 320, 100, 50, rim);
    c.fillRoundedRect(10, 10, 308, 88, 44, [&](float, float v) { return mix(mix(face, rgb(0xffffff), 0.2f), face, v); });
    c.fillRoundedRect(40, 16, 248, 26, 13, Rgba{1, 1, 1, 0.18f});
    return c;
}
bool greenPill(const std::filesystem::path& dir) { return pill(kGreen, rgb(0x245a22)).writePng(dir / "ui_pill_green.png"); }
bool redPill(const std::filesystem::path& dir) { return pill(kRed, rgb(0x7a1f16)).writePng(dir / "ui_pill_red.png"); }

// The options page's slider: a sunken track and a round wooden knob.
bool sliderTrack(const std::filesystem::path& dir) {
    Canvas c(512, 48);
    c.fillRoundedRect(4, 10, 504, 28, 14, kWoodDark);
    c.fillRoundedRect(8, 14, 496, 20, 10, rgb(0xe9d3a8));
    return c.writePng(dir / "ui_slider_track.png");
}
bool sliderKnob(const std::filesystem::path& dir) {
    Canvas c(64, 64);
    c.fillCircle(32, 35, 26, kShadow);
    c.fillCircle(32, 32, 26, kWoodDark);
    c.fillCircle(32, 32, 21, kWood);
    c.fillCircle(27, 26, 7, Rgba{1, 1, 1, 0.25f});
    return c.writePng(dir / "ui_slider_knob.png");
}

// The keyboard and pad focus: a bright rounded ring on a dark edge, laid
// around whatever it marks.
bool focusRing(const std::filesystem::path& dir) {
    Canvas c(128, 128);
    c.strokeRoundedRect(6, 6, 116, 116, 22, 10, Rgba{0.08f, 0.05f, 0.03f, 0.7f});
    c.strokeRoundedRect(8, 8, 112, 112, 20, 5, rgb(0xffd54a));
    return c.writePng(dir / "ui_focus.png");
}

}  // namespace

bool generateGameTextures(const std::filesystem::path& out) {
    const auto dir = out / "textures";
    bool ok = true;
    for (auto* fn : {pauseButton, closeButton, homeButton, retryButton, moreButton, arrowIcon, timerPanel, panel,
                     nextButton, helpCard, plainPanel, arrowHint, playButton, aimReticle, aimDot, greenPill, redPill, sliderTrack, sliderKnob, focusRing})
        ok = fn(dir) && ok;
    return ok;
}

}  // namespace fl::gen
