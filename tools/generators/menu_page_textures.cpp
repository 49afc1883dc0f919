// The 2D main menu's artwork: the three-part title, the main page's buttons
// with their icons and words, ten level buttons and their locked look, the
// settings page's title, credit line and board.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "tools/generators/Canvas.h"
#include "tools/generators/Generators.h"
#include "tools/generators/UiKit.h"

namespace fl::gen {

namespace {
using Dir = std::filesystem::path;

// A round button with a word under its face, on a canvas of the page's shape.
Canvas labelledButton(int w, int h, const Rgba& face, const Rgba& rim, const char* word) {
    Canvas c(w, h);
    const float s = std::min(float(w), float(h) * 0.8f);
    const int side = static_cast<int>(s);
    Canvas round(side, side);
    roundButton(round, face, rim);
    for (int y = 0; y < round.height(); ++y)
        for (int x = 0; x < round.width(); ++x) {
            const Rgba p = round.at(x, y);
            if (p.a > 0) c.blend(int((float(w) - s) / 2) + x, y, p, 1);
        }
    // A cream plate for the word, clear of the canvas edge: these buttons sit
    // on the grass at the bottom of the screen. The game writes the word.
    (void)word;
    const float size = float(h) * 0.12f, y = float(h) * 0.88f, plate = float(w) * 0.9f;
    c.fillRoundedRect((float(w) - plate) / 2, y - size * 0.72f, plate, size * 1.4f, size * 0.5f,
                      Rgba{kCream.r, kCream.g, kCream.b, 0.85f});
    return c;
}

bool titleA(const Dir& d) {
    Canvas c(758, 358);
    // The faint copy, 2 right and 5 down, is the title's shadow and has to be drawn before the
    // solid word.
    c.text("FLETCHER", 381, 184, 150, Rgba{0, 0, 0, 0.3f});
    c.text("FLETCHER", 379, 179, 150, kWoodDark);
    return c.writePng(d / "mp_title_a.png");
}

bool titleB(const Dir& d) {
    Canvas c(1066, 350);
    c.fillRoundedRect(70, 120, 926, 140, 30, kShadow);
    c.fillRoundedRect(64, 110, 938, 140, 30, [&](float, float v) { return mix(rgb(0x5cb85a), kGreen, v); });
    // "APPLE ARCHERY" is written on it by the game.
    return c.writePng(d / "mp_title_b.png");
}

bool titleC(const Dir& d) {
    Canvas c(328, 322);
    c.fillCircle(164, 176, 110, kRed);
    c.fillCircle(130, 140, 28, Rgba{1, 1, 1, 0.35f});
    // The stem and shaft go on after the apple. The apple spans x 54 to 274 and the shaft 20 to
    // 300, so the shaft crosses its face and shows on both sides.
    c.line(164, 66, 176, 30, 12, kWoodDark);
    c.line(20, 176, 300, 176, 12, kWoodDark);
    c.fillPolygon({{318, 176}, {286, 160}, {286, 192}}, rgb(0x6f7378));
    return c.writePng(d / "mp_title_c.png");
}

bool play(const Dir& d) {
    Canvas c = labelledButton(316, 348, kGreen, kGreenDark, "PLAY");
    // In canvas pixels, not scaled: the triangle's centroid is at x = (128 + 212 + 128) / 3 = 156,
    // beside the face's centre at 18 + 139 = 157. A new canvas size means new points here.
    c.fillPolygon({{128, 96}, {212, 150}, {128, 204}}, kCream);
    return c.writePng(d / "mp_play.png");
}

bool classic(const Dir& d) {
    Canvas c(300, 300);
    roundButton(c, rgb(0x3a6fb0), rgb(0x22446e));  // its word is the game's
    return c.writePng(d / "mp_classic.png");
}

bool awards(const Dir& d) {
    Canvas c = labelledButton(290, 340, rgb(0x8a4fb0), rgb(0x53306b), "AWARDS");
    // Cup, stem and base are all centred on x = 145, half the canvas width, and overlap by 2
    // pixels (the cup ends at 144, the stem starts at 142) so no seam shows.
    c.fillRoundedRect(110, 80, 70, 64, 26, kGold);
    c.fillRoundedRect(138, 142, 14, 26, 3, kGold);
    c.fillRoundedRect(116, 166, 58, 16, 4, kGold);
    return c.writePng(d / "mp_awards.png");
}

bool ranks(const Dir& d) {
    Canvas c = labelledButton(318, 318, rgb(0x3a6fb0), rgb(0x22446e), "RANKS");
    // The three bars stand on one baseline: y plus height is 190 for each, as in 130 + 60 and 96 +
    // 94.
    c.fillRoundedRect(100, 130, 34, 60, 4, kCream);
    c.fillRoundedRect(142, 96, 34, 94, 4, kGold);
    c.fillRoundedRect(184, 146, 34, 44, 4, kCream);
    return c.writePng(d / "mp_ranks.png");
}

bool more(const Dir& d) {
    Canvas c = labelledButton(340, 352, kRed, rgb(0x7a1f16), "MORE");
    for (int i = 0; i < 3; ++i) c.fillCircle(128 + i * 42.0f, 142, 14, kCream);
    return c.writePng(d / "mp_more.png");
}

bool settings(const Dir& d) {
    Canvas c = labelledButton(348, 344, kWood, kWoodDark, "SETTINGS");
    c.strokeCircle(174, 138, 38, 16, kCream);
    for (int i = 0; i < 8; ++i) {
        // 0.785 is close to an eighth of a turn in radians, so the eight teeth space themselves
        // evenly around the ring, each running outward from radius 44 to 62.
        const float a = float(i) * 0.785f;
        c.line(174 + std::cos(a) * 44, 138 + std::sin(a) * 44, 174 + std::cos(a) * 62, 138 + std::sin(a) * 62, 16,
               kCream);
    }
    return c.writePng(d / "mp_settings.png");
}

bool ribbonTitle(const Dir& file, const char* word, const Rgba& face) {
    Canvas c(1018, 440);
    c.fillRoundedRect(60, 150, 900, 150, 30, kShadow);
    c.fillRoundedRect(54, 140, 910, 150, 30, [&](float, float v) { return mix(mix(face, rgb(0xffffff), 0.2f), face, v); });
    (void)word;  // written on it by the game
    return c.writePng(file);
}
bool levelTitle(const Dir& d) { return ribbonTitle(d / "mp_level_title.png", "SELECT LEVEL", kGreen); }
bool settingsTitle(const Dir& d) { return ribbonTitle(d / "mp_settings_title.png", "SETTINGS", rgb(0x3a6fb0)); }

// A level's wooden plaque with its number; the locked look has a padlock.
Canvas plaque() {
    Canvas c(460, 294);
    c.fillRoundedRect(10, 18, 440, 266, 40, kShadow);
    c.fillRoundedRect(6, 6, 448, 270, 40, kWoodDark);
    c.fillRoundedRect(18, 18, 424, 246, 32, [&](float u, float v) {
        // The noise is stretched sideways to look like grain: one unit covers 424 / 4 = 106 pixels
        // across but only 246 / 20, about 12, down. The fixed seed gives every plaque the same
        // grain.
        const float grain = fractalNoise(u * 4, v * 20, 4, 9, 3);
        return mix(mix(kWood, rgb(0xb87a45), v * 0.5f), kWoodDark, grain * 0.3f);
    });
    return c;
}

bool levelButtons(const Dir& d) {
    bool ok = true;
    for (int n = 1; n <= 10; ++n) {
        Canvas c = plaque();
        c.text(std::to_string(n), 232, 150, 150, Rgba{0, 0, 0, 0.3f});
        c.text(std::to_string(n), 230, 144, 150, kCream);
        // The write comes before && ok, so a failed number doesn't stop the later ones from being
        // drawn.
        ok = c.writePng(d / ("mp_level" + std::to_string(n) + ".png")) && ok;
    }
    Canvas c = plaque();
    // Darkens the bare plaque before the padlock is added, so the lock keeps its full colours.
    // Alpha is passed through, which keeps the plaque's outline and soft edges.
    c.shade([](float, float, Rgba p) { return Rgba{p.r * 0.55f, p.g * 0.55f, p.b * 0.58f, p.a}; });
    c.fillRoundedRect(176, 130, 108, 86, 14, kGold);
    c.strokeCircle(230, 124, 34, 14, rgb(0xb8bcc2));
    // Covers the lower part of the ring: the body starts at y = 130, just below the ring's centre
    // at 124, so only the arch stays visible as the shackle.
    c.fillRoundedRect(176, 130, 108, 86, 14, kGold);
    c.fillCircle(230, 168, 12, kWoodDark);
    return c.writePng(d / "mp_level_locked.png") && ok;
}

bool creditPiece(const Dir& file, int w, int h, const char* words, float size) {
    // Only its place: the words, dark on the settings board it slides onto,
    // are the game's.
    (void)words, (void)size;
    return Canvas(w, h).writePng(file);
}
bool creditA(const Dir& d) { return creditPiece(d / "mp_credit_made.png", 256, 152, "MADE", 64); }
bool creditB(const Dir& d) { return creditPiece(d / "mp_credit_makers.png", 1356, 459, "THE FLETCHER MAKERS", 118); }
bool creditC(const Dir& d) { return creditPiece(d / "mp_credit_care.png", 528, 154, "WITH CARE", 66); }

bool moreSoon(const Dir& d) {
    Canvas c(998, 154);
    c.fillRoundedRect(8, 14, 982, 132, 66, kShadow);
    c.fillRoundedRect(4, 4, 990, 132, 66, rgb(0x7a1f16));
    c.fillRoundedRect(12, 12, 974, 116, 58, [&](float, float v) { return mix(rgb(0xe05a44), kRed, v); });
    // "MORE GAMES COMING SOON" is written on it by the game.
    return c.writePng(d / "mp_more_soon.png");
}

// The board's borders scale with height alone: 474 / 320 is about 1.48, so its corner radius of 44
// becomes about 65.
bool plainBoard(const Dir& d) { return board(944, 474).writePng(d / "mp_board.png"); }
}  // namespace

bool generateMenuPageTextures(const std::filesystem::path& out) {
    const auto dir = out / "textures";
    bool ok = true;
    // Every entry needs the same signature for auto* to deduce one pointer type, which is why the
    // titles and credit pieces have thin wrappers. Calling fn before testing ok lets the remaining
    // pictures be written after a failure.
    for (auto* fn : {titleA, titleB, titleC, play, classic, awards, ranks, more, settings, levelTitle, settingsTitle,
                     levelButtons, creditA, creditB, creditC, moreSoon, plainBoard})
        ok = fn(dir) && ok;
    return ok;
}

}  // namespace fl::gen
