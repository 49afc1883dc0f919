// The window's size and mode are remembered between a player's runs; one
// run told its size keeps to it without forgetting what was remembered.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/WindowSettings.h"
#include "tests/engine/render/GlTestSupport.h"
#include "tests/support/TestRuntime.h"

namespace {

namespace fs = std::filesystem;

// Starts the real program on a private display, with its config directory inside a temporary
// folder, and compares the screen size in its dump with the remembered settings. A test saves
// settings, calls runInWindow, which forks, waits, sends SIGTERM and parses the dump, then loads
// the settings again. The folder belongs to the fixture, so runs within one test share the same
// window.json. The last test covers the file alone and needs no process.
class WindowMemory : public ::testing::Test {
protected:
    fl::test::TempDir dir;
    fs::path config() const { return dir.path() / "config"; }
    fs::path settings() const { return config() / "fletcher" / "window.json"; }

    // A player's run in a window: no frame limit, ended by the system as a
    // desktop ends it (SIGTERM) once it has been up a while.
    nlohmann::json runInWindow(const std::vector<std::string>& extra) {
        std::string error;
        EXPECT_TRUE(fl::test::PrivateDisplay::ensure(error)) << error;
        const std::string dump = (dir.path() / "d.json").string();
        // Without this, a second run that wrote nothing would hand back the first run's dump.
        fs::remove(dump);
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("XDG_CONFIG_HOME", config().c_str(), 1);
            std::vector<std::string> args = {FLETCHER_BINARY, "--save", ":memory:", "--scene", "PressDemo", "--dump", dump};
            args.insert(args.end(), extra.begin(), extra.end());
            // These pointers lead into the strings of args, so args must not change before execv,
            // which also needs the closing null.
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(FLETCHER_BINARY, argv.data());
            _exit(127);
        }
        usleep(1500000);
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        // The program must turn SIGTERM into a normal exit with status 0; a process killed by the
        // signal fails WIFEXITED.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::ifstream in(dump);
        return in ? nlohmann::json::parse(in) : nlohmann::json();
    }
};

TEST_F(WindowMemory, TheRememberedSizeOpensTheWindowAndAnOverrideLastsOneRun) {
    fl::app::saveWindowSettings(settings().string(), {30, 40, 900, 500, false});
    const auto remembered = runInWindow({});
    EXPECT_EQ(remembered["screen"], nlohmann::json::array({900, 500}));
    const auto kept = fl::app::loadWindowSettings(settings().string());
    EXPECT_EQ(kept.width, 900);
    EXPECT_EQ(kept.height, 500);
    EXPECT_EQ(kept.fullscreen, false);

    const auto once = runInWindow({"--screen", "640x360"});
    EXPECT_EQ(once["screen"], nlohmann::json::array({640, 360}));
    EXPECT_EQ(fl::app::loadWindowSettings(settings().string()).width, 900) << "the override is not remembered";
}

TEST(WindowSettingsFile, ValuesOutOfRangeOrBrokenFilesFallBackToTheDefaults) {
    fl::test::TempDir dir;
    const std::string path = (dir.path() / "w.json").string();
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the load. Each field is judged alone: x stays 10 while the other three are dropped.
    std::ofstream(path) << R"({"x": 10, "width": 50, "height": 99999999999, "fullscreen": "yes"})";
    const auto s = fl::app::loadWindowSettings(path);
    EXPECT_EQ(s.x, 10);
    EXPECT_FALSE(s.width) << "too small";
    EXPECT_FALSE(s.height) << "too large";
    EXPECT_FALSE(s.fullscreen) << "not a switch";
    std::ofstream(path) << "{not json";
    EXPECT_FALSE(fl::app::loadWindowSettings(path).width);
}

}  // namespace
