// The way through the range as a player takes it: the level-complete
// screen's more-games button, a chapter, its briefing, the range level won,
// the card, and back to the chapters with the next one open.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"
#include "game/range/RangeDirector.h"
#include "game/shooting/GameController.h"
#include "tests/game/PlayFixture.h"
#include "game/state/RangeState.h"
#include "game/state/ShotState.h"

namespace game::test {
namespace {

class RangeRoute : public ::testing::Test {
protected:
    void tap(const std::string& image) {
        const fl::Rect r = p.image(image).screenRect();
        p.down(r.x + r.width / 2, r.y + r.height / 2);
        p.frame();
        p.up(r.x + r.width / 2, r.y + r.height / 2);
        p.frames(3);
    }
    std::string scene() { return p.rt().loadedSceneName(); }
    Play p;
};

TEST_F(RangeRoute, FromAResultScreenThroughAChapterToAClearedLevelAndBack) {
    p.rt().store().setInt("Level", 3);
    p.rt().loadSceneNow("LevelComplete");
    p.frames(90);  // the side buttons slide in
    tap("lcmore");
    ASSERT_EQ(scene(), "chapters");
    p.frames(60);
    EXPECT_TRUE(p.find("lock2")->activeInHierarchy());
    tap("icon1");
    ASSERT_EQ(scene(), "upgrade");
    EXPECT_EQ(p.text("briefTitle").text, "RANGE 1");
    EXPECT_EQ(p.text("briefGoal").text, "Hit 2 targets and break 1 jar");
    tap("briefPlay");
    ASSERT_EQ(scene(), "range");
    EXPECT_EQ(p.rt().store().getInt("Level"), 1);
    EXPECT_TRUE(p.find("Level1")->activeInHierarchy());
    EXPECT_FALSE(p.find("Level2")->activeInHierarchy());
    EXPECT_EQ(shotState(p.rt()).totalArrows, 4);

    // The objective met without a shot: no nocking is to come, so the
    // director plays the completion sound itself and shows the card.
    rangeState(p.rt()).num_targets = 2;
    rangeState(p.rt()).num_jars = 1;
    p.frames(2);
    EXPECT_EQ(p.played("levelcomplete"), 1);
    EXPECT_EQ(p.rt().store().getInt("archerylocks"), 2);
    EXPECT_FALSE(p.find("RangeComplete")->activeSelf());
    p.frames(95);
    ASSERT_TRUE(p.find("RangeComplete")->activeSelf());
    EXPECT_EQ(p.played("levelcomplete"), 1);
    EXPECT_EQ(p.text("RangeCompleteScore").text, "SCORE 0");
    // The card's buttons lie inside its board.
    const fl::Rect board = p.image("RangeCompleteBoard").screenRect();
    for (const char* b : {"rcnext", "rcchapters"}) {
        const fl::Rect r = p.image(b).screenRect();
        EXPECT_TRUE(r.x >= board.x && r.y >= board.y && r.x + r.width <= board.x + board.width &&
                    r.y + r.height <= board.y + board.height)
            << b;
    }
    tap("rcchapters");
    ASSERT_EQ(scene(), "chapters");
    p.frames(2);
    EXPECT_FALSE(p.find("lock2")->activeInHierarchy());
}

TEST_F(RangeRoute, ALostRangeLevelShowsTheFailedCardAndRetries) {
    p.rt().store().setInt("Level", 2);
    p.rt().loadSceneNow("range");
    p.frames(2);
    p.rt().sendMessage("GameManager", "LevelFail");
    p.frames(1);
    ASSERT_TRUE(p.find("RangeFailed")->activeSelf());
    EXPECT_EQ(p.text("RangeFailedGoal").text, "Hit 4 targets and break 1 jar");
    // A completion after the loss changes nothing.
    rangeState(p.rt()).num_targets = 4;
    rangeState(p.rt()).num_jars = 1;
    p.frames(120);
    EXPECT_FALSE(p.find("RangeComplete")->activeSelf());
    EXPECT_EQ(p.rt().store().getInt("archerylocks"), 0);
    const uint64_t loads = p.rt().sceneLoads();
    tap("rfretry");
    EXPECT_EQ(scene(), "range");
    EXPECT_GT(p.rt().sceneLoads(), loads);
}

}  // namespace
}  // namespace game::test
