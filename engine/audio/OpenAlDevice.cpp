// OpenAL Soft output: one AL source per voice, one AL buffer per clip; a
// streamed clip (the music) gets a few buffers of its own instead, refilled
// from its decoder every frame as they play out.
// OpenAL's frame is right-handed (-z forward); ours has +z forward, so z
// flips on the way in. 3D voices use AL_INVERSE_DISTANCE_CLAMPED, the same
// law the mixer applies to the recording.
#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Vorbis.h"
#include "engine/core/Log.h"

namespace fl::audio {

namespace {

ALfloat alz(float z) { return -z; }

// About a second of sound queued ahead: frames go on stalls of that long.
constexpr int kStreamBuffers = 4;
// Four blocks of 11025 frames make 44100, one second at 44.1 kHz.
constexpr size_t kStreamFrames = 11025;

// Playback state of one streamed voice. The AL buffers are plain names that the struct does not
// free itself: dropStream() or the device's destructor deletes them.
struct Stream {
    std::unique_ptr<VorbisDecoder> decoder;
    std::array<ALuint, kStreamBuffers> buffers{};
    ALenum format = AL_FORMAT_MONO16;
    int rate = 44100, channels = 1;
    bool loop = false;
};

class OpenAlDevice : public AudioDevice {
public:
    OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        const ALCchar* spec = alcGetString(device_, ALC_ALL_DEVICES_SPECIFIER);
        if (!spec) spec = alcGetString(device_, ALC_DEVICE_SPECIFIER);
        deviceName_ = spec ? spec : "default";
        if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) {
            pause_ = reinterpret_cast<DeviceCall>(alcGetProcAddress(device_, "alcDevicePauseSOFT"));
            resume_ = reinterpret_cast<DeviceCall>(alcGetProcAddress(device_, "alcDeviceResumeSOFT"));
        }
    }

    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source. The context is then made non-current and destroyed before its device is closed.
    ~OpenAlDevice() override {
        for (auto& [id, src] : sources_) alDeleteSources(1, &src);
        for (ALuint src : draining_) alDeleteSources(1, &src);
        for (ALuint src : free_) alDeleteSources(1, &src);
        for (auto& [clip, buf] : buffers_) alDeleteBuffers(1, &buf);
        for (auto& [src, st] : streams_) alDeleteBuffers(kStreamBuffers, st.buffers.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string name() const override { return "OpenAL (" + deviceName_ + ")"; }

    void start(VoiceId id, const std::shared_ptr<const Clip>& clip, const VoiceParams& p) override {
        if (clip->streamed()) {
            startStream(id, clip, p);
            return;
        }
        const ALuint buffer = bufferFor(clip);
        if (!buffer) return;
        const ALuint src = takeSource();
        if (!src) return;  // out of hardware voices: this one stays silent on the device
        alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
        apply(src, p);
        alSourcePlay(src);
        sources_[id] = src;
        pausedNow_[id] = p.paused;
        // Pausing has an effect only on a playing source, so it is started first; the later
        // alSourcePlay() then resumes it.
        if (p.paused) alSourcePause(src);
    }

    void update(VoiceId id, const VoiceParams& p) override {
        auto it = sources_.find(id);
        if (it == sources_.end()) return;
        apply(it->second, p);
        if (auto st = streams_.find(it->second); st != streams_.end()) st->second.loop = p.loop;
        bool& wasPaused = pausedNow_[id];
        // Acts on changes only: alSourcePlay() on a source already playing would start it again
        // from the beginning.
        if (p.paused != wasPaused) {
            if (p.paused) alSourcePause(it->second);
            else alSourcePlay(it->second);
            wasPaused = p.paused;
        }
    }

    void stop(VoiceId id) override {
        auto it = sources_.find(id);
        if (it == sources_.end()) return;
        alSourceStop(it->second);
        // Detaching the buffer also empties a stream's queue, which has to happen before
        // dropStream() can delete the buffers.
        alSourcei(it->second, AL_BUFFER, 0);
        dropStream(it->second);
        free_.push_back(it->second);
        sources_.erase(it);
        pausedNow_.erase(id);
    }

    void release(VoiceId id) override {
        auto it = sources_.find(id);
        if (it == sources_.end()) return;
        // A looping source would never reach the stopped state that endFrame() waits for.
        alSourcei(it->second, AL_LOOPING, AL_FALSE);
        draining_.push_back(it->second);
        sources_.erase(it);
        pausedNow_.erase(id);
    }

    void setListener(const Listener& l) override {
        alListenerf(AL_GAIN, l.volume);
        alListener3f(AL_POSITION, l.position.x, l.position.y, alz(l.position.z));
        const ALfloat orientation[6] = {l.forward.x, l.forward.y, alz(l.forward.z), l.up.x, l.up.y, alz(l.up.z)};
        alListenerfv(AL_ORIENTATION, orientation);
    }

    void endFrame() override {
        // Refilling comes before the check below: a released stream that ran dry with data left is
        // restarted here, and would otherwise be taken for finished.
        for (auto& [src, st] : streams_) refill(src, st);
        std::erase_if(draining_, [this](ALuint src) {
            ALint state = AL_STOPPED;
            alGetSourcei(src, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING || state == AL_PAUSED) return false;
            alSourcei(src, AL_BUFFER, 0);
            dropStream(src);
            free_.push_back(src);
            return true;
        });
    }

    void setSuspended(bool suspended) override {
        if (suspended && pause_) pause_(device_);
        else if (!suspended && resume_) resume_(device_);
    }

private:
    void apply(ALuint src, const VoiceParams& p) {
        alSourcef(src, AL_GAIN, p.gain);
        // A stream loops by starting its decoder over, not its queue.
        alSourcei(src, AL_LOOPING, p.loop && !streams_.count(src) ? AL_TRUE : AL_FALSE);
        if (p.spatial) {
            alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(src, AL_POSITION, p.position.x, p.position.y, alz(p.position.z));
            alSourcef(src, AL_REFERENCE_DISTANCE, p.minDistance);
            alSourcef(src, AL_MAX_DISTANCE, p.maxDistance);
            alSourcef(src, AL_ROLLOFF_FACTOR, 1.0f);
        } else {
            // 2D: at the listener, no attenuation.
            alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(src, AL_POSITION, 0, 0, 0);
            alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
        }
    }

    ALuint bufferFor(const std::shared_ptr<const Clip>& clip) {
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end()) return it->second;
        // Clears any earlier error, so the check below reports on these calls alone.
        alGetError();
        ALuint buf = 0;
        alGenBuffers(1, &buf);
        const ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(buf, format, clip->samples.data(), static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)),
                     clip->sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            log::warn("audio: OpenAL refused the clip \"", clip->name, "\"");
            if (buf) alDeleteBuffers(1, &buf);
            buf = 0;
        }
        // Clips live for the whole run in the system's cache; the key stays valid.
        keep_.push_back(clip);
        // A refused clip is stored as 0 too, so it is neither uploaded nor warned about again, and
        // start() leaves its voices silent.
        buffers_[clip.get()] = buf;
        return buf;
    }

    void startStream(VoiceId id, const std::shared_ptr<const Clip>& clip, const VoiceParams& p) {
        Stream st;
        // The decoder belongs to this voice, so two voices of one clip keep separate positions.
        st.decoder = std::make_unique<VorbisDecoder>(clip->vorbis);
        st.channels = clip->channels;
        st.rate = clip->sampleRate;
        st.format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        st.loop = p.loop;
        // Tested before a source is taken, so there is nothing to give back.
        if (!st.decoder->ok()) return;
        const ALuint src = takeSource();
        if (!src) return;
        alGetError();
        alGenBuffers(kStreamBuffers, st.buffers.data());
        if (alGetError() != AL_NO_ERROR) {
            free_.push_back(src);
            return;
        }
        alSourcei(src, AL_BUFFER, 0);
        // A short clip may fill fewer than four buffers: 30000 frames without looping give 11025,
        // 11025 and 7950, and the fourth stays out of the queue. It remains in st.buffers and is
        // deleted with the others.
        for (ALuint b : st.buffers)
            if (fill(st, b)) alSourceQueueBuffers(src, 1, &b);
        // Stored before apply(), which looks the source up in streams_ to keep AL_LOOPING off.
        streams_[src] = std::move(st);
        apply(src, p);
        alSourcePlay(src);
        sources_[id] = src;
        pausedNow_[id] = p.paused;
        if (p.paused) alSourcePause(src);
    }

    // Decodes the next block into the buffer; false at the end of a clip
    // that does not loop.
    bool fill(Stream& st, ALuint buffer) {
        // One scratch buffer serves the streams in turn, since alBufferData() copies the samples.
        scratch_.resize(kStreamFrames * static_cast<size_t>(st.channels));
        size_t got = st.decoder->read(scratch_.data(), kStreamFrames);
        // Tops the block up from the clip's start so the loop has no gap. A 4000-frame clip gives
        // 4000, 4000 and 3025 frames. Two turns at most bound the work: a 3000-frame clip yields a
        // shorter block of 9000, and a decoder that returns nothing cannot hang the loop.
        if (st.loop)
            for (int turns = 0; got < kStreamFrames && turns < 2; ++turns) {
                st.decoder->seek(0);
                got += st.decoder->read(scratch_.data() + got * static_cast<size_t>(st.channels), kStreamFrames - got);
            }
        // The caller then leaves the buffer out of the queue; once the remaining ones have played,
        // the source stops by itself.
        if (got == 0) return false;
        alBufferData(buffer, st.format, scratch_.data(), static_cast<ALsizei>(got * st.channels * sizeof(int16_t)),
                     st.rate);
        return true;
    }

    void refill(ALuint src, Stream& st) {
        ALint processed = 0;
        alGetSourcei(src, AL_BUFFERS_PROCESSED, &processed);
        // Buffers come back in the order they were queued, so refilling and queueing them one by
        // one keeps the sound in sequence.
        for (; processed > 0; --processed) {
            ALuint b = 0;
            alSourceUnqueueBuffers(src, 1, &b);
            if (fill(st, b)) alSourceQueueBuffers(src, 1, &b);
        }
        // A stall longer than the queue let it run dry: carry on.
        ALint state = AL_STOPPED, queued = 0;
        alGetSourcei(src, AL_SOURCE_STATE, &state);
        alGetSourcei(src, AL_BUFFERS_QUEUED, &queued);
        // A paused source is left alone, and a stream that has finished has nothing queued, so
        // neither is restarted.
        if (state == AL_STOPPED && queued > 0) alSourcePlay(src);
    }

    // Call only after the source's queue is detached, as AL will not delete buffers in use. For a
    // source without a stream it does nothing.
    void dropStream(ALuint src) {
        auto it = streams_.find(src);
        if (it == streams_.end()) return;
        alDeleteBuffers(kStreamBuffers, it->second.buffers.data());
        streams_.erase(it);
    }

    ALuint takeSource() {
        // Reclaims sources that have finished draining before a new one is asked for. A result of
        // 0 means none could be had.
        endFrame();
        if (!free_.empty()) {
            const ALuint src = free_.back();
            free_.pop_back();
            return src;
        }
        alGetError();
        ALuint src = 0;
        alGenSources(1, &src);
        if (alGetError() != AL_NO_ERROR) return 0;
        return src;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::string deviceName_;
    // ALC_SOFT_pause_device's calls, declared here: not every OpenAL (the
    // browser's) ships the extension header.
    using DeviceCall = void (*)(ALCdevice*);
    DeviceCall pause_ = nullptr;
    DeviceCall resume_ = nullptr;
    std::unordered_map<VoiceId, ALuint> sources_;
    std::unordered_map<VoiceId, bool> pausedNow_;
    std::vector<ALuint> draining_, free_;
    std::unordered_map<const Clip*, ALuint> buffers_;
    std::vector<std::shared_ptr<const Clip>> keep_;
    std::unordered_map<ALuint, Stream> streams_;  // by source: a released one plays out
    std::vector<int16_t> scratch_;
};

// While OpenAL probes its backends, those that find no device (ALSA above
// all) print screens of complaints straight to stderr. The game says it in
// one line of its own, so the probe's stderr goes to /dev/null.
class QuietStderr {
public:
    QuietStderr() {
        // Text buffered so far is written out before the descriptor changes, so it still reaches
        // the real stderr.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only when the old descriptor was saved, as it could not be restored otherwise.
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        // What was buffered meanwhile must leave before stderr is restored, or it would show up
        // after all.
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

std::unique_ptr<AudioDevice> openOpenAlDevice(std::string& why) {
    ALCdevice* device = nullptr;
    {
        // The redirection affects the whole process, so the block confines it to the open call.
        QuietStderr quiet;
        device = alcOpenDevice(nullptr);
    }
    if (!device) {
        why = "no audio device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // A context that could not be made current is destroyed before the device is closed. On
        // success the returned object owns both.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        why = "no OpenAL context could be created";
        return nullptr;
    }
    return std::make_unique<OpenAlDevice>(device, context);
}

}  // namespace fl::audio
