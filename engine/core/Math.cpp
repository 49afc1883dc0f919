/*
 * Converts between Euler angles in degrees and quaternions, and builds a rotation from a facing
 * direction. Both Euler functions depend on the same product order, so a change to one needs the
 * matching change in the other.
 */
#include "engine/core/Math.h"

#include <cmath>

namespace fl {

Quat identityRotation() { return Quat(1, 0, 0, 0); }

Quat eulerDegrees(const Vec3& d) {
    const Vec3 r = glm::radians(d);
    const Quat qx = glm::angleAxis(r.x, kRight);
    const Quat qy = glm::angleAxis(r.y, kUp);
    const Quat qz = glm::angleAxis(r.z, kForward);
    return glm::normalize(qy * qx * qz);
}

Vec3 toEulerDegrees(const Quat& qIn) {
    // Inverse of eulerDegrees: R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]; element (row 1, col 2) = -sin(x)
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    // Without the clamp, rounding could push sx just past 1, where asin returns NaN.
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold roll into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float deg) {
        float w = std::fmod(deg, 360.0f);
        // -90 becomes 270. A tiny negative such as -0.000001 rounds to exactly 360 when added,
        // which the next test turns into 0.
        if (w < 0) w += 360.0f;
        if (w >= 360.0f) w -= 360.0f;
        return w;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    const Vec3 f = glm::normalize(forward);
    Vec3 u = up;
    // A parallel up would make the cross product zero and its normalisation NaN.
    if (std::abs(glm::dot(f, glm::normalize(u))) > 0.9999f) u = std::abs(f.y) < 0.9f ? kUp : kForward;
    const Vec3 r = glm::normalize(glm::cross(u, f));
    const Vec3 realUp = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, realUp, f));  // columns: right, up, forward
}

}  // namespace fl
