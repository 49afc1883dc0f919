/*
 * Holds a body's motion state and passes it to Bullet once the body is in the world. Until then
 * velocity_ and angularVelocity_ answer the getters; afterwards Bullet's values do. Impulses and
 * velocity changes act at once through the two setters, while plain forces and torques add up in
 * the pending fields for the step. Non-finite input is turned away before it changes anything and
 * is reported through PhysicsSystem::reject.
 */
#include "engine/physics/RigidBody.h"

#include <cmath>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsInternal.h"

namespace fl {

using namespace physics_detail;

void RigidBody::bind(ClassBinder<RigidBody>& c) {
    c.field("mass", &RigidBody::mass);
    c.field("isKinematic", &RigidBody::isKinematic);
    c.field("useGravity", &RigidBody::useGravity);
    c.field("drag", &RigidBody::drag);
    c.field("angularDrag", &RigidBody::angularDrag);
    c.field("continuous", &RigidBody::continuous);
    c.check("mass", &RigidBody::massProblem);
    c.check("drag", &RigidBody::massProblem);
    c.check("angularDrag", &RigidBody::massProblem);
}


void RigidBody::created() {
    if (PhysicsSystem* p = PhysicsSystem::of(runtime())) p->add(*this);
}

// Shared by the binder's checks on three fields and by PhysicsSystem::add. The isfinite tests are
// needed beside the comparisons, because NaN <= 0 and NaN < 0 are both false.
std::string RigidBody::massProblem() const {
    // Kinematic bodies too: code may make any body dynamic at run time.
    if (!std::isfinite(mass) || mass <= 0) return "a rigid body needs a mass above 0";
    if (!std::isfinite(drag) || drag < 0 || !std::isfinite(angularDrag) || angularDrag < 0)
        return "drag and angularDrag cannot be negative";
    return {};
}

bool RigidBody::inWorld() const { return rec_ && rec_->inWorld; }

Vec3 RigidBody::velocity() const { return inWorld() ? fromBt(rec_->body->getLinearVelocity()) : velocity_; }

Vec3 RigidBody::angularVelocity() const {
    return inWorld() ? fromBt(rec_->body->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setVelocity(const Vec3& v) {
    if (!isFinite(v)) {
        if (PhysicsSystem* p = PhysicsSystem::of(runtime())) p->reject("velocity", object());
        return;
    }
    velocity_ = v;
    if (inWorld()) {
        rec_->body->setLinearVelocity(toBt(v));
        // Bullet does not move a sleeping body, so a new velocity has to wake it. Setting zero
        // leaves a resting body asleep.
        if (v != Vec3(0)) rec_->body->activate(true);
    }
}

void RigidBody::setAngularVelocity(const Vec3& w) {
    if (!isFinite(w)) {
        if (PhysicsSystem* p = PhysicsSystem::of(runtime())) p->reject("angular velocity", object());
        return;
    }
    angularVelocity_ = w;
    if (inWorld()) {
        rec_->body->setAngularVelocity(toBt(w));
        if (w != Vec3(0)) rec_->body->activate(true);
    }
}

void RigidBody::addForce(const Vec3& f, ForceMode mode) {
    if (!isFinite(f)) {
        if (PhysicsSystem* p = PhysicsSystem::of(runtime())) p->reject("force", object());
        return;
    }
    switch (mode) {
    case ForceMode::Force: pendingForce_ += f; break;
    // Starts from velocity() and not velocity_, which is out of date once Bullet moves the body.
    // An impulse of (0, 6, 0) on mass 2 adds (0, 3, 0).
    case ForceMode::Impulse: setVelocity(velocity() + f / mass); break;
    case ForceMode::VelocityChange: setVelocity(velocity() + f); break;
    }
}

void RigidBody::addTorque(const Vec3& t, ForceMode mode) {
    if (!isFinite(t)) {
        if (PhysicsSystem* p = PhysicsSystem::of(runtime())) p->reject("torque", object());
        return;
    }
    if (mode == ForceMode::Force) {
        pendingTorque_ += t;
        return;
    }
    // Impulses through the inverse inertia when the body is built; before
    // that, as if it were a unit sphere of its mass.
    Vec3 dw = t;
    if (mode == ForceMode::Impulse) {
        // The fallback is a solid sphere's inertia, 2/5 x mass x r squared, with r = 0.5. Mass 2
        // gives 0.2, so an angular impulse of 1 adds 5 radians per second.
        if (inWorld()) dw = fromBt(rec_->body->getInvInertiaTensorWorld() * toBt(t));
        else dw = t / (0.4f * mass * 0.25f);
    }
    setAngularVelocity(angularVelocity() + dw);
}

void RigidBody::addExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(force) || !isFinite(centre) || !std::isfinite(radius) || !std::isfinite(upwardsModifier)) {
        if (PhysicsSystem* p = PhysicsSystem::of(runtime())) p->reject("explosion", object());
        return;
    }
    const Vec3 pos = object().position();
    const float d = glm::length(pos - centre);
    // Also returns for a zero or negative radius, as d is never below 0, so the division by radius
    // further down is always by a positive number.
    if (!(d < radius)) return;
    // Only the direction uses the lowered centre; the falloff keeps d from the real one. With
    // centre (0, 0, 0), modifier 1, radius 4 and force 100, a body at (1, 0, 0) is pushed along
    // (1, 1, 0) normalized with strength 75.
    const Vec3 from = centre - Vec3(0, upwardsModifier, 0);
    Vec3 dir = pos - from;
    const float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : kUp;
    addForce(dir * (force * (1.0f - d / radius)), mode);
}

// A body outside the world counts as awake.
bool RigidBody::isSleeping() const { return inWorld() && !rec_->body->isActive(); }

void RigidBody::wakeUp() {
    if (inWorld()) rec_->body->activate(true);
}

}  // namespace fl

using fl::RigidBody;
FLETCHER_COMPONENT(RigidBody)
