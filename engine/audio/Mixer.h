#pragma once
// The software mixer: every playing voice summed into a stereo float stream
// at a fixed rate. It is the clock of playback in every run: a voice's
// position advances by the frames mixed, so when a clip ends is decided
// here, deterministically, from the game's frame durations. It also makes
// the samples of the recorded mix (--audio-wav) and of the tests.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/Wav.h"
#include "engine/core/Math.h"

namespace fl::audio {

class VorbisWindow;
using VoiceId = uint32_t;  // 0 is never a voice

struct VoiceParams {
    float gain = 1;         // the source's volume, 0..1
    bool loop = false;
    bool spatial = false;   // 3D: attenuated by distance and panned; 2D: as recorded
    Vec3 position{0, 0, 0};
    float minDistance = 1;  // 3D: full gain up to here, then gain = min / distance
    float maxDistance = 500;
    bool paused = false;    // holds its place and is silent
};

struct Listener {
    Vec3 position{0, 0, 0};
    Vec3 forward = kForward;
    Vec3 up = kUp;
    float volume = 1;  // the global listener volume
};

// The gain a 3D voice gets at a distance: inverse distance, clamped to
// [min, max] (OpenAL's AL_INVERSE_DISTANCE_CLAMPED with rolloff 1).
float distanceGain(float distance, float minDistance, float maxDistance);

class Mixer {
public:
    static constexpr int kChannels = 2;
    // The output stage: sound below the knee passes untouched; louder peaks
    // (a fail sting over the music) bend smoothly toward the ceiling, 1 dB
    // under full scale, instead of clipping.
    static constexpr float kLimiterKnee = 0.7f;
    static constexpr float kLimiterCeiling = 0.8912509f;  // -1 dBFS
    static float softLimit(float sample);
    explicit Mixer(int sampleRate = 44100) : rate_(sampleRate) {}

    int sampleRate() const { return rate_; }
    VoiceId start(std::shared_ptr<const Clip> clip, const VoiceParams& params);
    void set(VoiceId id, const VoiceParams& params);
    // Stops at once for the game (playing() turns false); in the mix it
    // fades over a few milliseconds so the cut does not click.
    void stop(VoiceId id);
    bool playing(VoiceId id) const;
    void setListener(const Listener& listener) { listener_ = listener; }
    const Listener& listener() const { return listener_; }
    size_t voiceCount() const { return voices_.size(); }

    // Mixes `frames` stereo frames into out (interleaved, overwritten), or
    // only advances the voices when out is null. Gains glide from the last
    // call's values to this call's across the block. Voices that reached
    // their clip's end are appended to `ended`.
    void render(float* out, size_t frames, std::vector<VoiceId>* ended = nullptr);

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const Clip> clip;
        VoiceParams params;
        double position = 0;  // in clip frames
        float left = 0, right = 0;  // gains used at the end of the last block
        bool fresh = true;    // no block mixed yet: no glide in
        bool stopping = false;
        std::shared_ptr<VorbisWindow> stream;  // a streamed clip's decoded frames, made when first mixed
    };
    void targetGains(const Voice& v, float& left, float& right) const;
    void mixVoice(Voice& v, float* out, size_t frames, bool& finished);
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;

    int rate_;
    Listener listener_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
};

}  // namespace fl::audio
