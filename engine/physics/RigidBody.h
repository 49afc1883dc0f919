#pragma once
// A rigid body moved by the physics world. Its colliders are those on its
// object and on descendants that have no body of their own. The body's frame
// is its object's world position and rotation.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fl {

namespace physics_detail {
struct World;
struct BodyRec;
}

enum class ForceMode {
    Force,           // acts for exactly one physics step (force x step / mass)
    Impulse,         // changes velocity by impulse / mass at once
    VelocityChange,  // changes velocity at once, whatever the mass
};

class RigidBody : public Component {
public:
    // The fields are read before every physics step, so code may change them
    // at any time (isKinematic switches either way).
    float mass = 1;           // above 0
    bool isKinematic = false; // moved by its object's transform, pushes dynamic bodies
    bool useGravity = true;
    float drag = 0;           // linear: velocity shrinks by 1 / (1 + drag x dt) per step
    float angularDrag = 0.05f;
    bool continuous = true;   // swept collision for fast motion

    static void bind(ClassBinder<RigidBody>& c);
    void created() override;
    std::string massProblem() const;

    // Linear velocity in units per second; angular in radians per second.
    // Non-finite values are refused (logged) and change nothing.
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // force x (1 - d / radius) along the direction from the centre, lowered
    // by upwardsModifier along y, to the body; d is the body's distance from
    // the centre; nothing at d >= radius. A body at the (lowered) centre is
    // pushed straight up.
    void addExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();
    // In the physics world now (live, active object, valid fields).
    bool inWorld() const;

private:
    friend class PhysicsSystem;
    friend struct physics_detail::World;
    physics_detail::BodyRec* rec_ = nullptr;
    // Kept here until the body is in the world, and for forces until the step.
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    Vec3 pendingForce_{0, 0, 0};
    Vec3 pendingTorque_{0, 0, 0};
};

}  // namespace fl
