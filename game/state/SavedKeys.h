#pragma once
// The saved keys of the game and the texts some of them hold: one place, so a
// key is spelt the same by every screen that reads or writes it.
namespace game::saved {

inline constexpr const char* kLevel = "Level";                    // the numbered level to play, 1 to 25
inline constexpr const char* kSound = "Sound";                    // kSoundOn or kSoundOff
inline constexpr const char* kOneTimeSoundCheck = "OneTimeSoundCheck";  // 1 once sound was first set on
inline constexpr const char* kSoundP = "SoundP";                  // the 2D menu's own first-run sound mark
inline constexpr const char* kAppleShooted = "AppleShooted";      // apples burst in this level
inline constexpr const char* kScore = "Score";
inline constexpr const char* kWin = "Win";                        // kWinLevel or kWinGame, read by the result page
inline constexpr const char* kTotalScore = "TotalScore";          // the sum of every level score won
inline constexpr const char* kArcheryLocks = "archerylocks";      // range chapters open, 1 to 12
inline constexpr const char* kLevelsUnlocked = "LevelsUnlocked";  // the 2D menu's level pages open so far
inline constexpr const char* kLanguage = "Language";              // "system", "" (English), "de", "fr", "es", "pt_BR"
inline constexpr const char* kAimGuide = "AimGuide";              // 1 or 0: the flight's arc always or never
// Local achievements: "Achievement1" to "Achievement5", 1 once reached.
inline constexpr const char* kAchievementPrefix = "Achievement";
// The player's records (game/state/Records.h): "RecordScore3", "RecordArrows3",
// "RecordSeconds3", "RecordDistance0", "RecordRange5", "RecordAchieved2".
inline constexpr const char* kRecordPrefix = "Record";

inline constexpr const char* kSoundOn = "On";
inline constexpr const char* kSoundOff = "Off";
inline constexpr const char* kWinLevel = "Comp";  // a level won
inline constexpr const char* kWinGame = "Win";    // the last level won

}  // namespace game::saved
