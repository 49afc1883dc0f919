/*
 * Picks the game's data folders by trying candidates in turn: the given path, FLETCHER_DATA, a
 * share folder near the executable, then paths fixed at compile time. A folder named by the player
 * throws when it lacks the build list, while the share folder is passed over silently. The
 * compiled-in paths are returned without that test.
 */
#include "app/DataFolders.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace fl::app {

namespace fs = std::filesystem;

namespace {
// A data folder holds at least the scenes' build list.
bool holdsData(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "scenes" / "build.json", ec);
}

fs::path executableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

DataFolders installed(const fs::path& dir) { return {{dir}, dir / "docs"}; }
}  // namespace

DataFolders findDataFolders(const std::string& given) {
    if (!given.empty()) {
        if (!holdsData(given)) throw std::runtime_error("--data " + given + ": no game data there (scenes/build.json)");
        return installed(given);
    }
    if (const char* env = std::getenv("FLETCHER_DATA"); env && *env) {
        if (!holdsData(env)) throw std::runtime_error(std::string("FLETCHER_DATA=") + env + ": no game data there");
        return installed(env);
    }
    if (const fs::path exe = executableFolder(); !exe.empty()) {
        // The executable's folder is left by one level: /opt/x/bin/fletcher gives /opt/x/bin,
        // hence /opt/x/share/fletcher.
        const fs::path share = exe.parent_path() / "share" / "fletcher";
        if (holdsData(share)) return installed(share);
    }
    return {{FLETCHER_CONTENT_DIR, FLETCHER_GENERATED_DIR}, FLETCHER_DOCS_DIR};
}

std::string versionLine() {
    std::string line = "fletcher " FLETCHER_VERSION;
    if (const std::string rev = FLETCHER_REVISION; !rev.empty()) line += " (" + rev + ")";
    return line;
}

}  // namespace fl::app
