// Synthesises every sound clip into <out>/sounds/<name>.wav (44.1 kHz, 16-bit).
#include <cstdio>
#include <future>
#include <vector>

#include "tools/generators/Generators.h"
#include "tools/generators/sound_clips.h"

namespace fl::gen {

bool generateSounds(const std::filesystem::path& out) {
    const auto& list = snd::recipes();
    // The clips are independent; the long music ones set the pace, so each gets a thread.
    std::vector<std::future<bool>> jobs;
    for (const auto& recipe : list) {
        jobs.push_back(std::async(std::launch::async, [&out, &recipe] {
            const snd::Sound s = recipe.make();
            const auto file = out / "sounds" / (std::string(recipe.name) + ".wav");
            const bool ok = s.stereo ? snd::writeStereo(file, s.both) : snd::writeMono(file, s.mono);
            if (!ok) std::fprintf(stderr, "fletcher_assets: cannot write %s\n", file.string().c_str());
            return ok;
        }));
    }
    bool ok = true;
    for (auto& j : jobs) ok = j.get() && ok;
    return ok;
}

}  // namespace fl::gen
