/*
 * Ties components to the physics world. Each add overload makes one record, owned by the world,
 * and points the component's rec_ at it; scene unloading and component destruction hand the
 * component to the matching drop call. Adding a collider or body, or a change of activation, just
 * sets structureDirty and rebuilds nothing here. Steps and raycasts pass straight to the world.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/World.h"

namespace fl {

using namespace physics_detail;

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<World>()) {}
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::of(Runtime& rt) { return rt.subsystem<PhysicsSystem>(); }

// The reference is to the world's own struct, so a caller comparing two moments must copy it.
const PhysicsStats& PhysicsSystem::stats() const {
    world_->countStats();
    return world_->stats;
}

void PhysicsSystem::add(Collider& c) {
    if (c.rec_) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->id = world_->nextId++;
    rec->comp = &c;
    // The record sits on the heap, so this pointer survives the vector growing.
    c.rec_ = rec.get();
    world_->colliders.push_back(std::move(rec));
    world_->structureDirty = true;
}

void PhysicsSystem::add(RigidBody& b) {
    if (b.rec_) return;
    auto rec = std::make_unique<BodyRec>();
    rec->id = world_->nextId++;
    rec->comp = &b;
    if (const std::string p = b.massProblem(); !p.empty()) {
        log::error("rigid body on \"", b.object().path(), "\": ", p, "; it stays out of physics");
        // The record is kept even when refused, so rec_ is set and another add neither checks nor
        // logs again.
        rec->invalid = true;
    }
    b.rec_ = rec.get();
    world_->bodies.push_back(std::move(rec));
    world_->structureDirty = true;
}

void PhysicsSystem::add(Joint& j) {
    if (j.rec_) return;
    auto rec = std::make_unique<JointRec>();
    rec->comp = &j;
    const std::string p = j.bodyProblem();
    if (!p.empty()) {
        log::error("joint on \"", j.object().path(), "\": ", p, "; it stays out of physics");
        rec->invalid = true;
    }
    j.rec_ = rec.get();
    world_->joints.push_back(std::move(rec));
}

// This just counts and logs; the caller must itself drop the refused value.
void PhysicsSystem::reject(const char* what, const SceneObject& obj) {
    ++world_->stats.rejected;
    log::warn("physics: refused a non-finite ", what, " on \"", obj.path(), "\"");
}

void PhysicsSystem::fixedStep(Runtime& rt, double dt) { world_->step(dt); }

std::optional<RaycastHit> PhysicsSystem::raycast(const Ray& ray, float maxDistance) {
    return world_->raycast(ray, maxDistance);
}

void PhysicsSystem::sceneLoaded(Runtime& rt, Scene& scene) { world_->reset(); }

void PhysicsSystem::sceneUnloading(Runtime& rt, Scene& scene) {
    // The scene's records go in one sweep; its objects follow.
    std::vector<Joint*> joints;
    std::vector<Collider*> colliders;
    std::vector<RigidBody*> bodies;
    // Pointers are gathered first so that no drop can alter a list while it is being walked.
    for (auto& j : world_->joints)
        if (&j->comp->object().scene() == &scene) joints.push_back(j->comp);
    for (auto& c : world_->colliders)
        if (&c->comp->object().scene() == &scene) colliders.push_back(c->comp);
    for (auto& b : world_->bodies)
        if (&b->comp->object().scene() == &scene) bodies.push_back(b->comp);
    // Joints go first because a Bullet constraint refers to its bodies, then colliders, while the
    // BodyRec that owner points to still exists.
    for (Joint* j : joints) world_->dropJoint(*j);
    for (Collider* c : colliders) world_->dropCollider(*c);
    for (RigidBody* b : bodies) world_->dropBody(*b);
}

void PhysicsSystem::activationChanged(Runtime& rt, SceneObject& obj, bool active) {
    world_->structureDirty = true;
}

void PhysicsSystem::objectDestroying(Runtime& rt, SceneObject& obj) {}

void PhysicsSystem::componentDestroying(Runtime& rt, Component& c) {
    // Other component types match no cast and are ignored.
    if (auto* col = dynamic_cast<Collider*>(&c)) world_->dropCollider(*col);
    else if (auto* body = dynamic_cast<RigidBody*>(&c)) world_->dropBody(*body);
    else if (auto* joint = dynamic_cast<Joint*>(&c)) world_->dropJoint(*joint);
}

}  // namespace fl
