/*
 * Copies the pose of appleRe onto its own object, position first and then rotation; without a
 * target the object stays where it is.
 */
#include "game/apple/AnimationRecorder.h"

#include "engine/core/ClassBinder.h"

namespace game {

void AnimationRecorder::bind(fl::ClassBinder<AnimationRecorder>& c) { c.field("appleRe", &AnimationRecorder::appleRe); }

void AnimationRecorder::follow() {
    if (!appleRe) return;
    object().setPosition(appleRe->position());
    object().setRotation(appleRe->rotation());
}

}  // namespace game

using game::AnimationRecorder;
FLETCHER_COMPONENT(AnimationRecorder)
