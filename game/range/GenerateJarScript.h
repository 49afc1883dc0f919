#pragma once
// Sends a jar sliding 32 units along world x every 13 frames, alternating
// +x and -x; each jar rests 1.5 s at the end of its slide and is removed.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

class GenerateJarScript : public fl::Component {
public:
    int32_t counter = 0;
    bool direct = false;  // false: the next jar goes toward +x

    static void bind(fl::ClassBinder<GenerateJarScript>& c);
    void started() override;
    void update() override;
    fl::SceneObject* GenerateJars();
};

}  // namespace game
