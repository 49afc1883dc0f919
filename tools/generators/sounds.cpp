// Synthesises every sound clip into <out>/sounds/: effects as <name>.wav
// (44.1 kHz, 16-bit mono), the music as <name>.ogg (Ogg Vorbis, stereo).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <future>
#include <vector>

#include "tools/generators/Generators.h"
#include "tools/generators/sound_clips.h"

namespace fl::gen {

namespace {
// Loudness, as the game plays them, balanced against the music: the music
// sounds at about -22 dBFS (its loudest 400 ms, at the music player's 0.35);
// the stings and the hit, played at full gain, sit a few decibels above it
// instead of shouting over it. Values are the loudest 400 ms in dBFS,
// measured by tools/audio/loudness.py (docs/mix.md).
struct LoudnessTarget {
    const char* clip;
    double dbfs;
};
constexpr LoudnessTarget kTargets[] = {
    {"LEVELFAIL", -17.5}, {"LEVELFAIL2", -18.0}, {"HitPerson", -17.0}, {"levelcomplete", -15.5},
};
constexpr double kCeiling = 0.891;  // -1 dBFS: a clip never peaks above the mix's ceiling

// Scales a mono clip so its loudest 400 ms reach the target (never raising
// its peak above the ceiling).
void reachLoudness(snd::Wave& w, double dbfs) {
    const size_t window = static_cast<size_t>(0.4 * 44100);
    double loudest = 0, peak = 0;
    for (float v : w) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    for (size_t start = 0; start < w.size(); start += window / 4) {
        const size_t end = std::min(w.size(), start + window);
        double sum = 0;
        for (size_t i = start; i < end; ++i) sum += static_cast<double>(w[i]) * w[i];
        if (end > start) loudest = std::max(loudest, std::sqrt(sum / static_cast<double>(end - start)));
        if (end == w.size()) break;
    }
    if (loudest <= 0 || peak <= 0) return;
    const double gain = std::min(std::pow(10.0, dbfs / 20) / loudest, kCeiling / peak);
    for (float& v : w) v = static_cast<float>(v * gain);
}
}  // namespace

bool generateSounds(const std::filesystem::path& out) {
    const auto& list = snd::recipes();
    // The clips are independent; the long music ones set the pace, so each gets a thread.
    std::vector<std::future<bool>> jobs;
    for (const auto& recipe : list) {
        jobs.push_back(std::async(std::launch::async, [&out, &recipe] {
            snd::Sound s = recipe.make();
            for (const auto& t : kTargets)
                if (!s.stereo && std::string(recipe.name) == t.clip) reachLoudness(s.mono, t.dbfs);
            // The music (stereo) is streamed by the game from Ogg Vorbis; effects stay WAV.
            const auto file = out / "sounds" / (std::string(recipe.name) + (s.stereo ? ".ogg" : ".wav"));
            const bool ok = s.stereo ? snd::writeOggStereo(file, s.both) : snd::writeMono(file, s.mono);
            if (!ok) std::fprintf(stderr, "fletcher_assets: cannot write %s\n", file.string().c_str());
            return ok;
        }));
    }
    bool ok = true;
    for (auto& j : jobs) ok = j.get() && ok;
    return ok;
}

}  // namespace fl::gen
