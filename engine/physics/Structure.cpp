// Which body moves which collider, building each body, and reading the
// components and objects before a step.
#include "engine/physics/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace fl::physics_detail {

// Keeps the Bullet world in line with the components. sync() compares records with their
// components and, where liveness, kinematic or trigger flags or a collider's parents differ, has
// restructure() redo who owns what. That pass fills bodyAt with live bodies, lets findOwner()
// climb from a collider's object to the nearest one, and ends in rebuildBody() for bodies marked
// dirty. Mass, damping and moved objects are then handled in place, with a stored transform
// version telling whether an object has moved since it was last read.
BodyRec* World::findOwner(const SceneObject& obj) const {
    for (const SceneObject* o = &obj; o; o = o->parent()) {
        auto it = bodyAt.find(o);
        if (it != bodyAt.end()) return it->second;
    }
    return nullptr;
}

// sync() and restructure() both ask this, so a change the one notices is a change the other acts
// on.
bool World::wanted(const Component& c) { return c.hasCreated() && c.isActiveAndEnabled(); }

void World::restructure() {
    structureDirty = false;
    // Bodies first: colliders attach to the nearest live one.
    bodyAt.clear();
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        const bool want = !b.invalid && wanted(*b.comp);
        if (!want && b.live) {
            // Only leaves the world: the Bullet body is kept, so one enabled again goes on with
            // the velocities rebuildBody() reads back from it.
            removeBody(b);
            b.live = false;
        } else if (want && !b.live) {
            b.live = true;
            b.dirty = true;
        }
        if (b.live && b.kinematic != b.comp->isKinematic) b.dirty = true;
        // emplace keeps the first entry, so when two live bodies share an object, the earlier
        // record gets the colliders.
        if (b.live) bodyAt.emplace(&b.comp->object(), &b);
    }
    for (auto& cp : colliders) {
        ColliderRec& c = *cp;
        const SceneObject& obj = c.comp->object();
        const bool want = !c.invalid && wanted(*c.comp);
        BodyRec* owner = want ? findOwner(obj) : nullptr;
        const bool trigger = c.comp->isTrigger;
        // The chain counts even when the owner is the same: a collider moved from one limb to
        // another under one body needs a new offset. An unwanted collider has no chain worth
        // comparing.
        if (c.live == want && c.owner == owner && c.trigger == trigger && (!want || sameChain(obj, c.chain)))
            continue;
        // Also marks the former owner dirty if this was one of its solids, so the last loop
        // rebuilds that body without it.
        detach(c);
        if (!want) continue;
        // The record stays not live, so while it is still wanted sync() sees the mismatch and asks
        // for another pass.
        if (!c.shape && !buildShape(c, owner != nullptr)) continue;
        if (owner && !trigger && c.mesh) {
            // Built as a mesh for scenery; a body needs the hull.
            if (!buildShape(c, true)) continue;
        }
        c.live = true;
        c.owner = owner;
        c.trigger = trigger;
        ancestors(obj, c.chain);
        // A body's solid gets no world object of its own; its shape goes into the body's in
        // rebuildBody().
        if (owner && !trigger) {
            owner->dirty = true;
            continue;
        }
        // Its own world object: a static solid, or a trigger (following its owner, if any).
        if (!c.object) {
            c.object = std::make_unique<btCollisionObject>();
            c.object->setUserPointer(&c);
            // ownerOf() reads this index to know which record type the user pointer holds.
            c.object->setUserIndex(kColliderRec);
        }
        c.object->setCollisionShape(c.shape.get());
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        c.object->setCollisionFlags(flags);
        c.object->setWorldTransform(colliderPose(*c.comp));
        // Bullet skips a pair when neither side is active. A static object marked asleep thus
        // costs nothing under a sleeping body, while a trigger riding on a body has to stay awake.
        c.object->forceActivationState(owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        // Owned solids have left the loop by now, so an owner here means a trigger on a body.
        const int group = owner ? kTriggerBody : trigger ? kTriggerStatic : kStatic;
        if (owner) {
            // Both poses come from objects, not from the Bullet body, which sync() may not yet
            // have moved to its object's new place.
            c.local = poseOf(owner->comp->object()).inverse() * colliderPose(*c.comp);
            owner->triggers.push_back(&c);
        }
        dynamics->addCollisionObject(c.object.get(), group, maskFor(group));
        c.objectInWorld = true;
        c.version = obj.transformVersion();
    }
    // Runs after every collider is attached, so a body that gained five of them is built once.
    for (auto& bp : bodies)
        if (bp->live && bp->dirty) rebuildBody(*bp);
}

// Builds the Bullet body, or refits the existing one, from its live solid colliders. It leaves the
// world first, since group and mask are given on adding; that takes its joints out too, and sync()
// calls syncJoints() afterwards.
void World::rebuildBody(BodyRec& b) {
    b.dirty = false;
    const bool wasBuilt = b.built;
    btVector3 v = toBt(b.comp->velocity_), w = toBt(b.comp->angularVelocity_);
    // The component's velocities serve only the first build. Later the body's own are carried
    // over, so gaining a collider in flight does not stop it.
    if (b.built) {
        v = b.body->getLinearVelocity();
        w = b.body->getAngularVelocity();
    }
    removeBody(b);
    const SceneObject& obj = b.comp->object();
    const btTransform pose = poseOf(obj);
    const btTransform toBody = pose.inverse();

    b.solids.clear();
    for (auto& c : colliders)
        if (c->live && c->owner == &b && !c->trigger) b.solids.push_back(c.get());

    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    b.ccdRadius = 0;
    for (ColliderRec* c : b.solids) {
        c->local = toBody * colliderPose(*c->comp);
        // The smallest inscribed radius wins, with 0 meaning none yet: 0.3 and 0.05 give 0.05, and
        // sweep() then acts once a step moves the body further than that.
        b.ccdRadius = b.ccdRadius == 0 ? c->inscribed : std::min(b.ccdRadius, c->inscribed);
    }
    b.single = false;
    if (b.solids.size() == 1) {
        const btTransform& l = b.solids[0]->local;
        // One centred, unturned collider: the body takes its shape as is, with
        // no compound around it (the tolerance must be one a float can hold).
        b.single = l.getOrigin().length2() < 1e-12f && std::abs(l.getRotation().getW()) > 1 - 1e-6f;
    }
    if (b.single) {
        shape = b.solids[0]->shape.get();
    } else if (!b.solids.empty()) {
        compound = std::make_unique<btCompoundShape>(b.solids.size() > 4);
        for (ColliderRec* c : b.solids) compound->addChildShape(c->local, c->shape.get());
        shape = compound.get();
    } else {
        // Bullet needs some shape to work out inertia. With no contact response and an empty mask
        // below, this sphere meets nothing.
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.05f);
        shape = b.placeholder.get();
    }

    b.kinematic = b.comp->isKinematic;
    b.mass = b.comp->mass;
    // Written as a negation so that NaN is caught too.
    if (!(b.mass > 0) || !std::isfinite(b.mass)) {
        log::error("rigid body on \"", obj.path(), "\": mass ", b.mass, " is not above 0; using 1");
        b.mass = 1;
    }
    const float mass = b.kinematic ? 0.0f : b.mass;
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(kBodyRec);
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, inertia);
        b.body->updateInertiaTensor();
    }
    // The old compound is freed here, after the body has been given its new shape.
    b.compound = std::move(compound);
    b.body->setFriction(0.6f);
    b.body->setRestitution(0.0f);

    // The body is reused, so flags from its previous kind are cleared before the current ones are
    // set.
    int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT &
                ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.solids.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.body->setCollisionFlags(flags);
    applyParams(b);

    b.body->setWorldTransform(pose);
    // With both poses equal, Bullet sees no motion between them and derives no false velocity for
    // a kinematic body.
    b.body->setInterpolationWorldTransform(pose);
    if (b.kinematic) {
        b.body->forceActivationState(DISABLE_DEACTIVATION);
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        b.body->forceActivationState(ACTIVE_TAG);
        b.body->setDeactivationTime(0);
        b.body->setLinearVelocity(v);
        b.body->setAngularVelocity(w);
    }
    b.body->setInterpolationLinearVelocity(b.body->getLinearVelocity());
    b.body->setInterpolationAngularVelocity(b.body->getAngularVelocity());
    // Fast motion is this layer's own sweep of the real shapes (see sweep()).
    // Bullet's continuous collision would clamp a single-shape body by a
    // sphere at its centre first, leaving a long arrow's tip through a thin
    // wall, and it does nothing for compounds; it stays off for all.
    b.body->setCcdMotionThreshold(0);
    b.body->setCcdSweptSphereRadius(0);
    const int group = b.kinematic ? kKinematic : kDynamic;
    dynamics->addRigidBody(b.body.get(), group, b.solids.empty() ? 0 : maskFor(group));
    b.inWorld = true;
    b.built = true;
    // Keeps sync() from taking this placement for a move by code.
    b.version = obj.transformVersion();
    ancestors(obj, b.chain);
    for (ColliderRec* t : b.triggers) t->local = toBody * colliderPose(*t->comp);
    (void)wasBuilt;
}

void World::applyParams(BodyRec& b) {
    const RigidBody& k = *b.comp;
    b.gravity = k.useGravity;
    b.drag = k.drag;
    b.angularDrag = k.angularDrag;
    int flags = b.body->getFlags();
    // Zero gravity alone would not last: Bullet gives a dynamic body the world's gravity when it
    // is added, unless this flag is set.
    if (b.gravity) flags &= ~BT_DISABLE_WORLD_GRAVITY;
    else flags |= BT_DISABLE_WORLD_GRAVITY;
    b.body->setFlags(flags);
    b.body->setGravity(b.gravity ? dynamics->getGravity() : btVector3(0, 0, 0));
    b.body->setDamping(dampingFor(std::max(0.0f, b.drag)), dampingFor(std::max(0.0f, b.angularDrag)));
}

// Reads every record's component and object: liveness, kinematic flags,
// parameters, and the transforms that code, tweens or animation moved.
void World::sync() {
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        const bool want = !b.invalid && wanted(*b.comp);
        if (want != b.live) structureDirty = true;
        else if (b.live && b.kinematic != b.comp->isKinematic) structureDirty = true;
        else if (b.live && b.inWorld && !sameChain(b.comp->object(), b.chain)) {
            // Reparented: broadphase pairs are filtered afresh.
            ancestors(b.comp->object(), b.chain);
            // A new parent changes which bodies PairFilter lets meet, not what this body is made
            // of, so this alone asks for no rebuild.
            dynamics->getPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(), &dispatcher);
        }
    }
    for (auto& cp : colliders) {
        ColliderRec& c = *cp;
        const bool want = !c.invalid && wanted(*c.comp);
        if (want != c.live || (c.live && (c.trigger != c.comp->isTrigger || !sameChain(c.comp->object(), c.chain))))
            structureDirty = true;
    }
    // Comes before the loops below, which rely on inWorld and the trigger lists, and before the
    // joints, which a rebuild takes out of the world.
    if (structureDirty) restructure();
    syncJoints();

    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        if (!b.inWorld) continue;
        const RigidBody& k = *b.comp;
        // A mass that is not above 0 or not finite is passed over and the last good one stays. A
        // kinematic body keeps Bullet mass 0 until a switch to dynamic rebuilds it.
        if (!b.kinematic && k.mass != b.mass && k.mass > 0 && std::isfinite(k.mass)) {
            b.mass = k.mass;
            btVector3 inertia(0, 0, 0);
            b.body->getCollisionShape()->calculateLocalInertia(b.mass, inertia);
            b.body->setMassProps(b.mass, inertia);
            b.body->updateInertiaTensor();
        }
        if (k.useGravity != b.gravity || k.drag != b.drag || k.angularDrag != b.angularDrag) applyParams(b);
        const SceneObject& obj = k.object();
        const uint64_t v = obj.transformVersion();
        // step() stores the version after writing poses, so its own writes do not count as moves
        // here.
        if (v != b.version) {
            // Moved by code (or with its parent): the body goes there.
            const btTransform pose = poseOf(obj);
            b.body->setWorldTransform(pose);
            // A kinematic body keeps its old interpolation pose, from which Bullet derives its
            // velocity: 0.1 units in a 0.02 s step is 5 units per second. For a dynamic body the
            // move is a jump, so both poses change and it is woken.
            if (!b.kinematic) {
                b.body->setInterpolationWorldTransform(pose);
                b.body->activate(true);
            }
            b.version = v;
            if (b.body->getBroadphaseHandle()) dynamics->updateSingleAabb(b.body.get());
        }
        // Done even when the object has not moved, since the last simulation step may have moved
        // the body.
        for (ColliderRec* t : b.triggers) {
            t->object->setWorldTransform(b.body->getWorldTransform() * t->local);
            dynamics->updateSingleAabb(t->object.get());
        }
    }
    for (auto& cp : colliders) {
        ColliderRec& c = *cp;
        if (!c.objectInWorld || c.owner) continue;
        const uint64_t v = c.comp->object().transformVersion();
        if (v == c.version) continue;
        c.object->setWorldTransform(colliderPose(*c.comp));
        // Bullet is told not to refresh the bounds of inactive objects (see makeWorld()), so a
        // moved static has to ask.
        dynamics->updateSingleAabb(c.object.get());
        c.version = v;
    }
}

}  // namespace fl::physics_detail
