#pragma once
// Marks an effect object in the range scenes; it has no behaviour.
#include "engine/core/Component.h"

namespace game {

class HandleEffect : public fl::Component {
public:
    static void bind(fl::ClassBinder<HandleEffect>&) {}
};

}  // namespace game
