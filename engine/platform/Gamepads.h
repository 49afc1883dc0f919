#pragma once
// Game controllers as the desktop keys they stand for: A confirms (Enter),
// B goes back (Esc), Start pauses (P), the D-pad is the arrow keys. Pads are opened as they are plugged
// in and closed as they go; with no controller support there are none.
#include <map>
#include <optional>
#include <string>

#include <SDL.h>

#include "engine/core/Pointer.h"

namespace fl::platform {

// What is held down this frame for aiming: the aim's push (-1 to 1 on each
// axis, x right, y up) and whether the bow is drawn.
struct HeldControls {
    float x = 0, y = 0;
    bool draw = false;
};

// Two sources held at once: their pushes added (within -1 to 1), either drawing.
HeldControls combined(HeldControls a, const HeldControls& b);

class Gamepads {
public:
    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Whether the event is a controller's (its coming and going, a button, a stick).
    static bool isPadEvent(const SDL_Event& e);
    // The key an event stands for, if it is a controller's press; pads
    // coming and going are taken care of here. A press or a push of a stick
    // makes the pad the pointer's last device.
    std::optional<std::string> handle(const SDL_Event& e, Pointer& pointer);

    // The key a controller button stands for, if any.
    static std::optional<std::string> keyFor(Uint8 button);

    // The open pads' aim: the left stick (past a small dead zone) or the
    // D-pad, and A or the right trigger held to draw.
    HeldControls held() const;

private:
    bool started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

}  // namespace fl::platform
