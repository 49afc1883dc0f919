/*
 * Starts one endless routine that waits, sets the clip on the object's audio source, plays it and
 * waits again.
 */
#include "game/audio/MenuSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/SceneObject.h"

namespace game {

void MenuSounds::bind(fl::ClassBinder<MenuSounds>& c) { c.field("menusdloop", &MenuSounds::menusdloop); }

void MenuSounds::started() { startRoutine(PlayAfter(2.0)); }

fl::Routine MenuSounds::PlayAfter(double seconds) {
    // The passed delay serves the first pass only; the loop step then sets 7, so plays begin at
    // about 2, 9 and 16 s.
    for (double wait = seconds;; wait = 7.0) {
        co_await fl::waitSeconds(wait);
        if (auto* source = getComponent<fl::AudioSource>()) {
            source->setClip(menusdloop);
            source->play();
        }
    }
}

}  // namespace game

using game::MenuSounds;
FLETCHER_COMPONENT(MenuSounds)
