#pragma once
// Helpers for the sound tests: test clips written into a runtime's private
// content folder, and loudness measured on stretches of a recorded WAV.
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/audio/Wav.h"

namespace fl::test {

// A mono sine of `seconds` at `amplitude` (of full scale), 44.1 kHz.
inline void writeTone(const std::filesystem::path& file, double seconds, double hz = 440, double amplitude = 0.5) {
    const size_t n = static_cast<size_t>(std::llround(seconds * 44100));
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(2 * M_PI * hz * static_cast<double>(i) / 44100)));
    std::filesystem::create_directories(file.parent_path());
    audio::writeWav(file, s, 44100, 1);
}

// RMS (0..1 of full scale) of one channel between two times in seconds.
inline double rms(const audio::Clip& c, int channel, double from, double to) {
    const size_t frames = c.frames();
    const size_t a = std::min(frames, static_cast<size_t>(std::max(0.0, from) * c.sampleRate));
    const size_t b = std::min(frames, static_cast<size_t>(std::max(0.0, to) * c.sampleRate));
    if (b <= a) return 0;
    double sum = 0;
    for (size_t i = a; i < b; ++i) {
        const double v = c.samples[i * c.channels + channel] / 32768.0;
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(b - a));
}

inline double peakOf(const audio::Clip& c) {
    int p = 0;
    for (int16_t v : c.samples) p = std::max(p, std::abs(static_cast<int>(v)));
    return p / 32768.0;
}

}  // namespace fl::test
