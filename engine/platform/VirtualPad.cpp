#include "engine/platform/VirtualPad.h"

#include <algorithm>
#include <cmath>

namespace fl::platform {

bool VirtualPad::plug() {
    if (joystick_) return true;
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) return false;
    // Opened here too (SDL counts the openings): its state can only be set through a handle.
    joystick_ = SDL_JoystickOpen(device);
    if (!joystick_) {
        SDL_JoystickDetachVirtual(device);
    }
    return joystick_ != nullptr;
}

void VirtualPad::unplug() {
    if (!joystick_) return;
    // The device index moves as other pads come and go: found again by the handle.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

void VirtualPad::setButton(SDL_GameControllerButton button, bool down) {
    if (joystick_) SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
}

void VirtualPad::setAxis(SDL_GameControllerAxis axis, float value) {
    if (!joystick_) return;
    const float v = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(std::lround(v * 32767)));
}

void VirtualPad::setStick(float x, float y) {
    setAxis(SDL_CONTROLLER_AXIS_LEFTX, x);
    setAxis(SDL_CONTROLLER_AXIS_LEFTY, -y);  // SDL's y grows downwards
}

void VirtualPad::setRightTrigger(float amount) { setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, amount); }

}  // namespace fl::platform
