#pragma once
// A small synthesis kit for the game's sounds: oscillators, envelopes,
// filters, a reverb and a few instruments. Everything is deterministic:
// noise comes from our own generator, sines from a fixed table, so a build
// writes the same bytes every time.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace fl::gen::snd {

constexpr int kRate = 44100;
constexpr double kDt = 1.0 / kRate;

using Wave = std::vector<float>;

struct Stereo {
    Wave l, r;
    explicit Stereo(size_t frames = 0) : l(frames, 0.0f), r(frames, 0.0f) {}
    size_t frames() const { return l.size(); }
};

size_t framesOf(double seconds);
double midiHz(double note);  // 69 = A4 = 440 Hz

// xorshift64*: small, fast and the same on every platform.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t next();
    float uniform();                     // [0, 1)
    float bipolar() { return uniform() * 2.0f - 1.0f; }
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

private:
    uint64_t state_;
};

// sin(2 pi x) from a table; x in cycles, any value.
float sine(double cycles);

// A phase accumulator: sine at a changing frequency without drift.
struct Osc {
    double phase = 0;  // cycles
    float step(double hz) {
        const float v = sine(phase);
        phase += hz * kDt;
        phase -= static_cast<double>(static_cast<int64_t>(phase));
        return v;
    }
};

// Envelopes (t in seconds from the start of the sound).
float attackRelease(double t, double attack, double length, double release);  // 0 outside [0, length]
inline float smoothstep(float x) { x = x < 0 ? 0 : (x > 1 ? 1 : x); return x * x * (3 - 2 * x); }

// RBJ biquad; coefficients may be changed while it runs.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad() = default;
    Biquad(Kind kind, double hz, double q) { set(kind, hz, q); }
    void set(Kind kind, double hz, double q);
    float process(float x) {
        const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_; x1_ = x;
        y2_ = y1_; y1_ = y;
        return y;
    }

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Where an instrument writes: a mono or stereo buffer, placed with a pan,
// optionally wrapping past the end back to the start (for seamless loops).
struct Out {
    float* l = nullptr;
    float* r = nullptr;  // null: mono
    size_t frames = 0;
    float gainL = 1, gainR = 1;
    bool wrap = false;

    static Out mono(Wave& w, bool wrap = false);
    static Out stereo(Stereo& s, float pan, bool wrap = false);  // pan -1 (left) .. 1 (right)
    // Adds v at frame i; past the end it wraps or is dropped.
    void add(size_t i, float v) const {
        if (i >= frames) {
            if (!wrap) return;
            i %= frames;
        }
        l[i] += v * gainL;
        if (r) r[i] += v * gainR;
    }
};

// Instruments: each adds one note at `start` seconds.
struct Note {
    double start = 0;
    double length = 0.5;  // seconds held
    double midi = 69;
    float velocity = 1;
};
void pluck(const Out& out, const Note& n, float brightness = 1, double ring = 1.2);  // harp or guitar
void marimba(const Out& out, const Note& n);
void bell(const Out& out, const Note& n);
void flute(const Out& out, const Note& n, Rng& rng);
void pad(const Out& out, const Note& n);
void bass(const Out& out, const Note& n);
void brass(const Out& out, const Note& n, double vibratoDepth = 0.004);
// A muted horn whose mute opens and closes once per note: "wah".
void wahHorn(const Out& out, const Note& n, double bendSemitones = 0, double vibratoDepth = 0);

// Freeverb-style room on a stereo buffer. When `loop` holds, the buffer is
// a loop: the reverb runs over it twice and keeps the second pass, so the
// tail of the end rings on into the start. Otherwise the tail is cut at
// the buffer's end (make room for it).
void reverb(Stereo& s, float room, float damp, float wet, bool loop);

float peak(const Wave& w);
float peak(const Stereo& s);
void scale(Wave& w, float gain);
void scale(Stereo& s, float gain);
void normalize(Wave& w, float target);
void normalize(Stereo& s, float target);
void fadeIn(Wave& w, double seconds);
void fadeOut(Wave& w, double seconds);
void fadeOut(Stereo& s, double seconds);
Wave toMono(const Stereo& s);
Wave silence(double seconds);
// A short room around a mono effect; the buffer keeps its length (the tail is cut).
void monoRoom(Wave& w, float size, float damp, float wet);

bool writeMono(const std::filesystem::path& file, const Wave& w);
bool writeStereo(const std::filesystem::path& file, const Stereo& s);
// Ogg Vorbis (ogg_writer.cpp): how the music ships.
bool writeOggStereo(const std::filesystem::path& file, const Stereo& s);

}  // namespace fl::gen::snd
