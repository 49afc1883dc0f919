#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RigidBody.h"

namespace fl {
namespace physics_detail {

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

namespace {

BodyRec* ownerOf(const btCollisionObject* obj) {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kBodyRec) return static_cast<BodyRec*>(obj->getUserPointer());
    if (obj->getUserIndex() == kColliderRec) return static_cast<ColliderRec*>(obj->getUserPointer())->owner;
    return nullptr;
}

bool isAncestor(const SceneObject* a, const SceneObject* b) {
    for (const SceneObject* p = b->parent(); p; p = p->parent())
        if (p == a) return true;
    return false;
}

// A body does not meet its own colliders, nor a body it is parented under
// (an arrow stuck in a limb must not push the limb).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const BodyRec* a = ownerOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const BodyRec* b = ownerOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (a && b) {
            if (a == b) return false;
            const SceneObject* oa = &a->comp->object();
            const SceneObject* ob = &b->comp->object();
            if (isAncestor(oa, ob) || isAncestor(ob, oa)) return false;
        }
        return true;
    }
};

btTransform poseOf(const SceneObject& obj) {
    return btTransform(toBt(obj.rotation()), toBt(obj.position()));
}

// The collider's own frame: its object's rotation at the scaled centre offset.
btTransform colliderPose(const Collider& c) {
    const SceneObject& obj = c.object();
    const Vec3 p = Vec3(obj.localToWorld() * Vec4(c.center, 1.0f));
    return btTransform(toBt(obj.rotation()), toBt(p));
}

void ancestors(const SceneObject& obj, std::vector<const SceneObject*>& out) {
    out.clear();
    for (const SceneObject* p = obj.parent(); p; p = p->parent()) out.push_back(p);
}

bool sameChain(const SceneObject& obj, const std::vector<const SceneObject*>& chain) {
    size_t i = 0;
    for (const SceneObject* p = obj.parent(); p; p = p->parent(), ++i)
        if (i >= chain.size() || chain[i] != p) return false;
    return i == chain.size();
}

// Bullet's damping is a fraction lost per second; drag here is the fraction
// form 1 / (1 + drag x dt) per step of the fixed length.
float dampingFor(float drag) {
    if (drag <= 0) return 0;
    const double keep = std::pow(1.0 / (1.0 + drag * GameTime::kFixedStep), 1.0 / GameTime::kFixedStep);
    return static_cast<float>(std::clamp(1.0 - keep, 0.0, 1.0));
}

// Bullet keeps a compound child's contacts only while the child's bounds
// overlap the other shape's, and a convex shape's bounds are its exact
// extent: a limb that rests on the ground and lifts a fraction of a
// millimetre loses its contact points (and their warm start) for a step,
// and the ragdoll twitches instead of settling. Bounds padded by the
// distance at which a contact breaks anyway keep those points alive, as the
// broadphase does for whole bodies. Narrow-phase tests never look at bounds.
template <class Shape>
struct Padded final : Shape {
    using Shape::Shape;
    void getAabb(const btTransform& t, btVector3& lo, btVector3& hi) const override {
        Shape::getAabb(t, lo, hi);
        const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        lo -= pad;
        hi += pad;
    }
};

uint64_t pairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

}  // namespace

struct Contact {
    uint64_t key;
    ColliderRec* a;  // lower id
    ColliderRec* b;
    Vec3 point;
    Vec3 normalOnB;  // from b toward a
};

struct World {
    btDefaultCollisionConfiguration config;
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
    std::vector<std::pair<int, BodyRec*>> moved;  // scratch
    PhysicsStats stats;

    World() { makeWorld(); }
    ~World() {
        clearWorld();
        for (auto& c : colliders) c->comp->rec_ = nullptr;
        for (auto& b : bodies) b->comp->rec_ = nullptr;
        for (auto& j : joints) j->comp->rec_ = nullptr;
    }

    void makeWorld() {
        dynamics = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
        dynamics->setGravity(btVector3(0, PhysicsSystem::kGravity, 0));
        dynamics->setForceUpdateAllAabbs(false);
        // Friction along both tangents: with one, a ragdoll lying on the ground
        // creeps sideways and twitches every half second instead of coming to rest.
        dynamics->getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
        dynamics->getPairCache()->setOverlapFilterCallback(&filter);
    }

    // Takes everything out of the Bullet world (the records stay).
    void clearWorld() {
        for (auto& j : joints) removeJoint(*j);
        for (auto& b : bodies) {
            removeBody(*b);
            b->live = false;
        }
        for (auto& c : colliders) {
            removeObject(*c);
            c->live = false;
            c->owner = nullptr;
        }
        for (auto& b : bodies) b->triggers.clear();
        touching.clear();
        structureDirty = true;
    }

    // A fresh Bullet world (a new scene): no state carries over.
    void reset() {
        clearWorld();
        dynamics.reset();
        broadphase.resetPool(&dispatcher);
        solver.reset();
        makeWorld();
    }

    // ---- records ----------------------------------------------------------

    void removeObject(ColliderRec& c) {
        if (c.objectInWorld) dynamics->removeCollisionObject(c.object.get());
        c.objectInWorld = false;
    }

    void removeBody(BodyRec& b) {
        if (!b.inWorld) return;
        for (auto& j : joints)
            if (j->a == &b || j->b == &b) removeJoint(*j);
        dynamics->removeRigidBody(b.body.get());
        b.inWorld = false;
    }

    void removeJoint(JointRec& j) {
        if (j.inWorld) dynamics->removeConstraint(j.constraint.get());
        j.inWorld = false;
    }

    void detach(ColliderRec& c) {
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

    void dropCollider(Collider& comp) {
        ColliderRec* c = comp.rec_;
        if (!c) return;
        detach(*c);
        comp.rec_ = nullptr;
        structureDirty = true;
        std::erase_if(colliders, [c](auto& p) { return p.get() == c; });
    }

    void dropBody(RigidBody& comp) {
        BodyRec* b = comp.rec_;
        if (!b) return;
        removeBody(*b);
        for (auto& j : joints) {
            if (j->a == b || j->b == b) {
                removeJoint(*j);
                j->constraint.reset();
                j->a = j->b = nullptr;
            }
        }
        for (auto& c : colliders)
            if (c->owner == b) detach(*c);
        comp.rec_ = nullptr;
        structureDirty = true;
        std::erase_if(bodies, [b](auto& p) { return p.get() == b; });
    }

    void dropJoint(Joint& comp) {
        JointRec* j = comp.rec_;
        if (!j) return;
        removeJoint(*j);
        comp.rec_ = nullptr;
        std::erase_if(joints, [j](auto& p) { return p.get() == j; });
    }

    // ---- shapes -------------------------------------------------------------

    // Builds the collider's Bullet shape at its object's current scale.
    bool buildShape(ColliderRec& c, bool onBody) {
        const Collider& k = *c.comp;
        std::string problem = k.meshProblem();
        if (problem.empty()) problem = k.sizeProblem();
        if (problem.empty()) problem = k.radiusProblem();
        if (problem.empty()) problem = k.heightProblem();
        if (!problem.empty()) {
            log::error("collider on \"", k.object().path(), "\" left out of physics: ", problem);
            c.invalid = true;
            return false;
        }
        const Vec3 s = glm::abs(k.object().lossyScale());
        c.shape.reset();
        c.mesh.reset();
        if (k.shape == ColliderShape::Box) {
            const Vec3 half = k.size * s * 0.5f;
            auto box = std::make_unique<Padded<btBoxShape>>(toBt(half));
            const float minHalf = std::min({half.x, half.y, half.z});
            box->setMargin(std::min(0.04f, 0.2f * minHalf));
            c.inscribed = minHalf;
            c.shape = std::move(box);
        } else if (k.shape == ColliderShape::Sphere) {
            const float r = k.radius * std::max({s.x, s.y, s.z});
            c.shape = std::make_unique<Padded<btSphereShape>>(r);
            c.inscribed = r;
        } else if (k.shape == ColliderShape::Capsule) {
            const int axis = k.direction;
            float along = s[axis], across = 0;
            for (int i = 0; i < 3; ++i)
                if (i != axis) across = std::max(across, s[i]);
            const float r = k.radius * across;
            const float h = std::max(0.0f, k.height * along - 2 * r);
            if (h <= 0) c.shape = std::make_unique<Padded<btSphereShape>>(r);
            else if (axis == 0) c.shape = std::make_unique<Padded<btCapsuleShapeX>>(r, h);
            else if (axis == 1) c.shape = std::make_unique<Padded<btCapsuleShape>>(r, h);
            else c.shape = std::make_unique<Padded<btCapsuleShapeZ>>(r, h);
            c.inscribed = r;
        } else if (k.shape == ColliderShape::Convex || onBody) {
            // A mesh on a moving body acts as its hull.
            auto hull = std::make_unique<Padded<btConvexHullShape>>();
            for (const Vec3& v : k.vertices) hull->addPoint(toBt(v * s), false);
            hull->recalcLocalAabb();
            hull->setMargin(0.01f);
            btVector3 lo, hi;
            hull->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 ext = (hi - lo) * 0.5f;
            c.inscribed = std::max(0.001f, std::min({ext.x(), ext.y(), ext.z()}));
            c.shape = std::move(hull);
        } else {
            c.mesh = std::make_unique<btTriangleMesh>();
            for (size_t i = 0; i + 2 < k.indices.size(); i += 3) {
                auto v = [&](size_t n) { return toBt(k.vertices[static_cast<size_t>(k.indices[n])] * s); };
                c.mesh->addTriangle(v(i), v(i + 1), v(i + 2), true);
            }
            c.shape = std::make_unique<btBvhTriangleMeshShape>(c.mesh.get(), true);
            c.inscribed = 0;
        }
        return true;
    }

    // ---- structure ------------------------------------------------------------

    BodyRec* findOwner(const SceneObject& obj) const {
        for (const SceneObject* o = &obj; o; o = o->parent()) {
            auto it = bodyAt.find(o);
            if (it != bodyAt.end()) return it->second;
        }
        return nullptr;
    }

    static bool wanted(const Component& c) { return c.hasCreated() && c.isActiveAndEnabled(); }

    void restructure() {
        structureDirty = false;
        // Bodies first: colliders attach to the nearest live one.
        bodyAt.clear();
        for (auto& bp : bodies) {
            BodyRec& b = *bp;
            const bool want = !b.invalid && wanted(*b.comp);
            if (!want && b.live) {
                removeBody(b);
                b.live = false;
            } else if (want && !b.live) {
                b.live = true;
                b.dirty = true;
            }
            if (b.live && b.kinematic != b.comp->isKinematic) b.dirty = true;
            if (b.live) bodyAt.emplace(&b.comp->object(), &b);
        }
        for (auto& cp : colliders) {
            ColliderRec& c = *cp;
            const SceneObject& obj = c.comp->object();
            const bool want = !c.invalid && wanted(*c.comp);
            BodyRec* owner = want ? findOwner(obj) : nullptr;
            const bool trigger = c.comp->isTrigger;
            if (c.live == want && c.owner == owner && c.trigger == trigger && (!want || sameChain(obj, c.chain)))
                continue;
            detach(c);
            if (!want) continue;
            if (!c.shape && !buildShape(c, owner != nullptr)) continue;
            if (owner && !trigger && c.mesh) {
                // Built as a mesh for scenery; a body needs the hull.
                if (!buildShape(c, true)) continue;
            }
            c.live = true;
            c.owner = owner;
            c.trigger = trigger;
            ancestors(obj, c.chain);
            if (owner && !trigger) {
                owner->dirty = true;
                continue;
            }
            // Its own world object: a static solid, or a trigger (following its owner, if any).
            if (!c.object) {
                c.object = std::make_unique<btCollisionObject>();
                c.object->setUserPointer(&c);
                c.object->setUserIndex(kColliderRec);
            }
            c.object->setCollisionShape(c.shape.get());
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            c.object->setCollisionFlags(flags);
            c.object->setWorldTransform(colliderPose(*c.comp));
            c.object->forceActivationState(owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            const int group = owner ? kTriggerBody : trigger ? kTriggerStatic : kStatic;
            if (owner) {
                c.local = poseOf(owner->comp->object()).inverse() * colliderPose(*c.comp);
                owner->triggers.push_back(&c);
            }
            dynamics->addCollisionObject(c.object.get(), group, maskFor(group));
            c.objectInWorld = true;
            c.version = obj.transformVersion();
        }
        for (auto& bp : bodies)
            if (bp->live && bp->dirty) rebuildBody(*bp);
    }

    void rebuildBody(BodyRec& b) {
        b.dirty = false;
        const bool wasBuilt = b.built;
        btVector3 v = toBt(b.comp->velocity_), w = toBt(b.comp->angularVelocity_);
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
            if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.05f);
            shape = b.placeholder.get();
        }

        b.kinematic = b.comp->isKinematic;
        b.mass = b.comp->mass;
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
        b.compound = std::move(compound);
        b.body->setFriction(0.6f);
        b.body->setRestitution(0.0f);

        int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT &
                    ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.solids.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        b.body->setCollisionFlags(flags);
        applyParams(b);

        b.body->setWorldTransform(pose);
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
        b.version = obj.transformVersion();
        ancestors(obj, b.chain);
        for (ColliderRec* t : b.triggers) t->local = toBody * colliderPose(*t->comp);
        (void)wasBuilt;
    }

    void applyParams(BodyRec& b) {
        const RigidBody& k = *b.comp;
        b.gravity = k.useGravity;
        b.drag = k.drag;
        b.angularDrag = k.angularDrag;
        int flags = b.body->getFlags();
        if (b.gravity) flags &= ~BT_DISABLE_WORLD_GRAVITY;
        else flags |= BT_DISABLE_WORLD_GRAVITY;
        b.body->setFlags(flags);
        b.body->setGravity(b.gravity ? dynamics->getGravity() : btVector3(0, 0, 0));
        b.body->setDamping(dampingFor(std::max(0.0f, b.drag)), dampingFor(std::max(0.0f, b.angularDrag)));
    }

    void syncJoints() {
        for (auto& jp : joints) {
            JointRec& j = *jp;
            const Joint& k = *j.comp;
            BodyRec* a = nullptr;
            BodyRec* b = nullptr;
            bool want = !j.invalid && wanted(k);
            if (want) {
                RigidBody* own = k.object().getComponent<RigidBody>();
                a = own ? own->rec_ : nullptr;
                RigidBody* other = k.connectedBody.get();
                b = other ? other->rec_ : nullptr;
                want = a && a->inWorld && (!other || (b && b->inWorld)) && a != b;
            }
            if (j.inWorld && (!want || a != j.a || b != j.b)) removeJoint(j);
            if (!want || j.inWorld) continue;
            if (!j.constraint || a != j.a || b != j.b) {
                if (!j.framed || a != j.a || b != j.b) frame(j, *a, b);
                j.a = a;
                j.b = b;
                j.constraint = makeConstraint(j);
                if (!j.constraint) {
                    j.invalid = true;
                    continue;
                }
            }
            dynamics->addConstraint(j.constraint.get(), !k.enableCollision);
            j.inWorld = true;
        }
    }

    // Joint frames in each body's frame, so both meet at the anchor now.
    void frame(JointRec& j, BodyRec& a, BodyRec* b) {
        const Joint& k = *j.comp;
        const Vec3 scale = k.object().lossyScale();
        Vec3 x = glm::length(k.axis) > 1e-6f ? glm::normalize(k.axis) : kRight;
        Vec3 y = k.swingAxis - x * glm::dot(k.swingAxis, x);
        if (glm::length(y) < 1e-4f) y = std::abs(x.y) < 0.9f ? kUp : kForward, y = y - x * glm::dot(y, x);
        y = glm::normalize(y);
        Vec3 z = glm::cross(x, y);
        if (k.type == JointKind::Hinge) {
            // Bullet hinges turn about the frame's z axis.
            const Vec3 hz = x, hx = y;
            x = hx;
            z = hz;
            y = glm::cross(z, x);
        }
        btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        j.frameA = btTransform(basis, toBt(k.anchor * scale));
        const btTransform world = a.body->getWorldTransform() * j.frameA;
        j.frameB = b ? b->body->getWorldTransform().inverse() * world : world;
        j.framed = true;
    }

    std::unique_ptr<btTypedConstraint> makeConstraint(JointRec& j) {
        const Joint& k = *j.comp;
        btRigidBody& a = *j.a->body;
        const float rad = SIMD_PI / 180.0f;
        if (k.type == JointKind::Hinge) {
            auto h = j.b ? std::make_unique<btHingeConstraint>(a, *j.b->body, j.frameA, j.frameB)
                         : std::make_unique<btHingeConstraint>(a, j.frameA);
            h->setLimit(k.lowLimit * rad, k.highLimit * rad, 0.9f, 0.3f, 1.0f);
            return h;
        }
        auto c = j.b ? std::make_unique<btConeTwistConstraint>(a, *j.b->body, j.frameA, j.frameB)
                     : std::make_unique<btConeTwistConstraint>(a, j.frameA);
        // Bullet: span 1 about the frame's z, span 2 about its y.
        c->setLimit(k.swingLimit2 * rad, k.swingLimit1 * rad, k.twistLimit * rad, 0.9f, 0.3f, 1.0f);
        return c;
    }

    // Reads every record's component and object: liveness, kinematic flags,
    // parameters, and the transforms that code, tweens or animation moved.
    void sync() {
        for (auto& bp : bodies) {
            BodyRec& b = *bp;
            const bool want = !b.invalid && wanted(*b.comp);
            if (want != b.live) structureDirty = true;
            else if (b.live && b.kinematic != b.comp->isKinematic) structureDirty = true;
            else if (b.live && b.inWorld && !sameChain(b.comp->object(), b.chain)) {
                // Reparented: broadphase pairs are filtered afresh.
                ancestors(b.comp->object(), b.chain);
                dynamics->getPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(), &dispatcher);
            }
        }
        for (auto& cp : colliders) {
            ColliderRec& c = *cp;
            const bool want = !c.invalid && wanted(*c.comp);
            if (want != c.live || (c.live && (c.trigger != c.comp->isTrigger || !sameChain(c.comp->object(), c.chain))))
                structureDirty = true;
        }
        if (structureDirty) restructure();
        syncJoints();

        for (auto& bp : bodies) {
            BodyRec& b = *bp;
            if (!b.inWorld) continue;
            const RigidBody& k = *b.comp;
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
            if (v != b.version) {
                // Moved by code (or with its parent): the body goes there.
                const btTransform pose = poseOf(obj);
                b.body->setWorldTransform(pose);
                if (!b.kinematic) {
                    b.body->setInterpolationWorldTransform(pose);
                    b.body->activate(true);
                }
                b.version = v;
                if (b.body->getBroadphaseHandle()) dynamics->updateSingleAabb(b.body.get());
            }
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
            dynamics->updateSingleAabb(c.object.get());
            c.version = v;
        }
    }

    // ---- stepping ---------------------------------------------------------------

    void step(Runtime& rt, double dt) {
        sync();
        for (auto& bp : bodies) {
            BodyRec& b = *bp;
            RigidBody& k = *b.comp;
            if (b.inWorld && !b.kinematic) {
                if (k.pendingForce_ != Vec3(0)) {
                    b.body->applyCentralForce(toBt(k.pendingForce_));
                    b.body->activate(true);
                }
                if (k.pendingTorque_ != Vec3(0)) {
                    b.body->applyTorque(toBt(k.pendingTorque_));
                    b.body->activate(true);
                }
            }
            k.pendingForce_ = k.pendingTorque_ = Vec3(0);
            if (b.inWorld) {
                b.start = b.body->getWorldTransform();
                b.startVelocity = b.body->getLinearVelocity();
            }
        }
        dynamics->stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
        ++stats.steps;

        sweptContacts.clear();
        for (auto& bp : bodies)
            if (bp->inWorld && !bp->kinematic && bp->comp->continuous && bp->body->isActive()) sweep(*bp);

        // Dynamic bodies carry their objects, parents before children so that
        // a body nested under another keeps its own world pose.
        moved.clear();
        for (auto& bp : bodies) {
            BodyRec& b = *bp;
            if (!b.inWorld || b.kinematic || !b.body->isActive()) continue;
            int depth = 0;
            for (const SceneObject* p = b.comp->object().parent(); p; p = p->parent()) ++depth;
            moved.emplace_back(depth, &b);
        }
        std::stable_sort(moved.begin(), moved.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        for (auto& [depth, b] : moved) {
            SceneObject& obj = b->comp->object();
            const btTransform& t = b->body->getWorldTransform();
            obj.setPosition(fromBt(t.getOrigin()));
            obj.setRotation(fromBt(t.getRotation()));
        }
        for (auto& [depth, b] : moved) b->version = b->comp->object().transformVersion();
        gatherContacts();
        deliver(rt);
    }

    ColliderRec* colliderOf(const btCollisionObject* obj, int index) const {
        if (!obj) return nullptr;
        if (obj->getUserIndex() == kColliderRec) return static_cast<ColliderRec*>(obj->getUserPointer());
        if (obj->getUserIndex() != kBodyRec) return nullptr;
        const BodyRec* b = static_cast<const BodyRec*>(obj->getUserPointer());
        if (b->solids.empty()) return nullptr;
        if (b->single || b->solids.size() == 1) return b->solids[0];
        if (index < 0 || static_cast<size_t>(index) >= b->solids.size()) return b->solids[0];
        return b->solids[static_cast<size_t>(index)];
    }

    void addContact(ColliderRec* a, ColliderRec* b, const Vec3& point, Vec3 normalOnB) {
        if (!a || !b || a == b) return;
        if (a->id > b->id) {
            std::swap(a, b);
            normalOnB = -normalOnB;
        }
        contacts.push_back({pairKey(a->id, b->id), a, b, point, normalOnB});
    }

    struct SweepHit {
        ColliderRec* other;
        float fraction;
        Vec3 point, normal;  // normal from the other toward the caster
    };

    struct SweepCallback : btCollisionWorld::ConvexResultCallback {
        const World& world;
        const BodyRec& self;
        std::vector<SweepHit> hits;
        SweepCallback(const World& w, const BodyRec& s, int group) : world(w), self(s) {
            m_collisionFilterGroup = group;
            m_collisionFilterMask = maskFor(group);
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!ConvexResultCallback::needsCollision(proxy)) return false;
            const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const BodyRec* owner = ownerOf(obj);
            if (owner == &self) return false;
            if (owner && !self.body->checkCollideWith(owner->body.get())) return false;
            return world.filter.needBroadphaseCollision(proxy, self.body->getBroadphaseHandle());
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
            const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderRec* other = world.colliderOf(r.m_hitCollisionObject, index);
            const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            if (other) hits.push_back({other, r.m_hitFraction, fromBt(r.m_hitPointLocal), fromBt(n)});
            return m_closestHitFraction;  // keep going: every trigger on the way counts
        }
    };

    // A fast body's motion this step, swept with its real shapes. A solid in
    // the way stops it at first touch (Bullet's own continuous collision
    // sweeps only a sphere at the centre, so a long arrow would end half
    // through a thin wall); the triggers it passed on the way are entered.
    static constexpr float kTouching = 0.001f;
    static constexpr float kStillFraction = 0.25f;
    void sweep(BodyRec& b) {
        const btTransform end = b.body->getWorldTransform();
        const btVector3 motion = end.getOrigin() - b.start.getOrigin();
        const float threshold = std::max(b.ccdRadius, 0.01f);
        if (motion.length2() <= threshold * threshold) return;
        const Vec3 dir = glm::normalize(fromBt(motion));
        const float length = motion.length();
        struct Found {
            ColliderRec* caster;
            SweepHit hit;
        };
        std::vector<Found> found;
        float stop = 1;
        auto cast = [&](ColliderRec* c, int group) {
            if (!c->shape->isConvex()) return;
            const auto* convex = static_cast<const btConvexShape*>(c->shape.get());
            SweepCallback cb(*this, b, group);
            dynamics->convexSweepTest(convex, b.start * c->local, end * c->local, cb);
            ++stats.sweeps;
            for (const SweepHit& h : cb.hits) {
                const bool solid = !c->trigger && !h.other->trigger;
                if (solid) {
                    // Sliding along a surface is not running into it.
                    if (glm::dot(h.normal, dir) > -0.1f) continue;
                    // Touching already when the step began: a contact the solver has handled.
                    if (h.fraction * length < kTouching) continue;
                    // The other body moved too, and the test saw it where it ended: only a
                    // body that is nearly still next to this one's motion counts (an arrow
                    // into a limb, not two limbs of one ragdoll falling together).
                    if (const BodyRec* o = h.other->owner; o && !o->kinematic) {
                        const float theirs = (o->body->getWorldTransform().getOrigin() - o->start.getOrigin()).length();
                        if (theirs > kStillFraction * length) continue;
                    }
                    stop = std::min(stop, h.fraction);
                }
                found.push_back({c, h});
            }
        };
        for (ColliderRec* c : b.solids) cast(c, kDynamic);
        for (ColliderRec* c : b.triggers) cast(c, kTriggerBody);
        if (stop < 1) {
            // A hair into the surface, not short of it: inside, the next step's
            // solver must meet it, where a gap could leave a square-on arrow
            // held here at full speed step after step.
            const float back = std::min(1.0f, stop + 0.001f / length);
            btTransform at;
            at.setOrigin(b.start.getOrigin().lerp(end.getOrigin(), back));
            at.setRotation(b.start.getRotation().slerp(end.getRotation(), back));
            b.body->setWorldTransform(at);
            b.body->setInterpolationWorldTransform(at);
        }
        for (const Found& f : found)
            if (f.hit.fraction <= stop) sweptContacts.push_back({0, f.caster, f.hit.other, f.hit.point, f.hit.normal});
    }

    void gatherContacts() {
        contacts.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            if (points == 0) continue;
            for (int p = 0; p < points; ++p) {
                const btManifoldPoint& cp = m->getContactPoint(p);
                ColliderRec* a = colliderOf(m->getBody0(), cp.m_index0);
                ColliderRec* b = colliderOf(m->getBody1(), cp.m_index1);
                if (!a || !b) continue;
                // A trigger counts real overlap only, not Bullet's contact margin.
                if ((a->trigger || b->trigger) && cp.getDistance() > 0) continue;
                // Halfway between the two surfaces: which body Bullet lists
                // second is an accident of creation order and shape pairing.
                const btVector3 mid = (cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f;
                addContact(a, b, fromBt(mid), fromBt(cp.m_normalWorldOnB));
            }
        }
        for (const Contact& c : sweptContacts) addContact(c.a, c.b, c.point, c.normalOnB);
        std::stable_sort(contacts.begin(), contacts.end(),
                         [](const Contact& x, const Contact& y) { return x.key < y.key; });
        // Duplicate points of one pair fold into its first.
        contacts.erase(std::unique(contacts.begin(), contacts.end(),
                                   [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                       contacts.end());
    }

    void deliver(Runtime& rt) {
        std::vector<Contact> began;
        std::vector<uint64_t> now;
        now.reserve(contacts.size());
        for (const Contact& c : contacts) {
            now.push_back(c.key);
            if (!std::binary_search(touching.begin(), touching.end(), c.key)) began.push_back(c);
        }
        touching.swap(now);
        if (began.empty()) return;
        struct Side {
            Handle<Collider> self, other;
            bool trigger;
            Collision info;
        };
        std::vector<Side> sides;
        for (const Contact& c : began) {
            const bool trigger = c.a->trigger || c.b->trigger;
            Collision toA, toB;
            toA.collider = c.b->comp;
            toA.rigidBody = c.b->owner ? c.b->owner->comp : nullptr;
            toB.collider = c.a->comp;
            toB.rigidBody = c.a->owner ? c.a->owner->comp : nullptr;
            toA.point = toB.point = c.point;
            Vec3 normal = c.normalOnB;
            if (glm::length(normal) < 1e-6f) normal = kUp;
            toA.normal = normal;
            toB.normal = -normal;
            const Vec3 va = c.a->owner ? fromBt(c.a->owner->startVelocity) : Vec3(0);
            const Vec3 vb = c.b->owner ? fromBt(c.b->owner->startVelocity) : Vec3(0);
            toA.relativeVelocity = vb - va;
            toB.relativeVelocity = va - vb;
            sides.push_back({c.a->comp, c.b->comp, trigger, toA});
            sides.push_back({c.b->comp, c.a->comp, trigger, toB});
        }
        (void)rt;
        // Handlers may destroy, create, move or deactivate anything: every
        // pointer is re-checked through its handle before use.
        for (Side& s : sides) {
            Collider* self = s.self.get();
            Collider* other = s.other.get();
            if (!self || !other) continue;
            SceneObject* targets[2] = {&self->object(), nullptr};
            if (RigidBody* body = self->attachedRigidBody(); body && &body->object() != targets[0])
                targets[1] = &body->object();
            for (SceneObject* t : targets) {
                if (!t) continue;
                Handle<SceneObject> alive(t);
                for (size_t i = 0; alive && i < t->components().size(); ++i) {
                    if (t->destroyPending() || !t->activeInHierarchy()) break;
                    Component* c = t->components()[i].get();
                    if (!c->hasCreated()) continue;
                    if (!s.other) break;
                    if (s.trigger) c->triggerEntered(*s.other.get());
                    else c->collisionEntered(s.info);
                }
            }
        }
    }

    // ---- queries ------------------------------------------------------------------

    struct RayCallback : btCollisionWorld::RayResultCallback {
        int index = -1;
        btVector3 normal;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    };

    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance) {
        if (!isFinite(ray.origin) || !isFinite(ray.direction) || glm::length(ray.direction) < 1e-6f) return {};
        sync();
        const Vec3 dir = glm::normalize(ray.direction);
        // "Unlimited" is as far as the world reaches: a finite segment keeps
        // the hit fraction precise.
        btVector3 lo, hi;
        broadphase.getBroadphaseAabb(lo, hi);
        const Vec3 centre = fromBt((lo + hi) * 0.5f);
        const float reach = glm::length(ray.origin - centre) + glm::length(fromBt(hi - lo)) * 0.5f + 1.0f;
        const float length = std::min(maxDistance, reach);
        if (!(length > 0)) return {};
        const btVector3 from = toBt(ray.origin), to = toBt(ray.origin + dir * length);
        RayCallback cb;
        cb.m_collisionFilterGroup = kAllGroups;
        cb.m_collisionFilterMask = kAllGroups;
        // Bullet's default ray against convex shapes is a few millimetres off;
        // the GJK cast puts the point on the surface (a stuck arrow sits there).
        cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        dynamics->rayTest(from, to, cb);
        if (!cb.hasHit()) return {};
        ColliderRec* c = colliderOf(cb.m_collisionObject, cb.index);
        if (!c) return {};
        RaycastHit hit;
        hit.collider = c->comp;
        hit.rigidBody = c->owner ? c->owner->comp : nullptr;
        hit.object = hit.rigidBody ? &hit.rigidBody->object() : &c->comp->object();
        hit.distance = cb.m_closestHitFraction * length;
        hit.point = ray.origin + dir * hit.distance;
        hit.normal = glm::length(fromBt(cb.normal)) > 0 ? glm::normalize(fromBt(cb.normal)) : -dir;
        return hit;
    }

    void countStats() {
        stats.bodies = stats.colliders = stats.joints = 0;
        for (auto& b : bodies) stats.bodies += b->inWorld;
        for (auto& c : colliders) stats.colliders += c->live;
        for (auto& j : joints) stats.joints += j->inWorld;
    }
};

}  // namespace physics_detail

using namespace physics_detail;

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<World>()) {}
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::of(Runtime& rt) { return rt.subsystem<PhysicsSystem>(); }

const PhysicsStats& PhysicsSystem::stats() const {
    world_->countStats();
    return world_->stats;
}

void PhysicsSystem::add(Collider& c) {
    if (c.rec_) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->id = world_->nextId++;
    rec->comp = &c;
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

void PhysicsSystem::reject(const char* what, const SceneObject& obj) {
    ++world_->stats.rejected;
    log::warn("physics: refused a non-finite ", what, " on \"", obj.path(), "\"");
}

void PhysicsSystem::fixedStep(Runtime& rt, double dt) { world_->step(rt, dt); }

std::optional<RaycastHit> PhysicsSystem::raycast(const Ray& ray, float maxDistance) {
    return world_->raycast(ray, maxDistance);
}

std::optional<RaycastHit> PhysicsSystem::raycastFromScreen(Runtime& rt, const Vec2& pixel) {
    Camera* cam = Camera::main(rt);
    if (!cam) return {};
    return raycast(cam->screenPointToRay(pixel, rt.screenWidth(), rt.screenHeight()));
}

void PhysicsSystem::pointerStage(Runtime& rt) {
    if (!rt.pointer().wentDown) return;
    const auto hit = raycastFromScreen(rt, rt.pointer().position);
    if (!hit) return;
    Handle<SceneObject> target(hit->object);
    for (size_t i = 0; target && i < target->components().size(); ++i) {
        if (target->destroyPending() || !target->activeInHierarchy()) break;
        Component* c = target->components()[i].get();
        if (c->hasCreated()) c->pointerPressed();
    }
}

void PhysicsSystem::sceneLoaded(Runtime& rt, Scene& scene) { world_->reset(); }

void PhysicsSystem::sceneUnloading(Runtime& rt, Scene& scene) {
    // The scene's records go in one sweep; its objects follow.
    std::vector<Joint*> joints;
    std::vector<Collider*> colliders;
    std::vector<RigidBody*> bodies;
    for (auto& j : world_->joints)
        if (&j->comp->object().scene() == &scene) joints.push_back(j->comp);
    for (auto& c : world_->colliders)
        if (&c->comp->object().scene() == &scene) colliders.push_back(c->comp);
    for (auto& b : world_->bodies)
        if (&b->comp->object().scene() == &scene) bodies.push_back(b->comp);
    for (Joint* j : joints) world_->dropJoint(*j);
    for (Collider* c : colliders) world_->dropCollider(*c);
    for (RigidBody* b : bodies) world_->dropBody(*b);
}

void PhysicsSystem::activationChanged(Runtime& rt, SceneObject& obj, bool active) {
    world_->structureDirty = true;
}

void PhysicsSystem::objectDestroying(Runtime& rt, SceneObject& obj) {}

void PhysicsSystem::componentDestroying(Runtime& rt, Component& c) {
    if (auto* col = dynamic_cast<Collider*>(&c)) world_->dropCollider(*col);
    else if (auto* body = dynamic_cast<RigidBody*>(&c)) world_->dropBody(*body);
    else if (auto* joint = dynamic_cast<Joint*>(&c)) world_->dropJoint(*joint);
}

}  // namespace fl
