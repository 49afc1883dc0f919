/*
 * Turns held keys and pad controls into a pointer gesture over successive polls, with at_ carrying
 * the position between them.
 */
#include "app/AimByControls.h"

#include <algorithm>

namespace fl::app {

void AimByControls::poll(uint64_t frame, Pointer& pointer) {
    const platform::HeldControls h = held_(frame);
    const Vec2 screen = screen_();
    if (!drawing_) {
        // Play is tested only here, so a draw under way still gets its release.
        if (!h.draw || !inPlay_() || pointer.held) return;
        drawing_ = true;
        at_ = screen * 0.5f;
        pointer.position = at_;
        pointer.wentDown = true;
        pointer.held = true;
        return;
    }
    if (h.draw) {
        // Full push: 6 pixels up to 720 high, 12 at 1440.
        const float step = kPixelsPerFrame * std::max(1.0f, screen.y / 720);
        at_ += Vec2{h.x, h.y} * step;
        at_ = glm::clamp(at_, Vec2{0, 0}, screen - Vec2{1, 1});
        pointer.position = at_;
        pointer.held = true;
        return;
    }
    drawing_ = false;
    pointer.position = at_;
    pointer.wentUp = true;
    pointer.held = false;
}

}  // namespace fl::app
