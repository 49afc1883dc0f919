// Sound effects: short, mono, each from a few layers of tone and shaped noise.
#include <algorithm>
#include <cmath>

#include "tools/generators/sound_clips.h"

namespace fl::gen::snd {

namespace {

using Kind = Biquad::Kind;

// A sine whose pitch slides exponentially from `from` to `to` (Hz) with
// time constant `slide`, decaying with `tau`: thumps and knocks.
void thump(Wave& w, double start, double from, double to, double slide, double tau, float amp) {
    Osc osc;
    const size_t s0 = framesOf(start);
    const size_t len = framesOf(tau * 7);
    for (size_t i = 0; i < len && s0 + i < w.size(); ++i) {
        const double t = static_cast<double>(i) * kDt;
        const double hz = to + (from - to) * std::exp(-t / slide);
        const float attack = std::min(1.0f, static_cast<float>(t / 0.002));
        w[s0 + i] += amp * attack * static_cast<float>(std::exp(-t / tau)) * osc.step(hz);
    }
}

// Filtered noise with an exponential decay after a short linear attack.
void noiseBurst(Wave& w, Rng& rng, double start, Biquad filter, double attack, double tau, float amp,
                double length = -1) {
    const size_t s0 = framesOf(start);
    const size_t len = framesOf(length > 0 ? length : attack + tau * 7);
    for (size_t i = 0; i < len && s0 + i < w.size(); ++i) {
        const double t = static_cast<double>(i) * kDt;
        const float env = t < attack ? static_cast<float>(t / attack)
                                     : static_cast<float>(std::exp(-(t - attack) / tau));
        w[s0 + i] += amp * env * filter.process(rng.bipolar());
    }
}

// A short ringing sine (a glass or clay fragment), attack of one millisecond.
void ping(Wave& w, double start, double hz, double tau, float amp) {
    const size_t s0 = framesOf(start);
    const size_t len = framesOf(tau * 6);
    const double d = std::exp(-kDt / tau);
    double env = amp;
    for (size_t i = 0; i < len && s0 + i < w.size(); ++i) {
        const float a = std::min(1.0f, static_cast<float>(i) / 44.0f);
        w[s0 + i] += static_cast<float>(env) * a * sine(hz * static_cast<double>(i) * kDt);
        env *= d;
    }
}


// The effects' room: every one uses the same damping.
void room(Wave& w, float size, float wet) { monoRoom(w, size, 0.4f, wet); }

}  // namespace

Wave click() {
    Wave w = silence(0.05);
    Rng rng(11);
    ping(w, 0, 1900, 0.0045, 0.7f);
    ping(w, 0, 3400, 0.0020, 0.25f);
    noiseBurst(w, rng, 0, Biquad(Kind::BandPass, 4500, 1.2), 0.0003, 0.0012, 0.5f);
    fadeOut(w, 0.01);
    normalize(w, 0.45f);
    return w;
}

Wave bowPull() {
    // The stretch: stick-slip creaks of the limbs, faster as the draw tightens,
    // over a breathy rising rub of the string.
    const double length = 0.6;
    Wave w = silence(length);
    Rng rng(23);
    Biquad woodLow(Kind::BandPass, 480, 9), woodHigh(Kind::BandPass, 1150, 7);
    double nextPulse = 0.02;
    const size_t n = w.size();
    Wave pulses(n, 0.0f);
    while (nextPulse < length - 0.05) {
        const double rate = 38 + 70 * nextPulse / length;
        pulses[framesOf(nextPulse)] = rng.range(0.4f, 1.0f);
        nextPulse += (1.0 / rate) * rng.range(0.75f, 1.25f);
    }
    for (size_t i = 0; i < n; ++i) w[i] += 0.9f * woodLow.process(pulses[i]) + 0.55f * woodHigh.process(pulses[i]);
    Biquad rub;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * kDt;
        if (i % 32 == 0) rub.set(Kind::BandPass, 700 + 1000 * t / length, 2.5);
        const float env = smoothstep(static_cast<float>(t / 0.25)) * 0.35f;
        w[i] += env * rub.process(rng.bipolar());
    }
    // The string under tension hums faintly as it is drawn.
    Osc hum;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * kDt;
        w[i] += 0.05f * smoothstep(static_cast<float>(t / 0.3)) * hum.step(170 + 60 * t / length);
    }
    fadeIn(w, 0.04);
    fadeOut(w, 0.09);
    normalize(w, 0.6f);
    return w;
}

Wave bowRelease() {
    // The string's twang, settling in pitch as it snaps back, then the
    // arrow's whoosh sweeping down as it leaves.
    const double length = 0.8;
    Wave w = silence(length);
    Rng rng(37);
    const size_t n = w.size();
    Osc osc;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * kDt;
        const double hz = 118 * (1 + 0.25 * std::exp(-t / 0.025));
        const double ph = osc.phase;
        osc.step(hz);
        float v = 0;
        for (int k = 1; k <= 9; ++k)
            v += static_cast<float>(std::exp(-t * (4.0 + 3.5 * k)) / k) * sine(k * ph);
        const float attack = std::min(1.0f, static_cast<float>(t / 0.0015));
        w[i] += 0.8f * attack * v;
    }
    thump(w, 0, 160, 70, 0.02, 0.04, 0.5f);
    Biquad air;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * kDt;
        if (i % 32 == 0) air.set(Kind::BandPass, 600 + 2400 * std::exp(-t / 0.12), 1.4);
        const float env = t < 0.06 ? static_cast<float>(t / 0.06)
                                   : static_cast<float>(std::exp(-(t - 0.06) / 0.11));
        w[i] += 0.9f * env * air.process(rng.bipolar());
    }
    fadeOut(w, 0.15);
    normalize(w, 0.85f);
    return w;
}

Wave arrowHit() {
    const double length = 0.4;
    Wave w = silence(length);
    Rng rng(41);
    thump(w, 0, 140, 62, 0.03, 0.07, 0.9f);
    noiseBurst(w, rng, 0, Biquad(Kind::LowPass, 3200, 0.8), 0.0005, 0.006, 0.6f);
    noiseBurst(w, rng, 0, Biquad(Kind::BandPass, 420, 5), 0.001, 0.04, 1.6f);
    ping(w, 0.002, 610, 0.035, 0.15f);
    room(w, 0.3f, 0.25f);
    fadeOut(w, 0.1);
    normalize(w, 0.85f);
    return w;
}

Wave targetHit() {
    // A soft thud into packed straw, the straw's crackle, and the shaft's
    // short buzzing wobble.
    const double length = 0.6;
    Wave w = silence(length);
    Rng rng(43);
    thump(w, 0, 120, 55, 0.03, 0.06, 0.75f);
    noiseBurst(w, rng, 0, Biquad(Kind::LowPass, 1800, 0.7), 0.001, 0.02, 0.6f);
    // Stalks snapping: sparse clicks, thinning and softening as the arrow stops.
    Biquad straw(Kind::BandPass, 3500, 0.9);
    const size_t n = w.size();
    for (size_t i = 0; i < framesOf(0.25); ++i) {
        const double t = static_cast<double>(i) * kDt;
        const float fade = static_cast<float>(std::exp(-t / 0.045));
        const float crackle = rng.uniform() < 0.12f * fade ? rng.bipolar() * fade : 0.0f;
        w[i] += 0.7f * straw.process(crackle);
    }
    Osc shaft, wobble;
    for (size_t i = framesOf(0.01); i < n; ++i) {
        const double t = static_cast<double>(i) * kDt - 0.01;
        const float am = 0.6f + 0.4f * wobble.step(19);
        const double ph = shaft.phase;
        const float v = shaft.step(210) + 0.3f * sine(2 * ph) + 0.12f * sine(3 * ph);
        w[i] += 0.16f * am * static_cast<float>(std::exp(-t / 0.14)) * v;
    }
    fadeIn(w, 0.002);  // a crackle may fall on the very first sample
    fadeOut(w, 0.12);
    normalize(w, 0.85f);
    return w;
}

Wave bottleBurst() {
    // The crack, a bright ring of the glass, then shards tinkling down,
    // dense at first and thinning out.
    const double length = 1.0;
    Wave w = silence(length);
    Rng rng(53);
    noiseBurst(w, rng, 0, Biquad(Kind::HighPass, 1200, 0.7), 0.0005, 0.018, 1.0f);
    noiseBurst(w, rng, 0, Biquad(Kind::LowPass, 900, 0.7), 0.001, 0.02, 0.45f);
    thump(w, 0, 260, 140, 0.01, 0.025, 0.3f);
    for (double hz : {1870.0, 3130.0, 4690.0}) ping(w, 0.001, hz, 0.12, 0.12f);
    for (int i = 0; i < 70; ++i) {
        const float u = rng.uniform();
        const double t = 0.008 + 0.72 * u * u;
        const float fall = 1.0f - 0.7f * static_cast<float>(t / 0.75);
        const double hz = rng.range(2300, 7800);
        const double tau = rng.range(0.012f, 0.06f);
        const float amp = rng.range(0.12f, 0.32f) * fall;
        ping(w, t, hz, tau, amp);
        ping(w, t, hz * rng.range(1.9f, 2.6f), tau * 0.6, amp * 0.4f);
        noiseBurst(w, rng, t, Biquad(Kind::HighPass, 5000, 0.7), 0.0002, 0.002, amp * 0.5f);
    }
    room(w, 0.35f, 0.3f);
    fadeOut(w, 0.2);
    normalize(w, 0.8f);
    return w;
}

Wave potBurst() {
    // A dull clay crack and crunch, then heavier pieces knocking about.
    const double length = 0.9;
    Wave w = silence(length);
    Rng rng(59);
    thump(w, 0, 170, 90, 0.02, 0.06, 0.8f);
    noiseBurst(w, rng, 0, Biquad(Kind::BandPass, 900, 0.8), 0.001, 0.05, 1.4f);
    noiseBurst(w, rng, 0, Biquad(Kind::HighPass, 2500, 0.7), 0.0005, 0.01, 0.4f);
    for (int i = 0; i < 26; ++i) {
        const float u = rng.uniform();
        const double t = 0.03 + 0.55 * std::pow(u, 1.5f);
        const float fall = 1.0f - 0.6f * static_cast<float>(t / 0.6);
        const float amp = rng.range(0.25f, 0.6f) * fall;
        noiseBurst(w, rng, t, Biquad(Kind::BandPass, rng.range(700, 2200), 4), 0.0005, 0.008, amp * 2.2f, 0.05);
        ping(w, t, rng.range(550, 1400), 0.014, amp * 0.5f);
    }
    room(w, 0.3f, 0.2f);
    fadeOut(w, 0.15);
    normalize(w, 0.85f);
    return w;
}

Wave appleBurst() {
    // The arrow through the fruit: a crisp crunch of skin, a wet burst of
    // flesh and juice, and bits pattering down.
    const double length = 0.6;
    Wave w = silence(length);
    Rng rng(61);
    noiseBurst(w, rng, 0, Biquad(Kind::BandPass, 2600, 1.2), 0.0004, 0.012, 1.0f);
    noiseBurst(w, rng, 0.004, Biquad(Kind::LowPass, 1400, 0.8), 0.002, 0.05, 0.8f);
    thump(w, 0, 320, 150, 0.012, 0.03, 0.45f);
    for (int i = 0; i < 18; ++i) {
        const float u = rng.uniform();
        const double t = 0.02 + 0.4 * u * u;
        const float amp = rng.range(0.15f, 0.4f) * (1.0f - static_cast<float>(t / 0.5));
        noiseBurst(w, rng, t, Biquad(Kind::BandPass, rng.range(900, 2400), 3), 0.0005, 0.006, amp, 0.04);
    }
    room(w, 0.25f, 0.18f);
    fadeOut(w, 0.12);
    normalize(w, 0.7f);
    return w;
}

Wave hitPerson() {
    // A padded thump and a cartoon "oof": a voice-like buzz through an
    // "oo"/"uh" mouth, its pitch falling as the wind is knocked out.
    const double length = 0.45;
    Wave w = silence(length);
    Rng rng(61);
    thump(w, 0, 125, 55, 0.03, 0.07, 0.9f);
    noiseBurst(w, rng, 0, Biquad(Kind::LowPass, 800, 0.7), 0.001, 0.02, 0.5f);
    Biquad f1(Kind::BandPass, 360, 5), f2(Kind::BandPass, 820, 6), f3(Kind::BandPass, 2400, 8);
    Osc glottis;
    const size_t s0 = framesOf(0.025), n = w.size();
    for (size_t i = s0; i < n; ++i) {
        const double t = static_cast<double>(i - s0) * kDt;
        const double f0 = 120 + 80 * std::exp(-t / 0.12);
        const double ph = glottis.phase;
        glottis.step(f0);
        float buzz = 0;
        const int harmonics = static_cast<int>(3000 / f0);
        for (int k = 1; k <= harmonics; ++k) buzz += sine(k * ph) / static_cast<float>(k);
        const float env = smoothstep(static_cast<float>(t / 0.02)) *
                          (1.0f - smoothstep(static_cast<float>((t - 0.12) / 0.25)));
        const float voice = 1.0f * f1.process(buzz) + 0.5f * f2.process(buzz) + 0.12f * f3.process(buzz);
        w[i] += 0.8f * env * voice;
    }
    fadeOut(w, 0.05);
    normalize(w, 0.85f);
    return w;
}

Wave beep() {
    // One short tick and the rest of a second of silence: the countdown's
    // player loops it, a tick a second through the last ten.
    const double tone = 0.125;  // 110 whole cycles
    Wave w = silence(1.0);
    Osc a;
    for (size_t i = 0; i < framesOf(tone); ++i) {
        const double t = static_cast<double>(i) * kDt;
        const double ph = a.phase;
        a.step(880);
        w[i] = attackRelease(t, 0.005, tone, 0.015) * (sine(ph) + 0.12f * sine(2 * ph));
    }
    // Heard over play, not over everything: the last ten seconds stay
    // within a few decibels of the rest.
    normalize(w, 0.3f);
    return w;
}

Wave cannon() {
    const double length = 2.2;
    Wave w = silence(length);
    Rng rng(67);
    noiseBurst(w, rng, 0, Biquad(Kind::HighPass, 600, 0.7), 0.0005, 0.012, 0.7f);
    noiseBurst(w, rng, 0, Biquad(Kind::LowPass, 200, 0.7), 0.004, 0.32, 3.0f);
    noiseBurst(w, rng, 0.02, Biquad(Kind::LowPass, 90, 0.7), 0.05, 0.7, 2.5f);
    thump(w, 0, 80, 34, 0.08, 0.4, 0.9f);
    room(w, 0.6f, 0.35f);
    fadeOut(w, 0.4);
    normalize(w, 0.9f);
    return w;
}

}  // namespace fl::gen::snd
