/*
 * Plays one-shot clips at the object tagged "main", which is looked up on each call, so no pointer
 * is kept between scenes.
 */
#include "game/ui/ClickSound.h"

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace game {

void ClickSound::play(fl::Runtime& rt) { playAtMain(rt, kClip); }

void ClickSound::playAtMain(fl::Runtime& rt, std::string_view clip) {
    fl::SceneObject* main = rt.findWithTag("main");
    if (!main) return;
    fl::audio::playOneShot(rt, clip, main->position(), 1.0f);
}

}  // namespace game
