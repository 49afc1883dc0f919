#pragma once
// A camera that flies slowly on its own inside a box, looking at a point:
// it glides toward a waypoint, picks the next one on arrival, and leans a
// little toward the pointer. Behind menus and the map, for decoration: it
// never leaves its bounds and takes no touches from the screens over it.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class FreeFlyCamera : public fl::Component {
public:
    fl::Vec3 boundsMin{-4, 1.5f, -4};
    fl::Vec3 boundsMax{4, 4, 4};
    fl::Vec3 lookAt{20, 1, 0};
    float speed = 0.6f;        // units per second at cruise
    float pointerLean = 0.6f;  // how far (units) the pointer at a screen edge pulls it
    int32_t seed = 1;

    static void bind(fl::ClassBinder<FreeFlyCamera>& c);
    void started() override;
    void update() override;

    fl::Vec3 waypoint() const { return waypoint_; }

private:
    void nextWaypoint();
    fl::Vec3 clamp(const fl::Vec3& p) const;

    fl::Vec3 waypoint_{0, 0, 0};
    fl::Vec3 velocity_{0, 0, 0};
    fl::Vec3 lean_{0, 0, 0};
    uint32_t visited_ = 0;
};

}  // namespace game
