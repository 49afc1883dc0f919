#pragma once
// The desktop keys, from the window or from an input file: Esc or P pauses
// play and closes the pause pop-up, Esc on a menu goes back a page (a tap on
// its home button), Enter presses the button play waits on (classic mode's
// next distance), F11 switches fullscreen, M switches the sound, F12 writes
// a screenshot under the pictures folder and says where.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Pointer.h"

namespace fl {
class Runtime;
}

namespace fl::app {

class Backend;

// Taps the pointer once, where a key asked: down in one frame, up in the next.
class TapInjector : public InputSource {
public:
    void tap(const Vec2& at) { pending_ = at; }
    void poll(uint64_t frame, Pointer& pointer) override;

private:
    std::optional<Vec2> pending_;
    bool lifting_ = false;
};

void applyKey(const std::string& key, Runtime& rt, Backend& backend, TapInjector& taps);

// A shared result: a screenshot of the frame just drawn into the pictures
// folder, the line on the clipboard, and a notice of both.
void shareResult(const std::string& text, Runtime& rt, Backend& backend);

// A display option the game asked for: "fullscreen" (switch) or "quality"
// ("auto", or the 3D view's share of the screen, "1" to "0.5").
void applyDisplayCall(const std::string& name, const std::string& arg, Runtime& rt, Backend& backend);

// Where F12 puts screenshots: $XDG_PICTURES_DIR, ~/Pictures when it exists,
// else the data folder ($XDG_DATA_HOME/fletcher/screenshots).
std::string screenshotFolder();

}  // namespace fl::app
