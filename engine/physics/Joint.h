#pragma once
// A joint between the rigid body on this object and connectedBody (or the
// world when none), for ragdolls. The joint frame sits at anchor, in this
// object's frame; its twist (cone) or hinge axis is axis, and swingAxis
// fixes the second axis. The connected side's frame is taken from the pose
// both bodies have when the joint first enters the world.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace fl {

class RigidBody;

enum class JointKind { ConeTwist, Hinge };
constexpr EnumName<JointKind> kJointKindNames[] = {{JointKind::ConeTwist, "coneTwist"}, {JointKind::Hinge, "hinge"}};
constexpr std::span<const EnumName<JointKind>> enumNames(JointKind) { return kJointKindNames; }

namespace physics_detail {
struct World;
struct JointRec;
}

class Joint : public Component {
public:
    JointKind type = JointKind::ConeTwist;
    Handle<RigidBody> connectedBody;  // by object path; none: fixed to the world
    Vec3 anchor{0, 0, 0};
    Vec3 axis{1, 0, 0};
    Vec3 swingAxis{0, 1, 0};
    // Cone twist, degrees: swing about swingAxis, about the third axis, and twist about axis.
    float swingLimit1 = 45;
    float swingLimit2 = 45;
    float twistLimit = 20;
    // Hinge, degrees about axis.
    float lowLimit = -45;
    float highLimit = 45;
    bool enableCollision = false;  // between the two bodies

    static void bind(ClassBinder<Joint>& c);
    void created() override;
    std::string bodyProblem() const;

private:
    friend class PhysicsSystem;
    friend struct physics_detail::World;
    physics_detail::JointRec* rec_ = nullptr;
};

}  // namespace fl
