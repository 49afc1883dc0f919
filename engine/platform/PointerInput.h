#pragma once
// SDL mouse and touch events become the game's one pointer: mouse button 0
// (the left button) and the first finger, in drawable pixels from the
// bottom-left corner, y up. Touches come once: the mouse events SDL makes
// up from a touch, and the touch events it makes up from the mouse, are
// dropped. With multi-touch off only the first finger counts until it lifts.
#include <SDL.h>

#include "engine/core/Pointer.h"

namespace fl::platform {

struct ScreenGeometry {
    int windowWidth = 1280, windowHeight = 720;      // SDL window coordinates
    int drawableWidth = 1280, drawableHeight = 720;  // pixels
};

class PointerInput : public InputSource {
public:
    // Takes one SDL event; returns true when it concerned the pointer.
    bool handle(const SDL_Event& e, const ScreenGeometry& g);
    // Copies this frame's facts into the pointer and starts a new frame.
    void poll(uint64_t frame, Pointer& pointer) override;

    // The game switches multi-touch on or off through the pointer; poll
    // reads it back from there.
    bool multiTouch() const { return multiTouch_; }
    int fingersDown() const { return fingers_; }
    // Forgets held state (focus lost while pressed).
    void release();

private:
    void down(const Vec2& p);
    void up(const Vec2& p);
    Vec2 position_{0, 0};
    bool wentDown_ = false, wentUp_ = false, held_ = false;
    bool mouseHeld_ = false;
    bool fingerActive_ = false;
    bool touch_ = false;  // the last press was a finger's
    SDL_FingerID finger_ = 0;
    int fingers_ = 0;
    bool multiTouch_ = true;
};

// Window coordinates (origin top-left) to drawable pixels (origin bottom-left).
Vec2 windowToPixels(float x, float y, const ScreenGeometry& g);

}  // namespace fl::platform
