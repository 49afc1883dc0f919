/*
 * Passes a sound component's play and stop requests to the runtime's AudioSystem, which starts and
 * ends the voices; the component itself keeps only its settings and the current voice id, 0 for
 * none.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace fl {

void AudioSource::bind(ClassBinder<AudioSource>& c) {
    c.field("clip", &AudioSource::clip);
    c.field("volume", &AudioSource::volume);
    c.field("loop", &AudioSource::loop);
    c.field("playOnStart", &AudioSource::playOnStart);
    c.field("spatial", &AudioSource::spatial);
    c.field("minDistance", &AudioSource::minDistance);
    c.field("maxDistance", &AudioSource::maxDistance);
    c.field("music", &AudioSource::music);
    c.op("play", &AudioSource::play);
    c.op("stop", &AudioSource::stop);
}
FLETCHER_COMPONENT(AudioSource)

void AudioSource::started() {
    if (playOnStart) play();
}

void AudioSource::play() {
    if (auto* system = runtime().subsystem<audio::AudioSystem>()) {
        system->play(*this);
        return;
    }
    // The same test as in AudioSystem::play, so the event log gets the same "sound" entries with
    // or without an audio system.
    if (!isActiveAndEnabled() || clip.empty()) return;
    runtime().events().add("sound", clip);
}

void AudioSource::stop() {
    if (auto* system = runtime().subsystem<audio::AudioSystem>()) system->stop(*this);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    auto* system = runtime().subsystem<audio::AudioSystem>();
    return system && system->isPlaying(*this);
}

void AudioSource::setClip(std::string name) {
    if (name == clip) return;
    // Must run before the name changes: AudioSystem::stop logs the source's clip as the one that
    // stopped.
    stop();
    clip = std::move(name);
}

}  // namespace fl
