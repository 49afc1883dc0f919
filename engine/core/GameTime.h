#pragma once
// Game time: advances by frame duration times the time scale. At time scale 0
// nothing scaled moves: timed calls, routines, physics and tweens wait.
#include <cstdint>

namespace fl {

struct GameTime {
    static constexpr double kFixedStep = 0.02;   // physics step, scaled seconds
    static constexpr int kMaxStepsPerFrame = 8;  // a long stall drops time rather than spiralling

    double time = 0;           // scaled seconds since the run started
    double unscaledTime = 0;
    float deltaTime = 0;       // scaled duration of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    uint64_t frameCount = 0;   // frames begun, the first is 1
    double fixedAccumulator = 0;

    void beginFrame(double frameDuration) {
        ++frameCount;
        unscaledDeltaTime = static_cast<float>(frameDuration);
        unscaledTime += frameDuration;
        const double scaled = frameDuration * static_cast<double>(timeScale);
        deltaTime = static_cast<float>(scaled);
        time += scaled;
        fixedAccumulator += scaled;
    }

    // How many fixed steps this frame owes; consumes them from the accumulator.
    int takeFixedSteps() {
        int steps = 0;
        while (fixedAccumulator >= kFixedStep - 1e-9 && steps < kMaxStepsPerFrame) {
            fixedAccumulator -= kFixedStep;
            ++steps;
        }
        if (steps == kMaxStepsPerFrame && fixedAccumulator > kFixedStep) fixedAccumulator = 0;
        return steps;
    }
};

}  // namespace fl
