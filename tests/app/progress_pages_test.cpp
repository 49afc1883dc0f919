// What the player has done, as the achievements and records pages show it:
// the built-in player wins levels 1 to 5 in turn with one saved progress,
// then the title menu's AWARDS and RANKS boards are pressed.
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

}  // namespace
