#include "game/scenery/TextureScroll.h"

#include <cmath>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void TextureScroll::bind(fl::ClassBinder<TextureScroll>& c) { c.field("speed", &TextureScroll::speed); }

void TextureScroll::update() {
    auto* mesh = getComponent<fl::MeshRenderer>();
    if (!mesh) return;
    const float dt = runtime().time().deltaTime;
    // Kept within one repeat, so a long session does not lose float precision.
    mesh->textureOffset.x = std::fmod(mesh->textureOffset.x + speed.x * dt, 1.0f);
    mesh->textureOffset.y = std::fmod(mesh->textureOffset.y + speed.y * dt, 1.0f);
}

}  // namespace game

using game::TextureScroll;
FLETCHER_COMPONENT(TextureScroll)
