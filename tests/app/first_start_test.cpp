// A newcomer's first start: through the pointer alone (boot and splash, the
// start card, the title menu, the map with one level open, level 1 won by
// the built-in player or by the player's own drag, home, the map with two
// open, settings and back, and classic mode), and through the keyboard alone
// or a gamepad alone.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/GameRun.h"
#include "tests/support/TestRuntime.h"

namespace {

using fl::test::readJsonFile;

std::vector<std::string> shownLocks(const nlohmann::json& dump) {
    std::vector<std::string> out;
    for (const auto& o : dump["objects"])
        if (o["name"].get<std::string>().rfind("lock", 0) == 0 && o["active"].get<bool>()) out.push_back(o["name"]);
    return out;
}

TEST(FirstStart, WalksTheWholeFlowThroughThePointerAlone) {
    fl::test::TempDir dir;
    const auto path = [&](const char* name) { return (dir.path() / name).string(); };
    // Pixel positions from the scenes at 1280 x 720 (the dump's "screen" of
    // each 3D button, the images' rectangles).
    std::ofstream(path("walk.txt")) << "10 down 640 360\n11 up 640 360\n"      // the start card
                                    << "80 down 1158 295\n81 up 1158 295\n"    // play
                                    << "95 dump " << path("map1.json") << "\n"
                                    << "100 down 455 373\n101 up 455 373\n"    // level 1's marker
                                    << "420 down 61 85\n421 up 61 85\n"        // the page's home button
                                    << "500 down 1158 295\n501 up 1158 295\n"  // play again
                                    << "515 dump " << path("map2.json") << "\n"
                                    << "520 down 310 293\n521 up 310 293\n"    // the map's home marker
                                    << "600 down 410 159\n601 up 410 159\n"    // settings
                                    << "660 down 821 226\n661 up 821 226\n"    // settings' home
                                    << "740 down 976 295\n741 up 976 295\n";   // classic mode
    const auto run = fl::test::runGame("--headless --save " + path("p.db") + " --autoplay --input " + path("walk.txt") +
                                           " --frames 800",
                                       path("end.json"));
    ASSERT_EQ(run.status, 0) << run.output;
    const auto& end = run.dump;
    std::vector<std::string> scenes;
    for (const auto& e : end["events"])
        if (e["kind"] == "scene") scenes.push_back(e["name"]);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Boot", "Menu", "menunew", "selectlevel_oro", "InGame", "LevelComplete",
                                                "menunew", "selectlevel_oro", "menunew", "settingsnew", "menunew",
                                                "classicmode"}));
    const auto map1 = readJsonFile(path("map1.json"));
    EXPECT_EQ(shownLocks(map1), (std::vector<std::string>{"lock1"}));
    // The dump tells where the main camera shows each object: level 1's
    // marker is where the walk pressed it.
    for (const auto& o : map1["objects"])
        if (o["name"] == "Icon1") {
            ASSERT_TRUE(o["screen"].is_array());
            EXPECT_NEAR(o["screen"][0].get<float>(), 455, 2);
            EXPECT_NEAR(o["screen"][1].get<float>(), 373, 2);
            EXPECT_GT(o["screen"][2].get<float>(), 0);
        }
    EXPECT_EQ(shownLocks(readJsonFile(path("map2.json"))), (std::vector<std::string>{"lock1", "lock2"}));
    EXPECT_EQ(end["saved"]["LevelsUnlocked"], 2);
    EXPECT_EQ(end["saved"]["TotalScore"], 1000);
    EXPECT_TRUE(end["state"]["MenuManager.classicMode"].get<bool>());
    // A card, once up, stays until it is closed: none came in a newcomer's first run.
    for (const auto& o : end["objects"]) EXPECT_NE(o["name"], "HouseAd");
}

// A player with three levels won: the advert shown at the burst waits, and
// its card comes up only as the player leaves the result page for home,
// which follows once the card is closed.
TEST(FirstStart, AfterThreeWinsTheAdvertCardComesAsThePlayerLeavesTheResultPage) {
    fl::test::TempDir dir;
    const auto path = [&](const char* name) { return (dir.path() / name).string(); };
    std::ofstream(path("walk.txt")) << "10 down 640 360\n11 up 640 360\n"      // the start card
                                    << "80 down 1158 295\n81 up 1158 295\n"    // play
                                    << "100 down 455 373\n101 up 455 373\n"    // level 1's marker
                                    << "410 dump " << path("page.json") << "\n"
                                    << "420 down 61 85\n421 up 61 85\n"        // the page's home button
                                    << "425 dump " << path("card.json") << "\n"
                                    << "500 down 1242 682\n501 up 1242 682\n"; // the card's close button
    const auto run = fl::test::runGame("--headless --save :memory: --set LevelsUnlocked=4 --autoplay --input " +
                                           path("walk.txt") + " --frames 520",
                                       path("end.json"));
    ASSERT_EQ(run.status, 0) << run.output;
    const auto hasCard = [](const nlohmann::json& d) {
        for (const auto& o : d["objects"])
            if (o["name"] == "HouseAd") return true;
        return false;
    };
    const auto page = readJsonFile(path("page.json")), card = readJsonFile(path("card.json"));
    EXPECT_EQ(page["scene"], "LevelComplete");
    EXPECT_FALSE(hasCard(page)) << "not over the burst or the result page";
    EXPECT_TRUE(hasCard(card));
    EXPECT_EQ(card["scene"], "LevelComplete") << "home waits for the card";
    EXPECT_FALSE(hasCard(run.dump));
    EXPECT_EQ(run.dump["scene"], "menunew");
}

// The pointer alone, as the keyboard and the pad below: level 1 won by the
// player's own drag, then home, the settings, the options, where the music
// slider is dragged to 70%, the close button and home. The choice outlives
// the run.
TEST(FirstStart, ThePointerAloneWinsLevelOneAndSetsTheMusic) {
    fl::test::TempDir dir;
    const auto path = [&](const char* name) { return (dir.path() / name).string(); };
    std::ofstream(path("walk.txt")) << "10 down 640 360\n11 up 640 360\n"      // the start card
                                    << "80 down 1158 295\n81 up 1158 295\n"    // play
                                    << "100 down 455 373\n101 up 455 373\n"    // level 1's marker
                                    << "170 down 640 360\n171 up 640 360\n"    // the help card
                                    << "200 down 640 360\n210 move 640 420\n"  // drawn and aimed up 120 px
                                    << "220 move 640 480\n260 up 640 480\n"
                                    << "520 dump " << path("won.json") << "\n"
                                    << "540 down 61 85\n541 up 61 85\n"        // the page's home button
                                    << "620 down 410 159\n621 up 410 159\n"    // settings
                                    << "680 down 734 361\n681 up 734 361\n"    // options
                                    << "700 down 837 491\n705 move 800 491\n"  // the music knob, dragged
                                    << "710 move 770 491\n712 up 770 491\n"
                                    << "715 dump " << path("options.json") << "\n"
                                    << "720 down 1061 647\n721 up 1061 647\n"  // the page's close button
                                    << "740 down 821 226\n741 up 821 226\n";   // settings' home
    const std::string save = path("p.db");
    const auto run = fl::test::runGame("--headless --no-ads --save " + save + " --input " + path("walk.txt") +
                                           " --frames 800",
                                       path("end.json"));
    ASSERT_EQ(run.status, 0) << run.output;
    const auto won = readJsonFile(path("won.json"));
    EXPECT_EQ(won["scene"], "LevelComplete");
    EXPECT_EQ(won["saved"]["AppleShooted"], 1) << "the player's own shot burst the apple";
    const auto options = readJsonFile(path("options.json"));
    EXPECT_EQ(options["scene"], "settingsnew");
    EXPECT_EQ(options["saved"]["MusicVolume"], 70);
    EXPECT_EQ(run.dump["scene"], "menunew");
    const auto again = fl::test::runGame("--headless --no-ads --save " + save + " --scene menunew --frames 5",
                                         path("again.json"));
    EXPECT_EQ(again.dump["saved"]["MusicVolume"], 70) << "kept for the next run";
}

// The keyboard alone, and a gamepad alone: the arrows (or the D-pad) move
// the focus and Enter (or A) presses, from the title menu to level 1, which
// Space and the up arrow (A held and the stick pushed up) win; then home, the
// settings and their options, where the music goes down three steps; Esc (or
// B) twice back to the title menu. The choice outlives the run. The pad is
// SDL's virtual controller, read as a pad in the hand; it is unplugged and
// plugged again on the result page.
struct Device {
    const char* name;
    std::string (*press)(const std::string& key);  // a menu key: "enter", "escape", "up"...
    const char* draw[2];                           // hold the bow drawn, let it go
    const char* aimUp[2];                          // push the aim up, stop
    const char* replug[2];                         // the device goes and comes back ("" for none)
    const char* hint;                              // the help card's first step for it
};
const Device kDevices[] = {
    {"Keyboard", [](const std::string& k) { return "key " + k; }, {"hold space", "release space"},
     {"hold up", "release up"}, {"", ""}, "Hold Space"},
    {"Gamepad",
     [](const std::string& k) { return "pad press " + std::string(k == "enter" ? "a" : k == "escape" ? "b" : k); },
     {"pad hold a", "pad release a"}, {"pad stick 0 1", "pad stick 0 0"}, {"pad unplug", "pad plug"}, "Hold A or RT"},
};

void PrintTo(const Device& d, std::ostream* os) { *os << d.name; }

class DeviceWalk : public ::testing::TestWithParam<Device> {};

TEST_P(DeviceWalk, AloneItWinsLevelOneAndSetsTheMusic) {
    const Device& device = GetParam();
    fl::test::TempDir dir;
    const auto path = [&](const char* name) { return (dir.path() / name).string(); };
    std::vector<std::string> lines;
    int frame = 60;
    const auto at = [&](const std::string& what) {
        if (!what.empty()) lines.push_back(std::to_string(frame) + " " + what);
    };
    const auto key = [&](const char* k) {
        at(device.press(k));
        frame += 12;
    };
    const auto dump = [&](const char* name) { at("dump " + path(name)); };
    for (const char* k : {"up", "up", "right", "enter"}) key(k);  // PLAY
    frame += 60;
    dump("map.json");
    key("up");  // the only open level's marker
    key("enter");
    frame += 60;
    dump("level.json");
    key("enter");  // the help card
    frame += 40;
    at(device.draw[0]);
    frame += 30;
    at(device.aimUp[0]);
    frame += 24;
    at(device.aimUp[1]);
    frame += 16;
    at(device.draw[1]);
    frame += 260;
    dump("won.json");
    at(device.replug[0]);
    frame += 30;
    at(device.replug[1]);
    frame += 30;
    for (const char* k : {"down", "left", "enter"}) key(k);  // the page's home
    frame += 80;
    for (const char* k : {"up", "left", "left", "enter"}) key(k);  // settings
    frame += 60;
    dump("settings.json");
    key("up");
    key("enter");  // options
    frame += 20;
    for (const char* k : {"up", "up", "left", "left", "left"}) key(k);  // the music slider, down three tenths
    dump("options.json");
    key("escape");
    frame += 20;
    key("escape");
    frame += 60;
    std::ofstream script(path("walk.txt"));
    for (const auto& l : lines) script << l << "\n";
    script.close();
    const std::string save = path("p.db");
    const auto run = fl::test::runGame("--headless --no-ads --save " + save + " --scene menunew --input " +
                                           path("walk.txt") + " --frames " + std::to_string(frame),
                                       path("end.json"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readJsonFile(path("map.json"))["scene"], "selectlevel_oro");
    const auto level = readJsonFile(path("level.json"));
    EXPECT_EQ(level["scene"], "InGame");
    const auto step = std::find_if(level["texts"].begin(), level["texts"].end(),
                                   [](const nlohmann::json& t) { return t["name"] == "HelpStep1"; });
    ASSERT_NE(step, level["texts"].end());
    EXPECT_EQ((*step)["text"], device.hint) << "the help names the device's buttons";
    const auto won = readJsonFile(path("won.json"));
    EXPECT_EQ(won["scene"], "LevelComplete");
    EXPECT_EQ(won["saved"]["AppleShooted"], 1) << "the shot burst the apple";
    EXPECT_EQ(readJsonFile(path("settings.json"))["scene"], "settingsnew");
    EXPECT_EQ(readJsonFile(path("options.json"))["saved"]["MusicVolume"], 70);
    EXPECT_EQ(run.dump["scene"], "menunew") << "back closed the options, then went home";
    const auto again = fl::test::runGame("--headless --no-ads --save " + save + " --scene menunew --frames 5",
                                         path("again.json"));
    EXPECT_EQ(again.dump["saved"]["MusicVolume"], 70) << "kept for the next run";
}

INSTANTIATE_TEST_SUITE_P(FirstStart, DeviceWalk, ::testing::ValuesIn(kDevices),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
