#include "engine/platform/XdgDirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fl::platform {

std::string xdgPath(const char* variable, const char* homeDefault, const std::string& rest) {
    namespace fs = std::filesystem;
    const char* dir = std::getenv(variable);
    auto under = [&](const fs::path& base) { return (rest.empty() ? base : base / rest).string(); };
    if (dir && *dir && fs::path(dir).is_absolute()) return under(dir);
    const char* home = std::getenv("HOME");
    if (home && *home) return under(fs::path(home) / homeDefault);
    // With HOME unset (a service, `env -i`), the account's own home.
    if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir && *account->pw_dir &&
                                                         fs::path(account->pw_dir).is_absolute())
        return under(fs::path(account->pw_dir) / homeDefault);
    return "";
}

}  // namespace fl::platform
