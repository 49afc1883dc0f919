/*
 * Finds a user's folders from environment variables, with the password database and the desktop's
 * user-dirs file as fallbacks. xdgUserDir reads its file through xdgPath, and both lean on
 * homeFolder. An empty string means no folder was found, and nothing here creates a folder or
 * checks that it exists.
 */
#include "engine/platform/XdgDirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fl::platform {

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // With HOME unset (a service, `env -i`), the account's own home.
    if (const passwd* account = ::getpwuid(::getuid());
        account && account->pw_dir && *account->pw_dir && std::filesystem::path(account->pw_dir).is_absolute())
        return account->pw_dir;
    return "";
}

std::string xdgPath(const char* variable, const char* homeDefault, const std::string& rest) {
    namespace fs = std::filesystem;
    const char* dir = std::getenv(variable);
    // Joining an empty rest would leave a trailing slash ("/a" / "" gives "/a/"), so the base is
    // then returned alone.
    auto under = [&](const fs::path& base) { return (rest.empty() ? base : base / rest).string(); };
    if (dir && *dir && fs::path(dir).is_absolute()) return under(dir);
    const std::string home = homeFolder();
    return home.empty() ? "" : under(fs::path(home) / homeDefault);
}

std::string xdgUserDir(const char* name) {
    namespace fs = std::filesystem;
    if (const char* set = std::getenv(name); set && *set && fs::path(set).is_absolute()) return set;
    const std::string file = xdgPath("XDG_CONFIG_HOME", ".config", "user-dirs.dirs");
    const std::string home = homeFolder();
    std::ifstream in(file);
    // Lines of the form NAME="$HOME/folder" or NAME="/absolute/folder".
    const std::string prefix = std::string(name) + "=\"";
    for (std::string line; std::getline(in, line);) {
        // The size check drops a line that is only the prefix: its last quote is the opening one,
        // and the length taken below would wrap around.
        if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) return "";
            value = home + value.substr(5);
        }
        return fs::path(value).is_absolute() ? value : "";
    }
    return "";
}

}  // namespace fl::platform
