#pragma once
// A component that scenes may carry and that does nothing at all. Scene
// files know it by several names, each registered here.
#include "engine/core/Component.h"

namespace game {

class NoBehaviour : public fl::Component {
public:
    static void bind(fl::ClassBinder<NoBehaviour>&) {}
};

}  // namespace game
