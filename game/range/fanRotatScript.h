#pragma once
// Spins its object about its own x or y axis by `speed` degrees every frame
// (so the rate follows the frame rate). A part of anglee once set stays set.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class fanRotatScript : public fl::Component {
public:
    std::string axis = "x";
    float speed = 1;
    fl::Vec3 anglee{0, 0, 0};

    static void bind(fl::ClassBinder<fanRotatScript>& c);
    void update() override;
};

}  // namespace game
