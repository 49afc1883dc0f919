// Fast bodies: each step's motion swept with the body's real shapes.
#include "engine/physics/World.h"

#include <algorithm>

namespace fl::physics_detail {

namespace {

struct SweepHit {
    ColliderRec* other;
    float fraction;
    Vec3 point, normal;  // normal from the other toward the caster
};

constexpr float kTouching = 0.001f;
constexpr float kStillFraction = 0.25f;

// How far a body moved in this step.
float stepLength(const BodyRec& b) { return (b.body->getWorldTransform().getOrigin() - b.start.getOrigin()).length(); }

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const World& world;
    const BodyRec& self;
    const bool solidCaster;
    const float length;  // of the caster's motion
    std::vector<SweepHit> hits;
    SweepCallback(const World& w, const BodyRec& s, int group, bool solid, float motion)
        : world(w), self(s), solidCaster(solid), length(motion) {
        m_collisionFilterGroup = group;
        m_collisionFilterMask = maskFor(group);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy)) return false;
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const BodyRec* owner = ownerOf(obj);
        if (owner == &self) return false;
        if (owner && !self.body->checkCollideWith(owner->body.get())) return false;
        // Solid against a body's solids: the test would see the other body
        // where it ended, so only a body that is nearly still next to this
        // one's motion counts (an arrow into a limb, not two limbs of one
        // ragdoll falling together).
        if (solidCaster && owner && obj == owner->body.get() && !owner->kinematic &&
            stepLength(*owner) > kStillFraction * length)
            return false;
        if (!world.filter.needBroadphaseCollision(proxy, self.body->getBroadphaseHandle())) return false;
        // Solids that touched when the step began are the solver's (as in
        // Bullet's own continuous collision): every hit on one would be
        // dropped as touching or sliding, after a costly cast.
        return !(solidCaster && obj->hasContactResponse() && touching(proxy));
    }
    bool touching(btBroadphaseProxy* proxy) const {
        btBroadphasePair* pair = world.dynamics->getPairCache()->findPair(self.body->getBroadphaseHandle(), proxy);
        if (!pair || !pair->m_algorithm) return false;
        manifolds.resize(0);
        pair->m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i)
            if (manifolds[i]->getNumContacts() > 0) return true;
        return false;
    }
    mutable btManifoldArray manifolds;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* other = world.colliderOf(r.m_hitCollisionObject, index);
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (other) hits.push_back({other, r.m_hitFraction, fromBt(r.m_hitPointLocal), fromBt(n)});
        return m_closestHitFraction;  // keep going: every trigger on the way counts
    }
};

}  // namespace

// A fast body's motion this step, swept with its real shapes. A solid in
// the way stops it at first touch (Bullet's own continuous collision
// sweeps only a sphere at the centre, so a long arrow would end half
// through a thin wall); the triggers it passed on the way are entered.
void World::sweep(BodyRec& b) {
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
        SweepCallback cb(*this, b, group, !c->trigger, length);
        dynamics->convexSweepTest(convex, b.start * c->local, end * c->local, cb);
        ++stats.sweeps;
        for (const SweepHit& h : cb.hits) {
            const bool solid = !c->trigger && !h.other->trigger;
            if (solid) {
                // Sliding along a surface is not running into it.
                if (glm::dot(h.normal, dir) > -0.1f) continue;
                // Touching already when the step began: a contact the solver has handled.
                if (h.fraction * length < kTouching) continue;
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

}  // namespace fl::physics_detail
