#include "engine/audio/Audio.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace fl::audio {

namespace {
// A runtime without an audio system (bare test runtimes) still keeps the
// volume the game set and logs what it asked for.
float gListenerVolume = 1.0f;
}

void playOneShot(Runtime& rt, std::string_view clip, const Vec3& at, float volume) {
    if (auto* system = rt.subsystem<AudioSystem>()) {
        system->playOneShot(rt, clip, at, volume);
        return;
    }
    if (!clip.empty()) rt.events().add("sound", std::string(clip));
}

void setListenerVolume(Runtime& rt, float volume) {
    if (auto* system = rt.subsystem<AudioSystem>()) {
        system->setListenerVolume(rt, volume);
        return;
    }
    gListenerVolume = volume >= 0 ? std::min(volume, 1.0f) : 0.0f;
    rt.events().add("volume", "listener", gListenerVolume);
}

float listenerVolume(Runtime& rt) {
    if (auto* system = rt.subsystem<AudioSystem>()) return system->listenerVolume();
    return gListenerVolume;
}

}  // namespace fl::audio
