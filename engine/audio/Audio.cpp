#include "engine/audio/Audio.h"

#include <algorithm>
#include <string>

#include "engine/core/Runtime.h"

namespace fl::audio {

namespace {
float gListenerVolume = 1.0f;
}

void playOneShot(Runtime& rt, std::string_view clip, const Vec3&, float) {
    rt.events().add("sound", std::string(clip));
}

void setListenerVolume(Runtime& rt, float volume) {
    gListenerVolume = std::clamp(volume, 0.0f, 1.0f);
    rt.events().add("volume", "listener", gListenerVolume);
}

float listenerVolume(Runtime&) { return gListenerVolume; }

}  // namespace fl::audio
