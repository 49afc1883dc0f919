#include "game/apple/FaceReaction.h"

#include <algorithm>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/state/ShotState.h"

namespace game {

namespace {
constexpr float kEaseIn = 12, kEaseOut = 3;  // per second: quick to start, slow to calm
}

void FaceReaction::bind(fl::ClassBinder<FaceReaction>& c) { c.field("struck", &FaceReaction::struck); }

void FaceReaction::started() {
    for (auto [part, name] : {std::pair{&smile_, "smile"}, {&browR_, "browR"}, {&browL_, "browL"}})
        if (fl::SceneObject* o = object().findChild(name)) {
            part->object = o;
            part->position = o->localPosition();
            part->scale = o->localScale();
        }
    if (struck) startle_ = 1;
    pose(startle_);
}

void FaceReaction::update() {
    fl::Runtime& rt = runtime();
    const float dt = rt.time().deltaTime;
    if (fl::SceneObject* arrow = shotState(rt).shootArrow.get()) {
        // Only an arrow on the move: one stuck in the ground beside him is no fright.
        const fl::Vec3 at = arrow->position();
        const bool moving = arrow != lastArrow_ || glm::length(at - lastAt_) > 0.01f;
        lastArrow_ = arrow;
        lastAt_ = at;
        // The head's middle is the skull's, a little above the bone.
        const fl::Vec3 head = object().position() + object().up() * 0.1f;
        if (moving && glm::length(at - head) < kNear) hold_ = kStartled;
    }
    if (struck) hold_ = kStartled;
    hold_ = std::max(0.0f, hold_ - dt);
    const float goal = hold_ > 0 ? 1.0f : 0.0f;
    const float rate = goal > startle_ ? kEaseIn : kEaseOut;
    startle_ += (goal - startle_) * std::clamp(dt * rate, 0.0f, 1.0f);
    pose(startle_);
}

void FaceReaction::pose(float amount) {
    // The mouth, a capsule lying across the face, rounds into an open "O":
    // thicker across its axis, shorter along it.
    if (fl::SceneObject* s = smile_.object.get()) {
        const fl::Vec3 open{smile_.scale.x * 1.7f, smile_.scale.y * 0.46f, smile_.scale.z};
        s->setLocalScale(glm::mix(smile_.scale, open, amount));
        s->setLocalPosition(smile_.position + fl::Vec3(0, -0.008f, 0) * amount);
    }
    for (Part* brow : {&browR_, &browL_})
        if (fl::SceneObject* b = brow->object.get()) b->setLocalPosition(brow->position + fl::Vec3(0, 0.018f, 0) * amount);
}

}  // namespace game

using game::FaceReaction;
FLETCHER_COMPONENT(FaceReaction)
