// The player's bow and hands at rest leave every level's apples and targets
// in clear view: on screen, no part of them overlaps anything to be shot.
// Each part counts as the whole rectangle its box covers on screen (the
// dump's meshScreen), a looser shape than the part itself, so a pass means
// clear by at least that margin.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/GameRun.h"
#include "tests/support/TestRuntime.h"

namespace {

struct Level {
    const char* scene;
    int number;
};

bool overlap(const nlohmann::json& a, const nlohmann::json& b) {
    return a[0].get<float>() < b[2].get<float>() && b[0].get<float>() < a[2].get<float>() &&
           a[1].get<float>() < b[3].get<float>() && b[1].get<float>() < a[3].get<float>();
}

// What the level asks to be shot: its apples in play, the targets, jars and
// blades of the range (not the backstop behind them).
bool toBeShot(const nlohmann::json& o, const std::string& root, bool range) {
    const std::string path = o["path"], name = o["name"];
    if (path.rfind(root, 0) != 0 || !o["active"].get<bool>() || o["colliderScreen"].is_null()) return false;
    if (range) return name != "Backstop";
    return path.ends_with("_apple") || name.rfind("PostApple", 0) == 0;
}

class FirstPersonView : public ::testing::TestWithParam<Level> {};

TEST_P(FirstPersonView, TheBowAtRestCoversNothingToBeShot) {
    const Level level = GetParam();
    const bool range = std::string(level.scene) == "range";
    fl::test::TempDir dir;
    // Two seconds in: the character has taken his pose, the bow is at rest.
    const auto run = fl::test::runGame(std::string("--headless --save :memory: --no-ads --scene ") + level.scene +
                                           " --set Level=" + std::to_string(level.number) +
                                           " --state MenuManager.classicMode=false --frames 120",
                                       dir.path() / "d.json");
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<const nlohmann::json*> rig, goals;
    const std::string root = "/Level" + std::to_string(level.number) + "/";
    for (const auto& o : run.dump["objects"]) {
        if (o["path"].get<std::string>().find("/bowarrow1/") != std::string::npos && !o["meshScreen"].is_null())
            rig.push_back(&o);
        if (toBeShot(o, root, range)) goals.push_back(&o);
    }
    ASSERT_GT(rig.size(), 10u) << "the bow and hands are drawn";
    ASSERT_FALSE(goals.empty());
    for (const auto* goal : goals)
        for (const auto* part : rig)
            EXPECT_FALSE(overlap((*goal)["colliderScreen"], (*part)["meshScreen"]))
                << (*goal)["path"] << " behind " << (*part)["path"] << ": " << (*goal)["colliderScreen"] << " and "
                << (*part)["meshScreen"];
}

std::vector<Level> everyLevel() {
    std::vector<Level> all;
    for (int n = 1; n <= 25; ++n) all.push_back({"InGame", n});
    for (int n = 1; n <= 15; ++n) all.push_back({"range", n});
    return all;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, FirstPersonView, ::testing::ValuesIn(everyLevel()), [](const auto& info) {
    return std::string(info.param.scene == std::string("range") ? "Range" : "Level") + std::to_string(info.param.number);
});

}  // namespace
