#include "engine/core/FileBytes.h"

#include <fstream>
#include <system_error>

namespace fl {

std::optional<std::vector<uint8_t>> readFileBytes(const std::filesystem::path& path) {
    // A folder opens as a stream too, and tells a size no memory holds.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
    return bytes;
}

}  // namespace fl
