#include "game/shooting/ArrowFlight.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "game/shooting/LiveArrows.h"
#include "game/state/ShotState.h"

namespace game {

namespace {
// The arrow's centre to where its tip is buried: its half length (0.45)
// less a few centimetres in.
constexpr float kTipInSurface = 0.38f;
constexpr float kSurfaceSearch = 0.5f;   // how far out from the contact the surface is looked for
constexpr float kSteepestGraze = 0.42f;  // sine of the least angle it stands into a surface (25 degrees)
}  // namespace

void ArrowFlight::bind(fl::ClassBinder<ArrowFlight>&) {}

void ArrowFlight::collisionEntered(const fl::Collision& collision) {
    if (struck_ || !arrows::isShotArrow(object())) return;
    struck_ = true;
    struckFrame_ = runtime().time().frameCount;
    struckAt_ = collision.point;
    if (glm::dot(collision.normal, collision.normal) > 1e-6f) struckNormal_ = glm::normalize(collision.normal);
}

// Judged a frame after the strike: whatever scores an arrow (a target, a
// jar) takes it off the live arrows as it strikes, whichever of the two
// hears of the contact first.
void ArrowFlight::update() {
    fl::Runtime& rt = runtime();
    if (!struck_ || judged_ || rt.time().frameCount <= struckFrame_) return;
    judged_ = true;
    const auto& live = shotState(rt).Arrows;
    const bool scored =
        std::none_of(live.begin(), live.end(), [&](const fl::Handle<fl::SceneObject>& h) { return h.get() == &object(); });
    if (scored) return;
    // The contact lies a little inside what was struck: back onto its surface.
    if (fl::PhysicsSystem* physics = fl::PhysicsSystem::of(rt)) {
        if (auto hit = physics->raycast(fl::Ray{struckAt_ + struckNormal_ * kSurfaceSearch, -struckNormal_},
                                        kSurfaceSearch * 2);
            hit && hit->object != &object())
            struckAt_ = hit->point;
    }
    // The mark lies on what was struck: the ground, or a fence's face.
    rt.instantiate(kMissMark, struckAt_, glm::rotation(fl::Vec3{0, 1, 0}, struckNormal_));
    // It sticks where it struck, its tip in the surface, instead of skidding
    // on or through it at the speed of the shot.
    if (auto* body = getComponent<fl::RigidBody>()) {
        const fl::Vec3 v = body->velocity();
        fl::Vec3 along = glm::dot(v, v) > 1e-6f ? glm::normalize(v) : object().forward();
        // A grazing shot is stood up a little, so what sticks out is seen.
        const fl::Vec3 into = -struckNormal_;
        if (glm::dot(along, into) < kSteepestGraze) {
            const fl::Vec3 flat = along - into * glm::dot(along, into);
            if (glm::dot(flat, flat) > 1e-6f)
                along = glm::normalize(glm::normalize(flat) * std::sqrt(1 - kSteepestGraze * kSteepestGraze) +
                                       into * kSteepestGraze);
        }
        body->isKinematic = true;
        body->setVelocity({0, 0, 0});
        object().setRotation(fl::lookRotation(along));
        object().setPosition(struckAt_ - along * kTipInSurface);
    }
}

}  // namespace game

using game::ArrowFlight;
FLETCHER_COMPONENT(ArrowFlight)
