#pragma once
// The largest file of each kind the game will read, in one place. Every
// loader checks its file against these before it reads or decodes, so that
// a damaged or hostile file is refused with a warning instead of taking the
// memory or the time it claims. Each is far above what the game ships.
#include <cstddef>
#include <cstdint>

namespace fl::limits {

inline constexpr size_t kMiB = size_t{1} << 20;

// Textures: the shipped ones are at most 1356 px a side.
inline constexpr int kTextureSide = 4096;
inline constexpr size_t kTextureFileBytes = 64 * kMiB;
// Sounds: the longest shipped clip lasts a few seconds; music streams.
inline constexpr double kSoundSeconds = 600;
inline constexpr size_t kSoundFileBytes = 64 * kMiB;
// Fonts: DejaVu Sans is under 1 MiB.
inline constexpr size_t kFontFileBytes = 32 * kMiB;
// Scenes, templates, clips and controllers: the largest scene is 0.6 MiB.
inline constexpr size_t kContentFileBytes = 64 * kMiB;
// The window settings hold five numbers.
inline constexpr size_t kWindowSettingsBytes = 64 * 1024;
// Scripted input: an hour of recorded play is about 5 MiB.
inline constexpr size_t kInputFileBytes = 16 * kMiB;
// One kept shader program: a driver binary is well under a MiB.
inline constexpr size_t kProgramCacheEntryBytes = 16 * kMiB;

}  // namespace fl::limits
