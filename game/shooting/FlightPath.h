#pragma once
// Where a loosed arrow will fly, worked out as the physics world will move
// it: the bow's force acts for the first fixed step, then gravity alone,
// step by step (Bullet's integration: the velocity first, then the place),
// until the path meets a collider or the time runs out.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsSystem.h"

namespace game {

struct FlightPath {
    std::vector<fl::Vec3> points;         // the start, then the place after each step
    std::optional<fl::RaycastHit> end;    // what the arrow meets first, if anything
};

struct Launch {
    fl::Vec3 from{0, 0, 0};
    fl::Vec3 direction{1, 0, 0};  // unit
    float force = 0;              // applied for one fixed step
    float mass = 1;
};

FlightPath predictFlight(fl::PhysicsSystem& physics, const Launch& launch, double maxSeconds = 3);

}  // namespace game
