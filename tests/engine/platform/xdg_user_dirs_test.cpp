// The pictures folder as the desktop names it: the variable, else the
// user-dirs.dirs file a desktop writes (in the session's language).
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <fstream>

#include "engine/platform/XdgDirs.h"
#include "tests/support/TestRuntime.h"

namespace fl::test {
namespace {

// Sets a variable for the test's length, and puts the old value back.
class Setting {
public:
    Setting(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~Setting() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(XdgUserDirs, ThePicturesFolderComesFromTheVariableOrTheDesktopsFile) {
    TempDir dir;
    const std::string home = (dir.path() / "home").string(), config = (dir.path() / "config").string();
    std::filesystem::create_directories(config);
    Setting h("HOME", home.c_str()), c("XDG_CONFIG_HOME", config.c_str());
    struct Case {
        const char* what;
        const char* variable;  // XDG_PICTURES_DIR, or none
        const char* file;      // user-dirs.dirs, or none
        std::string expected;
    };
    const Case cases[] = {
        {"the variable", "/srv/pictures", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/srv/pictures"},
        {"the file, under $HOME", nullptr, "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                           "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home + "/Bilder"},
        {"the file, absolute", nullptr, "XDG_PICTURES_DIR=\"/data/photos\"\n", "/data/photos"},
        {"a relative variable is no folder", "pictures", "XDG_PICTURES_DIR=\"relative\"\n", ""},
        {"no file", nullptr, nullptr, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Setting v("XDG_PICTURES_DIR", k.variable);
        std::filesystem::remove(config + "/user-dirs.dirs");
        if (k.file) std::ofstream(config + "/user-dirs.dirs") << k.file;
        EXPECT_EQ(platform::xdgUserDir("XDG_PICTURES_DIR"), k.expected);
    }
}

}  // namespace
}  // namespace fl::test
