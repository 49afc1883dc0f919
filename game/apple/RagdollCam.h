#pragma once
// The ragdoll's own camera: glides toward a point 25 units beside the stuck
// arrow and keeps looking at it, so the fall is watched from the side.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace game {

class RagdollCam : public fl::Component {
public:
    fl::Handle<fl::SceneObject> lookAtPos;
    float AdjustZ = -2;    // not used
    float AdjustY = 0.5f;  // not used

    static void bind(fl::ClassBinder<RagdollCam>& c);
    void started() override;
    void update() override;

    void FindTarget();

    // Fraction of the remaining way covered per second, by saved level.
    static float rateFor(int level);
};

}  // namespace game
