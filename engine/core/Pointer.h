#pragma once
// The touch input read as one pointer: screen pixels from the bottom-left
// corner, y up, and three facts about this frame.
#include "engine/core/Math.h"

namespace fl {

// What the player last pressed with: hints name its buttons.
enum class InputDevice { Mouse, Touch, Keys, Pad };

struct Pointer {
    Vec2 position{0, 0};
    bool wentDown = false;  // pressed in this frame
    bool wentUp = false;    // released in this frame
    bool held = false;      // down now
    bool multiTouch = true; // play scenes switch it off: only the first finger counts
    InputDevice device = InputDevice::Mouse;  // the last press's (set by whatever saw it)
};

// Feeds the pointer once a frame (a script in headless runs, SDL otherwise).
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void poll(uint64_t frame, Pointer& pointer) = 0;
};

}  // namespace fl
