// A frame of the play scene "InGame" with an arrow in flight: the shooting
// controller, the director and every runtime layer a headless run installs
// (physics, GUI, tweens, animation, audio mixing without a device).
#include <benchmark/benchmark.h>

#include <climits>

#include "app/Backend.h"
#include "app/Options.h"
#include "engine/anim/AnimStateMachine.h"
#include "engine/core/Pointer.h"
#include "engine/core/Runtime.h"
#include "engine/core/RunState.h"
#include "engine/physics/RigidBody.h"
#include "game/menus/MenuManager.h"
#include "game/shooting/GameController.h"
#include "game/state/LevelState.h"
#include "game/state/MenuState.h"
#include "game/state/ShotState.h"
#include "tests/support/TestRuntime.h"

namespace {

// The pointer as the benchmark sets it for the next frame.
class HandPointer : public fl::InputSource {
public:
    enum Next { None, Down, Up } next = None;
    void poll(uint64_t, fl::Pointer& p) override {
        p.position = {640, 420};
        if (next == Down && !p.held) p.wentDown = p.held = true;
        if (next == Up && p.held) {
            p.wentUp = true;
            p.held = false;
        }
        next = None;
    }
};

class Range {
public:
    Range() {
        game::menuState(t_.rt()).classicMode = false;
        fl::app::Options options;
        options.headless = true;
        fl::app::HeadlessBackend backend(60);
        fl::app::installSubsystems(t_.rt(), options, backend);
        t_->setInput(&pointer_);
        t_->store().setInt("Level", 2);
        t_->loadSceneNow("InGame");
        frame();
        hand_ = t_->find("bowarrow1")->getComponent<fl::anim::AnimStateMachine>();
    }
    ~Range() { t_->setInput(nullptr); }

    void frame() { t_->frame(1.0 / 60); }
    void endlessClock() { game::levelState(t_.rt()).time_to_complete = INT_MAX / 2; }

    // Untimed: nock if the hand is lowering, draw, loose.
    void fire() {
        // Never run out of arrows or time while measuring.
        game::shotState(t_.rt()).totalArrows = 1000;
        game::levelState(t_.rt()).time_to_complete = INT_MAX / 2;
        for (int i = 0; i < 400 && !game::shotState(t_.rt()).controller->arrowReady; ++i) {
            if (hand_->currentStateName() == "handDownAnim") pointer_.next = HandPointer::Down;
            frame();
            if (pointer_.next == HandPointer::None && t_->pointer().held) {
                pointer_.next = HandPointer::Up;
                frame();
            }
        }
        pointer_.next = HandPointer::Down;
        frame();
        for (int i = 0; i < 200 && hand_->currentStateName() != "bowShaking"; ++i) frame();
        pointer_.next = HandPointer::Up;
        frame();
    }

    // An arrow is in the air and still fast.
    bool inFlight() {
        fl::SceneObject* a = game::shotState(t_.rt()).shootArrow.get();
        if (!a || a->position().y < 0.3f) return false;
        auto* body = a->getComponent<fl::RigidBody>();
        return body && glm::length(body->velocity()) > 30;
    }

private:
    fl::test::TestRuntime t_;
    HandPointer pointer_;
    fl::anim::AnimStateMachine* hand_ = nullptr;
};

void BM_InGameFrameArrowInFlight(benchmark::State& state) {
    Range range;
    range.fire();
    int64_t timed = 0, shots = 1;
    for (auto _ : state) {
        if (!range.inFlight()) {
            state.PauseTiming();
            range.fire();
            ++shots;
            state.ResumeTiming();
        }
        range.frame();
        ++timed;
    }
    state.counters["shots"] = static_cast<double>(shots);
    state.SetItemsProcessed(timed);
    state.SetLabel("aim: at most 25 us per frame (InGame, arrow in flight, logic + physics + all layers)");
}
BENCHMARK(BM_InGameFrameArrowInFlight)->Unit(benchmark::kMicrosecond);

void BM_InGameFrameAimingNoArrow(benchmark::State& state) {
    Range range;
    range.endlessClock();
    for (auto _ : state) range.frame();
    state.SetLabel("for comparison: InGame frame, bow ready, nothing in flight");
}
BENCHMARK(BM_InGameFrameAimingNoArrow)->Unit(benchmark::kMicrosecond);

}  // namespace
