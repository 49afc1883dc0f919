#pragma once
// The player's options kept in the saved progress: the music and effects
// levels (0 to 100), the aim guide (on, off, or unset: on for the first
// levels), the render quality; and the reset of progress, which keeps them.
#include <string>

namespace fl {
class KeyValueStore;
class Runtime;
}

namespace game::options {

inline constexpr const char* kMusicVolume = "MusicVolume";
inline constexpr const char* kEffectsVolume = "EffectsVolume";
inline constexpr const char* kQuality = "Quality";  // "auto", "1", "0.75" or "0.5"

int musicVolume(const fl::KeyValueStore& store);    // 100 when never set
int effectsVolume(const fl::KeyValueStore& store);
void setMusicVolume(fl::Runtime& rt, int percent);  // kept, and heard at once
void setEffectsVolume(fl::Runtime& rt, int percent);
// The levels the store holds, put on the audio system.
void applyVolumes(fl::Runtime& rt);

enum class AimGuide { ByLevel, On, Off };
AimGuide aimGuide(const fl::KeyValueStore& store);
void setAimGuide(fl::KeyValueStore& store, bool on);

// The render quality's choices, in the order the page steps through them.
const char* nextQuality(const std::string& now);
void setQuality(fl::Runtime& rt, const std::string& q);  // kept, and asked of the host at once
std::string quality(const fl::KeyValueStore& store);  // "1" (full) when never set

// Everything won goes (levels, scores, achievements, records, chapters);
// the options and the sound choice stay.
void resetProgress(fl::KeyValueStore& store);

}  // namespace game::options
