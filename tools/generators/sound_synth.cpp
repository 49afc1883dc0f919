/*
 * Turns notes into samples and finishes the resulting buffers. An instrument converts a note's
 * times and pitch to frames and hertz, computes its voice sample by sample and adds it through
 * Out, so overlapping notes sum in one buffer. Struck sounds share a bank of decaying partials and
 * the horns share a harmonic oscillator, while flute and pad run their own loops. The caller sizes
 * the buffer first, because Out drops or wraps frames past its end. Reverb, gain and fades then
 * work on the whole buffer in place, and the WAV writers come last because they clip to 16 bits.
 */
#include "tools/generators/sound_synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/Wav.h"

namespace fl::gen::snd {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;

// The extra entry at the end repeats the start of the cycle, so interpolation may read t[i + 1]
// even for the last cell.
const std::array<float, kTableSize + 1>& sineTable() {
    // A local static is initialised once even when several threads arrive together, and is only
    // read afterwards.
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) t[i] = static_cast<float>(std::sin(2 * kPi * i / kTableSize));
        return t;
    }();
    return table;
}

// Per-sample factor of an exponential decay with time constant tau.
double decayPerSample(double tau) { return tau > 0 ? std::exp(-kDt / tau) : 0.0; }

// A voice of fixed-frequency partials, each with its own exponential decay,
// damped after the note's length: the shape of struck and plucked things.
struct Partial {
    // Multiple of the note's frequency; it need not be whole, which is how bell and marimba get
    // their inharmonic colour.
    double ratio;
    float amp;
    // Seconds for this partial to fall to 1/e, about 37 percent.
    double tau;
};

// Adds up the partials in a private buffer first, then applies the shared attack ramp and velocity
// while mixing into out. maxTail bounds how many seconds may follow the note's length.
void struck(const Out& out, const Note& n, const Partial* partials, size_t count, double attack, double damp,
            double maxTail) {
    const double f = midiHz(n.midi);
    double longest = 0;
    for (size_t k = 0; k < count; ++k) longest = std::max(longest, partials[k].tau);
    // Six time constants bring a decay down to about 0.25 percent. For a pluck held 0.5 s with
    // damp 0.12, the sound ends at min(0.5 + 0.72, 0.5 + 0.8) = 1.22 s, unless its longest partial
    // has died sooner.
    const double end = std::min(n.length + 6 * damp, std::max(n.length, 0.0) + maxTail);
    const double total = std::min(end, 6 * longest + attack);
    const size_t len = framesOf(total);
    const size_t s0 = framesOf(n.start);
    const size_t held = framesOf(n.length);
    // At least one frame, because the ramp below divides by this count.
    const size_t attackFrames = std::max<size_t>(1, framesOf(attack));
    std::vector<float> sum(len, 0.0f);
    for (size_t k = 0; k < count; ++k) {
        const double hz = f * partials[k].ratio;
        // Partials close to half the sample rate are left out, as beyond it they would fold back
        // as false lower tones.
        if (hz >= 0.45 * kRate) continue;
        const double d = decayPerSample(partials[k].tau);
        const double dd = decayPerSample(damp);
        double env = partials[k].amp;
        for (size_t i = 0; i < len; ++i) {
            sum[i] += static_cast<float>(env) * sine(hz * static_cast<double>(i) * kDt);
            // Past the held length the damping factor multiplies the natural decay, so the level
            // bends downward without a jump.
            env *= i < held ? d : d * dd;
        }
    }
    const float vel = n.velocity;
    for (size_t i = 0; i < len; ++i) {
        const float a = i < attackFrames ? static_cast<float>(i) / static_cast<float>(attackFrames) : 1.0f;
        out.add(s0 + i, sum[i] * a * vel);
    }
}

}  // namespace

// Rounds to the nearest frame, so 0.5 s gives 22050; zero and negative times give 0, which keeps
// the unsigned result from wrapping.
size_t framesOf(double seconds) { return seconds > 0 ? static_cast<size_t>(std::llround(seconds * kRate)) : 0; }

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// The shifts map only zero to zero, so a non-zero state, which the constructor ensures, never gets
// stuck. The multiplication scrambles the output alone and must not be stored back.
uint64_t Rng::next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

// Keeps the top 24 bits, as many as a float holds exactly, so the result cannot round up to 1.
float Rng::uniform() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }

float sine(double cycles) {
    const double x = cycles - std::floor(cycles);
    const double pos = x * kTableSize;
    // A tiny negative input can make x round to exactly 1, giving pos 4096; the clamp then uses
    // cell 4095 with frac 1, which reads the last entry.
    const int i = std::min(static_cast<int>(pos), kTableSize - 1);
    const float frac = static_cast<float>(pos - i);
    const auto& t = sineTable();
    return t[i] + (t[i + 1] - t[i]) * frac;
}

// Both ramps are linear, and where they overlap the lower one wins. With length 1 and release 0.5,
// t = 0.9 gives 0.1 / 0.5 = 0.2.
float attackRelease(double t, double attack, double length, double release) {
    if (t < 0 || t > length) return 0;
    float g = 1;
    if (attack > 0 && t < attack) g = static_cast<float>(t / attack);
    if (release > 0 && t > length - release) g = std::min(g, static_cast<float>((length - t) / release));
    return g;
}

// Replaces the coefficients but leaves the sample history alone, so a sweep continues without a
// restart. The clamps keep the centre below half the sample rate and the division by q finite.
void Biquad::set(Kind kind, double hz, double q) {
    hz = std::clamp(hz, 10.0, 0.45 * kRate);
    q = std::max(q, 0.05);
    const double w0 = 2 * kPi * hz / kRate;
    const double c = std::cos(w0), alpha = std::sin(w0) / (2 * q);
    double b0, b1, b2;
    switch (kind) {
    case Kind::LowPass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
    case Kind::HighPass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
    default: b0 = alpha; b1 = 0; b2 = -alpha; break;
    }
    const double a0 = 1 + alpha;
    b0_ = static_cast<float>(b0 / a0);
    b1_ = static_cast<float>(b1 / a0);
    b2_ = static_cast<float>(b2 / a0);
    a1_ = static_cast<float>(-2 * c / a0);
    a2_ = static_cast<float>((1 - alpha) / a0);
}

// Out holds raw pointers into the buffer, so the wave must outlive it and must not be resized
// meanwhile.
Out Out::mono(Wave& w, bool wrap) {
    Out o;
    o.l = w.data();
    o.frames = w.size();
    o.wrap = wrap;
    return o;
}

Out Out::stereo(Stereo& s, float pan, bool wrap) {
    Out o;
    o.l = s.l.data();
    o.r = s.r.data();
    o.frames = s.frames();
    o.wrap = wrap;
    // Constant power across the field.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * kPi / 4;
    // The factor of root two makes the centre neutral: pan 0 gives both sides gain 1, while pan 1
    // gives 0 on the left and about 1.414 on the right.
    o.gainL = static_cast<float>(std::cos(angle) * std::sqrt(2.0));
    o.gainR = static_cast<float>(std::sin(angle) * std::sqrt(2.0));
    return o;
}

void pluck(const Out& out, const Note& n, float brightness, double ring) {
    const double f = midiHz(n.midi);
    // Higher strings ring shorter; upper partials die first.
    const double pitchRing = std::clamp(std::sqrt(220.0 / f), 0.5, 1.4);
    std::array<Partial, 10> p{};
    for (size_t k = 0; k < p.size(); ++k) {
        const double kk = static_cast<double>(k + 1);
        p[k].ratio = kk * std::sqrt(1 + 0.0003 * kk * kk);  // a string's slight stretch
        // Brightness weakens the exponential part of the rolloff only. At brightness 1 the second
        // partial gets 0.406 * 0.638, about 0.26; the floor of 0.1 avoids dividing by zero.
        p[k].amp = static_cast<float>(std::pow(kk, -1.3) * std::exp(-(kk - 1) * 0.45 / std::max(0.1f, brightness)));
        p[k].tau = ring * pitchRing / (1 + 0.6 * (kk - 1));
    }
    struck(out, n, p.data(), p.size(), 0.003, 0.12, 0.8);
}

void marimba(const Out& out, const Note& n) {
    const double f = midiHz(n.midi);
    // The fundamental rings shorter as pitch rises: at 440 Hz it is 1.136 * 0.55, about 0.63 s,
    // and the clamp keeps it between about 0.19 and 0.66 s.
    const double body = std::clamp(500.0 / f, 0.35, 1.2) * 0.55;
    const Partial p[] = {{1.0, 1.0f, body}, {3.93, 0.30f, 0.07}, {9.54, 0.08f, 0.025}};
    struck(out, n, p, 3, 0.0015, 0.09, 0.5);
}

void bell(const Out& out, const Note& n) {
    const Partial p[] = {{1.0, 1.0f, 1.1}, {2.76, 0.35f, 0.45}, {5.40, 0.16f, 0.2}, {8.93, 0.07f, 0.1}};
    struck(out, n, p, 4, 0.001, 0.5, 1.2);
}

// Draws one random number per frame from the caller's generator, so the order in which notes share
// an Rng affects the output.
void flute(const Out& out, const Note& n, Rng& rng) {
    const double f = midiHz(n.midi);
    const double attack = 0.07, release = 0.16;
    const size_t len = framesOf(n.length + release);
    const size_t s0 = framesOf(n.start);
    Osc osc, vib;
    Biquad breath(Biquad::Kind::BandPass, 2 * f, 2.0);
    for (size_t i = 0; i < len; ++i) {
        const double t = static_cast<double>(i) * kDt;
        float env;
        if (t < attack) env = smoothstep(static_cast<float>(t / attack));
        else if (t < n.length) env = 1.0f - 0.08f * static_cast<float>((t - attack) / std::max(0.01, n.length - attack));
        else env = 0.92f * (1.0f - smoothstep(static_cast<float>((t - n.length) / release)));
        // Vibrato grows in on held notes, as a player's does.
        const float vibAmount = smoothstep(static_cast<float>((t - 0.22) / 0.4));
        const double hz = f * (1 + 0.0045 * vibAmount * vib.step(5.1));
        // Read before step advances it, so the overtones use the same phase as the fundamental and
        // stay locked to it through the vibrato.
        const double ph = osc.phase;
        const float tone = osc.step(hz) + 0.20f * sine(2 * ph) + 0.06f * sine(3 * ph);
        const float chiff = t < 0.05 ? 0.10f * (1.0f - static_cast<float>(t / 0.05)) : 0.0f;
        // Breath noise starts at 0.05 + 0.30 and settles to 0.05 after 50 ms, which gives the note
        // its airy onset.
        const float air = breath.process(rng.bipolar()) * (0.05f + chiff * 3);
        out.add(s0 + i, (tone + air) * env * 0.9f * n.velocity);
    }
}

namespace {
// Rises smoothly over the attack, holds to the note's end, then dies away over the release.
float heldEnvelope(double t, double attack, double length, double release) {
    if (t < attack) return smoothstep(static_cast<float>(t / attack));
    if (t < length) return 1;
    return 1.0f - smoothstep(static_cast<float>((t - length) / release));
}
}  // namespace

void pad(const Out& out, const Note& n) {
    const double f = midiHz(n.midi);
    const double attack = 0.5, release = 0.9;
    const size_t len = framesOf(n.length + release);
    const size_t s0 = framesOf(n.start);
    // Five cents up for one oscillator and down for the other; at 440 Hz they beat about 2.5 times
    // a second.
    const double detune = std::pow(2.0, 5.0 / 1200.0);
    Osc a, b;
    for (size_t i = 0; i < len; ++i) {
        const double t = static_cast<double>(i) * kDt;
        const float env = heldEnvelope(t, attack, n.length, release);
        const double pa = a.phase, pb = b.phase;
        const float v = a.step(f * detune) + b.step(f / detune) + 0.08f * (sine(3 * pa) + sine(3 * pb)) +
                        0.05f * (sine(2 * pa) + sine(2 * pb));
        out.add(s0 + i, v * 0.5f * env * n.velocity);
    }
}

void bass(const Out& out, const Note& n) {
    const Partial p[] = {{1.0, 1.0f, 1.1}, {2.0, 0.35f, 0.5}, {3.0, 0.12f, 0.25}};
    struck(out, n, p, 3, 0.008, 0.1, 0.5);
}

namespace {

// Harmonic horn voice: the rolloff c(t) sets how bright it is (0 = every
// harmonic at 1/k, larger = darker).
template <class Rolloff, class Pitch>
void horn(const Out& out, const Note& n, double attack, double release, double vibratoDepth, Rolloff rolloff,
          Pitch pitch) {
    const double f0 = midiHz(n.midi);
    const size_t len = framesOf(n.length + release);
    const size_t s0 = framesOf(n.start);
    // Keeps the highest harmonic near or below 7 kHz: a 1000 Hz note gets 7, notes up to 500 Hz
    // get 14, and very high notes still get one.
    const int harmonics = std::clamp(static_cast<int>(7000.0 / f0), 1, 14);
    Osc osc, vib;
    for (size_t i = 0; i < len; ++i) {
        const double t = static_cast<double>(i) * kDt;
        const float env = heldEnvelope(t, attack, n.length, release);
        const float vibAmount = smoothstep(static_cast<float>((t - 0.12) / 0.3));
        const double hz = f0 * pitch(t) * (1 + vibratoDepth * vibAmount * vib.step(5.6));
        const double ph = osc.phase;
        osc.step(hz);
        // Multiplying by w1 for each harmonic gives harmonic k the weight exp(-c * (k - 1)) / k.
        // The first weight is 1, so norm is at least 1 and safe to divide by.
        const float w1 = std::exp(-static_cast<float>(rolloff(t)));
        float w = 1, v = 0, norm = 0;
        for (int k = 1; k <= harmonics; ++k) {
            v += w / static_cast<float>(k) * sine(k * ph);
            norm += w / static_cast<float>(k);
            w *= w1;
        }
        // Loudness follows brightness a little, as a real horn's does.
        out.add(s0 + i, v / std::sqrt(norm) * env * n.velocity * 0.6f);
    }
}

}  // namespace

// The tone opens from rolloff 0.9 to 0.35 in the first 40 ms, then mellows to 0.55 over the next
// 300 ms; the pitch stays fixed.
void brass(const Out& out, const Note& n, double vibratoDepth) {
    horn(
        out, n, 0.025, 0.12, vibratoDepth,
        [](double t) { return t < 0.04 ? 0.9 - 0.55 * t / 0.04 : 0.35 + 0.2 * std::min(1.0, (t - 0.04) / 0.3); },
        [](double) { return 1.0; });
}

void wahHorn(const Out& out, const Note& n, double bendSemitones, double vibratoDepth) {
    // The floor keeps both curves below from dividing by zero on an empty note.
    const double len = std::max(0.05, n.length);
    horn(
        out, n, 0.03, 0.14, vibratoDepth,
        [len](double t) {
            // The wah takes the note's length or 0.35 s, whichever is shorter: rolloff goes from
            // 1.5 down to 0.5 near the middle and back to 1.5, then stays dark.
            const double x = std::clamp(t / std::min(len, 0.35), 0.0, 1.0);
            return 1.5 - 1.0 * std::sin(kPi * std::min(1.0, x * 0.9 + 0.1 * x * x));
        },
        [len, bendSemitones](double t) {
            // The bend waits for 40 percent of the note and completes at its end; 2 semitones
            // finish at a factor of about 1.122.
            return std::pow(2.0, bendSemitones * smoothstep(static_cast<float>((t - 0.4 * len) / (0.6 * len))) / 12.0);
        });
}

namespace {

// A delay line fed back through a one-pole low-pass, so each round trip loses treble first. The
// feedback must stay below 1 for the echoes to die out.
struct Comb {
    std::vector<float> buf;
    size_t idx = 0;
    float store = 0;
    explicit Comb(size_t n) : buf(n, 0.0f) {}
    float process(float x, float feedback, float damp) {
        const float y = buf[idx];
        store = y * (1 - damp) + store * damp;
        buf[idx] = x + store * feedback;
        if (++idx == buf.size()) idx = 0;
        return y;
    }
};

// Smears echoes in time to thicken them; run in series after the combs.
struct Allpass {
    std::vector<float> buf;
    size_t idx = 0;
    explicit Allpass(size_t n) : buf(n, 0.0f) {}
    float process(float x) {
        const float b = buf[idx];
        buf[idx] = x + b * 0.5f;
        if (++idx == buf.size()) idx = 0;
        return b - x;
    }
};

struct Room {
    std::vector<Comb> combs;
    std::vector<Allpass> allpasses;
    // Unequal delays keep the echoes from coinciding. The spread lengthens every line of one side,
    // so left and right differ although both get the same input.
    explicit Room(size_t spread) {
        for (size_t n : {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617}) combs.emplace_back(n + spread);
        for (size_t n : {556, 441, 341, 225}) allpasses.emplace_back(n + spread);
    }
    float process(float x, float feedback, float damp) {
        float y = 0;
        for (auto& c : combs) y += c.process(x, feedback, damp);
        for (auto& a : allpasses) y = a.process(y);
        return y;
    }
};

}  // namespace

void reverb(Stereo& s, float room, float damp, float wet, bool loop) {
    Room left(0), right(23);
    const float feedback = 0.7f + 0.28f * std::clamp(room, 0.0f, 1.0f);
    const size_t n = s.frames();
    // This pass only charges the delay lines and leaves the buffer untouched, so the second pass
    // hears the same dry signal.
    if (loop) {
        for (size_t i = 0; i < n; ++i) {
            const float in = (s.l[i] + s.r[i]) * 0.015f;
            left.process(in, feedback, damp);
            right.process(in, feedback, damp);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const float in = (s.l[i] + s.r[i]) * 0.015f;
        const float wl = left.process(in, feedback, damp), wr = right.process(in, feedback, damp);
        s.l[i] += wet * wl;
        s.r[i] += wet * wr;
    }
}

float peak(const Wave& w) {
    float p = 0;
    for (float v : w) p = std::max(p, std::fabs(v));
    return p;
}
float peak(const Stereo& s) { return std::max(peak(s.l), peak(s.r)); }

void scale(Wave& w, float gain) {
    for (float& v : w) v *= gain;
}
void scale(Stereo& s, float gain) {
    scale(s.l, gain);
    scale(s.r, gain);
}

// Silence is left as it is, since no gain could bring it to the target. The stereo form uses one
// gain for both sides and so keeps their balance.
void normalize(Wave& w, float target) {
    const float p = peak(w);
    if (p > 0) scale(w, target / p);
}
void normalize(Stereo& s, float target) {
    const float p = peak(s);
    if (p > 0) scale(s, target / p);
}

void fadeIn(Wave& w, double seconds) {
    const size_t n = std::min(w.size(), framesOf(seconds));
    for (size_t i = 0; i < n; ++i) w[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void fadeOut(Wave& w, double seconds) {
    const size_t n = std::min(w.size(), framesOf(seconds));
    const size_t first = w.size() - n;
    // Counting from i + 1 makes the last sample exactly zero; with four frames the gains are about
    // 0.84, 0.5, 0.16 and 0.
    for (size_t i = 0; i < n; ++i) w[first + i] *= 1.0f - smoothstep(static_cast<float>(i + 1) / static_cast<float>(n));
}
void fadeOut(Stereo& s, double seconds) {
    fadeOut(s.l, seconds);
    fadeOut(s.r, seconds);
}

Wave silence(double seconds) { return Wave(framesOf(seconds), 0.0f); }

// The dry sound returns at its old level, because averaging two equal copies changes nothing; the
// two different tails blend into one.
void monoRoom(Wave& w, float size, float damp, float wet) {
    Stereo s(w.size());
    s.l = w;
    s.r = w;
    reverb(s, size, damp, wet, false);
    w = toMono(s);
}

Wave toMono(const Stereo& s) {
    Wave w(s.frames());
    for (size_t i = 0; i < w.size(); ++i) w[i] = 0.5f * (s.l[i] + s.r[i]);
    return w;
}

namespace {
// Values outside [-1, 1] are clipped before scaling, since a larger product would not fit 16 bits.
// The range is symmetric: -1 becomes -32767.
int16_t pcm(float v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }
}  // namespace

bool writeMono(const std::filesystem::path& file, const Wave& w) {
    std::vector<int16_t> samples(w.size());
    for (size_t i = 0; i < w.size(); ++i) samples[i] = pcm(w[i]);
    return audio::writeWav(file, samples, kRate, 1);
}

bool writeStereo(const std::filesystem::path& file, const Stereo& s) {
    // Frames are interleaved, left then right, so frame 3 occupies entries 6 and 7.
    std::vector<int16_t> samples(s.frames() * 2);
    for (size_t i = 0; i < s.frames(); ++i) {
        samples[2 * i] = pcm(s.l[i]);
        samples[2 * i + 1] = pcm(s.r[i]);
    }
    return audio::writeWav(file, samples, kRate, 2);
}

}  // namespace fl::gen::snd
