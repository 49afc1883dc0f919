#pragma once
// The scenes that game code opens or recognises by name (the build list,
// content/scenes/build.json, gives their order).
namespace game::scenes {

inline constexpr const char* kInGame = "InGame";              // the 25 numbered apple levels
inline constexpr const char* kClassicMode = "classicmode";    // the endless mode
inline constexpr const char* kLevelComplete = "LevelComplete";
inline constexpr const char* kTitleMenu = "menunew";
inline constexpr const char* kMenu = "Menu";                  // the start card after the boot scene
inline constexpr const char* kLevelMap = "selectlevel_oro";
inline constexpr const char* kSettings = "settingsnew";
inline constexpr const char* kMenuPage = "menupage";          // the 2D main menu
inline constexpr const char* kChapters = "chapters";          // the range's chapter screen
inline constexpr const char* kUpgrade = "upgrade";            // the briefing of a range level
inline constexpr const char* kRange = "range";                // the fifteen range levels

}  // namespace game::scenes
