#include "engine/platform/Gamepads.h"

namespace fl::platform {

Gamepads::Gamepads() { started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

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
    default: return std::nullopt;
    }
}

std::optional<std::string> Gamepads::handle(const SDL_Event& e) {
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
        return keyFor(e.cbutton.button);
    default:
        return std::nullopt;
    }
}

}  // namespace fl::platform
