#pragma once
// A component that scenes may carry and that does nothing at all.
#include "engine/core/Component.h"

namespace game {

class testtt : public fl::Component {
public:
    static void bind(fl::ClassBinder<testtt>&) {}
};

}  // namespace game
