#pragma once
// The game's sound clips, each a recipe that synthesises it from nothing.
#include <string>
#include <vector>

#include "tools/generators/sound_synth.h"

namespace fl::gen::snd {

struct Sound {
    bool stereo = false;
    Wave mono;
    Stereo both;
    size_t frames() const { return stereo ? both.frames() : mono.size(); }
};

// Effects (mono, so that they can sound at a place in the world).
Wave click();
Wave bowPull();
Wave bowRelease();
Wave arrowHit();
Wave targetHit();
Wave bottleBurst();
Wave potBurst();
Wave appleBurst();
Wave hitPerson();
Wave beep();
Wave cannon();

// Stings and music.
Wave levelComplete();
Wave levelFail();
Wave levelFail2();
Stereo menuLoop();  // ends in silence before 7 s: the menu restarts it every 7 s
Stereo bgLoop();    // a seamless loop

struct Recipe {
    const char* name;  // the clip's name: sounds/<name>.wav
    Sound (*make)();
};
const std::vector<Recipe>& recipes();

}  // namespace fl::gen::snd
