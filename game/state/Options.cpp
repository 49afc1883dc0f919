/*
 * Reads and writes the player's options: volumes and the aim guide in the saved store, display
 * choices through the run's settings and the host. The volume setters store first and then call
 * applyVolumes, which reads the store back, so the order matters. Volumes out of range and unknown
 * quality names are corrected on reading.
 */
#include "game/state/Options.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/store/KeyValueStore.h"
#include "game/state/SavedKeys.h"

namespace game::options {

namespace {
int percentUnder(const fl::KeyValueStore& store, const char* key) {
    // An absent key means full volume, while a saved 0 stays silent.
    return store.has(key) ? std::clamp(static_cast<int>(store.getInt(key)), 0, 100) : 100;
}
constexpr std::array<const char*, 4> kQualities = {"1", "0.75", "0.5", "auto"};  // the first when never set
}  // namespace

int musicVolume(const fl::KeyValueStore& store) { return percentUnder(store, kMusicVolume); }
int effectsVolume(const fl::KeyValueStore& store) { return percentUnder(store, kEffectsVolume); }

void applyVolumes(fl::Runtime& rt) {
    // Without an audio system the levels are just kept. Percentages become fractions here, so 40
    // is passed as 0.4.
    if (auto* audio = rt.subsystem<fl::audio::AudioSystem>())
        audio->setVolumes(static_cast<float>(musicVolume(rt.store())) / 100,
                          static_cast<float>(effectsVolume(rt.store())) / 100);
}

void setMusicVolume(fl::Runtime& rt, int percent) {
    rt.store().setInt(kMusicVolume, std::clamp(percent, 0, 100));
    applyVolumes(rt);
}

void setEffectsVolume(fl::Runtime& rt, int percent) {
    rt.store().setInt(kEffectsVolume, std::clamp(percent, 0, 100));
    applyVolumes(rt);
}

AimGuide aimGuide(const fl::KeyValueStore& store) {
    // Unset has to be told apart from off, because it leaves the choice to the level.
    if (!store.has(saved::kAimGuide)) return AimGuide::ByLevel;
    return store.getInt(saved::kAimGuide) == 1 ? AimGuide::On : AimGuide::Off;
}

void setAimGuide(fl::KeyValueStore& store, bool on) { store.setInt(saved::kAimGuide, on ? 1 : 0); }

std::string quality(fl::Runtime& rt) {
    std::string q = rt.setting(kQualitySetting);
    // The older saved value counts just while the run has no quality setting; an unknown name from
    // either place falls back to "1".
    if (q.empty()) q = rt.store().getString(kOlderQuality);
    return std::find(kQualities.begin(), kQualities.end(), q) != kQualities.end() ? q : kQualities[0];
}

const char* nextQuality(const std::string& now) {
    for (size_t i = 0; i < kQualities.size(); ++i)
        if (now == kQualities[i]) return kQualities[(i + 1) % kQualities.size()];
    return kQualities[0];
}

void setQuality(fl::Runtime& rt, const std::string& q) {
    rt.setSetting(kQualitySetting, q);
    rt.host().call("quality", q);
}

bool fullscreen(const fl::Runtime& rt) { return rt.setting(kFullscreenSetting) == "on"; }

void resetProgress(fl::KeyValueStore& store) {
    // The store keeps every key it was given: progress goes back to what a
    // first run starts with.
    store.setInt(saved::kLevel, 1);
    store.setInt(saved::kLevelsUnlocked, 1);
    store.setInt(saved::kScore, 0);
    store.setInt(saved::kTotalScore, 0);
    store.setInt(saved::kAppleShooted, 0);
    store.setString(saved::kWin, "");
    store.setInt(saved::kArcheryLocks, 1);
    for (const auto& [key, value] : store.all()) {
        const std::string_view k = key;
        // GSConfig::reached tests for 1, so a 0 lets an achievement be reached anew.
        if (k.starts_with(saved::kAchievementPrefix) || k.starts_with(saved::kRecordPrefix)) store.setInt(key, 0);
    }
}

}  // namespace game::options
