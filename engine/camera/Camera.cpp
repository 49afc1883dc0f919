/*
 * Registers the camera's scene fields and does its geometry: matrices for drawing, and conversions
 * between screen pixels and world space. Both directions share tanHalfFov, so picking agrees with
 * what projection() shows. The conversions work in the scene's own +z frame; only view() mirrors.
 */
#include "engine/camera/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"

namespace fl {

void Camera::bind(ClassBinder<Camera>& c) {
    c.field("fieldOfView", &Camera::fieldOfView);
    c.field("minAspect", &Camera::minAspect);
    c.field("nearClip", &Camera::nearClip);
    c.field("farClip", &Camera::farClip);
    c.field("depth", &Camera::depth);
    c.field("clear", &Camera::clear);
    c.field("backgroundColor", &Camera::backgroundColor);
    c.field("viewport", &Camera::viewport);
}
FLETCHER_COMPONENT(Camera)

Mat4 Camera::view() const {
    const Vec3 eye = object().position();
    const Quat rot = object().rotation();
    // Our +z forward, +x right, +y up is left-handed; mirror z into GL's frame.
    const Vec3 f = rot * kForward, u = rot * kUp;
    const Mat4 mirror = glm::scale(Mat4(1.0f), Vec3(1, 1, -1));
    const Vec3 m(1, 1, -1);
    // A point 5 ahead of an unrotated camera at the origin is mirrored to z = -5, in front in GL.
    // The single mirror also reverses triangle winding.
    return glm::lookAtRH(eye * m, (eye + f) * m, u * m) * mirror;
}

float Camera::tanHalfFov(float aspect) const {
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    // With 60 degrees, minAspect 16:9 and a 4:3 view, 0.577 grows to 0.770; times the aspect, both
    // shapes give 1.026 horizontally.
    return minAspect > 0 && aspect > 0 && aspect < minAspect ? t * minAspect / aspect : t;
}

Mat4 Camera::projection(float aspect) const {
    return glm::perspectiveRH_NO(2 * std::atan(tanHalfFov(aspect)), aspect, nearClip, farClip);
}

Ray Camera::screenPointToRay(const Vec2& pixel, int w, int h) const {
    const float vw = viewport.width * static_cast<float>(w), vh = viewport.height * static_cast<float>(h);
    const float vx = viewport.x * static_cast<float>(w), vy = viewport.y * static_cast<float>(h);
    // The pixel counts from the whole screen's corner, so the viewport's offset comes off first.
    // Its centre gives 0, its edges -1 and 1.
    const float ndcX = 2.0f * (pixel.x - vx) / vw - 1.0f;
    const float ndcY = 2.0f * (pixel.y - vy) / vh - 1.0f;
    const float aspect = vw / vh;
    const float tanHalf = tanHalfFov(aspect);
    const Quat rot = object().rotation();
    const Vec3 local = glm::normalize(Vec3(ndcX * tanHalf * aspect, ndcY * tanHalf, 1.0f));
    return {object().position(), glm::normalize(rot * local)};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world, int w, int h) const {
    const Vec3 local = glm::inverse(object().rotation()) * (world - object().position());
    const float vw = viewport.width * static_cast<float>(w), vh = viewport.height * static_cast<float>(h);
    const float aspect = vw / vh;
    const float tanHalf = tanHalfFov(aspect);
    // Avoids dividing by a depth near zero; the 0, 0 is no real position. Behind the camera z is
    // negative and x and y come out flipped, so check z first.
    if (std::abs(local.z) < 1e-6f) return {0, 0, local.z};
    const float ndcX = local.x / (local.z * tanHalf * aspect), ndcY = local.y / (local.z * tanHalf);
    return {viewport.x * w + (ndcX + 1) * 0.5f * vw, viewport.y * h + (ndcY + 1) * 0.5f * vh, local.z};
}

Camera* Camera::main(Runtime& rt) {
    for (SceneObject* o : rt.findAllWithTag("MainCamera")) {
        if (!o->activeInHierarchy()) continue;
        if (auto* c = o->getComponent<Camera>(); c && c->enabled()) return c;
    }
    return nullptr;
}

}  // namespace fl
