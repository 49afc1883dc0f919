#pragma once
// A cannon: fires the "targetarrow" template from its place when it starts and
// every 70th frame after; each shot is removed 3.3 s after it left.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

class generateCanonScript : public fl::Component {
public:
    int32_t counter = 0;

    static void bind(fl::ClassBinder<generateCanonScript>& c);
    void started() override;
    void update() override;
    fl::SceneObject* generateCanon();
};

}  // namespace game
