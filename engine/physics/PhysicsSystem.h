#pragma once
// The physics layer on Bullet: one world per loaded scene, stepped at the
// runtime's fixed step. After each step it writes dynamic bodies back to
// their objects and delivers trigger and collision enter events (each
// beginning pair once, to the components of both sides). Presses on
// colliders are the press system's (engine/input), through raycast().
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"

namespace fl {

class Collider;
class RigidBody;
class Joint;

namespace physics_detail {
struct World;
}

struct RaycastHit {
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;  // the body moving the collider, if any
    SceneObject* object = nullptr;   // the body's object, else the collider's
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
};

struct PhysicsStats {
    uint64_t steps = 0;
    int bodies = 0;        // rigid bodies in the world
    int colliders = 0;     // colliders in the world
    int joints = 0;
    uint64_t sweeps = 0;   // swept tests of fast bodies so far
    uint64_t rejected = 0; // non-finite inputs refused so far
};

class PhysicsSystem : public Subsystem {
public:
    static constexpr float kGravity = -9.81f;

    PhysicsSystem();
    ~PhysicsSystem() override;

    // The physics layer of a runtime (nullptr when none is installed).
    static PhysicsSystem* of(Runtime& rt);

    // Nearest hit only (triggers included), any length when maxDistance is
    // infinite. Reads the world as the objects stand now.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kUnlimited);

    const PhysicsStats& stats() const;

    // Subsystem hooks.
    void fixedStep(Runtime& rt, double dt) override;
    void sceneLoaded(Runtime& rt, Scene& scene) override;
    void sceneUnloading(Runtime& rt, Scene& scene) override;
    void activationChanged(Runtime& rt, SceneObject& obj, bool active) override;
    void objectDestroying(Runtime& rt, SceneObject& obj) override;
    void componentDestroying(Runtime& rt, Component& c) override;

    // Called by the components' created hooks.
    void add(Collider& c);
    void add(RigidBody& b);
    void add(Joint& j);
    // Refused input (non-finite force or velocity); counted and logged.
    void reject(const char* what, const SceneObject& obj);

    static constexpr float kUnlimited = 1e30f;

private:
    std::unique_ptr<physics_detail::World> world_;
};

}  // namespace fl
