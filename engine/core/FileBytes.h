#pragma once
// A whole file in memory, in one read: byte by byte through stream
// iterators, a file of a few hundred kilobytes (the music) costs
// milliseconds of the start. Only regular files are read: a folder, a FIFO
// (which would block the start) or a device is refused, as is a file larger
// than the limit the caller gives.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fl {

enum class ReadFault { None, Missing, NotRegular, TooLarge, Unreadable };

struct FileRead {
    std::optional<std::vector<uint8_t>> bytes;  // set when fault is None
    ReadFault fault = ReadFault::None;
    size_t limit = 0;  // the largest size the read took
    // "not a regular file", "larger than 64 MiB", ...: for a message that names the file.
    std::string why() const;
};

inline constexpr size_t kNoLimit = SIZE_MAX;

FileRead readRegularFile(const std::filesystem::path& path, size_t maxBytes);

// Nothing when the file cannot be opened, is not a regular file, is larger
// than `maxBytes` or cannot be read whole.
std::optional<std::vector<uint8_t>> readFileBytes(const std::filesystem::path& path, size_t maxBytes = kNoLimit);

}  // namespace fl
