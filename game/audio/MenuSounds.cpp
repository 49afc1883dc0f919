#include "game/audio/MenuSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/SceneObject.h"

namespace game {

void MenuSounds::bind(fl::ClassBinder<MenuSounds>& c) { c.field("menusdloop", &MenuSounds::menusdloop); }

void MenuSounds::started() { startRoutine(PlayAfter(2.0)); }

fl::Routine MenuSounds::PlayAfter(double seconds) {
    co_await fl::waitSeconds(seconds);
    if (auto* source = getComponent<fl::AudioSource>()) {
        source->setClip(menusdloop);
        source->play();
    }
    startRoutine(PlayAfter(7.0));
}

}  // namespace game

using game::MenuSounds;
FLETCHER_COMPONENT(MenuSounds)
