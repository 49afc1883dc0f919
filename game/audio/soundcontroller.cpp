/*
 * Plays a play scene's effects through the one audio source on this object. Each named operation
 * hands its clip to playClip. The two bow operations also share bowBool in the shot state, which
 * lets the pull sound once and then holds it back until a release.
 */
#include "game/audio/soundcontroller.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/SceneObject.h"
#include "game/state/ShotState.h"

namespace game {

void soundcontroller::bind(fl::ClassBinder<soundcontroller>& c) {
    c.field("levelcompletesound", &soundcontroller::levelcompletesound);
    c.field("levelfailsound", &soundcontroller::levelfailsound);
    c.field("bowpullsound", &soundcontroller::bowpullsound);
    c.field("bowreleasesound", &soundcontroller::bowreleasesound);
    c.field("arrowhitsound", &soundcontroller::arrowhitsound);
    c.field("bottleblastsound", &soundcontroller::bottleblastsound);
    c.field("potblast", &soundcontroller::potblast);
    c.op("levelcompletesoundd", &soundcontroller::levelcompletesoundd);
    c.op("levelfailsoundd", &soundcontroller::levelfailsoundd);
    c.op("bowpull", &soundcontroller::bowpull);
    c.op("bowreleasee", &soundcontroller::bowreleasee);
    c.op("playArrowHitSound", &soundcontroller::playArrowHitSound);
    c.op("playBottleBlastSound", &soundcontroller::playBottleBlastSound);
    c.op("playPotBlastSound", &soundcontroller::playPotBlastSound);
    c.state("bowBool", &ShotState::bowBool);
}

// Without a source nothing sounds, yet bowpull and bowreleasee still change bowBool.
void soundcontroller::playClip(const std::string& clip) {
    auto* source = getComponent<fl::AudioSource>();
    if (!source) return;
    source->setClip(clip);
    source->play();
}

void soundcontroller::levelcompletesoundd() { playClip(levelcompletesound); }
void soundcontroller::levelfailsoundd() { playClip(levelfailsound); }
void soundcontroller::bowpull() {
    // Repeated calls during one pull end here; otherwise each would start the clip again from its
    // beginning.
    if (!shotState(runtime()).bowBool) return;
    playClip(bowpullsound);
    shotState(runtime()).bowBool = false;
}
void soundcontroller::bowreleasee() {
    playClip(bowreleasesound);
    // Set without a check, so a release re-arms the pull sound even when no pull came before it.
    shotState(runtime()).bowBool = true;
}
void soundcontroller::playArrowHitSound() { playClip(arrowhitsound); }
void soundcontroller::playBottleBlastSound() { playClip(bottleblastsound); }
void soundcontroller::playPotBlastSound() { playClip(potblast); }

}  // namespace game

using game::soundcontroller;
FLETCHER_COMPONENT(soundcontroller)
