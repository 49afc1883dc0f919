#pragma once
// A whole file in memory, in one read: byte by byte through stream
// iterators, a file of a few hundred kilobytes (the music) costs
// milliseconds of the start.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace fl {

// Nothing when the file cannot be opened or read whole.
std::optional<std::vector<uint8_t>> readFileBytes(const std::filesystem::path& path);

}  // namespace fl
