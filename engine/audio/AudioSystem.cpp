/*
 * Turns requests from sources and one-shots into voices that run in parallel in the mixer and on
 * the output device, under one id. Starting a voice loads its clip through a cache and adds it to
 * voices_, the list that ties ids to sources. Once a frame render() refreshes the listener and the
 * voices, mixes up to the unscaled clock and drops the voices the mixer reports as ended. A
 * source's voice_ has to be cleared whenever its voice goes away.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Vorbis.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/camera/Camera.h"

namespace fl::audio {

namespace {

std::unique_ptr<AudioDevice> chooseDevice(const AudioConfig& config) {
    if (config.useDevice) {
        std::string why;
        if (auto device = openOpenAlDevice(why)) return device;
        log::warn("audio: ", why, "; the game runs silent");
    }
    return std::make_unique<SilentDevice>();
}

}  // namespace

// The config is copied, not moved, because chooseDevice reads it in the same argument list, whose
// evaluation order is unspecified.
AudioSystem::AudioSystem(AudioConfig config) : AudioSystem(config, chooseDevice(config)) {}

// The mixer takes its rate from config_, as the parameter has already been moved from; config_
// therefore has to be declared before mixer_.
AudioSystem::AudioSystem(AudioConfig config, std::unique_ptr<AudioDevice> device)
    : config_(std::move(config)), device_(std::move(device)), mixer_(config_.sampleRate) {
    // From here on device_ is never null, so the other methods use it unchecked.
    if (!device_) device_ = std::make_unique<SilentDevice>();
    if (!config_.recordPath.empty() && !recorder_.open(config_.recordPath, config_.sampleRate, Mixer::kChannels))
        log::warn("audio: cannot write the recording ", config_.recordPath);
}

AudioSystem::~AudioSystem() {
    for (const auto& t : voices_) device_->stop(t.id);
    recorder_.close();
}

VoiceParams AudioSystem::paramsOf(const AudioSource& s, bool worldPaused) const {
    VoiceParams p;
    // A source at volume 0.5 with the music volume at 0.4 gets a gain of 0.2. A NaN or infinite
    // volume is silent.
    p.gain = (std::isfinite(s.volume) ? std::clamp(s.volume, 0.0f, 1.0f) : 0.0f) * (s.music ? musicVolume_ : effectsVolume_);
    p.loop = s.loop;
    p.spatial = s.spatial;
    p.position = s.object().position();
    p.minDistance = s.minDistance;
    p.maxDistance = s.maxDistance;
    // Only 3D sounds halt at time scale 0; 2D ones such as menu sounds or music play on.
    p.paused = s.spatial && worldPaused;
    return p;
}

// Returns null for a clip that is not found or fails with a WavError; callers then start no voice.
// An .ogg wins over a .wav of the same name.
std::shared_ptr<const Clip> AudioSystem::clip(const Runtime& rt, std::string_view name) {
    const std::string key(name);
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    std::shared_ptr<const Clip> loaded;
    // Music comes as Ogg Vorbis, streamed as it plays; effects as WAV.
    const auto ogg = rt.content().find("sounds", name, ".ogg");
    const auto file = ogg ? ogg : rt.content().find("sounds", name, ".wav");
    if (file) {
        try {
            auto c = std::make_shared<Clip>(ogg ? loadVorbis(*file) : loadWav(*file));
            c->name = key;
            loaded = std::move(c);
        } catch (const WavError& e) {
            log::warn("audio: ", e.what());
        }
    } else {
        log::warn("audio: no sound clip \"", key, "\" (sounds/", key, ".ogg or .wav) in the content folders");
    }
    clips_.emplace(key, loaded);  // a miss is remembered too: one line per name
    return loaded;
}

VoiceId AudioSystem::startVoice(const Runtime& rt, std::string_view clipName, const VoiceParams& params,
                                Handle<AudioSource> source) {
    auto c = clip(rt, clipName);
    if (!c) return 0;
    // The mixer hands out the id, so it goes first; the device and voices_ then use the same one.
    const VoiceId id = mixer_.start(c, params);
    if (!id) return 0;
    device_->start(id, c, params);
    voices_.push_back({id, source, params});
    return id;
}

// Erases from voices_, so it must not be called while looping over that list.
void AudioSystem::stopVoice(VoiceId id) {
    if (!id) return;
    mixer_.stop(id);
    device_->stop(id);
    std::erase_if(voices_, [id](const Tracked& t) { return t.id == id; });
}

void AudioSystem::play(AudioSource& source) {
    // The old voice is cut even if the checks below then refuse to start a new one.
    stopVoice(source.voice_);
    source.voice_ = 0;
    if (!source.isActiveAndEnabled() || source.clip.empty()) return;
    Runtime& rt = source.runtime();
    // Logged before the clip is looked up, so a missing sound file still leaves an entry.
    rt.events().add("sound", source.clip);
    source.voice_ = startVoice(rt, source.clip, paramsOf(source, rt.time().timeScale == 0), Handle<AudioSource>(&source));
}

void AudioSystem::stop(AudioSource& source) {
    // Asked before the voice is stopped, since afterwards it would be false; a source that is
    // already silent logs nothing.
    if (isPlaying(source)) source.runtime().events().add("sound-stop", source.clip);
    stopVoice(source.voice_);
    source.voice_ = 0;
}

bool AudioSystem::isPlaying(const AudioSource& source) const {
    return source.voice_ != 0 && mixer_.playing(source.voice_);
}

void AudioSystem::playOneShot(Runtime& rt, std::string_view clipName, const Vec3& at, float volume) {
    if (clipName.empty()) return;
    rt.events().add("sound", std::string(clipName));
    VoiceParams p;
    // Fixed for the life of the shot: render() changes only the pause flag of one-shots, so a
    // later setVolumes does not reach them.
    p.gain = (std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f) * effectsVolume_;
    p.spatial = true;
    p.position = at;
    p.minDistance = kOneShotMinDistance;
    p.paused = rt.time().timeScale == 0;
    startVoice(rt, clipName, p, {});
}

void AudioSystem::setVolumes(float music, float effects) {
    // A non-finite setting counts as full volume here, unlike a source's own volume. Playing
    // sources pick up the new levels at the next render().
    const auto level = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; };
    musicVolume_ = level(music);
    effectsVolume_ = level(effects);
}

void AudioSystem::setListenerVolume(Runtime& rt, float volume) {
    listenerVolume_ = volume >= 0 ? std::min(volume, 1.0f) : 0.0f;  // NaN counts as 0
    rt.events().add("volume", "listener", listenerVolume_);
}

void AudioSystem::setSuspended(bool suspended) { device_->setSuspended(suspended); }

void AudioSystem::flushRecording() {
    if (recorder_.isOpen()) recorder_.flush();
}

void AudioSystem::render(Runtime& rt) {
    // Without a main camera the listener keeps its default position and directions, but the volume
    // still applies.
    Listener listener;
    if (Camera* cam = Camera::main(rt)) {
        const SceneObject& o = cam->object();
        listener.position = o.position();
        listener.forward = o.rotation() * kForward;
        listener.up = o.rotation() * kUp;
    }
    listener.volume = listenerVolume_;
    mixer_.setListener(listener);
    device_->setListener(listener);

    // Sources follow their objects; a gone, inactive or disabled source stops.
    const bool worldPaused = rt.time().timeScale == 0;
    std::vector<VoiceId> stale;
    for (auto& t : voices_) {
        // A one-shot has no source to follow; it only pauses and resumes with the world.
        if (!t.source) {
            if (t.params.spatial && t.params.paused != worldPaused) {
                t.params.paused = worldPaused;
                mixer_.set(t.id, t.params);
                device_->update(t.id, t.params);
            }
            continue;
        }
        AudioSource* s = t.source.get();
        if (!s || !s->isActiveAndEnabled()) {
            // Collected and stopped after the loop, because stopVoice would invalidate the
            // iteration.
            stale.push_back(t.id);
            if (s) s->voice_ = 0;
            continue;
        }
        t.params = paramsOf(*s, worldPaused);
        mixer_.set(t.id, t.params);
        device_->update(t.id, t.params);
    }
    for (VoiceId id : stale) stopVoice(id);

    // Mix up to the game's unscaled clock.
    const auto target = static_cast<uint64_t>(std::llround(rt.time().unscaledTime * config_.sampleRate));
    // Counting from the total time keeps rounding errors from adding up. At 44100 Hz and 1/64 s
    // steps, the first step gives 689 frames (689.0625 rounded), yet after 16 steps the total is
    // 11025, not 16 * 689 = 11024. A clock that has not advanced gives 0.
    const size_t frames = target > framesMixed_ ? static_cast<size_t>(target - framesMixed_) : 0;
    framesMixed_ += frames;
    ended_.clear();
    if (recorder_.isOpen() && frames > 0) {
        mixBuffer_.resize(frames * Mixer::kChannels);
        mixer_.render(mixBuffer_.data(), frames, &ended_);
        pcmBuffer_.resize(mixBuffer_.size());
        // The limiter has to keep samples within -1..1 for the 16-bit cast to fit; a limited 0.5
        // becomes 16384.
        for (size_t i = 0; i < mixBuffer_.size(); ++i)
            pcmBuffer_[i] = static_cast<int16_t>(std::lround(Mixer::softLimit(mixBuffer_[i]) * 32767.0f));
        recorder_.write(pcmBuffer_);
    } else {
        // Even with no buffer to fill, the mixer has to run to report the voices that ended.
        mixer_.render(nullptr, frames, &ended_);
    }
    for (VoiceId id : ended_) {
        device_->release(id);
        auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Tracked& t) { return t.id == id; });
        if (it == voices_.end()) continue;
        // Cleared only if the source still refers to this voice, so a newer one is not forgotten.
        if (AudioSource* s = it->source.get(); s && s->voice_ == id) s->voice_ = 0;
        voices_.erase(it);
    }
    device_->endFrame();
}

// Ends the sound at once, while the source can still be reached, instead of at the next render().
void AudioSystem::componentDestroying(Runtime&, Component& c) {
    auto* source = dynamic_cast<AudioSource*>(&c);
    if (!source || !source->voice_) return;
    stopVoice(source->voice_);
    source->voice_ = 0;
}

}  // namespace fl::audio
