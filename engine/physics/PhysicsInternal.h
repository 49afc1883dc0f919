#pragma once
// Private to engine/physics: the records that tie components to Bullet
// objects, and the world that owns them.
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/Bullet.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsSystem.h"

namespace fl {
class Collider;
class RigidBody;
class Joint;
class SceneObject;
}  // namespace fl

namespace fl::physics_detail {

// Collision groups. Who meets whom: dynamic bodies meet everything; triggers
// meet anything that has a rigid body; static and kinematic solids do not
// meet each other (nothing would move).
enum Group : int {
    kStatic = 1,
    kDynamic = 2,
    kKinematic = 4,
    kTriggerStatic = 8,
    kTriggerBody = 16,
    kAllGroups = 31,
};
int maskFor(int group);

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline bool isFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

enum RecKind : int { kColliderRec = 1, kBodyRec = 2 };

struct BodyRec;

struct ColliderRec {
    uint32_t id = 0;
    Collider* comp = nullptr;
    bool live = false;       // in the world, alone or inside its owner's shape
    bool trigger = false;
    bool invalid = false;    // shape fields refused (logged)
    BodyRec* owner = nullptr;
    std::vector<const SceneObject*> chain;  // ancestors when ownership was decided
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionObject> object;  // static solids and triggers: their own world object
    bool objectInWorld = false;
    btTransform local = btTransform::getIdentity();  // in the owner's frame
    float inscribed = 0;                              // radius of a sphere that fits inside
    uint64_t version = 0;                             // object transform version last pushed
};

struct BodyRec {
    uint32_t id = 0;
    RigidBody* comp = nullptr;
    bool live = false;
    bool inWorld = false;
    bool dirty = true;
    bool invalid = false;
    bool kinematic = false;
    bool built = false;
    float mass = 1, drag = 0, angularDrag = 0;
    bool gravity = true;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;
    std::vector<ColliderRec*> solids;    // in compound child order
    std::vector<ColliderRec*> triggers;  // own world objects following the body
    bool single = false;                 // the body uses solids[0]'s shape directly
    float ccdRadius = 0;
    uint64_t version = 0;
    std::vector<const SceneObject*> chain;
    btTransform start = btTransform::getIdentity();
    btVector3 startVelocity{0, 0, 0};
};

struct JointRec {
    Joint* comp = nullptr;
    bool invalid = false;
    bool inWorld = false;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    bool framed = false;
    btTransform frameA = btTransform::getIdentity(), frameB = btTransform::getIdentity();
};

}  // namespace fl::physics_detail
