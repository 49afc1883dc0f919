#pragma once
// A collision shape on a scene object. Without a rigid body on the object or
// an ancestor it is static, yet follows its object when code, tweens or
// animation move it. A trigger reports overlaps and never pushes anything.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace fl {

class RigidBody;

// Convex is the hull of the vertices; Mesh is triangles of vertices and
// indices, for scenery only (on a rigid body it acts as the hull).
enum class ColliderShape { Box, Sphere, Capsule, Convex, Mesh };
constexpr EnumName<ColliderShape> kColliderShapeNames[] = {
    {ColliderShape::Box, "box"},         {ColliderShape::Sphere, "sphere"}, {ColliderShape::Capsule, "capsule"},
    {ColliderShape::Convex, "convex"},   {ColliderShape::Mesh, "mesh"}};
constexpr std::span<const EnumName<ColliderShape>> enumNames(ColliderShape) { return kColliderShapeNames; }

namespace physics_detail {
struct World;
struct ColliderRec;
}

class Collider : public Component {
public:
    ColliderShape shape = ColliderShape::Box;
    Vec3 center{0, 0, 0};   // offset in the object's frame (scaled with it)
    Vec3 size{1, 1, 1};     // box: full extents
    float radius = 0.5f;    // sphere and capsule
    float height = 2;       // capsule: end to end, caps included
    int32_t direction = 1;  // capsule axis: 0 x, 1 y, 2 z
    std::vector<Vec3> vertices;
    std::vector<int32_t> indices;  // mesh: three per triangle
    bool isTrigger = false;

    static void bind(ClassBinder<Collider>& c);
    void created() override;

    // The body that moves this collider: the nearest rigid body in the
    // physics world on this object or an ancestor; nullptr when static.
    RigidBody* attachedRigidBody() const;

    // Empty when the fields describe a usable shape, else what is wrong
    // (the shape fields are read when the collider enters the world).
    std::string sizeProblem() const;
    std::string radiusProblem() const;
    std::string heightProblem() const;
    std::string meshProblem() const;

private:
    friend class PhysicsSystem;
    friend struct physics_detail::World;
    physics_detail::ColliderRec* rec_ = nullptr;
};

// A contact that began, as seen from one side. Pointers are valid for the
// duration of the call.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    RigidBody* rigidBody = nullptr;  // the body moving it, if any
    Vec3 point{0, 0, 0};             // a contact point, world space
    Vec3 normal{0, 1, 0};            // unit, pointing from the other collider toward this one
    Vec3 relativeVelocity{0, 0, 0};  // other's velocity minus this one's, before the step
    SceneObject& object() const { return collider->object(); }
};

}  // namespace fl
