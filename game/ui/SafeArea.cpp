/*
 * Computes head-up sizes and positions in pixels, then stores positions as fractions of the
 * screen.
 */
#include "game/ui/SafeArea.h"

#include <algorithm>

#include "engine/ui/ScreenImage.h"

namespace game::safe_area {

namespace {
constexpr float kWidestHud = 16.0f / 9.0f;
}

float hudWidth(int screenWidth, int screenHeight) {
    // A 2400 x 1080 screen gives 1920, while 720 x 1280 keeps its 720.
    return std::min(static_cast<float>(screenWidth), static_cast<float>(screenHeight) * kWidestHud);
}

void anchor(fl::ScreenImage& image, float w, float h, float ax, float ay, float margin, int screenWidth,
            int screenHeight) {
    const float W = static_cast<float>(std::max(1, screenWidth)), H = static_cast<float>(std::max(1, screenHeight));
    // ax 0: left edge at margin; 1: right edge at W - margin; 0.5: centred.
    const float x = ax * (W - w) + (1 - 2 * ax) * margin;
    // The margin's sign flips with the side: with H 720, h 100, margin 20 and ay 1, y is 620 - 20
    // = 600, and at 0.5 the margin cancels out.
    const float y = ay * (H - h) + (1 - 2 * ay) * margin;
    image.inset = {0, 0, w, h};
    image.position = {x / W, y / H, image.position.z};
}

}  // namespace game::safe_area
