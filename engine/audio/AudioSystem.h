#pragma once
// The sound layer of the runtime: clips by name from the content folders,
// the voices of audio sources and one-shots, the global listener volume,
// and the output (OpenAL, or silent).
//
// Timing. Once a frame, at the render stage, the mixer advances by the
// frame's unscaled duration, so a recording (--audio-wav) is the same for
// the same run, and a clip started during frame N sounds from the start of
// frame N's span. At time scale 0 (the pause pop-up) 3D sounds, which belong
// to the game world, hold their place and are silent; 2D sounds (music,
// interface) play on.
//
// Recording. The mix written to the WAV is the software mixer's: the same
// voices, gains, distance law and listener volume the device gets. With
// OpenAL the device mixes on its own in real time alongside; its 3D panning
// may differ in detail from the recording's simple balance pan, its timing
// follows the wall clock. (OpenAL's loopback extension would record the
// device's own mix but needs a second output path to be heard; the shared
// clock of the software mixer keeps headless and windowed runs alike.)
//
// Every clip start adds a "sound" event with the clip's name; every
// listener volume change adds a "volume" event with the value.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Wav.h"
#include "engine/core/Handle.h"
#include "engine/core/Subsystem.h"

namespace fl {
class AudioSource;
}

namespace fl::audio {

struct AudioConfig {
    bool useDevice = false;   // try OpenAL; silent, with one warning line, when none opens
    std::string recordPath;   // non-empty: write the mix to this WAV
    int sampleRate = 44100;
};

class AudioSystem : public Subsystem {
public:
    // One-shots are 3D sounds heard at full volume within this distance.
    static constexpr float kOneShotMinDistance = 5;

    explicit AudioSystem(AudioConfig config = {});
    AudioSystem(AudioConfig config, std::unique_ptr<AudioDevice> device);
    ~AudioSystem() override;

    void play(AudioSource& source);
    void stop(AudioSource& source);
    bool isPlaying(const AudioSource& source) const;
    void playOneShot(Runtime& rt, std::string_view clip, const Vec3& at, float volume);
    void setListenerVolume(Runtime& rt, float volume);  // clamped to 0..1
    float listenerVolume() const { return listenerVolume_; }
    // The player's two levels, 0..1, under the listener volume: sources
    // marked music, and every other sound (one-shots included).
    void setVolumes(float music, float effects);
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }

    // A clip by name, loaded once; nullptr when it is missing or malformed
    // (one log line per name).
    std::shared_ptr<const Clip> clip(const Runtime& rt, std::string_view name);

    // While the window is suspended no frames run; the device holds still too.
    void setSuspended(bool suspended);

    const AudioDevice& device() const { return *device_; }
    const Mixer& mixer() const { return mixer_; }
    bool recording() const { return recorder_.isOpen(); }
    // Brings the recorded file's header up to date (it also is on close).
    void flushRecording();

    void render(Runtime& rt) override;
    void componentDestroying(Runtime& rt, Component& c) override;

private:
    struct Tracked {
        VoiceId id = 0;
        Handle<AudioSource> source;  // empty for a one-shot
        VoiceParams params;          // a one-shot's; a source's are read each frame
    };
    VoiceId startVoice(const Runtime& rt, std::string_view clipName, const VoiceParams& params,
                       Handle<AudioSource> source);
    void stopVoice(VoiceId id);
    VoiceParams paramsOf(const AudioSource& source, bool worldPaused) const;

    AudioConfig config_;
    std::unique_ptr<AudioDevice> device_;
    Mixer mixer_;
    WavWriter recorder_;
    std::vector<float> mixBuffer_;
    std::vector<int16_t> pcmBuffer_;
    uint64_t framesMixed_ = 0;
    float listenerVolume_ = 1;
    float musicVolume_ = 1, effectsVolume_ = 1;
    std::vector<Tracked> voices_;
    std::unordered_map<std::string, std::shared_ptr<const Clip>> clips_;
    std::vector<VoiceId> ended_;
};

}  // namespace fl::audio
