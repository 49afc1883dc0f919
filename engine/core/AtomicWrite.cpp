/*
 * Replaces files by having a callback fill a temporary one, then giving it the final name in a
 * single step. What is at the path picks the route: regular files and free names get the rename or
 * link, while FIFOs and character devices get the finished bytes written into them. Failures pass
 * through fail(), which fills the optional reason and returns false.
 */
#include "engine/core/AtomicWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/FileBytes.h"

namespace fl {

namespace fs = std::filesystem;

namespace {

bool fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

std::string temporaryBeside(const std::string& path) {
    // Beside the target, so the rename stays on one filesystem; the process
    // id keeps two runs writing the same file apart.
    return path + ".part" + std::to_string(::getpid());
}

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    // A write may take only part of the bytes, so it goes on from where the last one stopped. Zero
    // counts as failure, or the loop might never end.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A FIFO or a device: the bytes go into it as they are. A FIFO with no
// reader is refused rather than waited for.
bool writeInPlace(const std::string& path, const std::function<bool(const std::string&)>& write, std::string* why) {
    std::error_code ec;
    const std::string temporary = (fs::temp_directory_path(ec) / ("fletcher-" + std::to_string(::getpid()) + "-" +
                                                                   fs::path(path).filename().string() + ".part"))
                                      .string();
    // The callback needs a file name to fill, so its output is made in a temporary file and read
    // back before the path is opened. If it fails, nothing reaches the reader.
    const bool made = write(temporary);
    const auto bytes = made ? readFileBytes(temporary) : std::nullopt;
    fs::remove(temporary, ec);
    if (!bytes) return fail(why, "could not be made");
    // Non-blocking only for the open, which then fails with ENXIO when no one reads the FIFO. The
    // flag is cleared afterwards so that writes wait for a slow reader.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(why, errno == ENXIO ? "a FIFO nothing reads" : std::strerror(errno));
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const bool ok = writeAll(fd, *bytes);
    // Saved first, because close() may change errno.
    const int error = errno;
    ::close(fd);
    return ok || fail(why, std::strerror(error));
}

}  // namespace

bool writeAtomically(const std::string& path, const std::function<bool(const std::string& temporary)>& write,
                     Existing existing, std::string* why) {
    std::string target = path;
    struct stat st{};
    // stat() follows symlinks, so the type checks see the file a link leads to.
    if (::stat(path.c_str(), &st) == 0) {
        if (existing == Existing::Keep) return fail(why, "a file is already there");
        if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) return writeInPlace(path, write, why);
        if (!S_ISREG(st.st_mode)) return fail(why, "not a regular file");
        // Through a symlink: the file it names is replaced, the link stays.
        std::error_code ec;
        if (fs::is_symlink(fs::symlink_status(path, ec))) {
            // A rename onto the link itself would replace the link. The temporary file also goes
            // beside the resolved file, which may be on another filesystem.
            const fs::path resolved = fs::canonical(path, ec);
            if (!ec) target = resolved.string();
        }
    }
    const std::string temporary = temporaryBeside(target);
    std::error_code ec;
    if (!write(temporary)) {
        fs::remove(temporary, ec);
        return fail(why, "could not be written");
    }
    if (existing == Existing::Keep) {
        // link() refuses a name that exists, even one made a moment ago.
        const bool linked = ::link(temporary.c_str(), target.c_str()) == 0;
        const int error = errno;
        // After a successful link both names lead to the same file, so removing the temporary one
        // leaves the target whole.
        fs::remove(temporary, ec);
        return linked || fail(why, error == EEXIST ? "a file is already there" : std::strerror(error));
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        fs::remove(temporary, ec);
        return fail(why, std::strerror(error));
    }
    return true;
}

bool writeTextAtomically(const std::string& path, const std::string& text, Existing existing, std::string* why) {
    return writeAtomically(
        path,
        [&](const std::string& temporary) {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << text;
            // Closing flushes what is still buffered, so the check below also catches a failure
            // there, such as a full disk.
            out.close();
            return static_cast<bool>(out);
        },
        existing, why);
}

}  // namespace fl
