#include "engine/platform/PointerInput.h"

#include <algorithm>

namespace fl::platform {

// A window size of zero divides by 1 instead. With a 1280x720 window on 2560x1440 pixels, (10, 20)
// becomes (20, 1440 - 1 - 40) = (20, 1399).
Vec2 windowToPixels(float x, float y, const ScreenGeometry& g) {
    const float sx = static_cast<float>(g.drawableWidth) / std::max(1, g.windowWidth);
    const float sy = static_cast<float>(g.drawableHeight) / std::max(1, g.windowHeight);
    return {x * sx, static_cast<float>(g.drawableHeight) - 1.0f - y * sy};
}

void PointerInput::down(const Vec2& p) {
    position_ = p;
    wentDown_ = true;
    held_ = true;
}

void PointerInput::up(const Vec2& p) {
    position_ = p;
    // A lift with nothing held, such as one arriving after release(), raises no edge.
    if (held_) wentUp_ = true;
    held_ = false;
}

// Ends a press as a lift would, so the next poll still reports wentUp, but leaves the position
// where it was.
void PointerInput::release() {
    if (held_) wentUp_ = true;
    held_ = mouseHeld_ = fingerActive_ = false;
    fingers_ = 0;
}

bool PointerInput::handle(const SDL_Event& e, const ScreenGeometry& g) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            touch_ = false;
            mouseHeld_ = true;
            down(windowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), g));
        } else if (mouseHeld_) {
            mouseHeld_ = false;
            up(windowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), g));
        }
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        if (!fingerActive_) position_ = windowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), g);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
        // Normalised 0..1 from the top-left corner; the far edges (1.0) are
        // kept on the last pixel so that an edge touch stays on the screen.
        const float w = static_cast<float>(g.drawableWidth), h = static_cast<float>(g.drawableHeight);
        const Vec2 p{std::clamp(e.tfinger.x * w, 0.0f, w - 1), std::clamp((1.0f - e.tfinger.y) * h, 0.0f, h - 1)};
        if (e.type == SDL_FINGERDOWN) {
            touch_ = true;
            ++fingers_;
            if (!fingerActive_) {
                fingerActive_ = true;
                finger_ = e.tfinger.fingerId;
                down(p);
            } else if (multiTouch_) {
                // Another finger: a new press of the one pointer.
                finger_ = e.tfinger.fingerId;
                down(p);
            }
        } else if (e.type == SDL_FINGERUP) {
            fingers_ = std::max(0, fingers_ - 1);
            if (!fingerActive_) return true;
            // Multi-touch: held while any finger is down. Otherwise the first
            // finger alone ends the press.
            if (multiTouch_ ? fingers_ == 0 : e.tfinger.fingerId == finger_) {
                fingerActive_ = false;
                up(p);
            }
        } else if (fingerActive_ && e.tfinger.fingerId == finger_) {
            position_ = p;
        }
        return true;
    }
    default:
        return false;
    }
}

void PointerInput::poll(uint64_t, Pointer& pointer) {
    multiTouch_ = pointer.multiTouch;
    pointer.position = position_;
    pointer.wentDown = wentDown_;
    pointer.wentUp = wentUp_;
    pointer.held = held_;
    // Only a press of its own says the device: a key or pad pressed since keeps its word.
    if (wentDown_) pointer.device = touch_ ? InputDevice::Touch : InputDevice::Mouse;
    wentDown_ = wentUp_ = false;
}

}  // namespace fl::platform
