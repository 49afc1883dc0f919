/*
 * Reads the body's velocity each frame, adds an impulse along it when it is slow, then reads the
 * velocity again and reshapes it if z lies strictly between -1 and 1.
 */
#include "game/apple/RayCollide.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"

namespace game {

void RayCollide::bind(fl::ClassBinder<RayCollide>& c) {}

fl::Vec3 RayCollide::unstall(const fl::Vec3& v) {
    // For example (7, 7, 0.5) becomes (7, 2, 5), while a z of exactly 1 or -1 passes unchanged.
    if (v.z > -1 && v.z < 1) return {v.x, v.y / 3.5f, v.z * 10};
    return v;
}

void RayCollide::update() {
    auto* body = getComponent<fl::RigidBody>();
    if (!body) return;
    const fl::Vec3 v = body->velocity();
    const float speed = glm::length(v);
    // A speed of 0 gives no direction to push along and would divide by zero.
    if (speed <= 10 && speed > 0) body->addForce(v / speed * 10.0f, fl::ForceMode::Impulse);
    const fl::Vec3 now = body->velocity();
    // A body at rest is left alone (setting a velocity would wake it).
    if (now.z > -1 && now.z < 1 && now != fl::Vec3(0)) body->setVelocity(unstall(now));
}

}  // namespace game

using game::RayCollide;
FLETCHER_COMPONENT(RayCollide)
