/*
 * Steps an arrow's flight forward, casting a ray along each step, and returns the places passed
 * and the first hit.
 */
#include "game/shooting/FlightPath.h"

#include "engine/core/GameTime.h"

namespace game {

FlightPath predictFlight(fl::PhysicsSystem& physics, const Launch& launch, double maxSeconds) {
    FlightPath path;
    const float dt = static_cast<float>(fl::GameTime::kFixedStep);
    const fl::Vec3 gravity{0, fl::PhysicsSystem::kGravity, 0};
    fl::Vec3 x = launch.from;
    // The force adds force / mass * dt to the speed: 4000 on mass 1 with a step of 0.02 would give
    // 80.
    fl::Vec3 v = (launch.direction * (launch.force / launch.mass) + gravity) * dt;
    path.points.push_back(x);
    for (double t = 0; t < maxSeconds; t += dt) {
        const fl::Vec3 next = x + v * dt;
        const fl::Vec3 step = next - x;
        const float length = glm::length(step);
        // A step of no length has no direction to cast along.
        if (length > 1e-6f) {
            if (auto hit = physics.raycast(fl::Ray{x, step / length}, length)) {
                path.points.push_back(hit->point);
                path.end = hit;
                return path;
            }
        }
        x = next;
        path.points.push_back(x);
        v += gravity * dt;
    }
    return path;
}

}  // namespace game
