// The front's artwork: the splash, the start card, the map's loading
// picture, the settings page and its sound switch, and the faces of the
// title menu's 3D buttons.
#include <cmath>

#include "tools/generators/Canvas.h"
#include "tools/generators/Generators.h"
#include "tools/generators/UiKit.h"

namespace fl::gen {

namespace {
using Dir = std::filesystem::path;

void sky(Canvas& c) {
    // Ignores the current pixel and so replaces whatever the canvas held; call it before anything
    // else is drawn.
    c.shade([](float, float v, Rgba) { return mix(rgb(0x6fb7e6), rgb(0xd8efff), v); });
}

void hills(Canvas& c) {
    const float w = float(c.width()), h = float(c.height());
    // Ridge heights are fractions of the canvas, so the hills fit any size: at 720 high the far
    // ridge starts at about y = 490 and the near one at 576. The near hill is painted second to
    // overlap the far one.
    c.fillPolygon({{0, h * 0.68f}, {w * 0.3f, h * 0.6f}, {w * 0.65f, h * 0.66f}, {w, h * 0.58f}, {w, h}, {0, h}},
                  rgb(0x5da54b));
    c.fillPolygon({{0, h * 0.8f}, {w * 0.5f, h * 0.74f}, {w, h * 0.78f}, {w, h}, {0, h}}, rgb(0x4a8f3c));
}

// A bow and an arrow through an apple: the game's emblem.
void emblem(Canvas& c, float cx, float cy, float k) {
    // The bow: a limb bent away from the string, drawn as short strokes.
    const float bx = cx + 10 * k, r = 150 * k;
    float px = 0, py = 0;
    for (int i = 0; i <= 24; ++i) {
        // Sweeps 110 degrees in 24 steps, from 125 to 235, centred on 180. The limb is therefore
        // symmetric about cy and reaches its farthest left at cx - 140 * k.
        const float a = (125.0f + 110.0f * float(i) / 24) * 3.14159265f / 180;
        const float x = bx + r * std::cos(a), y = cy + r * std::sin(a);
        // The first pass has no previous point and only stores one, so 25 points give 24 strokes.
        if (i) c.line(px, py, x, y, 14 * k, kWoodDark);
        px = x;
        py = y;
    }
    // Works out the limb's first point again from the same 125 degrees, so a change to the sweep
    // has to be made here too. Both tips share this x, about cx - 76 * k, which makes the string
    // vertical.
    const float endX = bx + r * std::cos(125.0f * 3.14159265f / 180);
    // Unlike endX this is a distance from cy, not a position, so it serves for both the upper and
    // the lower tip.
    const float endY = r * std::sin(125.0f * 3.14159265f / 180);
    c.line(endX, cy - endY, endX, cy + endY, 4 * k, kCream);
    c.fillCircle(cx + 90 * k, cy, 46 * k, kRed);
    c.fillCircle(cx + 76 * k, cy - 14 * k, 12 * k, Rgba{1, 1, 1, 0.35f});
    c.line(cx + 90 * k, cy - 46 * k, cx + 96 * k, cy - 66 * k, 6 * k, kWoodDark);
    // Drawn after the apple and the string so that the shaft passes in front of both. It ends at
    // 200 * k, inside the head, which starts at 190 * k.
    c.line(cx - 120 * k, cy, cx + 200 * k, cy, 7 * k, kWoodDark);
    c.fillPolygon({{cx + 214 * k, cy}, {cx + 190 * k, cy - 12 * k}, {cx + 190 * k, cy + 12 * k}}, rgb(0x6f7378));
    c.fillPolygon({{cx - 120 * k, cy}, {cx - 140 * k, cy - 16 * k}, {cx - 104 * k, cy}}, kRed);
    c.fillPolygon({{cx - 120 * k, cy}, {cx - 140 * k, cy + 16 * k}, {cx - 104 * k, cy}}, kRed);
}

bool splash(const Dir& dir) {
    Canvas c(1280, 720);
    // Back to front: the sky overwrites the whole canvas, so hills, emblem and title must follow
    // it.
    sky(c);
    hills(c);
    emblem(c, 640, 330, 1);
    c.text("FLETCHER", 642, 560, 110, Rgba{0, 0, 0, 0.3f});
    c.text("FLETCHER", 640, 556, 110, kWoodDark);
    return c.writePng(dir / "splash.png");
}

bool startCard(const Dir& dir) {
    Canvas c(960, 300);
    c.fillRoundedRect(8, 14, 944, 280, 60, kShadow);
    c.fillRoundedRect(4, 4, 952, 280, 60, kWoodDark);
    c.fillRoundedRect(16, 16, 928, 256, 50, [&](float, float v) { return mix(kCream, rgb(0xf0dcb4), v); });
    c.text("FLETCHER", 480, 100, 96, kWoodDark);
    c.fillRoundedRect(290, 168, 380, 76, 38, kGreen);  // the game writes its words on the button
    return c.writePng(dir / "ui_start_card.png");
}

bool loadingPicture(const Dir& dir) {
    Canvas c(640, 360, Rgba{0.12f, 0.08f, 0.05f, 0.92f});
    emblem(c, 320, 150, 0.4f);
    return c.writePng(dir / "ui_loading.png");  // "Loading..." is written by the game
}

bool settingsTitle(const Dir& dir) {
    Canvas c(752, 200);
    c.fillRoundedRect(88, 36, 576, 120, 18, kShadow);
    c.fillRoundedRect(84, 28, 584, 120, 18, [&](float, float v) { return mix(rgb(0x5f8fc8), rgb(0x3a6fb0), v); });
    return c.writePng(dir / "settings_title.png");  // the word is the game's
}

// The settings page's board: what the switches do, in words.
bool settingsBoard(const Dir& dir) {
    Canvas c = board(900, 540);
    // The words beside the sound switch and the home button are the game's.
    return c.writePng(dir / "settings_board.png");
}

bool soundSwitch(const Dir& dir, bool on) {
    Canvas c(180, 180);
    roundButton(c, on ? kGreen : rgb(0x8a8f96), on ? kGreenDark : rgb(0x50545a));
    c.fillPolygon({{52, 74}, {72, 74}, {98, 50}, {98, 130}, {72, 106}, {52, 106}}, kCream);
    if (on) {
        // Full rings around x = 104; the patch drawn next hides their part between x = 80 and 102,
        // leaving the arcs on the right as sound waves.
        c.strokeCircle(104, 90, 22, 6, kCream);
        c.strokeCircle(104, 90, 40, 6, kCream);
        c.fillRoundedRect(80, 40, 22, 100, 0, on ? mix(kGreen, rgb(0xffffff), 0.1f) : kCream);
        // The patch also covers the wide end of the speaker, which reaches x = 98, so the same
        // shape is drawn again on top.
        c.fillPolygon({{52, 74}, {72, 74}, {98, 50}, {98, 130}, {72, 106}, {52, 106}}, kCream);
    } else {
        c.line(110, 70, 140, 110, 8, kRed);
        c.line(140, 70, 110, 110, 8, kRed);
    }
    return c.writePng(dir / (on ? "ui_sound_on.png" : "ui_sound_off.png"));
}
// Binds the flag so that both states fit the one-argument table in generateMenuTextures.
bool soundOn(const Dir& d) { return soundSwitch(d, true); }
bool soundOff(const Dir& d) { return soundSwitch(d, false); }

// Painted wood for the title menu's 3D boards and buttons.
bool menuWood(const Dir& dir) {
    Canvas c(256, 128);
    c.shade([](float u, float v, Rgba) {
        // u * 4 spans exactly one noise period of 4, so the grain meets itself at the left and
        // right edges. The base colour shifts with v, so the top and bottom edges differ in tone.
        const float grain = fractalNoise(u * 4, v * 24, 4, 3, 3);
        return mix(mix(kWood, rgb(0xb87a45), v * 0.5f), kWoodDark, grain * 0.4f);
    });
    return c.writePng(dir / "menu_wood.png");
}
}  // namespace

bool generateMenuTextures(const std::filesystem::path& out) {
    const auto dir = out / "textures";
    bool ok = true;
    // Each picture is attempted even after a failure, because fn runs before ok is tested; the
    // result is true only if all were written. The textures folder must already exist, and main
    // creates it.
    for (auto* fn : {splash, startCard, loadingPicture, settingsTitle, settingsBoard, soundOn, soundOff, menuWood})
        ok = fn(dir) && ok;
    return ok;
}

}  // namespace fl::gen
