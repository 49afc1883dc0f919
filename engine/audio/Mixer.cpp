/*
 * Keeps the list of voices and moves them forward a block at a time, summing them into a stereo
 * buffer when one is given. start(), set() and stop() only change a voice's state; the next
 * render() makes it heard, gliding from the old gains to the new. During a render, a voice whose
 * clip pointer has been reset is finished, and it is erased at the end of that call. Stopped
 * voices go the same way but are not reported as ended.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Vorbis.h"

namespace fl::audio {

namespace {
constexpr float kToFloat = 1.0f / 32768.0f;
constexpr size_t kStopFadeFrames = 220;  // 5 ms at 44.1 kHz
}  // namespace

float distanceGain(float distance, float minDistance, float maxDistance) {
    // The floor keeps a minimum distance of 0 from dividing zero by zero. The upper bound is
    // raised to lo where needed, since std::clamp requires ordered limits. With limits 1 and 500,
    // distance 4 gives 0.25 and distance 0.5 gives 1.
    const float lo = std::max(minDistance, 1e-3f);
    const float d = std::clamp(distance, lo, std::max(lo, maxDistance));
    return lo / d;
}

VoiceId Mixer::start(std::shared_ptr<const Clip> clip, const VoiceParams& params) {
    if (!clip || clip->frames() == 0) return 0;
    Voice v;
    v.id = nextId_++;
    // The counter skips 0 when it wraps, as 0 means no voice.
    if (nextId_ == 0) nextId_ = 1;
    v.clip = std::move(clip);
    v.params = params;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

Mixer::Voice* Mixer::find(VoiceId id) {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}
const Mixer::Voice* Mixer::find(VoiceId id) const { return const_cast<Mixer*>(this)->find(id); }

void Mixer::set(VoiceId id, const VoiceParams& params) {
    if (Voice* v = find(id)) v->params = params;
}

void Mixer::stop(VoiceId id) {
    if (Voice* v = find(id)) v->stopping = true;
}

bool Mixer::playing(VoiceId id) const {
    const Voice* v = find(id);
    return v && !v->stopping;
}

void Mixer::targetGains(const Voice& v, float& left, float& right) const {
    float g = v.params.gain * listener_.volume;
    float pan = 0;
    if (v.params.spatial) {
        const Vec3 to = v.params.position - listener_.position;
        const float dist = glm::length(to);
        g *= distanceGain(dist, v.params.minDistance, v.params.maxDistance);
        // Only mono clips have a place between the ears; stereo ones keep their image.
        if (v.clip->channels == 1 && dist > 1e-4f) {
            // Up cross forward points to the listener's right: with up +y and forward +z it is +x.
            // Parallel or zero vectors have no such direction, and the sound then stays centred.
            Vec3 r = glm::cross(listener_.up, listener_.forward);
            const float len = glm::length(r);
            if (len > 1e-6f) pan = std::clamp(glm::dot(to / dist, r / len), -1.0f, 1.0f);
        }
    }
    // Panning only lowers the far ear. A pan of 0.25 gives left 0.75 g and right g; a pan of 1
    // silences the left.
    left = g * std::min(1.0f, 1.0f - pan);
    right = g * std::min(1.0f, 1.0f + pan);
}

void Mixer::mixVoice(Voice& v, float* out, size_t frames, bool& finished) {
    const Clip& c = *v.clip;
    const size_t n = c.frames();
    if (c.streamed() && !v.stream) v.stream = std::make_shared<VorbisWindow>(c);
    const bool stereo = c.channels == 2;
    // The first sample of frame i: from memory, or from the stream's window.
    VorbisWindow* stream = v.stream.get();
    const int16_t* pcm = c.samples.data();
    auto at = [&](size_t i) { return stream ? stream->frame(i) : pcm + i * c.channels; };
    const double step = static_cast<double>(c.sampleRate) / rate_;

    float tl = 0, tr = 0;
    if (!v.stopping) targetGains(v, tl, tr);
    float gl = v.fresh ? tl : v.left, gr = v.fresh ? tr : v.right;
    // Needs frames above 0, which render() ensures by returning early. A stopping voice has
    // targets of 0, so these slopes are its fade-out.
    const float dl = (tl - gl) / static_cast<float>(frames), dr = (tr - gr) / static_cast<float>(frames);
    v.left = tl;
    v.right = tr;
    v.fresh = false;

    double pos = v.position;
    for (size_t i = 0; i < frames; ++i) {
        if (pos >= static_cast<double>(n)) {
            if (!v.params.loop) {
                finished = true;
                break;
            }
            // The remainder past the end is kept, so a resampled loop does not drift: position
            // 1000.5 in a 1000-frame clip becomes 0.5.
            pos = std::fmod(pos, static_cast<double>(n));
        }
        const size_t idx = static_cast<size_t>(pos);
        const int16_t* f = at(idx);
        float l = f[0] * kToFloat, r = stereo ? f[1] * kToFloat : l;
        if (step != 1.0) {
            // Linear interpolation toward the next frame (the first again when looping).
            const float frac = static_cast<float>(pos - static_cast<double>(idx));
            const size_t next = idx + 1 < n ? idx + 1 : (v.params.loop ? 0 : idx);
            const int16_t* g = at(next);
            const float bl = g[0] * kToFloat, br = stereo ? g[1] * kToFloat : bl;
            l += (bl - l) * frac;
            r += (br - r) * frac;
        }
        gl += dl;
        gr += dr;
        if (out) {
            out[2 * i] += l * gl;
            out[2 * i + 1] += r * gr;
        }
        pos += step;
    }
    // A clip that ends exactly on the block's last frame is reported now, not one block later.
    if (!finished && !v.params.loop && pos >= static_cast<double>(n)) finished = true;
    v.position = pos;
}

void Mixer::render(float* out, size_t frames, std::vector<VoiceId>* ended) {
    if (out) std::fill(out, out + frames * kChannels, 0.0f);
    if (frames == 0) return;
    for (auto& v : voices_) {
        bool finished = false;
        if (v.params.paused) {
            if (v.stopping) v.clip.reset();  // nothing to fade: gone
            v.left = v.right = 0;           // resumes gliding in from silence
            v.fresh = false;
            continue;
        }
        if (v.stopping) {
            // The fade is never longer than the block, because the voice is dropped right after
            // it; a 100-frame block fades over 100 frames.
            mixVoice(v, out, std::min(frames, kStopFadeFrames), finished);
            v.clip.reset();
            continue;
        }
        // Without output, only the play position matters.
        if (!out) {
            // The position moves in clip frames: 735 output frames at 44100 Hz advance a 22050 Hz
            // clip by 367.5.
            v.position += static_cast<double>(frames) * v.clip->sampleRate / rate_;
            const double n = static_cast<double>(v.clip->frames());
            if (v.position >= n) {
                if (v.params.loop) v.position = std::fmod(v.position, n);
                else finished = true;
            }
            targetGains(v, v.left, v.right);
            v.fresh = false;
        } else {
            mixVoice(v, out, frames, finished);
        }
        if (finished) {
            if (ended) ended->push_back(v.id);
            v.clip.reset();
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.clip; });
}

float Mixer::softLimit(float x) {
    const float a = std::fabs(x);
    // Written as a negation so that NaN, which fails every comparison, lands here and becomes 0.
    if (!(a > kLimiterKnee)) return std::isnan(x) ? 0.0f : x;
    const float room = kLimiterCeiling - kLimiterKnee;
    // The curve meets the straight part at the knee with the same slope. An input of 1.0 comes out
    // near 0.875, and larger ones approach the ceiling.
    return std::copysign(kLimiterKnee + room * std::tanh((a - kLimiterKnee) / room), x);
}

}  // namespace fl::audio
