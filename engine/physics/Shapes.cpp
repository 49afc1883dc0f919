// A collider's Bullet shape, built at its object's scale.
#include "engine/physics/World.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace fl::physics_detail {

namespace {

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

}  // namespace

// Builds the collider's Bullet shape at its object's current scale.
bool World::buildShape(ColliderRec& c, bool onBody) {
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

}  // namespace fl::physics_detail
