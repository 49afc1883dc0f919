#pragma once
// A built-in player for the apple scenes. It plays through the pointer alone,
// as a person would: it taps the first-level help and classic mode's next
// button, presses, drags until the aim sends the arrow into the next apple it
// can see (or into the character, in miss mode), holds the drawn bow until the
// aim settles, lets go and waits for the next arrow. It stops the run after a
// win or a loss.
#include <cstdint>
#include <optional>
#include <vector>

#include "app/autoplay/PlayView.h"
#include "engine/core/Math.h"
#include "engine/core/Pointer.h"

namespace fl {
class Runtime;
class SceneObject;
}

namespace fl::app {

class Autoplayer : public InputSource {
public:
    enum class Aim { Apples, Character };
    // quitAfterResult: end the run 3 s after the win or loss shows (runs
    // without a frame limit); otherwise the result stays on screen.
    Autoplayer(Runtime& rt, Aim aim, bool quitAfterResult)
        : rt_(rt), view_(rt), aim_(aim), quitAfterResult_(quitAfterResult) {}

    void poll(uint64_t frame, Pointer& pointer) override;

    // The aim point that sends an arrow from the bow into `target`, given the
    // camera's rest position; exposed for tests.
    std::optional<Vec3> solveAim(const Vec3& target) const;

private:
    enum class Phase { Waiting, Drawing, Loosed, Finished };

    void tap(Pointer& pointer, const Vec2& at);
    bool handleScreens(Pointer& pointer);
    const SceneObject* chooseTarget() const;
    Vec3 leadTarget(const SceneObject& target);
    int applesShot() const;
    bool nearAMiss(const Vec3& at) const;

    Runtime& rt_;
    PlayView view_;
    Aim aim_;
    Phase phase_ = Phase::Waiting;
    int waitFrames_ = 0;
    int heldFrames_ = 0;
    double finishedAt_ = 0;  // unscaled seconds
    bool quitAfterResult_;
    // The play scene it plays: the load in which it first found a shooting
    // controller. It does not play any scene loaded after that one.
    uint64_t playLoad_ = 0;
    bool tapPending_ = false;
    Vec2 tapAt_{0, 0};
    // The target being aimed at and its last two positions, to lead it.
    const SceneObject* target_ = nullptr;
    Vec3 lastTargetPos_{0, 0, 0};
    Vec3 targetVelocity_{0, 0, 0};
    Vec3 targetAccel_{0, 0, 0};
    int trackedFrames_ = 0;
    // The aim solved in the last drawing frame, and for which target.
    const SceneObject* aimTarget_ = nullptr;
    Vec3 lastAim_{0, 0, 0};
    bool haveLast_ = false;
    // Where the targets stood when shots missed, and the hit count when the
    // last arrow left: an apple that vanishes there (passed to the other
    // hand) is not shot there again, as a person learns the rhythm.
    std::vector<Vec3> missedAt_;
    Vec3 loosedAt_{0, 0, 0};
    int shotBeforeLoose_ = 0;
};

}  // namespace fl::app
