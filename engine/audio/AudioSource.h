#pragma once
// A sound player on a scene object: one clip at a time, played from its
// start, optionally looping; 2D (heard as recorded, wherever the listener
// is) or 3D (at the object, quieter with distance and panned). Playback
// needs an AudioSystem in the runtime; without one, play() still records the
// clip start in the event log and nothing sounds.
#include <cstdint>
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace fl {

namespace audio {
class AudioSystem;
}

class AudioSource : public Component {
public:
    std::string clip;        // sound name: sounds/<clip>.wav in the content folders
    float volume = 1;        // 0..1
    bool loop = false;
    bool playOnStart = false;
    bool spatial = false;    // false: 2D; true: 3D at this object
    float minDistance = 1;   // 3D: full volume within this distance
    float maxDistance = 500; // 3D: no quieter beyond this distance
    bool music = false;      // heard at the music volume; otherwise at the effects volume

    static void bind(ClassBinder<AudioSource>& c);
    void started() override;

    // Starts the clip from its beginning, cutting off what this source was
    // playing. An inactive or disabled source, or an empty clip, plays nothing.
    void play();
    void stop();
    bool isPlaying() const;
    // A different clip stops the one playing; play() starts the new one.
    void setClip(std::string name);

private:
    friend class audio::AudioSystem;
    audio::VoiceId voice_ = 0;
};

}  // namespace fl
