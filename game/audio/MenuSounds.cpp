#include "game/audio/MenuSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/SceneObject.h"
#include "game/audio/MenuMusic.h"

namespace game {

void MenuSounds::bind(fl::ClassBinder<MenuSounds>& c) { c.field("menusdloop", &MenuSounds::menusdloop); }

void MenuSounds::started() {
    // The scene's own source gives the level; the music plays from the player kept across scenes.
    const auto* own = getComponent<fl::AudioSource>();
    MenuMusic::playFor(runtime(), *this, menusdloop, own ? own->volume : 1.0f);
}

}  // namespace game

using game::MenuSounds;
FLETCHER_COMPONENT(MenuSounds)
