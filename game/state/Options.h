#pragma once
// The player's options kept in the saved progress: the music and effects
// levels (0 to 100), the aim guide (on, off, or unset: on for the first
// levels); and the reset of progress, which keeps them. The display's
// choices (fullscreen, the render quality) are the window's: the host keeps
// them with the window's place and tells the run through its settings.
#include <string>

namespace fl {
class KeyValueStore;
class Runtime;
}

namespace game::options {

inline constexpr const char* kMusicVolume = "MusicVolume";
inline constexpr const char* kEffectsVolume = "EffectsVolume";
// Run settings the host gives: the quality ("auto", "1", "0.75" or "0.5")
// and whether the window fills the screen ("on" or "off").
inline constexpr const char* kQualitySetting = "quality";
inline constexpr const char* kFullscreenSetting = "fullscreen";
// Where the quality was kept before the window kept it: still read, so that
// a choice made then holds until the player makes another.
inline constexpr const char* kOlderQuality = "Quality";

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
void setQuality(fl::Runtime& rt, const std::string& q);  // asked of the host at once, which keeps it
std::string quality(fl::Runtime& rt);                    // "1" (full) when never chosen
bool fullscreen(const fl::Runtime& rt);

// Everything won goes (levels, scores, achievements, records, chapters);
// the options and the sound choice stay.
void resetProgress(fl::KeyValueStore& store);

}  // namespace game::options
