#pragma once
// A flock of birds circling a centre that itself wanders slowly round the
// flock's object: small dark shapes with beating wings, high over the range.
// Decoration only: the birds have no colliders.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace game {

class BirdFlock : public fl::Component {
public:
    int32_t count = 7;
    float radius = 6;          // of each bird's circle round the centre (varies by bird)
    float lapSeconds = 16;     // time for one circle
    float wanderRadius = 10;   // of the centre's own slow circle
    float wanderSeconds = 90;
    float flapsPerSecond = 2.5f;
    float size = 1;
    fl::Vec4 color{0.12f, 0.1f, 0.1f, 1};
    int32_t seed = 1;

    static void bind(fl::ClassBinder<BirdFlock>& c);
    void started() override;
    void update() override;

    // The centre of the circles at time t, in the flock object's space.
    fl::Vec3 centreAt(double t) const;

private:
    struct Bird {
        fl::Handle<fl::SceneObject> body, leftWing, rightWing;
        float phase, radius, height, flapPhase;
    };
    std::vector<Bird> birds_;
};

}  // namespace game
