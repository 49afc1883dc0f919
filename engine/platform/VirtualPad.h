#pragma once
// A game controller SDL itself makes up (its virtual joystick): scripted runs
// and tests press its buttons and push its stick, and the game reads it
// through the same controller events and state as a pad in the hand.
// Needs SDL's controller subsystem started (Gamepads starts it).
#include <SDL.h>

namespace fl::platform {

class VirtualPad {
public:
    VirtualPad() = default;
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // Plugged in: SDL announces it at its next event pump. False (and
    // nothing plugged) when SDL has no virtual joysticks to give.
    bool plug();
    void unplug();
    bool plugged() const { return joystick_ != nullptr; }

    void setButton(SDL_GameControllerButton button, bool down);
    // -1 to 1; the stick's y is up, as the player pushes it.
    void setStick(float x, float y);
    void setRightTrigger(float amount);  // 0 to 1

private:
    void setAxis(SDL_GameControllerAxis axis, float value);
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace fl::platform
