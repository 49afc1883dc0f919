#pragma once
// The game's view of sound that does not need an audio source component:
// one-shot clips at a point and the global listener volume. Every clip start
// and every volume change is recorded in the event log, with or without an
// audio device.
#include <string_view>

#include "engine/core/Math.h"

namespace fl {
class Runtime;
}

namespace fl::audio {

void playOneShot(Runtime& rt, std::string_view clip, const Vec3& at, float volume = 1.0f);
void setListenerVolume(Runtime& rt, float volume);  // clamped to 0..1
float listenerVolume(Runtime& rt);

}  // namespace fl::audio
