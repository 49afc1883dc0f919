/*
 * Each frame moves this object part of the way toward a point offset from the loose arrow, then
 * turns it to face the arrow. The arrow is looked up by name at the start and again in any frame
 * where the handle is empty, so it may appear later than this component.
 */
#include "game/apple/RagdollCam.h"

#include <algorithm>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "game/state/SavedKeys.h"

namespace game {

namespace {
constexpr float kSideOffset = 25;  // the camera watches from 25 units toward the player
}

void RagdollCam::bind(fl::ClassBinder<RagdollCam>& c) {
    c.field("lookAtPos", &RagdollCam::lookAtPos);
    c.field("AdjustZ", &RagdollCam::AdjustZ);
    c.field("AdjustY", &RagdollCam::AdjustY);
    c.op("FindTarget", &RagdollCam::FindTarget);
}

float RagdollCam::rateFor(int level) { return level > 10 ? 1.45f : 0.55f; }

void RagdollCam::started() { FindTarget(); }

void RagdollCam::FindTarget() {
    if (fl::SceneObject* arrow = runtime().find("arrMe(Clone)")) lookAtPos = arrow;
}

void RagdollCam::update() {
    if (!lookAtPos) {
        FindTarget();
        return;
    }
    fl::Runtime& rt = runtime();
    const float rate = rateFor(rt.store().getInt(saved::kLevel));
    const fl::Vec3 target = lookAtPos->position();
    const fl::Vec3 goal = target - fl::Vec3(kSideOffset, 0, 0);
    // The clamp keeps a long frame from overshooting: at rate 1.45 a 0.1 s frame covers 0.145 of
    // the gap, and a 1 s frame lands on the goal.
    const float f = std::clamp(rt.time().deltaTime * rate, 0.0f, 1.0f);
    const fl::Vec3 from = object().position();
    object().setPosition(from + (goal - from) * f);
    object().lookAt(target);
}

}  // namespace game

using game::RagdollCam;
FLETCHER_COMPONENT(RagdollCam)
