#pragma once
// The light of a scene: a directional sun (along its object's forward axis)
// and the environment (sky gradient, hemisphere ambient, distance fog). A
// scene without them gets a clear midday.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fl {

class Light : public Component {
public:
    Vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.1f;
    bool shadows = true;
    float shadowDistance = 40;  // shadows are drawn this far from the camera
    float shadowSoftness = 1.5f;  // filter radius in shadow-map texels

    static void bind(ClassBinder<Light>& c);
};

class Environment : public Component {
public:
    Vec3 skyTop{0.30f, 0.52f, 0.86f};
    Vec3 skyHorizon{0.74f, 0.85f, 0.95f};
    Vec3 ground{0.36f, 0.33f, 0.27f};  // below the horizon and the ambient from below
    float ambient = 0.55f;
    float fogStart = 40;
    float fogEnd = 220;  // fog to the horizon colour; fogEnd <= fogStart turns it off
    float sunGlow = 1;   // brightness of the sun's disc in the sky

    static void bind(ClassBinder<Environment>& c);
};

}  // namespace fl
