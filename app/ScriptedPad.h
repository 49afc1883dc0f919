#pragma once
// A script's pad lines played on SDL's virtual controller: plugged in as the
// run starts, so that it is open before the first press, then pressed,
// held, pushed, unplugged and plugged again as the lines say. The game
// reads it as it reads a pad in the hand.
#include <cstdint>
#include <vector>

#include "app/InputScript.h"
#include "engine/platform/VirtualPad.h"

namespace fl::app {

class ScriptedPad {
public:
    ScriptedPad();
    // The lines due in this frame, before its events are pumped.
    void apply(uint64_t frame, const InputScript& script);

private:
    void set(const std::string& button, bool down);
    platform::VirtualPad pad_;
    std::vector<std::string> letGoNext_;  // pressed in the last frame
};

}  // namespace fl::app
