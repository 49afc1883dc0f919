#pragma once
// Sets its rigid body moving when it starts: `speed` along the object's
// forward axis plus `lift` straight up. What the cannon's shots use to fly.
#include "engine/core/Component.h"

namespace game {

class LaunchForward : public fl::Component {
public:
    float speed = 10;
    float lift = 0;

    static void bind(fl::ClassBinder<LaunchForward>& c);
    void started() override;
};

}  // namespace game
