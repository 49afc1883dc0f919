// The level table, the range objectives and the bow table.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "game/shooting/BowSwitcher.h"
#include "game/shooting/GameController.h"
#include "game/shooting/StatusCheck.h"
#include "game/state/LevelTable.h"
#include "tests/support/TestRuntime.h"
#include "game/state/LevelState.h"
#include "game/state/RangeState.h"
#include "game/state/ShotState.h"

namespace game {
namespace {

// The lists are indexed by level minus one: level 12 is the twelfth entry, with 5 arrows, 50
// seconds and the only bonus flag.
TEST(LevelTable, ArrowsSecondsAndTheOneBonusLevel) {
    const int arrows[] = {3, 4, 4, 10, 6, 5, 5, 8, 9, 9, 5, 5, 5, 5, 5, 8, 6, 6, 5, 10, 8, 6, 8, 5, 6};
    const int seconds[] = {50, 80, 90, 50, 80, 100, 120, 50, 120, 90, 80, 50, 80,
                           100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
    for (int level = 1; level <= 25; ++level) {
        // The result is empty outside levels 1 to 25, so it is asserted before it is dereferenced.
        auto r = levelRules(level);
        ASSERT_TRUE(r) << level;
        EXPECT_EQ(r->arrows, arrows[level - 1]) << level;
        EXPECT_EQ(r->seconds, seconds[level - 1]) << level;
        EXPECT_EQ(r->bonus, level == 12) << level;
    }
    for (int outside : {0, -1, 26, 1000}) EXPECT_FALSE(levelRules(outside)) << outside;
}

// Counts have to match exactly, not just be reached: level 1 is met by 2 targets and 1 jar, but
// not by 3 targets or by 2 jars. Level 9 takes 8 jars with 0 or 5 targets alike. Level 4 goes by
// the clock, unmet at 49 and met at 50. Levels 0 and 16 are not met by the counts given.
TEST(StatusCheckObjectives, ExactCountsAndTheClockLevels) {
    struct Case {
        int level, targets, jars, timer;
        bool met;
    } cases[] = {
        {1, 2, 1, 0, true},   {1, 3, 1, 0, false},  {1, 2, 2, 0, false}, {2, 4, 1, 0, true},
        {3, 2, 3, 0, true},   {3, 2, 4, 0, false},  {4, 0, 0, 49, false}, {4, 0, 0, 50, true},
        {5, 2, 5, 0, true},   {6, 2, 6, 0, true},   {7, 2, 5, 0, true},  {8, 9, 9, 51, true},
        {9, 0, 8, 0, true},   {9, 5, 8, 0, true},   {10, 0, 7, 0, false}, {11, 0, 4, 0, true},
        {12, 0, 0, 50, true}, {13, 0, 8, 0, true},  {14, 0, 10, 0, true}, {15, 0, 12, 0, true},
        {15, 0, 13, 0, false}, {16, 99, 99, 99, false}, {0, 2, 1, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusCheck::objectiveMet(c.level, c.targets, c.jars, c.timer), c.met)
            << "level " << c.level << " targets " << c.targets << " jars " << c.jars << " timer " << c.timer;
}

// The flag is cleared by hand between frames because the check is seen only to raise it. With the
// count at 5 instead of 4 it stays down, which shows that it is worked out anew each frame and not
// remembered.
TEST(StatusCheckObjectives, SetsLevelCompleteEveryFrameItHolds) {
    fl::test::TestRuntime t;
    t.loadScene(R"({"objects": [{"name": "S", "components": [{"class": "StatusCheck"}]}]})");
    levelState(t.rt()).currentLevel = 2;
    rangeState(t.rt()).num_targets = 4;
    rangeState(t.rt()).num_jars = 1;
    levelState(t.rt()).LEVELCOMPLETE = false;
    t.frames(1);
    EXPECT_TRUE(levelState(t.rt()).LEVELCOMPLETE);
    levelState(t.rt()).LEVELCOMPLETE = false;
    rangeState(t.rt()).num_targets = 5;  // passed the number: no longer met
    t.frames(1);
    EXPECT_FALSE(levelState(t.rt()).LEVELCOMPLETE);
    levelState(t.rt()).currentLevel = 0;
    rangeState(t.rt()).num_targets = rangeState(t.rt()).num_jars = 0;
}

TEST(BowSwitcherTable, ShowsOneModelAndSetsItsForce) {
    fl::test::TestRuntime t;
    std::string bows;
    // Builds the six bows as JSON children, with a comma before each one but the first. Every bow
    // has a child with its own renderer, so the test can see whether parts are switched along with
    // the body.
    for (int i = 1; i <= 6; ++i) {
        if (i > 1) bows += ",";
        bows += R"({"name": "bow)" + std::to_string(i) +
                R"(", "components": [{"class": "MeshRenderer"}], "children": [{"name": "string", "components": [{"class": "MeshRenderer"}]}]})";
    }
    t.loadScene(R"({"objects": [{"name": "BowHolder", "components": [{"class": "BowSwitcher"}], "children": [)" +
                bows + "]}]}");
    t.frames(1);
    ASSERT_TRUE(shotState(t.rt()).bows);
    // Collects the numbers of all visible bows instead of the first, so that two bows showing at
    // once, or none, fails the comparison.
    auto shown = [&] {
        std::vector<int> on;
        for (int i = 1; i <= 6; ++i) {
            auto* model = t->find("BowHolder/bow" + std::to_string(i));
            const bool body = model->getComponent<fl::MeshRenderer>()->enabled();
            const bool part = model->findChild("string")->getComponent<fl::MeshRenderer>()->enabled();
            EXPECT_EQ(body, part) << "the whole model shows or hides";
            if (body) on.push_back(i);
        }
        return on;
    };
    // Bow 1 with a strength of 4000 is the state after the first frame, before any switch has been
    // asked for.
    EXPECT_EQ(shown(), std::vector<int>{1});
    EXPECT_EQ(shotState(t.rt()).bowStrength, 4000);
    struct Case {
        int bno, model, strength;
    } cases[] = {{2, 2, 4200}, {3, 3, 4500}, {4, 4, 4700}, {5, 5, 4900}, {6, 6, 4900}, {0, 1, 5000}, {7, 1, 5000}, {1, 1, 4000}};
    // Going through bow 6 first means that most cases really have to change the model. Numbers
    // outside 1 to 6 fall back to the first model but with 5000, so 0 and 7 look like bow 1 and
    // shoot harder than its 4000.
    for (const auto& c : cases) {
        shotState(t.rt()).bows->switchTo(6);
        shotState(t.rt()).bows->switchTo(c.bno);
        EXPECT_EQ(shown(), std::vector<int>{c.model}) << c.bno;
        EXPECT_EQ(shotState(t.rt()).bowStrength, c.strength) << c.bno;
    }
}

}  // namespace
}  // namespace game
