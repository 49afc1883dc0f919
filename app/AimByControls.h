#pragma once
// Keyboard and gamepad aiming, as the pointer a player would use: holding
// Space (or a pad's A or right trigger) presses at the middle of the screen,
// the arrow keys (or the left stick, the D-pad) drag from there, and letting
// go releases, so a shot is the same gesture a finger makes. Only while play
// is going on; a recording keeps the pointer it made.
#include <cstdint>
#include <functional>

#include "engine/core/Pointer.h"
#include "engine/platform/Gamepads.h"

namespace fl::app {

class AimByControls : public InputSource {
public:
    static constexpr float kPixelsPerFrame = 6;  // a full push, at 720 pixels high

    AimByControls(std::function<platform::HeldControls(uint64_t frame)> held, std::function<bool()> inPlay,
                  std::function<Vec2()> screen)
        : held_(std::move(held)), inPlay_(std::move(inPlay)), screen_(std::move(screen)) {}
    void poll(uint64_t frame, Pointer& pointer) override;

private:
    std::function<platform::HeldControls(uint64_t frame)> held_;
    std::function<bool()> inPlay_;
    std::function<Vec2()> screen_;
    bool drawing_ = false;
    Vec2 at_{0, 0};
};

}  // namespace fl::app
