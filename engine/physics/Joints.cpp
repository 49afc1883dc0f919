// Ragdoll joints: Bullet constraints between two bodies or a body and the world.
#include "engine/physics/World.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

namespace fl::physics_detail {

// Brings the constraints in line with the components: takes out those no longer wanted or whose
// bodies changed, then builds and adds the missing ones. A joint already in the world with the
// same bodies is left untouched.
void World::syncJoints() {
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
            // No connected body means the world and is accepted. One that is set but not in the
            // world holds the joint back instead of pinning it to the world.
            want = a && a->inWorld && (!other || (b && b->inWorld)) && a != b;
        }
        if (j.inWorld && (!want || a != j.a || b != j.b)) removeJoint(j);
        if (!want || j.inWorld) continue;
        if (!j.constraint || a != j.a || b != j.b) {
            // Frames are kept while both bodies stay the same, so rebuilding the constraint does
            // not take a new rest pose from wherever the bodies are by then.
            if (!j.framed || a != j.a || b != j.b) frame(j, *a, b);
            j.a = a;
            j.b = b;
            j.constraint = makeConstraint(j);
            if (!j.constraint) {
                j.invalid = true;
                continue;
            }
        }
        // Bullet's flag disables collisions between the linked bodies, hence the negation.
        dynamics->addConstraint(j.constraint.get(), !k.enableCollision);
        j.inWorld = true;
    }
}

// Joint frames in each body's frame, so both meet at the anchor now.
void World::frame(JointRec& j, BodyRec& a, BodyRec* b) {
    const Joint& k = *j.comp;
    const Vec3 scale = k.object().lossyScale();
    Vec3 x = glm::length(k.axis) > 1e-6f ? glm::normalize(k.axis) : kRight;
    // Removes the part of swingAxis that lies along x: axis (1, 0, 0) with swingAxis (1, 1, 0)
    // leaves (0, 1, 0). If nothing useful remains, the next line picks a world axis not close to
    // x.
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
    // The matrix takes its values row by row, so x, y and z end up as its columns.
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    j.frameA = btTransform(basis, toBt(k.anchor * scale));
    const btTransform world = a.body->getWorldTransform() * j.frameA;
    // B's inverse pose brings the shared world frame into B's space. Without rotation, A at x = 2
    // with its anchor at 1 and B at x = 5 puts the world frame at 3 and frameB at -2.
    j.frameB = b ? b->body->getWorldTransform().inverse() * world : world;
    j.framed = true;
}

std::unique_ptr<btTypedConstraint> World::makeConstraint(JointRec& j) {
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

}  // namespace fl::physics_detail
