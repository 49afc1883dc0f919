// The stings and the music: notes written out as tables, played by the
// instruments of the synthesis kit.
#include <algorithm>
#include <cmath>

#include "tools/generators/sound_clips.h"

namespace fl::gen::snd {

namespace {

// A melody line in beats: {midi note or 0 for a rest, length in beats}.
struct Step {
    int midi;
    double beats;
};

// The stings' room.
void room(Wave& w, float size, float wet) { monoRoom(w, size, 0.45f, wet); }

}  // namespace

Wave levelComplete() {
    // A quick rising call of the horns, a held major chord, and a sparkle on top.
    Wave w = silence(2.0);
    const Out out = Out::mono(w);
    const struct { double t, len; int midi; float vel; } call[] = {
        {0.00, 0.10, 67, 0.8f}, {0.12, 0.10, 72, 0.85f}, {0.24, 0.10, 76, 0.9f},
        {0.36, 0.28, 79, 1.0f}, {0.68, 0.12, 76, 0.85f},
    };
    for (const auto& c : call) brass(out, {c.t, c.len, static_cast<double>(c.midi), c.vel}, 0.0);
    for (int midi : {72, 76, 79}) brass(out, {0.84, 0.86, static_cast<double>(midi), 0.75f}, 0.005);
    brass(out, {0.84, 0.86, 60, 0.6f}, 0.0);
    bass(out, {0.84, 0.9, 48, 0.7f});
    const int sparkle[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) bell(out, {0.86 + 0.06 * i, 0.6, static_cast<double>(sparkle[i]), 0.22f});
    room(w, 0.5f, 0.35f);
    fadeOut(w, 0.25);
    normalize(w, 0.85f);
    return w;
}

Wave levelFail() {
    // Four muted-horn notes sliding down by semitones; the last droops and wobbles.
    Wave w = silence(1.5);
    const Out out = Out::mono(w);
    wahHorn(out, {0.00, 0.28, 67, 0.9f});
    wahHorn(out, {0.33, 0.28, 66, 0.85f});
    wahHorn(out, {0.66, 0.28, 65, 0.85f});
    wahHorn(out, {0.99, 0.36, 64, 0.9f}, -0.6, 0.018);
    room(w, 0.4f, 0.25f);
    fadeOut(w, 0.12);
    normalize(w, 0.6f);  // held horn notes are dense: this peak matches the other stings' loudness
    return w;
}

Wave levelFail2() {
    // A lower, shorter sting: two horn notes a semitone apart over a soft drum.
    Wave w = silence(1.0);
    const Out out = Out::mono(w);
    wahHorn(out, {0.00, 0.24, 50, 0.9f});
    wahHorn(out, {0.30, 0.48, 49, 1.0f}, -0.8, 0.012);
    bass(out, {0.30, 0.5, 37, 0.6f});
    room(w, 0.4f, 0.25f);
    fadeOut(w, 0.12);
    normalize(w, 0.6f);  // held horn notes are dense: this peak matches the other stings' loudness
    return w;
}

Stereo menuLoop() {
    // Eight bars of a bouncing marimba tune over oom-pah bass and chords, on
    // a grid of whole frames. Every note's tail and the room's echo wrap from
    // the end into the start, so the menus loop it without a seam.
    const size_t beatFrames = framesOf(60.0 / 132.0);
    const double beat = static_cast<double>(beatFrames) / kRate;
    const int bars = 8;
    Stereo s(beatFrames * 4 * bars);
    const Out lead = Out::stereo(s, 0.15f, true), low = Out::stereo(s, -0.1f, true),
              chords = Out::stereo(s, -0.3f, true);
    const Step tune[] = {
        {72, 0.5}, {76, 0.5}, {79, 1}, {76, 0.5}, {79, 0.5}, {84, 1},  // C
        {83, 0.5}, {81, 0.5}, {76, 1}, {72, 0.5}, {76, 0.5}, {81, 1},  // Am
        {81, 0.5}, {79, 0.5}, {77, 1}, {74, 0.5}, {77, 0.5}, {81, 1},  // F
        {79, 0.5}, {77, 0.5}, {74, 1}, {71, 0.5}, {74, 0.5}, {79, 1},  // G
        {72, 0.5}, {76, 0.5}, {79, 1}, {84, 0.5}, {83, 0.5}, {81, 1},  // C
        {76, 0.5}, {79, 0.5}, {81, 1}, {84, 0.5}, {81, 0.5}, {76, 1},  // Am
        {77, 0.5}, {81, 0.5}, {84, 1}, {83, 0.5}, {81, 0.5}, {79, 1},  // F
        {79, 0.5}, {74, 0.5}, {71, 1}, {74, 1}, {67, 1},               // G, back to the top
    };
    double t = 0;
    for (const Step& st : tune) {
        marimba(lead, {t * beat, st.beats * beat * 0.9, static_cast<double>(st.midi), 0.9f});
        marimba(lead, {t * beat + 0.002, st.beats * beat * 0.9, static_cast<double>(st.midi - 12), 0.25f});
        t += st.beats;
    }
    // Oom-pah: bass on beats 1 and 3, the chord on 2 and 4.
    const struct { int root; int chord[3]; } progression[bars] = {
        {48, {60, 64, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}, {43, {59, 62, 67}},
        {48, {60, 64, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}, {43, {59, 62, 67}},
    };
    for (int b = 0; b < bars; ++b) {
        const auto& bar = progression[b];
        for (int i = 0; i < 4; ++i) {
            const double at = (b * 4 + i) * beat;
            if (i % 2 == 0) {
                bass(low, {at, beat * 0.8, static_cast<double>(bar.root - (i == 2 ? 5 : 0)), 0.8f});
            } else {
                for (int m : bar.chord) pluck(chords, {at, beat * 0.5, static_cast<double>(m), 0.28f}, 0.8f, 0.6);
            }
        }
        for (int m : bar.chord) pad(chords, {b * 4 * beat, 4 * beat, static_cast<double>(m - 12), 0.06f});
    }
    reverb(s, 0.55f, 0.4f, 0.3f, true);
    normalize(s, 0.75f);
    return s;
}

Stereo bgLoop() {
    // A gentle pastoral piece in F: a flute over a harp's broken chords, soft
    // strings and a plucked bass, 16 bars at 88 beats a minute. Every note's
    // tail and the room's echo wrap from the end into the start, so the loop
    // has no seam.
    const size_t beatFrames = framesOf(60.0 / 88.0);
    const double beat = static_cast<double>(beatFrames) / kRate;  // whole frames, so the grid never drifts
    const int bars = 16;
    Stereo s(beatFrames * 4 * bars);
    const Out melody = Out::stereo(s, 0.12f, true), harp = Out::stereo(s, -0.35f, true),
              strings = Out::stereo(s, 0.3f, true), low = Out::stereo(s, -0.05f, true);
    Rng rng(71);

    struct Chord {
        int bass;
        int tones[3];
    };
    const Chord F{41, {53, 57, 60}}, C{36, {52, 55, 60}}, Dm{38, {50, 53, 57}}, Bb{34, {50, 53, 58}},
        Gm{43, {50, 55, 58}};
    const Chord progression[bars] = {F, C, Dm, Bb, F, Bb, C, C, Dm, Bb, F, C, Bb, F, Gm, C};

    for (int b = 0; b < bars; ++b) {
        const Chord& c = progression[b];
        const double bar = b * 4 * beat;
        // Strings hold the chord across the bar (their release overlaps the next).
        for (int m : c.tones) pad(strings, {bar, 4 * beat, static_cast<double>(m), 0.11f});
        bass(low, {bar, 1.8 * beat, static_cast<double>(c.bass), 0.42f});
        bass(low, {bar + 2 * beat, 1.8 * beat, static_cast<double>(c.bass + (b % 2 ? 7 : 12)), 0.3f});
        // The harp: broken chord in eighths, rising then falling.
        const int arp[8] = {c.tones[0], c.tones[1], c.tones[2], c.tones[0] + 12,
                            c.tones[2], c.tones[1], c.tones[2], c.tones[0] + 12};
        for (int i = 0; i < 8; ++i) {
            const double at = bar + i * 0.5 * beat + rng.range(-0.004f, 0.004f);
            const float vel = (i % 2 ? 0.15f : 0.2f) + rng.range(-0.02f, 0.02f);
            pluck(harp, {std::max(0.0, at), 1.2 * beat, static_cast<double>(arp[i]), vel}, 0.7f, 1.4);
        }
    }

    const Step tune[] = {
        {69, 1}, {72, 1}, {77, 1.5}, {76, 0.5},   // F
        {74, 1}, {72, 1}, {67, 2},                // C
        {69, 1}, {74, 1}, {77, 1}, {76, 0.5}, {74, 0.5},  // Dm
        {74, 1.5}, {72, 0.5}, {70, 2},            // Bb
        {69, 1}, {72, 1}, {77, 1.5}, {79, 0.5},   // F
        {77, 1}, {74, 1}, {70, 1}, {74, 1},       // Bb
        {72, 1.5}, {70, 0.5}, {69, 1}, {67, 1},   // C
        {67, 1}, {69, 0.5}, {70, 0.5}, {72, 2},   // C
        {74, 1.5}, {76, 0.5}, {77, 1}, {74, 1},   // Dm
        {77, 1.5}, {74, 0.5}, {70, 2},            // Bb
        {72, 1}, {69, 1}, {72, 1}, {77, 1},       // F
        {76, 2}, {74, 1}, {72, 1},                // C
        {74, 1}, {77, 1}, {74, 1}, {70, 1},       // Bb
        {72, 2}, {69, 1}, {65, 1},                // F
        {67, 1}, {70, 1}, {74, 1}, {72, 0.5}, {70, 0.5},  // Gm
        {69, 1}, {70, 1}, {67, 2},                // C
    };
    double t = 0;
    for (const Step& st : tune) {
        if (st.midi > 0) {
            // Phrase shape: slightly louder on the bar's downbeat.
            const bool downbeat = std::fmod(t, 4.0) < 1e-9;
            const float vel = (downbeat ? 0.34f : 0.3f) + rng.range(-0.015f, 0.015f);
            flute(melody, {t * beat + 0.01, st.beats * beat * 0.92, static_cast<double>(st.midi), vel}, rng);
        }
        t += st.beats;
    }
    reverb(s, 0.7f, 0.45f, 0.45f, true);
    normalize(s, 0.7f);
    return s;
}

const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> list = {
        {"Click", [] { Sound s; s.mono = click(); return s; }},
        {"bowpull", [] { Sound s; s.mono = bowPull(); return s; }},
        {"bowrelease", [] { Sound s; s.mono = bowRelease(); return s; }},
        {"arrowhit", [] { Sound s; s.mono = arrowHit(); return s; }},
        {"targethit", [] { Sound s; s.mono = targetHit(); return s; }},
        {"bottleburst", [] { Sound s; s.mono = bottleBurst(); return s; }},
        {"potburst", [] { Sound s; s.mono = potBurst(); return s; }},
        {"appleburst", [] { Sound s; s.mono = appleBurst(); return s; }},
        {"HitPerson", [] { Sound s; s.mono = hitPerson(); return s; }},
        {"beep", [] { Sound s; s.mono = beep(); return s; }},
        {"cannon", [] { Sound s; s.mono = cannon(); return s; }},
        {"levelcomplete", [] { Sound s; s.mono = levelComplete(); return s; }},
        {"LEVELFAIL", [] { Sound s; s.mono = levelFail(); return s; }},
        {"LEVELFAIL2", [] { Sound s; s.mono = levelFail2(); return s; }},
        {"menuloop", [] { Sound s; s.stereo = true; s.both = menuLoop(); return s; }},
        {"bgloop", [] { Sound s; s.stereo = true; s.both = bgLoop(); return s; }},
    };
    return list;
}

}  // namespace fl::gen::snd
