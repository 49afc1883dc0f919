/*
 * Turns SDL controller input into the game's terms along two paths. Events go through handle,
 * which opens and closes pads, marks the pad as the pointer's device and maps a button press to a
 * key name. Held state is polled instead: held reads the pads that handle has stored in pads_ and
 * folds them into one aim with combined. A pad therefore adds nothing to held until its added
 * event has been handled.
 */
#include "engine/platform/Gamepads.h"

#include <algorithm>
#include <cmath>

namespace fl::platform {

Gamepads::Gamepads() { started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

// Pads are closed while the subsystem still runs. SDL counts subsystem starts, so only a
// successful one is given back.
Gamepads::~Gamepads() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::optional<std::string> Gamepads::keyFor(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "enter";
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK: return "escape";
    case SDL_CONTROLLER_BUTTON_START: return "p";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "right";
    default: return std::nullopt;
    }
}

namespace {
constexpr float kDeadZone = 0.2f;
}

HeldControls combined(HeldControls a, const HeldControls& b) {
    a.x = std::clamp(a.x + b.x, -1.0f, 1.0f);
    a.y = std::clamp(a.y + b.y, -1.0f, 1.0f);
    a.draw = a.draw || b.draw;
    return a;
}

HeldControls Gamepads::held() const {
    HeldControls h;
    for (const auto& entry : pads_) {
        SDL_GameController* pad = entry.second;
        const auto axis = [pad](SDL_GameControllerAxis a) {
            return static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
        };
        const auto button = [pad](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(pad, b) != 0; };
        // SDL's stick y grows downward, so it is negated to make up positive.
        float x = axis(SDL_CONTROLLER_AXIS_LEFTX), y = -axis(SDL_CONTROLLER_AXIS_LEFTY);
        if (std::abs(x) < kDeadZone) x = 0;
        if (std::abs(y) < kDeadZone) y = 0;
        x += (button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ? 1.0f : 0.0f) - (button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) ? 1.0f : 0.0f);
        y += (button(SDL_CONTROLLER_BUTTON_DPAD_UP) ? 1.0f : 0.0f) - (button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) ? 1.0f : 0.0f);
        // The D-pad is added after the dead zone, so x can leave the range: stick 0.5 with D-pad
        // right gives 1.5, which combined cuts to 1.
        h = combined(h, {x, y, button(SDL_CONTROLLER_BUTTON_A) || axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0.5f});
    }
    return h;
}

bool Gamepads::isPadEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: return true;
    default: return false;
    }
}

std::optional<std::string> Gamepads::handle(const SDL_Event& e, Pointer& pointer) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // The added event carries the device index; later ones the instance id.
        if (started_)
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        return std::nullopt;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
        }
        return std::nullopt;
    case SDL_CONTROLLERBUTTONDOWN:
        pointer.device = InputDevice::Pad;
        return keyFor(e.cbutton.button);
    case SDL_CONTROLLERAXISMOTION:
        // Stick drift must not take over the pointer: 6553 is ignored, 6554 counts. Triggers are
        // axes too, so a light pull switches the device before held reports a draw.
        if (std::abs(e.caxis.value) > kDeadZone * 32767) pointer.device = InputDevice::Pad;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

}  // namespace fl::platform
