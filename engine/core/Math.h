#pragma once
// Vector types and the rotation conventions of the game: +x right, +y up,
// +z forward; angles in degrees; Euler angles apply z, then x, then y
// (roll, pitch, yaw), so scene files read like an editor's inspector.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fl {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// Left and bottom edges inside, right and top outside.
inline bool rectContains(const Rect& r, const Vec2& p) {
    return r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height;
}

// A half-line in the world: where a press on the screen reaches into the scene.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length
};

Quat eulerDegrees(const Vec3& degrees);
Vec3 toEulerDegrees(const Quat& q);  // each angle in [0, 360)
Quat identityRotation();

constexpr Vec3 kForward{0, 0, 1};
constexpr Vec3 kUp{0, 1, 0};
constexpr Vec3 kRight{1, 0, 0};

// The rotation that turns +z toward `forward` with +y as near `up` as it can
// be; a forward along `up` falls back to another up. forward must not be zero.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);

}  // namespace fl
