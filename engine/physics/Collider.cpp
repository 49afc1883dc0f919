/*
 * Binds a collider's shape fields to their loaders and checks, and enters the collider into the
 * physics system on creation. Each check looks at the chosen shape first and returns an empty
 * string when its fields do not matter to that shape, so leftover values for other shapes do no
 * harm. The link to a moving body runs through `rec_`, which is null outside the physics world.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RigidBody.h"

namespace fl {

void Collider::bind(ClassBinder<Collider>& c) {
    c.field("shape", &Collider::shape);
    c.field("center", &Collider::center);
    c.field("size", &Collider::size);
    c.field("radius", &Collider::radius);
    c.field("height", &Collider::height);
    c.field("direction", &Collider::direction);
    c.field("vertices", &Collider::vertices);
    c.field("indices", &Collider::indices);
    c.field("isTrigger", &Collider::isTrigger);
    // `meshProblem` weighs shape, vertices and indices together, so it is attached to all three;
    // `heightProblem` likewise covers height and direction.
    c.check("shape", &Collider::meshProblem);
    c.check("size", &Collider::sizeProblem);
    c.check("radius", &Collider::radiusProblem);
    c.check("height", &Collider::heightProblem);
    c.check("direction", &Collider::heightProblem);
    c.check("vertices", &Collider::meshProblem);
    c.check("indices", &Collider::meshProblem);
}

namespace {
// NaN already fails the comparison, but infinity would pass it without `isfinite`.
bool positive(float v) { return std::isfinite(v) && v > 0; }
}  // namespace

void Collider::created() {
    if (PhysicsSystem* p = PhysicsSystem::of(runtime())) p->add(*this);
}

RigidBody* Collider::attachedRigidBody() const { return rec_ && rec_->owner ? rec_->owner->comp : nullptr; }

std::string Collider::sizeProblem() const {
    if (shape == ColliderShape::Box && !(positive(size.x) && positive(size.y) && positive(size.z)))
        return "a box needs a size above 0 on every axis";
    return {};
}

std::string Collider::radiusProblem() const {
    if ((shape == ColliderShape::Sphere || shape == ColliderShape::Capsule) && !positive(radius)) return std::string("a ") + enumName(shape) + " needs a radius above 0";
    return {};
}

std::string Collider::heightProblem() const {
    if (shape != ColliderShape::Capsule) return {};
    if (direction < 0 || direction > 2) return "a capsule's direction is 0 (x), 1 (y) or 2 (z)";
    if (!positive(height)) return "a capsule needs a height above 0";
    return {};
}

std::string Collider::meshProblem() const {
    if (shape != ColliderShape::Convex && shape != ColliderShape::Mesh) return {};
    if (vertices.size() < 3) return std::string("a ") + enumName(shape) + " collider needs at least 3 vertices";
    if (shape == ColliderShape::Mesh) {
        // With 4 vertices, 6 indices make two triangles and each index must be 0 to 3. Negative
        // ones are caught before the cast, which would turn them into huge values.
        if (indices.empty() || indices.size() % 3 != 0) return "a mesh collider needs indices, three per triangle";
        for (int32_t i : indices)
            if (i < 0 || static_cast<size_t>(i) >= vertices.size())
                return "mesh index " + std::to_string(i) + " is not a vertex";
    }
    return {};
}

}  // namespace fl

using fl::Collider;
FLETCHER_COMPONENT(Collider)
