/*
 * Plays the script's pad lines on one virtual controller that lives as long as the object. Each
 * apply call first releases what the last call pressed, then takes the frame's lines in the order
 * the script gives them. It counts calls, not time, so it is meant to run once per frame.
 */
#include "app/ScriptedPad.h"

#include <map>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace fl::app {

namespace {
const std::map<std::string, SDL_GameControllerButton>& buttons() {
    static const std::map<std::string, SDL_GameControllerButton> names = {
        {"a", SDL_CONTROLLER_BUTTON_A},          {"b", SDL_CONTROLLER_BUTTON_B},
        {"back", SDL_CONTROLLER_BUTTON_BACK},    {"start", SDL_CONTROLLER_BUTTON_START},
        {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},   {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT}, {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT}};
    return names;
}

void plugIn(platform::VirtualPad& pad) {
    if (!pad.plug()) log::warn("input script: no virtual game controller to be had (", SDL_GetError(), "); its pad lines do nothing");
}
}  // namespace

ScriptedPad::ScriptedPad() { plugIn(pad_); }

// A name that is neither "rt" nor in the table does nothing, without a warning.
void ScriptedPad::set(const std::string& button, bool down) {
    if (button == "rt") return pad_.setRightTrigger(down ? 1.0f : 0.0f);
    if (auto it = buttons().find(button); it != buttons().end()) pad_.setButton(it->second, down);
}

void ScriptedPad::apply(uint64_t frame, const InputScript& script) {
    // Releasing first lets a button pressed in two successive frames go up and down again, not
    // stay held.
    for (const std::string& b : std::exchange(letGoNext_, {})) set(b, false);
    for (const ScriptEvent& e : script.padAt(frame)) {
        if (e.file == "plug") plugIn(pad_);
        else if (e.file == "unplug") pad_.unplug();
        else if (e.file == "stick") pad_.setStick(e.x, e.y);
        else {
            set(e.button, e.file != "release");
            if (e.file == "press") letGoNext_.push_back(e.button);
        }
    }
}

}  // namespace fl::app
