#pragma once
// Leaves (or petals) that drift down through a box standing on its object
// (which sits on the ground), swaying as they fall and settling there. Each leaf removes itself after `lifetime` seconds
// (the engine's TimedDestroy), so the scene never fills up with them.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace game {

class FallingLeaves : public fl::Component {
public:
    float perSecond = 1.5f;
    fl::Vec3 area{6, 2, 6};   // half-size of the box: they start at its top and settle at its foot
    float fallSpeed = 0.6f;   // units per second
    float sway = 0.5f;        // side-to-side reach
    float lifetime = 8;       // seconds before a leaf removes itself
    float size = 0.12f;
    fl::Vec4 color{0.85f, 0.55f, 0.2f, 1};
    int32_t seed = 1;

    static void bind(fl::ClassBinder<FallingLeaves>& c);
    void update() override;

    size_t liveLeaves() const { return leaves_.size(); }

private:
    void spawn();

    struct Leaf {
        fl::Handle<fl::SceneObject> object;
        fl::Vec3 start;
        double born;
        float phase;
    };
    std::vector<Leaf> leaves_;
    double owed_ = 0;  // leaves due but not yet made
    uint32_t made_ = 0;
};

}  // namespace game
