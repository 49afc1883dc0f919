#pragma once
// Slides the texture of its object's mesh across the surface: drifting
// clouds, running water. Decoration only; it stops while time is frozen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class TextureScroll : public fl::Component {
public:
    fl::Vec2 speed{0.01f, 0};  // texture widths per second

    static void bind(fl::ClassBinder<TextureScroll>& c);
    void update() override;
};

}  // namespace game
