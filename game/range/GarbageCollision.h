#pragma once
// A surface arrows stick to: an arrow striking it loses its rigid body and
// becomes the surface's child, so it stays where it struck and moves with it.
#include "engine/core/Component.h"

namespace game {

class GarbageCollision : public fl::Component {
public:
    static void bind(fl::ClassBinder<GarbageCollision>& c);
    void collisionEntered(const fl::Collision& collision) override;
};

}  // namespace game
