/*
 * Publishes a joint's settings by name, registers the joint with the runtime's physics layer on
 * creation, and checks its two ends. bodyProblem serves both the binder's check on connectedBody
 * and PhysicsSystem::add, where a problem marks the record invalid so that no constraint is built.
 */
#include "engine/physics/Joint.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

namespace fl {

void Joint::bind(ClassBinder<Joint>& c) {
    c.field("type", &Joint::type);
    c.field("connectedBody", &Joint::connectedBody);
    c.field("anchor", &Joint::anchor);
    c.field("axis", &Joint::axis);
    c.field("swingAxis", &Joint::swingAxis);
    c.field("swingLimit1", &Joint::swingLimit1);
    c.field("swingLimit2", &Joint::swingLimit2);
    c.field("twistLimit", &Joint::twistLimit);
    c.field("lowLimit", &Joint::lowLimit);
    c.field("highLimit", &Joint::highLimit);
    c.field("enableCollision", &Joint::enableCollision);
    c.check("connectedBody", &Joint::bodyProblem);
}

void Joint::created() {
    if (PhysicsSystem* p = PhysicsSystem::of(runtime())) p->add(*this);
}

std::string Joint::bodyProblem() const {
    if (!object().getComponent<RigidBody>()) return "the joint's own object has no RigidBody";
    // The own body is known to exist here, so an unset connectedBody cannot match it and a joint
    // to the world passes.
    if (connectedBody.get() == object().getComponent<RigidBody>()) return "a joint cannot connect a body to itself";
    return {};
}

}  // namespace fl

using fl::Joint;
FLETCHER_COMPONENT(Joint)
