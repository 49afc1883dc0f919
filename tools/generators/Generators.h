#pragma once
// Build-time generators of the game's own assets. Each writes into
// <out>/textures or <out>/sounds and returns false on failure.
#include <filesystem>

namespace fl::gen {

bool generateTextures(const std::filesystem::path& out);
bool generateSounds(const std::filesystem::path& out);
// The game's interface artwork (buttons, panels, help cards).
bool generateGameTextures(const std::filesystem::path& out);
// The result screens' and the house advert's artwork.
bool generateScreenTextures(const std::filesystem::path& out);
// The front's artwork: splash, start card, loading picture, settings page.
bool generateMenuTextures(const std::filesystem::path& out);
// The 2D main menu's artwork.
bool generateMenuPageTextures(const std::filesystem::path& out);
// The range's artwork: chapter icons, curtains, target and jar faces.
bool generateRangeTextures(const std::filesystem::path& out);
// The desktop icon at the icon theme's sizes, into <out>/icons.
bool generateIcons(const std::filesystem::path& out);

}  // namespace fl::gen
