#pragma once
// Private to engine/physics: the Bullet world behind PhysicsSystem and the
// records that tie components to it. Its work is spread by job:
//   World.cpp      making, stepping and clearing the world; dropping records
//   Shapes.cpp     a collider's Bullet shape
//   Structure.cpp  which body moves which collider; building bodies; reading
//                  the components and objects before a step
//   Joints.cpp     constraints between bodies
//   Sweep.cpp      the swept motion of fast bodies
//   Contacts.cpp   touching pairs and their enter events
//   Raycast.cpp    ray queries
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsInternal.h"

namespace fl {
class Component;
class Runtime;
struct Ray;
}  // namespace fl

namespace fl::physics_detail {

BodyRec* ownerOf(const btCollisionObject* obj);
bool isAncestor(const SceneObject* a, const SceneObject* b);
btTransform poseOf(const SceneObject& obj);
// The collider's own frame: its object's rotation at the scaled centre offset.
btTransform colliderPose(const Collider& c);
void ancestors(const SceneObject& obj, std::vector<const SceneObject*>& out);
bool sameChain(const SceneObject& obj, const std::vector<const SceneObject*>& chain);
// Bullet's damping is a fraction lost per second; drag here is the fraction
// form 1 / (1 + drag x dt) per step of the fixed length.
float dampingFor(float drag);
inline uint64_t pairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

// A body does not meet its own colliders, nor a body it is parented under
// (an arrow stuck in a limb must not push the limb).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct Contact {
    uint64_t key;
    ColliderRec* a;  // lower id
    ColliderRec* b;
    Vec3 point;
    Vec3 normalOnB;  // from b toward a
};

// Bullet's default pools hold 4,096 contact manifolds and 4,096 pair
// algorithms, 4.4 MiB written through at start; a play scene has tens of
// touching pairs. Past the pools Bullet allocates from the heap.
inline btDefaultCollisionConstructionInfo collisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

struct World {
    btDefaultCollisionConfiguration config{collisionPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<std::unique_ptr<JointRec>> joints;
    std::unordered_map<const SceneObject*, BodyRec*> bodyAt;  // live bodies by object
    uint32_t nextId = 1;
    bool structureDirty = false;
    std::vector<uint64_t> touching;  // sorted pair keys after the last step
    std::vector<Contact> contacts;   // scratch
    std::vector<Contact> sweptContacts;  // found by this step's sweeps
    struct MovedBody {
        int depth, order;
        BodyRec* body;
    };
    std::vector<MovedBody> moved;  // scratch
    PhysicsStats stats;

    World();
    ~World();

    // World.cpp
    void makeWorld();
    // Takes everything out of the Bullet world (the records stay).
    void clearWorld();
    // A fresh Bullet world (a new scene): no state carries over.
    void reset();
    void step(double dt);
    void removeObject(ColliderRec& c);
    void removeBody(BodyRec& b);
    void removeJoint(JointRec& j);
    void detach(ColliderRec& c);
    void dropCollider(Collider& comp);
    void dropBody(RigidBody& comp);
    void dropJoint(Joint& comp);
    void countStats();

    // Shapes.cpp: the collider's Bullet shape at its object's current scale.
    bool buildShape(ColliderRec& c, bool onBody);

    // Structure.cpp
    BodyRec* findOwner(const SceneObject& obj) const;
    static bool wanted(const Component& c);
    void restructure();
    void rebuildBody(BodyRec& b);
    void applyParams(BodyRec& b);
    // Reads every record's component and object: liveness, kinematic flags,
    // parameters, and the transforms that code, tweens or animation moved.
    void sync();

    // Joints.cpp
    void syncJoints();
    // Joint frames in each body's frame, so both meet at the anchor now.
    void frame(JointRec& j, BodyRec& a, BodyRec* b);
    std::unique_ptr<btTypedConstraint> makeConstraint(JointRec& j);

    // Sweep.cpp
    void sweep(BodyRec& b);

    // Contacts.cpp
    ColliderRec* colliderOf(const btCollisionObject* obj, int index) const;
    void addContact(ColliderRec* a, ColliderRec* b, const Vec3& point, Vec3 normalOnB);
    void gatherContacts();
    void deliver();

    // Raycast.cpp: nearest hit only.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance);
};

}  // namespace fl::physics_detail
