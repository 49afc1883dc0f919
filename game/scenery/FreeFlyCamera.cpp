#include "game/scenery/FreeFlyCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "game/scenery/SceneryRandom.h"

namespace game {

namespace {
constexpr float kArrived = 0.3f;   // units from the waypoint that count as there
constexpr float kSteer = 0.8f;     // how quickly the velocity turns toward the waypoint (1/s)
constexpr float kLeanFollow = 2;   // how quickly the lean follows the pointer (1/s)
}  // namespace

void FreeFlyCamera::bind(fl::ClassBinder<FreeFlyCamera>& c) {
    c.field("boundsMin", &FreeFlyCamera::boundsMin);
    c.field("boundsMax", &FreeFlyCamera::boundsMax);
    c.field("lookAt", &FreeFlyCamera::lookAt);
    c.field("speed", &FreeFlyCamera::speed);
    c.field("pointerLean", &FreeFlyCamera::pointerLean);
    c.field("seed", &FreeFlyCamera::seed);
}

fl::Vec3 FreeFlyCamera::clamp(const fl::Vec3& p) const {
    return glm::clamp(p, glm::min(boundsMin, boundsMax), glm::max(boundsMin, boundsMax));
}

void FreeFlyCamera::nextWaypoint() {
    const auto s = static_cast<uint32_t>(seed);
    const uint32_t k = visited_++ * 3;
    const fl::Vec3 lo = glm::min(boundsMin, boundsMax), hi = glm::max(boundsMin, boundsMax);
    waypoint_ = {scenery::randomIn(s, k, lo.x, hi.x), scenery::randomIn(s, k + 1, lo.y, hi.y),
                 scenery::randomIn(s, k + 2, lo.z, hi.z)};
}

void FreeFlyCamera::started() {
    object().setPosition(clamp(object().position()));
    nextWaypoint();
}

void FreeFlyCamera::update() {
    fl::Runtime& rt = runtime();
    // Unscaled: the menus behind which it flies may freeze game time.
    const float dt = std::clamp(rt.time().unscaledDeltaTime, 0.0f, 0.1f);
    fl::SceneObject& o = object();
    const fl::Vec3 to = waypoint_ - (o.position() - lean_);
    if (glm::length(to) < kArrived) nextWaypoint();
    const fl::Vec3 wanted = glm::length(to) > 1e-4f ? glm::normalize(to) * speed : fl::Vec3(0);
    velocity_ += (wanted - velocity_) * std::min(1.0f, kSteer * dt);

    // The pointer's place on screen, from -1 to 1 each way, pulls it sideways and up.
    const int w = std::max(rt.screenWidth(), 1), h = std::max(rt.screenHeight(), 1);
    const fl::Vec2 p = rt.pointer().position;
    const float px = std::clamp(p.x / static_cast<float>(w) * 2 - 1, -1.0f, 1.0f);
    const float py = std::clamp(1 - p.y / static_cast<float>(h) * 2, -1.0f, 1.0f);
    const fl::Vec3 right = glm::normalize(glm::cross(lookAt - o.position(), fl::Vec3(0, 1, 0)));
    const fl::Vec3 leanWanted = std::isfinite(right.x) ? (right * px + fl::Vec3(0, py * 0.5f, 0)) * pointerLean
                                                       : fl::Vec3(0);
    const fl::Vec3 base = clamp(o.position() - lean_ + velocity_ * dt);
    lean_ += (leanWanted - lean_) * std::min(1.0f, kLeanFollow * dt);
    const fl::Vec3 at = clamp(base + lean_);
    lean_ = at - base;  // what the bounds let through
    o.setPosition(at);
    if (glm::length(lookAt - at) > 1e-3f) o.setRotation(fl::lookRotation(lookAt - at));
}

}  // namespace game

using game::FreeFlyCamera;
FLETCHER_COMPONENT(FreeFlyCamera)
