#include "engine/core/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fl {

std::string FileRead::why() const {
    switch (fault) {
        case ReadFault::None: return "read";
        case ReadFault::Missing: return "missing";
        case ReadFault::NotRegular: return "not a regular file";
        case ReadFault::TooLarge: {
            // In the unit the limit was set in.
            constexpr size_t kKiB = size_t{1} << 10, kMiB = size_t{1} << 20;
            if (limit % kMiB == 0) return "larger than " + std::to_string(limit / kMiB) + " MiB";
            if (limit % kKiB == 0) return "larger than " + std::to_string(limit / kKiB) + " KiB";
            return "larger than " + std::to_string(limit) + " bytes";
        }
        case ReadFault::Unreadable: return "cannot be read";
    }
    return "cannot be read";
}

FileRead readRegularFile(const std::filesystem::path& path, size_t maxBytes) {
    FileRead result;
    result.limit = maxBytes;
    // Non-blocking, so that opening a FIFO returns at once; what it is, is
    // then asked of the open file itself, not of a name that could change.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.fault = errno == ENOENT || errno == ENOTDIR ? ReadFault::Missing : ReadFault::Unreadable;
        return result;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        result.fault = ReadFault::Unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        result.fault = ReadFault::NotRegular;
    } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        result.fault = ReadFault::TooLarge;
    } else {
        std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        if (got == bytes.size()) result.bytes = std::move(bytes);
        else result.fault = ReadFault::Unreadable;  // shrunk while read, or an I/O error
    }
    ::close(fd);
    return result;
}

std::optional<std::vector<uint8_t>> readFileBytes(const std::filesystem::path& path, size_t maxBytes) {
    return readRegularFile(path, maxBytes).bytes;
}

}  // namespace fl
