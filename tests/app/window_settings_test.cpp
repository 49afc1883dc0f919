// The window's size and mode are remembered between a player's runs; one
// run told its size keeps to it without forgetting what was remembered.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/WindowSettings.h"
#include "engine/platform/DisplayFit.h"
#include "tests/engine/render/GlTestSupport.h"
#include "tests/support/GameRun.h"
#include "tests/support/TestRuntime.h"

namespace {

namespace fs = std::filesystem;

// Starts the built game as a child process on a private display and compares the window size in
// its JSON dump, and the settings file left behind, with what a player should find. The fixture
// gives each test a fresh config folder, which has to be filled before the game starts because the
// child gets it through XDG_CONFIG_HOME. Runs made by runInWindow end by SIGTERM, and the dump is
// read once the child has exited. The remaining suites start no game: they call the placement
// fitting and the settings loader directly.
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
        // A test may run the game twice with the same dump path. With the old dump gone, a second
        // run that writes none can't pass on the first one's numbers.
        fs::remove(dump);
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("XDG_CONFIG_HOME", config().c_str(), 1);
            std::vector<std::string> args = {FLETCHER_BINARY, "--save", ":memory:", "--scene", "PressDemo", "--dump", dump};
            args.insert(args.end(), extra.begin(), extra.end());
            // The pointers lead into the strings held by args, so args must not change after this
            // loop. execv needs the closing null to find the end of the list.
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(FLETCHER_BINARY, argv.data());
            // Reached only if execv fails. _exit leaves the forked copy of the test without
            // running its cleanup, and 127 fails the status check in the parent.
            _exit(127);
        }
        usleep(1500000);
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        // A process killed outright by SIGTERM would not count as exited, so this also demands
        // that the game catches the signal and closes down in order.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::ifstream in(dump);
        return in ? nlohmann::json::parse(in) : nlohmann::json();
    }
};

TEST_F(WindowMemory, TheRememberedSizeOpensTheWindowAndAnOverrideLastsOneRun) {
    // 900x500 differs from the 1280x720 defaults, so a window of that size can only come from this
    // file.
    fl::app::saveWindowSettings(settings().string(), {30, 40, 900, 500, false, std::nullopt});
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

// A first run on a display smaller than the game's first size: the window
// is fitted to it, not left hanging off its edges.
TEST_F(WindowMemory, AFirstRunOnASmallDisplayOpensAWindowItShowsWhole) {
    // Nothing has been saved in this config folder, so the defaults apply. 1280x720 exceeds
    // 800x600 both ways, and each side is cut to the display's own.
    const auto r = fl::test::runGame("--save :memory: --scene PressDemo --frames 20", dir.path() / "small.json",
                                     "xvfb-run -a -s '-screen 0 800x600x24' env XDG_CONFIG_HOME=" + config().string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.dump["screen"], nlohmann::json::array({800, 600}));
}

TEST_F(WindowMemory, AWindowFileThatIsNotARegularFileIsPassedOverAndTheWindowOpens) {
    struct Case {
        const char* what;
        // A plain function pointer is enough as the lambdas capture nothing. They return void,
        // which ASSERT_EQ needs.
        void (*make)(const fs::path&);
    };
    // Opening a FIFO for reading normally waits for a writer, so a loader that simply opened the
    // path would hang at startup and leave no dump.
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directories(p); }},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(config());
        // Only the parent is made here, so that the case itself decides what stands at the
        // settings path.
        fs::create_directories(settings().parent_path());
        c.make(settings());
        const auto run = runInWindow({});
        EXPECT_EQ(run["screen"], nlohmann::json::array({1280, 720})) << "the defaults";
        EXPECT_FALSE(fs::is_regular_file(settings())) << "what was there is not replaced";
    }
}

TEST(WindowPlacement, ARememberedPlaceOffEveryDisplayOrTooLargeIsFittedToTheDisplaysPresent) {
    using fl::platform::DisplayRect;
    using fl::platform::WindowPlace;
    const std::vector<DisplayRect> one = {{0, 0, 1280, 720}};
    const std::vector<DisplayRect> two = {{0, 0, 1280, 720}, {1280, 0, 1920, 1080}};
    struct Case {
        const char* what;
        WindowPlace asked;
        std::vector<DisplayRect> displays;
        WindowPlace fitted;
    };
    // Places read x, y, width, height. The second display covers x from 1280 to 3200: a window at
    // 1500, 1600 wide, ends at 3100 and is kept, while one at 3150 would show 50 of its 900
    // pixels, so it loses its position but keeps its size.
    const Case cases[] = {
        {"on the display: kept", {30, 40, 900, 500}, one, {30, 40, 900, 500}},
        {"right of the only display (a monitor unplugged)", {3000, 100, 900, 500}, one, {{}, {}, 900, 500}},
        {"above the display", {100, -400, 900, 500}, one, {{}, {}, 900, 500}},
        {"huge: clamped to the display", {{}, {}, 16384, 16384}, one, {{}, {}, 1280, 720}},
        {"on the second display", {1500, 100, 1600, 900}, two, {1500, 100, 1600, 900}},
        {"mostly off the second display's right edge", {3150, 100, 900, 500}, two, {{}, {}, 900, 500}},
        {"no display known: as asked", {3000, 0, 900, 500}, {}, {3000, 0, 900, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPlace got = fl::platform::fitToDisplays(c.asked, c.displays);
        EXPECT_EQ(got.x, c.fitted.x);
        EXPECT_EQ(got.y, c.fitted.y);
        EXPECT_EQ(got.width, c.fitted.width);
        EXPECT_EQ(got.height, c.fitted.height);
    }
}

TEST(WindowSettingsFile, ValuesOutOfRangeOrBrokenFilesFallBackToTheDefaults) {
    fl::test::TempDir dir;
    const std::string path = (dir.path() / "w.json").string();
    // Fields are judged one by one: x survives although its neighbours are refused.
    std::ofstream(path) << R"({"x": 10, "width": 50, "height": 99999999999, "fullscreen": "yes", "quality": "0.1"})";
    const auto s = fl::app::loadWindowSettings(path);
    EXPECT_EQ(s.x, 10);
    EXPECT_FALSE(s.width) << "too small";
    EXPECT_FALSE(s.height) << "too large";
    EXPECT_FALSE(s.fullscreen) << "not a switch";
    EXPECT_FALSE(s.quality) << "below the smallest render scale";
    // In turn: above the range, a number where a string is expected, a word, and a number with
    // text after it.
    for (const char* q : {"\"2\"", "0.5", "\"half\"", "\"0.5x\""}) {
        std::ofstream(path) << R"({"quality": )" << q << "}";
        EXPECT_FALSE(fl::app::loadWindowSettings(path).quality) << q;
    }
    std::ofstream(path) << R"({"quality": "0.75"})";
    EXPECT_EQ(fl::app::loadWindowSettings(path).quality, "0.75");
    std::ofstream(path) << "{not json";
    EXPECT_FALSE(fl::app::loadWindowSettings(path).width);
    {
        // Far larger than five numbers need: refused before it is read.
        std::ofstream big(path, std::ios::trunc);
        // The JSON is well formed and its width acceptable, so only the limit on file size can
        // leave the width empty. The enclosing block closes the stream, which puts the whole text
        // on disk before the load.
        big << R"({"width": 900, "pad": ")" << std::string(1 << 20, 'x') << "\"}";
    }
    EXPECT_FALSE(fl::app::loadWindowSettings(path).width);
}

}  // namespace
