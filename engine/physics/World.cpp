// The world: made, stepped and cleared; records dropped; the counts.
#include "engine/physics/World.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

namespace fl::physics_detail {

// Runs one physics step and decides what is in the Bullet world. step() syncs the records, hands
// over pending forces, lets Bullet move the bodies, sweeps the fast ones, writes poses back to the
// objects and then handles contacts. The remove functions check an in-world flag, so a repeated
// call does nothing; the drop functions build on them and also destroy the record. Two objects can
// meet only if each one's mask names the other's group, as PairFilter checks along with the
// parenting rules.
int maskFor(int group) {
    switch (group) {
    case kStatic: return kDynamic | kTriggerBody;
    case kDynamic: return kAllGroups;
    case kKinematic: return kDynamic | kTriggerStatic | kTriggerBody;
    case kTriggerStatic: return kDynamic | kKinematic | kTriggerBody;
    case kTriggerBody: return kAllGroups;
    default: return 0;
    }
}

// A trigger riding on a body answers with that body; a static collider has no owner and gives
// null.
BodyRec* ownerOf(const btCollisionObject* obj) {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kBodyRec) return static_cast<BodyRec*>(obj->getUserPointer());
    if (obj->getUserIndex() == kColliderRec) return static_cast<ColliderRec*>(obj->getUserPointer())->owner;
    return nullptr;
}

// Strict: an object is not its own ancestor.
bool isAncestor(const SceneObject* a, const SceneObject* b) {
    for (const SceneObject* p = b->parent(); p; p = p->parent())
        if (p == a) return true;
    return false;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Bullet's default group and mask test is replaced by this callback, so it has to be made
    // here, in both directions.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const BodyRec* a = ownerOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const BodyRec* b = ownerOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    // With no owner on one side, as for static scenery, the masks alone decide.
    if (a && b) {
        if (a == b) return false;
        const SceneObject* oa = &a->comp->object();
        const SceneObject* ob = &b->comp->object();
        if (isAncestor(oa, ob) || isAncestor(ob, oa)) return false;
    }
    return true;
}

btTransform poseOf(const SceneObject& obj) {
    return btTransform(toBt(obj.rotation()), toBt(obj.position()));
}

btTransform colliderPose(const Collider& c) {
    const SceneObject& obj = c.object();
    // The full matrix scales the centre: (0, 1, 0) on an unturned object at the origin with scale
    // 2 lands at (0, 2, 0).
    const Vec3 p = Vec3(obj.localToWorld() * Vec4(c.center, 1.0f));
    return btTransform(toBt(obj.rotation()), toBt(p));
}

void ancestors(const SceneObject& obj, std::vector<const SceneObject*>& out) {
    out.clear();
    for (const SceneObject* p = obj.parent(); p; p = p->parent()) out.push_back(p);
}

// Compares addresses, nearest parent first, without following the stored pointers. A stored chain
// of two against one parent now ends with i at 1, not 2, and so differs.
bool sameChain(const SceneObject& obj, const std::vector<const SceneObject*>& chain) {
    size_t i = 0;
    for (const SceneObject* p = obj.parent(); p; p = p->parent(), ++i)
        if (i >= chain.size() || chain[i] != p) return false;
    return i == chain.size();
}

float dampingFor(float drag) {
    if (drag <= 0) return 0;
    // Bullet multiplies velocity by (1 - damping)^dt, so the wanted factor per step is raised to
    // the number of steps in a second. With drag 1 and a step of 0.02, keep is (1/1.02)^50, about
    // 0.37, and damping about 0.63.
    const double keep = std::pow(1.0 / (1.0 + drag * GameTime::kFixedStep), 1.0 / GameTime::kFixedStep);
    return static_cast<float>(std::clamp(1.0 - keep, 0.0, 1.0));
}

World::World() { makeWorld(); }

World::~World() {
    // Members are destroyed in reverse order, so the records go before the Bullet world and have
    // to be out of it first.
    clearWorld();
    // Components may outlive the world; with a null record the drop functions return at once.
    for (auto& c : colliders) c->comp->rec_ = nullptr;
    for (auto& b : bodies) b->comp->rec_ = nullptr;
    for (auto& j : joints) j->comp->rec_ = nullptr;
}

void World::makeWorld() {
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    dynamics->setGravity(btVector3(0, PhysicsSystem::kGravity, 0));
    // Spares recomputing the bounds of inactive objects on each step; sync() updates those it
    // moves.
    dynamics->setForceUpdateAllAabbs(false);
    // Friction along both tangents: with one, a ragdoll lying on the ground
    // creeps sideways and twitches every half second instead of coming to rest.
    dynamics->getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    dynamics->getPairCache()->setOverlapFilterCallback(&filter);
}

// Takes everything out of the Bullet world (the records stay).
void World::clearWorld() {
    // Joints leave first, since their constraints refer to the bodies.
    for (auto& j : joints) removeJoint(*j);
    for (auto& b : bodies) {
        removeBody(*b);
        // Not live while still wanted is what makes the next restructure() mark the body dirty and
        // add it again.
        b->live = false;
    }
    for (auto& c : colliders) {
        removeObject(*c);
        c->live = false;
        c->owner = nullptr;
    }
    // Owners were cleared without detach(), so the lists are emptied here.
    for (auto& b : bodies) b->triggers.clear();
    touching.clear();
    structureDirty = true;
}

// A fresh Bullet world (a new scene): no state carries over.
void World::reset() {
    clearWorld();
    // The old world refers to the broadphase and solver, so it goes before they are reset for the
    // next one.
    dynamics.reset();
    broadphase.resetPool(&dispatcher);
    solver.reset();
    makeWorld();
}

void World::removeObject(ColliderRec& c) {
    if (c.objectInWorld) dynamics->removeCollisionObject(c.object.get());
    c.objectInWorld = false;
}

void World::removeBody(BodyRec& b) {
    if (!b.inWorld) return;
    // A constraint left behind would still be solved against a body that is no longer simulated.
    for (auto& j : joints)
        if (j->a == &b || j->b == &b) removeJoint(*j);
    dynamics->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void World::removeJoint(JointRec& j) {
    if (j.inWorld) dynamics->removeConstraint(j.constraint.get());
    j.inWorld = false;
}

// A trigger is no part of its body's shape, so it just leaves the list and the body stays in the
// world.
void World::detach(ColliderRec& c) {
    if (c.owner) {
        if (c.trigger) std::erase(c.owner->triggers, &c);
        else {
            // The body's shape holds this collider's shape: out until rebuilt.
            removeBody(*c.owner);
            c.owner->dirty = true;
        }
    }
    removeObject(c);
    c.live = false;
    c.owner = nullptr;
}

void World::dropCollider(Collider& comp) {
    ColliderRec* c = comp.rec_;
    if (!c) return;
    detach(*c);
    comp.rec_ = nullptr;
    // Needed because the record is about to vanish: sync() could find no mismatch on it, and the
    // body it belonged to would stay out of the world.
    structureDirty = true;
    std::erase_if(colliders, [c](auto& p) { return p.get() == c; });
}

void World::dropBody(RigidBody& comp) {
    BodyRec* b = comp.rec_;
    if (!b) return;
    removeBody(*b);
    for (auto& j : joints) {
        if (j->a == b || j->b == b) {
            removeJoint(*j);
            // The constraint refers to the Bullet body destroyed below, so it cannot be kept.
            j->constraint.reset();
            j->a = j->b = nullptr;
        }
    }
    // Clears each pointer to the record before it is erased. On the next pass these colliders may
    // find a body further up, or become static.
    for (auto& c : colliders)
        if (c->owner == b) detach(*c);
    comp.rec_ = nullptr;
    structureDirty = true;
    std::erase_if(bodies, [b](auto& p) { return p.get() == b; });
}

void World::dropJoint(Joint& comp) {
    JointRec* j = comp.rec_;
    if (!j) return;
    removeJoint(*j);
    comp.rec_ = nullptr;
    std::erase_if(joints, [j](auto& p) { return p.get() == j; });
}

void World::countStats() {
    stats.bodies = stats.colliders = stats.joints = 0;
    for (auto& b : bodies) stats.bodies += b->inWorld;
    // Counted by live, since a body's solids have no world object of their own.
    for (auto& c : colliders) stats.colliders += c->live;
    for (auto& j : joints) stats.joints += j->inWorld;
}

void World::step(double dt) {
    sync();
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        RigidBody& k = *b.comp;
        if (b.inWorld && !b.kinematic) {
            if (k.pendingForce_ != Vec3(0)) {
                b.body->applyCentralForce(toBt(k.pendingForce_));
                // A sleeping body would not respond to the force.
                b.body->activate(true);
            }
            if (k.pendingTorque_ != Vec3(0)) {
                b.body->applyTorque(toBt(k.pendingTorque_));
                b.body->activate(true);
            }
        }
        // Cleared for kinematic and absent bodies too, so forces do not pile up and burst out
        // later.
        k.pendingForce_ = k.pendingTorque_ = Vec3(0);
        if (b.inWorld) {
            // sweep() measures the step's motion from here, so it is taken after sync() has placed
            // the body and before Bullet moves it.
            b.start = b.body->getWorldTransform();
            b.startVelocity = b.body->getLinearVelocity();
        }
    }
    // With 0 substeps Bullet advances by exactly dt, without saving up or interpolating time.
    dynamics->stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
    ++stats.steps;

    sweptContacts.clear();
    // Sweeps come before the poses are written, as one may pull its body back to the point of
    // impact.
    for (auto& bp : bodies)
        if (bp->inWorld && !bp->kinematic && bp->comp->continuous && bp->body->isActive()) sweep(*bp);

    // Dynamic bodies carry their objects, parents before children so that
    // a body nested under another keeps its own world pose.
    // (The body's place in the list keeps the order among equals, so the
    // sort needs no buffer of its own.)
    moved.clear();
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        if (!b.inWorld || b.kinematic || !b.body->isActive()) continue;
        int depth = 0;
        for (const SceneObject* p = b.comp->object().parent(); p; p = p->parent()) ++depth;
        moved.push_back({depth, static_cast<int>(moved.size()), &b});
    }
    std::sort(moved.begin(), moved.end(), [](const MovedBody& x, const MovedBody& y) {
        return x.depth != y.depth ? x.depth < y.depth : x.order < y.order;
    });
    for (auto& [depth, order, b] : moved) {
        SceneObject& obj = b->comp->object();
        const btTransform& t = b->body->getWorldTransform();
        obj.setWorldPose(fromBt(t.getOrigin()), fromBt(t.getRotation()));
    }
    // Read once all poses are written, so the next sync() does not mistake them for moves by code.
    for (auto& [depth, order, b] : moved) b->version = b->comp->object().transformVersion();
    gatherContacts();
    deliver();
}

}  // namespace fl::physics_detail
