/*
 * Makes the screen image on the same object act as a button that opens the scene named in the
 * bound field.
 */
#include "game/menus/SceneLink.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/ui/ScreenImage.h"
#include "game/ui/ClickSound.h"

namespace game {

void SceneLink::bind(fl::ClassBinder<SceneLink>& c) { c.field("scene", &SceneLink::scene); }

void SceneLink::update() {
    auto* image = getComponent<fl::ScreenImage>();
    // Without an image or a scene name nothing happens, not even the click sound.
    if (!image || scene.empty() || !image->pressed()) return;
    ClickSound::play(runtime());
    runtime().loadScene(scene);
}

}  // namespace game

using game::SceneLink;
FLETCHER_COMPONENT(SceneLink)
