/*
 * Keeps one looping music source on an object that outlives scene loads. playFor finds or builds
 * that object, records who asked and changes the clip only when it differs. From then on update
 * watches the asker's handle, and when it stays empty it stops the source and destroys the object.
 */
#include "game/audio/MenuMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/audio/MenuSounds.h"

namespace game {

namespace {
// A scene load destroys the old asker before the new scene's starts: the
// music waits this many frames for a new one before it stops.
constexpr int kFramesToWaitForAnAsker = 2;
}  // namespace

void MenuMusic::bind(fl::ClassBinder<MenuMusic>&) {}

void MenuMusic::playFor(fl::Runtime& rt, MenuSounds& asker, const std::string& clip, float volume) {
    fl::SceneObject* holder = rt.find(kObjectName);
    if (!holder) {
        holder = &rt.createObject(kObjectName);
        rt.dontDestroyOnLoad(*holder);
        auto& source = holder->addComponent<fl::AudioSource>();
        source.loop = true;
        source.music = true;
        holder->addComponent<MenuMusic>();
    }
    auto* source = holder->getComponent<fl::AudioSource>();
    auto* music = holder->getComponent<MenuMusic>();
    if (!source || !music) return;
    music->asker_ = &asker;
    music->unclaimedFrames_ = 0;
    source->volume = volume;
    // The volume is already set by now, so the same tune asked for at another level changes
    // loudness without restarting.
    if (music->playing_ == clip) return;
    music->playing_ = clip;
    source->setClip(clip);
    source->play();
}

void MenuMusic::update() {
    if (asker_) {
        unclaimedFrames_ = 0;
        return;
    }
    // With a limit of 2, the first frame without an asker counts 1 and returns; the second counts
    // 2 and ends the music.
    if (++unclaimedFrames_ < kFramesToWaitForAnAsker) return;
    if (auto* source = getComponent<fl::AudioSource>()) source->stop();
    runtime().destroy(&object());
}

}  // namespace game

using game::MenuMusic;
FLETCHER_COMPONENT(MenuMusic)
