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
#ifdef __EMSCRIPTEN__
    // A browser build carries its data packed into the page's file system.
    if (holdsData("/data")) return installed("/data");
#endif
    const fs::path exe = executableFolder();
    // Installed: <prefix>/share/fletcher beside <prefix>/bin, or the
    // distribution's games layout, <prefix>/games with <prefix>/share/games/fletcher.
    const fs::path places[] = {exe.parent_path() / "share" / "fletcher", exe.parent_path() / "share" / "games" / "fletcher"};
    if (!exe.empty())
        for (const fs::path& place : places)
            if (holdsData(place)) return installed(place);
    // The build tree's own data, for the program in the build tree only: a
    // copy elsewhere never reads from wherever it was built.
    std::error_code ec;
    if (!exe.empty() && fs::equivalent(exe, FLETCHER_BUILD_DIR, ec))
        return {{FLETCHER_CONTENT_DIR, FLETCHER_GENERATED_DIR}, FLETCHER_DOCS_DIR};
    throw std::runtime_error("no game data found in " + places[0].string() + " or " + places[1].string() +
                             " (install fletcher-data, or name the folder with --data DIR)");
}

std::string versionLine() {
    std::string line = "fletcher " FLETCHER_VERSION;
    if (const std::string rev = FLETCHER_REVISION; !rev.empty()) line += " (" + rev + ")";
    return line;
}

}  // namespace fl::app
