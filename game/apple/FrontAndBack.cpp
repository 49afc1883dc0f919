/*
 * Copies frontLimit's world position onto its own object each frame, and leaves the object where
 * it is when frontLimit is empty.
 */
#include "game/apple/FrontAndBack.h"

#include "engine/core/ClassBinder.h"

namespace game {

void FrontAndBack::bind(fl::ClassBinder<FrontAndBack>& c) {
    c.field("frontLimit", &FrontAndBack::frontLimit);
    c.field("BackLimit", &FrontAndBack::BackLimit);
}

void FrontAndBack::update() {
    if (frontLimit) object().setPosition(frontLimit->position());
}

}  // namespace game

using game::FrontAndBack;
FLETCHER_COMPONENT(FrontAndBack)
