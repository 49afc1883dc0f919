// The shooting side end to end: the fletcher binary runs a play scene from an
// input file, and the dumps show the counter, the clock and the sounds.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/screens/LevelFailed.h"
#include "tests/support/GameRun.h"
#include "tests/support/TestRuntime.h"

namespace game {
namespace {

// Each test writes a script of lines that begin with a frame number, runs the game once as a
// separate process, and judges it from JSON dumps in a temporary directory. The save is held in
// memory, so no progress passes from one run to the next. The script and final dump have fixed
// names, so a second run in the same test replaces them.
class ShootingDriver : public ::testing::Test {
protected:
    fl::test::TempDir dir;
    std::string path(const std::string& name) { return (dir.path() / name).string(); }

    // Runs the binary on "InGame" (or another scene); returns the final dump.
    nlohmann::json run(const std::string& args, const std::string& input, int frames,
                       const std::string& scene = "InGame") {
        // The stream is a temporary that closes at the end of this statement, so the script is
        // fully on disk before the game starts to read it.
        std::ofstream(path("in.txt")) << input;
        const std::string what = "--headless --save :memory: --scene " + scene + " " + args + " --input " +
                                 path("in.txt") + " --frames " + std::to_string(frames);
        const auto r = fl::test::runGame(what, path("end.json"));
        EXPECT_EQ(r.status, 0) << what << "\n" << r.output;
        return r.dump.is_null() ? nlohmann::json::object() : r.dump;
    }
    // Reads a dump taken partway through, so it is of use only after run() has returned and only
    // if the script asked for that name.
    nlohmann::json dump(const std::string& name) {
        const auto d = fl::test::readJsonFile(path(name));
        return d.is_null() ? nlohmann::json::object() : d;
    }
    // Gives one script line: frame 2 and start.json become "2 dump", the full path in the
    // temporary directory, and a line end.
    std::string dumpAt(int frame, const std::string& name) {
        return std::to_string(frame) + " dump " + path(name) + "\n";
    }
};

// Takes the first text with that name. A missing one comes back as a marker string, which then
// appears in the failure message.
std::string text(const nlohmann::json& d, const std::string& name) {
    for (const auto& t : d["texts"])
        if (t["name"] == name) return t["text"];
    return "<none>";
}
// An object that is not in the dump counts as inactive, so a false result covers both hidden and
// absent.
bool active(const nlohmann::json& d, const std::string& name) {
    for (const auto& o : d["objects"])
        if (o["name"] == name) return o["active"];
    return false;
}
// Frames at which the clip started.
std::vector<int> soundFrames(const nlohmann::json& d, const std::string& clip) {
    std::vector<int> out;
    for (const auto& e : d["events"])
        if (e["kind"] == "sound" && e["name"] == clip) out.push_back(e["frame"]);
    return out;
}

// Each release has the same echo: the next arrow is on the bow 149 frames later and the fail check
// falls at 150. Releases at 110, 350 and 590 therefore give the dumps at 259, 499 and 739, and the
// loss at 740. Frame 258 is dumped as well to pin the first nocking to a single frame.
TEST_F(ShootingDriver, LevelOneCountsDownFromThreeAndLosesWithTheFourthArrowOnTheBow) {
    // The help covers the middle of the screen: the first tap closes it.
    // Every shot is aimed high, over the character and his apple.
    const std::string input = "5 down 640 360\n6 up 640 360\n"
                              "60 down 640 300\n70 move 640 900\n110 up 640 900\n"
                              "300 down 640 360\n350 up 640 360\n"
                              "540 down 640 360\n590 up 640 360\n" +
                              dumpAt(2, "start.json") + dumpAt(258, "258.json") + dumpAt(259, "259.json") +
                              dumpAt(499, "499.json") + dumpAt(739, "739.json");
    const auto end = run("--set Level=1 --state MenuManager.classicMode=false", input, 840);
    EXPECT_EQ(text(dump("start.json"), "arrowcount"), "3");
    EXPECT_EQ(text(dump("258.json"), "arrowcount"), "3");
    EXPECT_FALSE(active(dump("258.json"), "arr"));
    EXPECT_EQ(text(dump("259.json"), "arrowcount"), "2") << "nocked 150 frames into the first release";
    EXPECT_TRUE(active(dump("259.json"), "arr"));
    EXPECT_EQ(text(dump("499.json"), "arrowcount"), "1");
    const auto last = dump("739.json");
    EXPECT_EQ(text(last, "arrowcount"), "0");
    EXPECT_TRUE(active(last, "arr")) << "a fourth arrow is on the bow";
    EXPECT_EQ(last["state"]["GameController.totalArrows"], 0);

    // The list starts at 110, which also shows that the tap at frames 5 and 6 closed the help
    // without loosing an arrow.
    EXPECT_EQ(soundFrames(end, "bowrelease"), (std::vector<int>{110, 350, 590}));
    EXPECT_EQ(soundFrames(end, "bgloop"), std::vector<int>{1}) << "the music carries on when the help closes";
    EXPECT_EQ(soundFrames(end, "LEVELFAIL"), std::vector<int>{740}) << "the third release's check, 2.5 s on";
    EXPECT_EQ(end["state"]["GameController.helprun"], true);
    EXPECT_TRUE(active(end, "arr")) << "the fourth arrow stays on the bow";
    EXPECT_EQ(text(end, "lfreason"), LevelFailed::reasonFor(Loss::ArrowsSpent)) << "the page says the arrows ran out";
}

// A shot aimed low and wide strikes the ground: a mark goes up where it
// struck, the arrow sticks there, and a copy of it stays after the fail
// check takes the shot away, until the level ends.
TEST_F(ShootingDriver, AMissSticksWhereItStruckAndIsMarked) {
    // The release is at frame 90, so the dump at 130 catches the arrow soon after it struck, and
    // the one at 400 is well past the fail check due at about 240. The run lasts 401 frames so
    // that frame 400 is still reached.
    const std::string input = "10 down 640 360\n20 move 800 250\n30 move 900 150\n90 up 900 150\n" +
                              dumpAt(130, "struck.json") + dumpAt(400, "later.json");
    run("--set Level=2 --state MenuManager.classicMode=false", input, 401);
    // Searches by full path, so a child such as the scuff is told apart from its parent. The
    // result points into the dump passed in, which is why both dumps are kept in named variables.
    const auto find = [](const nlohmann::json& d, const std::string& path) -> const nlohmann::json* {
        for (const auto& o : d["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    };
    const auto struck = dump("struck.json"), later = dump("later.json");
    const auto* mark = find(struck, "/MissMark(Clone)");
    const auto* arrow = find(struck, "/arr(Clone)");
    ASSERT_NE(mark, nullptr) << "the miss is marked";
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR((*mark)["position"][1].get<float>(), 0, 0.02) << "on the ground";
    const auto* kept = find(later, "/arrMe(Clone)");
    ASSERT_NE(kept, nullptr) << "the miss stays after the fail check";
    EXPECT_EQ(find(later, "/arr(Clone)"), nullptr);
    // The arrow that stays is a different object from the one that was shot, so its position is
    // compared on each axis with the place where the first one stuck.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR((*kept)["position"][i].get<float>(), (*arrow)["position"][i].get<float>(), 1e-3) << "where it stuck";
    EXPECT_GT((*kept)["position"][1].get<float>(), 0.05f) << "standing out of the ground";
    EXPECT_NE(find(later, "/MissMark(Clone)/scuff"), nullptr) << "its scuff stays with it";
}

// Without a table entry the arrows and seconds passed in must come through unchanged: level 26
// keeps its 7 and 33. The bonus flag is still cleared, though it was passed in as true. The 120
// frames are long enough for a running clock to have left 0, since level 2 reads 1 at frame 60.
TEST_F(ShootingDriver, ALevelOutsideTheTableKeepsTheBudgetAndTheClockItFound) {
    struct Case {
        int level, arrows, seconds;
    } cases[] = {{26, 7, 33}, {0, 0, 0}, {-1, 3, 12}};
    for (const auto& c : cases) {
        const auto d = run("--set Level=" + std::to_string(c.level) +
                               " --state MenuManager.classicMode=false --state GameController.totalArrows=" +
                               std::to_string(c.arrows) +
                               " --state GameController.time_to_complete=" + std::to_string(c.seconds) +
                               " --state GameController.bonuslevel=true",
                           "", 120);
        EXPECT_EQ(d["state"]["GameController.totalArrows"], c.arrows) << c.level;
        EXPECT_EQ(d["state"]["GameController.time_to_complete"], c.seconds) << c.level;
        EXPECT_EQ(d["state"]["GameController.bonuslevel"], false) << c.level;
        EXPECT_EQ(d["state"]["GameController.timer"], 0) << "no clock: " << c.level;
        EXPECT_EQ(text(d, "arrowcount"), std::to_string(c.arrows)) << c.level;
    }
}

// The release at 60 puts the loss at 210, the usual 150 frames on. The second press at 300 comes
// after that and must make no pull sound.
TEST_F(ShootingDriver, LevelZeroOnAFirstRunLoosesOneArrowAndIsLostTwoAndAHalfSecondsLater) {
    const auto d = run("--set Level=0 --state MenuManager.classicMode=false",
                       "10 down 640 300\n20 move 640 900\n60 up 640 900\n300 down 640 360\n340 up 640 360\n", 400);
    EXPECT_EQ(soundFrames(d, "bowrelease"), std::vector<int>{60});
    EXPECT_EQ(soundFrames(d, "LEVELFAIL"), std::vector<int>{210});
    EXPECT_EQ(soundFrames(d, "bowpull"), std::vector<int>{10}) << "nothing left to draw";
    EXPECT_FALSE(active(d, "arr"));
}

// Level 2 allows 80 seconds at 60 frames each. Frame 60 leaves 79, frame 4199 still shows 11,
// frame 4200 leaves 10 and starts the beep, and zero falls at 4800.
TEST_F(ShootingDriver, TheClockShowsTheRemainingSecondsBeepsForTheLastTenAndLosesAtZero) {
    const auto d = run("--set Level=2 --state MenuManager.classicMode=false",
                       dumpAt(60, "1s.json") + dumpAt(4199, "before-beep.json"), 4900);
    const auto oneSecond = dump("1s.json");
    EXPECT_EQ(text(oneSecond, "TimerText"), "79");
    EXPECT_EQ(oneSecond["state"]["GameController.timer"], 1);
    EXPECT_EQ(oneSecond["state"]["GameController.revtime"], 79);
    EXPECT_EQ(text(dump("before-beep.json"), "TimerText"), "11");
    // 70 s played (frame 4200) leaves 10: one beep, not restarted after.
    EXPECT_EQ(soundFrames(d, "beep"), std::vector<int>{4200});
    const auto lost = soundFrames(d, "LEVELFAIL");
    // The count is asserted before the first entry is read, and the loss may land one frame late
    // without failing the test.
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_GE(lost[0], 4800);
    EXPECT_LE(lost[0], 4801);
    EXPECT_EQ(text(d, "TimerText"), "0");
    EXPECT_EQ(d["state"]["GameController.revtime"], 0) << "the clock stops with the loss";
    EXPECT_EQ(text(d, "lfreason"), LevelFailed::reasonFor(Loss::TimeUp)) << "the page says the time ran out";
}

// Level 3 would bring 4 arrows and 90 seconds from the table, so a budget of 10000 and a clock
// still at 0 after 600 frames show that the table is not applied. The mode is deliberately not
// passed in, unlike in the other runs, because its starting value is checked at the end.
TEST_F(ShootingDriver, ClassicModeShowsAnEndlessBudgetAndRunsNoClock) {
    const auto d = run("--set Level=3", "", 600, "classicmode");
    // One budget, set by the director's classic-mode set-up.
    EXPECT_EQ(d["state"]["GameController.totalArrows"], 10000);
    EXPECT_EQ(text(d, "arrowcount"), "\u221E") << "shown as infinity";
    EXPECT_EQ(d["state"]["GameController.timer"], 0);
    EXPECT_TRUE(soundFrames(d, "beep").empty());
    EXPECT_EQ(d["state"]["MenuManager.classicMode"], true) << "a play scene before any menu choice is classic";
}

}  // namespace
}  // namespace game
