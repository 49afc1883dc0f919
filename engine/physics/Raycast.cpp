// Ray queries: the nearest hit, triggers included.
#include "engine/physics/World.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace fl::physics_detail {

namespace {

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

}  // namespace

std::optional<RaycastHit> World::raycast(const Ray& ray, float maxDistance) {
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

}  // namespace fl::physics_detail
