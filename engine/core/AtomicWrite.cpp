#include "engine/core/AtomicWrite.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fl {

bool writeAtomically(const std::string& path, const std::function<bool(const std::string& temporary)>& write) {
    // Beside the target, so the rename stays on one filesystem; the process
    // id keeps two runs writing the same file apart.
    const std::string temporary = path + ".part" + std::to_string(::getpid());
    std::error_code ec;
    if (!write(temporary) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

bool writeTextAtomically(const std::string& path, const std::string& text) {
    return writeAtomically(path, [&](const std::string& temporary) {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        return static_cast<bool>(out);
    });
}

}  // namespace fl
