#pragma once
// Game controllers as the desktop keys they stand for: A confirms (Enter),
// B goes back (Esc), Start pauses (P). Pads are opened as they are plugged
// in and closed as they go; with no controller support there are none.
#include <map>
#include <optional>
#include <string>

#include <SDL.h>

namespace fl::platform {

class Gamepads {
public:
    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // The key an event stands for, if it is a controller's press; pads
    // coming and going are taken care of here.
    std::optional<std::string> handle(const SDL_Event& e);

    // The key a controller button stands for, if any.
    static std::optional<std::string> keyFor(Uint8 button);

private:
    bool started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

}  // namespace fl::platform
