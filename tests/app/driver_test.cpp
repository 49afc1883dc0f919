// The headless driver end to end: options, input file, dump, exit statuses.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/InputScript.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/RunState.h"
#include "tests/support/GameRun.h"
#include "tests/support/TestRuntime.h"

namespace fl::test {
namespace {

// The stream is a temporary, flushed and closed at the end of the statement. A driver started on
// the next line therefore reads the whole text. An existing file is replaced.
void writeText(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

// GoogleTest builds a new fixture for each test, so the directory and the saves in it are shared
// between runs of one test but not between tests.
class Driver : public ::testing::Test {
protected:
    TempDir dir;
    std::string path(const char* name) { return (dir.path() / name).string(); }
};

TEST_F(Driver, ScriptedPressesShowInTheDump) {
    writeText(path("in.txt"),
              "# two presses inside the button, one outside\n"
              "5 down 640 360\n"
              "6 up 640 360\n"
              "6 dump " + path("mid.json") + "\n"
              "10 down 5 5   # outside\n"
              "11 move 640 360\n"
              "12 up 640 360\n"
              "20 down 540 320\n"
              "21 up 540 320\n");
    const auto r = runGame("--headless --scene PressDemo --save " + path("p.db") + " --input " + path("in.txt") +
                               " --frames 30 --screen 1280x720 --dump " + path("d.json"));
    ASSERT_EQ(r.status, 0) << r.output;
    const auto d = readJsonFile(path("d.json"));
    EXPECT_EQ(d["frame"], 30);
    EXPECT_NEAR(d["time"].get<double>(), 0.5, 1e-9);
    EXPECT_EQ(d["timeScale"], 1.0);
    EXPECT_EQ(d["scene"], "PressDemo");
    EXPECT_EQ(d["screen"], nlohmann::json({1280, 720}));
    EXPECT_EQ(d["saved"]["Presses"], 2) << "a press that moved in does not count";
    ASSERT_TRUE(d["texts"].is_array());
    EXPECT_EQ(d["texts"][0]["text"], "Presses: 2");
    EXPECT_EQ(d["images"][0]["rect"], nlohmann::json({540, 320, 200, 80}));
    EXPECT_EQ(d["events"][0]["kind"], "scene");
    EXPECT_EQ(d["events"][0]["name"], "PressDemo");
    bool sawButton = false;
    for (const auto& o : d["objects"]) sawButton = sawButton || o["path"] == "/Button";
    EXPECT_TRUE(sawButton);
    // The dump requested at frame 6 sees the first press and its flash.
    const auto mid = readJsonFile(path("mid.json"));
    EXPECT_EQ(mid["frame"], 6);
    EXPECT_EQ(mid["saved"]["Presses"], 1);
    EXPECT_EQ(mid["texts"][0]["text"], "Presses: 1");
    EXPECT_EQ(mid["images"][0]["color"], nlohmann::json({0.9, 0.7, 0.3, 0.5}));

    // The count was saved: a second run starts from it.
    const auto again = runGame("--headless --scene PressDemo --save " + path("p.db") + " --input " +
                                   path("in.txt") + " --frames 30 --dump " + path("d2.json"));
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(readJsonFile(path("d2.json"))["saved"]["Presses"], 4);
}

TEST_F(Driver, SetSeedsSavedValuesAndMemorySaveKeepsNothing) {
    const auto r = runGame("--headless --scene PressDemo --save :memory: --set Presses=7 --set Sound=On "
                               "--set Level=-3 --frames 2 --dump " + path("d.json"));
    ASSERT_EQ(r.status, 0) << r.output;
    const auto d = readJsonFile(path("d.json"));
    EXPECT_EQ(d["saved"]["Presses"], 7);
    EXPECT_EQ(d["saved"]["Sound"], "On");
    EXPECT_EQ(d["saved"]["Level"], -3);
    EXPECT_EQ(d["texts"][0]["text"], "Presses: 7");
    EXPECT_FALSE(std::filesystem::exists(":memory:"));
}

TEST_F(Driver, FpsSetsGameTimePerFrame) {
    const auto r = runGame("--headless --save :memory: --fps 30 --frames 45 --dump " + path("d.json"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NEAR(readJsonFile(path("d.json"))["time"].get<double>(), 1.5, 1e-9);
}

TEST_F(Driver, LinesAndOptionsThatDoNotParseExitWithStatus2) {
    struct Case {
        std::string script;  // empty: no input file
        std::string args;
        std::string mentions;
    } cases[] = {
        {"1 down 1 1\n2 jump 3 4\n", "", ":2: unknown event"},
        {"0 down 1 1\n", "", ":1:"},
        {"1 down 1\n", "", "expected F down X Y"},
        {"# fine\n\n3 up x 2\n", "", ":3:"},
        {"", "--screen 1280by720", "--screen"},
        {"", "--screen 0x720", "--screen"},
        {"", "--frames -4", "--frames"},
        {"", "--render-scale 2", "--render-scale: expected a number from 0.25 to 1.00 or auto"},
        {"", "--render-scale 0.1", "--render-scale: expected a number"},
        {"", "--render-scale half", "--render-scale: expected a number"},
        {"", "--render-scale 0.5x", "--render-scale: expected a number"},
        {"", "--set novalue", "--set"},
        {"", "--state Nobody.field=1", "Nobody.field"},
        {"", "--bogus", "--bogus"},
        // Switches take no value; names may not be empty.
        {"", "--headless=yes", "--headless: takes no value"},
        {"", "--help=foo", "--help: takes no value"},
        {"", "--no-ads=1", "--no-ads: takes no value"},
        {"", "--save ''", "--save: expected a name"},
        {"", "--dump=", "--dump: expected a name"},
        {"", "--scene ''", "--scene: expected a name"},
        // -- ends the options, and the game takes no other arguments.
        {"", "-- extra", "unexpected argument \"extra\" after --"},
        // Input files: only regular files, and lines of a sane length.
        {"", "--input /dev/zero", "/dev/zero: not a regular file"},
        {"", "--input /tmp", "/tmp: not a regular file"},
        {"1 down 1 1\n" + std::string(5000, ' ') + "2 up 1 1\n", "", ":2: line longer than 4096"},
        // Coordinates no screen has, refused before they reach the aim.
        {"1 down 1e30 5\n", "", ":1: X and Y must be screen pixels"},
        {"1 down 5 -2e5\n", "", ":1: X and Y must be screen pixels"},
        // A pad's lines: known buttons, a stick within its travel.
        {"1 pad press x\n", "", ":1: expected F pad press B"},
        {"1 pad stick 2 0\n", "", ":1: expected F pad stick X Y, each from -1 to 1"},
        {"1 pad wiggle\n", "", ":1: unknown pad action"},
        // Larger than any recording: refused before it is read.
        {std::string(17 << 20, '#'), "", "larger than 16 MiB"},
    };
    for (const auto& c : cases) {
        std::string args = "--headless --save :memory: --frames 1 " + c.args;
        if (!c.script.empty()) {
            writeText(path("bad.txt"), c.script);
            args += " --input " + path("bad.txt");
        }
        const auto r = runGame(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << args << "\n" << r.output;
        EXPECT_EQ(r.output.find("usage:"), std::string::npos) << "one line, not the whole list\n" << r.output;
    }
    const auto hint = runGame("--bogus");
    EXPECT_EQ(hint.output, "fletcher: unknown option \"--bogus\"\nTry 'fletcher --help' for the list of options.\n");
}

TEST_F(Driver, VersionAnswersToItsShortNameAndDashDashEndsTheOptions) {
    const auto longName = runGame("--version"), shortName = runGame("-V");
    EXPECT_EQ(shortName.status, 0);
    EXPECT_EQ(shortName.output, longName.output);
    EXPECT_EQ(shortName.output.rfind("fletcher ", 0), 0u) << shortName.output;
    EXPECT_EQ(runGame("--headless --save :memory: --frames 1 --").status, 0);
}

// A player with no display hears why in one line and what to do instead,
// whether no display is named or the one named does not answer.
TEST_F(Driver, WithoutADisplayItSaysSoInOneLineAndExitsWithStatus2) {
    for (const std::string env : {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                                  "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:9731"}) {
        const auto r = runGame("--save :memory: --frames 5", {}, env + " XDG_RUNTIME_DIR=" + dir.path().string());
        EXPECT_EQ(r.status, 2) << env << "\n" << r.output;
        EXPECT_NE(r.output.find("--headless"), std::string::npos) << env << "\n" << r.output;
        EXPECT_NE(r.output.find("display"), std::string::npos) << env << "\n" << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << env << "\n" << r.output;
    }
}

// A dump that cannot be written is reported and fails the run; a dump that
// is written never shows half-done (it is renamed into place).
TEST_F(Driver, DumpsAreWrittenWholeOrReported) {
    const auto bad = runGame("--headless --save :memory: --frames 2 --dump /nonexistent-dir/d.json");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.output.find("dump: cannot write /nonexistent-dir/d.json"), std::string::npos) << bad.output;
    const auto good = runGame("--headless --save :memory: --frames 2 --dump " + path("d.json"));
    ASSERT_EQ(good.status, 0) << good.output;
    EXPECT_EQ(readJsonFile(path("d.json"))["frame"], 2);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "d.json") << "no temporary file left";
}

// Only a regular file is replaced by rename: a FIFO a tool reads gets the
// dump in place and stays a FIFO; one nothing reads is refused at once
// rather than waited for; a device that cannot take it (a full one) fails
// the run, and stays the device it was.
TEST_F(Driver, DumpsIntoAFifoOrADeviceAreWrittenInPlaceOrRefused) {
    const std::string fifo = path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto unread = runGame("--headless --save :memory: --frames 2 --dump " + fifo);
    EXPECT_EQ(unread.status, 1);
    EXPECT_NE(unread.output.find("a FIFO nothing reads"), std::string::npos) << unread.output;

    // A reader on the FIFO, open before the game starts: the dump flows through it.
    const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);  // read end open at once
    ASSERT_GE(fd, 0);
    std::string through;
    std::atomic<bool> ended{false};
    std::thread reader([&] {
        char buf[65536];
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            const bool ready = ::poll(&p, 1, 50) > 0;
            const ssize_t n = ready ? ::read(fd, buf, sizeof buf) : 0;
            if (n > 0) through.append(buf, static_cast<size_t>(n));
            else if (ended) break;
        }
    });
    const auto read = runGame("--headless --save :memory: --frames 2 --dump " + fifo);
    ended = true;
    reader.join();
    ::close(fd);
    EXPECT_EQ(read.status, 0) << read.output;
    EXPECT_EQ(nlohmann::json::parse(through)["frame"], 2);
    struct stat st{};
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "still a FIFO";

    // A private copy of /dev/full (root only: device nodes need it).
    const std::string full = path("full");
    if (::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) GTEST_SKIP() << "no device node can be made here";
    const auto refused = runGame("--headless --save :memory: --frames 2 --dump " + full);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("No space left on device"), std::string::npos) << refused.output;
    ASSERT_EQ(::stat(full.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "still the device";

    // A recording that cannot be written is said, and the run fails.
    const auto record = runGame("--headless --save :memory: --scene InGame --set Level=2 --autoplay --frames 240 "
                                    "--record " + full);
    EXPECT_EQ(record.status, 1) << record.output;
    EXPECT_NE(record.output.find("input record " + full + ": cannot be written"), std::string::npos) << record.output;
}

// Interrupted or told to stop, a headless run ends as a frame limit ends it:
// its dump written, its progress stored, exit status 0.
TEST_F(Driver, SigintAndSigtermEndAHeadlessRunCleanly) {
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        const std::string dump = path("sig.json");
        std::filesystem::remove(dump);
        // Left by the previous signal's run, it would end the wait below at once.
        std::filesystem::remove(path("sig.db"));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string save = path("sig.db");
            execl(FLETCHER_BINARY, FLETCHER_BINARY, "--headless", "--save", save.c_str(), "--set", "Level=7",
                  "--dump", dump.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Until it has started: the store file appears when it opens.
        for (int i = 0; i < 500 && !std::filesystem::exists(path("sig.db")); ++i) usleep(10000);
        usleep(200000);
        kill(child, sig);
        int raw = 0;
        waitpid(child, &raw, 0);
        ASSERT_TRUE(WIFEXITED(raw)) << "killed by the signal";
        EXPECT_EQ(WEXITSTATUS(raw), 0);
        const auto d = readJsonFile(dump);
        EXPECT_GT(d["frame"].get<int>(), 0);
        EXPECT_EQ(d["saved"]["Level"], 7);
    }
}

TEST_F(Driver, UnknownStartSceneFailsWithAClearMessage) {
    const auto r = runGame("--headless --save :memory: --frames 1 --scene NoSuchScene");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("NoSuchScene"), std::string::npos) << r.output;
}

TEST_F(Driver, DamagedSaveFileIsSetAsideAndTheRunGoesOn) {
    writeText(path("p.db"), "this is not a database, it is a shopping list\n");
    const auto r = runGame("--headless --save " + path("p.db") + " --frames 1 --set Presses=1 --dump " +
                               path("d.json"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("damaged"), std::string::npos) << r.output;
    int kept = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("p.db.damaged-", 0) == 0) ++kept;
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(readJsonFile(path("d.json"))["saved"]["Presses"], 1);
}

// Run-state registry, as the dump and --state use it.
struct TestRunState {
    bool paused = false;
    int32_t arrows = 3;
    float strength = 4000;
    Handle<SceneObject> arrow;
    std::vector<Handle<SceneObject>> flying;
};
// The flag exists for its initializer, which registers the fields once during static
// initialization, before any test body runs.
[[maybe_unused]] const bool testRunStateRegistered = [] {
    auto& reg = RunStateRegistry::instance();
    reg.addField("TestRunState.paused", &TestRunState::paused);
    reg.addField("TestRunState.arrows", &TestRunState::arrows);
    reg.addField("TestRunState.strength", &TestRunState::strength);
    reg.addField("TestRunState.arrow", &TestRunState::arrow);
    reg.addField("TestRunState.flying", &TestRunState::flying);
    return true;
}();

TEST(RunState, DumpsAndSetsByClassAndFieldAndShowsReferencesByName) {
    auto& reg = RunStateRegistry::instance();
    TestRuntime t;
    RunState& state = t->runState();
    EXPECT_EQ(reg.set(state, "TestRunState.paused", "true"), "");
    EXPECT_EQ(reg.set(state, "TestRunState.arrows", "-2"), "");
    EXPECT_EQ(reg.set(state, "TestRunState.strength", "4200.5"), "");
    EXPECT_NE(reg.set(state, "TestRunState.arrows", "2.5"), "");
    EXPECT_NE(reg.set(state, "TestRunState.paused", "yes"), "");
    EXPECT_NE(reg.set(state, "TestRunState.arrow", "x"), "");
    EXPECT_NE(reg.set(state, "TestRunState.nothing", "1"), "");
    t.loadScene(R"j({"objects": [{"name": "arr"}, {"name": "arr(Clone)"}]})j");
    state.get<TestRunState>().arrow = t->find("arr");
    state.get<TestRunState>().flying = {t->find("arr(Clone)"), nullptr};
    auto d = reg.dump(state);
    EXPECT_EQ(d["TestRunState.paused"], true);
    EXPECT_EQ(d["TestRunState.arrows"], -2);
    EXPECT_FLOAT_EQ(d["TestRunState.strength"].get<float>(), 4200.5f);
    EXPECT_EQ(d["TestRunState.arrow"], "arr");
    EXPECT_EQ(d["TestRunState.flying"], nlohmann::json({"arr(Clone)", nullptr}));
    t.writeScene("Empty", R"({"objects": []})");
    t->loadScene("Empty");
    t.frames(1);
    d = reg.dump(state);
    EXPECT_TRUE(d["TestRunState.arrow"].is_null()) << "a reference into an unloaded scene is absent";
    EXPECT_EQ(d["TestRunState.arrows"], -2) << "the run state outlives the scene";
    // Each runtime has run state of its own, from the defaults, as a new process would.
    TestRuntime next;
    EXPECT_EQ(next->runState().get<TestRunState>().arrows, 3);
    EXPECT_FALSE(next->runState().get<TestRunState>().paused);
}

TEST(InputScriptParse, EventsOfAFrameApplyInFileOrder) {
    auto s = app::InputScript::parse("3 down 10 20\n3 move 30 40\n4 up 30 40\n", "x");
    Pointer p;
    // Both lines of frame 3 are applied in one call. The press puts the pointer at 10 20 and the
    // move then takes it to 30 40; in the reverse order it would end at 10 20.
    s.poll(3, p);
    EXPECT_TRUE(p.wentDown);
    EXPECT_TRUE(p.held);
    EXPECT_EQ(p.position, Vec2(30, 40));
    p.wentDown = false;
    // The same Pointer is carried on from frame 3, so the release has to clear the held flag set
    // there.
    s.poll(4, p);
    EXPECT_TRUE(p.wentUp);
    EXPECT_FALSE(p.held);
}

}  // namespace
}  // namespace fl::test
