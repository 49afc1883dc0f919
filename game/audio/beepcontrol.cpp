/*
 * Starts and stops the warning beep behind a flag of its own, and puts itself in the level state
 * so that other code can reach it there.
 */
#include "game/audio/beepcontrol.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/SceneObject.h"
#include "game/state/LevelState.h"

namespace game {

void beepcontrol::bind(fl::ClassBinder<beepcontrol>& c) {
    c.field("beepsound", &beepcontrol::beepsound);
    c.op("startBeepSound", &beepcontrol::startBeepSound);
    c.op("stopBeepSound", &beepcontrol::stopBeepSound);
    c.state("obj", &LevelState::beeper);
}

void beepcontrol::started() { levelState(runtime()).beeper = this; }

void beepcontrol::startBeepSound() {
    // The flag decides, not the source: after a start, further calls do nothing until
    // stopBeepSound clears it, even if the clip has run out.
    if (isplaying) return;
    if (auto* source = getComponent<fl::AudioSource>()) {
        source->setClip(beepsound);
        source->play();
    }
    isplaying = true;
}

void beepcontrol::stopBeepSound() {
    isplaying = false;
    if (auto* source = getComponent<fl::AudioSource>()) source->stop();
}

}  // namespace game

using game::beepcontrol;
FLETCHER_COMPONENT(beepcontrol)
