/*
 * Gives the object's rigid body one starting velocity and then leaves it alone; without a body it
 * does nothing.
 */
#include "game/range/LaunchForward.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"

namespace game {

void LaunchForward::bind(fl::ClassBinder<LaunchForward>& c) {
    c.field("speed", &LaunchForward::speed);
    c.field("lift", &LaunchForward::lift);
}

void LaunchForward::started() {
    // The lift is along world y, whichever way the object faces.
    if (auto* body = object().getComponent<fl::RigidBody>())
        body->setVelocity(object().forward() * speed + fl::Vec3(0, lift, 0));
}

}  // namespace game

using game::LaunchForward;
FLETCHER_COMPONENT(LaunchForward)
