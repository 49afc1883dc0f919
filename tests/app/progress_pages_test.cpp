// What the player has done, as the achievements and records pages show it:
// the built-in player wins levels 1 to 5 in turn with one saved progress,
// then the title menu's AWARDS and RANKS boards are pressed.
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/ui/ScreenImage.h"
#include "tests/support/GameRun.h"
#include "tests/support/TestRuntime.h"

namespace {

std::string textRight(const nlohmann::json& dump, const std::string& left) {
    // Rows are made left then right: the right text after the matching left one.
    const auto& texts = dump["texts"];
    for (size_t i = 0; i + 1 < texts.size(); ++i)
        if (texts[i]["name"] == "ListRowLeft" && texts[i]["text"] == left && texts[i + 1]["name"] == "ListRowRight")
            return texts[i + 1]["text"];
    return "<none>";
}

std::string pressAt(const nlohmann::json& dump, const std::string& object, int frame) {
    for (const auto& o : dump["objects"])
        if (o["name"] == object && o["screen"].is_array()) {
            const std::string at = std::to_string(o["screen"][0].get<float>()) + " " +
                                   std::to_string(o["screen"][1].get<float>());
            return std::to_string(frame) + " down " + at + "\n" + std::to_string(frame + 1) + " up " + at + "\n";
        }
    return "";
}

TEST(ProgressPages, ShowWhatTheBuiltInPlayerWonOnLevelsOneToFive) {
    fl::test::TempDir dir;
    const std::string save = (dir.path() / "p.db").string();
    for (int level = 1; level <= 5; ++level) {
        const auto won = fl::test::runGame("--headless --no-ads --save " + save + " --scene InGame --set Level=" +
                                               std::to_string(level) +
                                               " --state MenuManager.classicMode=false --autoplay --frames 1800",
                                           dir.path() / "won.json");
        ASSERT_EQ(won.status, 0) << won.output;
        ASSERT_EQ(won.dump["scene"], "LevelComplete") << "level " << level;
    }
    const auto menu = fl::test::runGame("--headless --no-ads --save " + save + " --scene menunew --frames 150",
                                        dir.path() / "menu.json");
    ASSERT_EQ(menu.status, 0);
    for (const char* board : {"achive", "lb"}) {
        SCOPED_TRACE(board);
        const std::string input = (dir.path() / "press.txt").string();
        std::ofstream(input) << pressAt(menu.dump, board, 150);
        const auto page = fl::test::runGame("--headless --no-ads --save " + save +
                                                " --scene menunew --frames 170 --input " + input,
                                            dir.path() / "page.json");
        ASSERT_EQ(page.status, 0);
        if (std::string(board) == "achive") {
            EXPECT_EQ(textRight(page.dump, "Steady Hand: win level 2").rfind("reached 2027-01-0", 0), 0u)
                << textRight(page.dump, "Steady Hand: win level 2");
            EXPECT_EQ(textRight(page.dump, "Keen Eye: win level 4").rfind("reached", 0), 0u);
            EXPECT_EQ(textRight(page.dump, "Apple Picker: win level 6"), "not yet");
        } else {
            for (int level = 1; level <= 5; ++level) {
                const std::string best = textRight(page.dump, "Level " + std::to_string(level));
                EXPECT_NE(best, "-") << "level " << level << " was won";
                EXPECT_NE(best.find(" arrow"), std::string::npos) << best;
            }
            EXPECT_EQ(textRight(page.dump, "Level 1").rfind("1000 ", 0), 0u) << textRight(page.dump, "Level 1");
            EXPECT_EQ(textRight(page.dump, "Level 2").rfind("2000 ", 0), 0u);
            EXPECT_EQ(textRight(page.dump, "Level 6"), "-");
        }
    }
}

// A page opened over a screen covers all of it, the GUI labels too: over the
// result page, whose score is written in labels, the achievements page's
// pictures and words all lie in the layer drawn over them (found at
// 2560x1080, where "SCORE : 1000" showed through the achievements). So do
// the options over the pause pop-up and the quit prompt over the title menu.
TEST(ProgressPages, APageCoversTheLabelsOfTheScreenItOpensOn) {
    const struct {
        const char* what;
        const char* args;
        const char* script;
        const char* root;
    } pages[] = {
        {"achievements over the result page", "--scene LevelComplete --set Level=3", "100 down 1104 640\n101 up 1104 640\n",
         "/AchievementsPage"},
        {"options over the pause pop-up", "--scene InGame --set Level=2 --state MenuManager.classicMode=false",
         "30 key p\n80 down 637 188\n81 up 637 188\n", "/OptionsPage"},
        {"the quit prompt over the title menu", "--scene menunew", "100 key escape\n", "/QuitPrompt"},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.what);
        fl::test::TempDir dir;
        std::ofstream(dir.path() / "in.txt") << page.script;
        const auto run = fl::test::runGame(std::string("--headless --no-ads --save :memory: ") + page.args +
                                               " --frames 130 --input " + (dir.path() / "in.txt").string(),
                                           dir.path() / "d.json");
        ASSERT_EQ(run.status, 0) << run.output;
        int parts = 0;
        const auto above = [&](const nlohmann::json& list) {
            for (const auto& e : list) {
                const std::string path = e.value("path", std::string());
                if (path.rfind(std::string(page.root) + "/", 0) != 0 || !e["active"].get<bool>()) continue;
                EXPECT_GE(e["position"][2].get<float>(), fl::ScreenImage::kOverLabels) << path;
                ++parts;
            }
        };
        above(run.dump["images"]);
        EXPECT_GT(parts, 2) << "the page is open";
    }
}

}  // namespace
