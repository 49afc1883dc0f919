#pragma once
// What the main loop needs from the platform: window events, frame pacing,
// presentation and screenshots. Headless runs use a backend without any.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Options.h"
#include "engine/platform/Gamepads.h"

namespace fl {
class Runtime;
class InputSource;
}

namespace fl::app {

class Backend {
public:
    virtual ~Backend() = default;
    // Handles window events; false once the player closed the game.
    virtual bool pump(Runtime& rt) = 0;
    // Real seconds the next frame covers; 0 while suspended (minimised or
    // unfocused): the game does not advance.
    virtual double nextFrameDuration() = 0;
    virtual void present(Runtime& rt) {}
    virtual bool screenshot(Runtime& rt, const std::string& path) { return false; }
    // The pointer's source; nullptr leaves input to a script.
    virtual InputSource* input() { return nullptr; }
    // The desktop keys pressed since the last call ("escape", "p", "m", "f11", "f12").
    virtual std::vector<std::string> takeKeys() { return {}; }
    virtual void toggleFullscreen(Runtime& rt) {}
    // The keys and pad controls held now for aiming (none without a window).
    virtual platform::HeldControls heldControls() { return {}; }
    // The 3D view's share of the screen: fixed, or following the frame budget.
    virtual void setRenderQuality(float scale, bool automatic) {}
    // The player chose this quality: kept with the window's memory, if it keeps one.
    virtual void rememberQuality(const std::string& quality) {}
    // The process ends soon after this backend: what only the system takes
    // back then anyway (a GL context, a window) may be left to it.
    virtual void processEnding() {}
};

// No window; with pads, SDL's controller events alone are read (a script's
// virtual pad comes through them), as a window reads them.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(int fps, bool pads = false);
    bool pump(Runtime& rt) override;
    double nextFrameDuration() override { return frame_; }
    std::vector<std::string> takeKeys() override { return std::exchange(keys_, {}); }
    platform::HeldControls heldControls() override { return pads_ ? pads_->held() : platform::HeldControls{}; }

private:
    double frame_;
    std::unique_ptr<platform::Gamepads> pads_;
    std::vector<std::string> keys_;
};

// The windowed backend (SDL2 and OpenGL); nullptr with a log line when no
// window can be opened.
std::unique_ptr<Backend> makeWindowedBackend(const Options& options, Runtime& rt);

// Adds the runtime layers (physics, tweens, animation, audio, rendering) that
// this build has, for a headless or a windowed run.
void installSubsystems(Runtime& rt, const Options& options, Backend& backend);

}  // namespace fl::app
