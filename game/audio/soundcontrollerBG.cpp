/*
 * Starts, stops or continues one music clip on the object's audio source. playBGSound sets the
 * clip and plays it whatever the source is doing, while keepBGSound first checks whether that is
 * needed.
 */
#include "game/audio/soundcontrollerBG.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/SceneObject.h"

namespace game {

void soundcontrollerBG::bind(fl::ClassBinder<soundcontrollerBG>& c) {
    c.field("soundbg", &soundcontrollerBG::soundbg);
    c.op("playBGSound", &soundcontrollerBG::playBGSound);
    c.op("StopBGSound", &soundcontrollerBG::StopBGSound);
}

void soundcontrollerBG::playBGSound() {
    if (auto* source = getComponent<fl::AudioSource>()) {
        source->setClip(soundbg);
        source->play();
    }
}

void soundcontrollerBG::keepBGSound() {
    auto* source = getComponent<fl::AudioSource>();
    // All three conditions must hold: a source that is playing a different clip is switched to
    // soundbg instead of being left running.
    if (source && source->isPlaying() && source->clip == soundbg) return;
    playBGSound();
}

void soundcontrollerBG::StopBGSound() {
    if (auto* source = getComponent<fl::AudioSource>()) {
        source->setClip(soundbg);
        source->stop();
    }
}

}  // namespace game

using game::soundcontrollerBG;
FLETCHER_COMPONENT(soundcontrollerBG)
