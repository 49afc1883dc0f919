#pragma once
// Keeps its rigid body moving: pushes it back up to speed when it slows to
// 10 units a second or less, and turns a nearly stalled forward (z) speed
// into a livelier one.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class RayCollide : public fl::Component {
public:
    static void bind(fl::ClassBinder<RayCollide>& c);
    void update() override;
    void collisionEntered(const fl::Collision& collision) override {}

    // The velocity after the stall correction (no impulse involved).
    static fl::Vec3 unstall(const fl::Vec3& v);
};

}  // namespace game
