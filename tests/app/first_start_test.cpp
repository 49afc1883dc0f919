// A newcomer's first start, through the pointer alone: boot and splash, the
// start card, the title menu, the map with one level open, level 1 won by
// the built-in player, home, the map with two open, settings and back, and
// classic mode.
#include <sys/wait.h>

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

// The keyboard alone: the arrows move the focus and Enter presses, from the
// title menu to level 1, which Space and the up arrow win; then home, the
// settings and their options, where the music goes down three steps; Esc
// twice back to the title menu. The choice outlives the run.
TEST(FirstStart, TheKeyboardAloneWinsLevelOneAndSetsTheMusic) {
    fl::test::TempDir dir;
    const auto path = [&](const char* name) { return (dir.path() / name).string(); };
    std::vector<std::string> lines;
    int frame = 60;
    const auto key = [&](const char* k) {
        lines.push_back(std::to_string(frame) + " key " + k);
        frame += 12;
    };
    const auto at = [&](const std::string& what) { lines.push_back(std::to_string(frame) + " " + what); };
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
    at("hold space");
    frame += 30;
    at("hold up");
    frame += 24;
    at("release up");
    frame += 16;
    at("release space");
    frame += 260;
    dump("won.json");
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
    std::ofstream script(path("keys.txt"));
    for (const auto& l : lines) script << l << "\n";
    script.close();
    const std::string save = path("p.db");
    const auto run = fl::test::runGame("--headless --no-ads --save " + save + " --scene menunew --input " +
                                           path("keys.txt") + " --frames " + std::to_string(frame),
                                       path("end.json"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(readJsonFile(path("map.json"))["scene"], "selectlevel_oro");
    EXPECT_EQ(readJsonFile(path("level.json"))["scene"], "InGame");
    const auto won = readJsonFile(path("won.json"));
    EXPECT_EQ(won["scene"], "LevelComplete");
    EXPECT_EQ(won["saved"]["AppleShooted"], 1) << "the keys' shot burst the apple";
    EXPECT_EQ(readJsonFile(path("settings.json"))["scene"], "settingsnew");
    EXPECT_EQ(readJsonFile(path("options.json"))["saved"]["MusicVolume"], 70);
    EXPECT_EQ(run.dump["scene"], "menunew") << "Esc closed the options, then went home";
    const auto again = fl::test::runGame("--headless --no-ads --save " + save + " --scene menunew --frames 5",
                                         path("again.json"));
    EXPECT_EQ(again.dump["saved"]["MusicVolume"], 70) << "kept for the next run";
}

}  // namespace
