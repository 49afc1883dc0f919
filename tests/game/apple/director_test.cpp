// The apple level director: level set-up, completion, classic-mode
// distances, losing, the help and its arrow hint, and the pause pop-up.
#include <gtest/gtest.h>

#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"
#include "game/menus/DesktopKeys.h"
#include "game/apple/GameManager.h"
#include "game/shooting/GameController.h"
#include "tests/game/apple/DirectorFixture.h"
#include "game/state/LevelState.h"
#include "game/state/ShotState.h"

namespace game::test {
namespace {

// Reads the pointer from the level state at each call, so a test that starts a second level gets
// whichever director is registered then. It dereferences without a check: call it after start().
GameManager& director(fl::test::TestRuntime& t) { return *levelState(t.rt()).director; }

TEST(GameManagerRules, ApplesToShootByLevel) {
    // Indexed by level - 1: level 4 reads expected[3], six apples. Later tests build on three
    // entries: level 2 needs one apple, level 3 two and level 25 four.
    const int expected[] = {1, 1, 2, 6, 4, 2, 3, 5, 6, 6, 2, 1, 2, 1, 1, 3, 2, 3, 2, 6, 6, 3, 3, 3, 4};
    for (int level = 1; level <= 25; ++level) EXPECT_EQ(GameManager::applesToShoot(level), expected[level - 1]) << level;
    for (int outside : {0, -3, 26}) EXPECT_EQ(GameManager::applesToShoot(outside), 0) << outside;
}

TEST(GameManagerRules, CountsReadInTheirShortestForm) {
    EXPECT_EQ(GameManager::countText(20), "20");
    EXPECT_EQ(GameManager::countText(10), "10");
    // 22.5 is exact in binary but 0.1f is not: widened to double it is about 0.100000001, so the
    // text has to be rounded to what a float can hold.
    EXPECT_EQ(GameManager::countText(22.5f), "22.5");
    EXPECT_EQ(GameManager::countText(0.1f), "0.1");
}

TEST_F(DirectorTest, SetUpActivatesTheSavedLevelAndItsThemeAndResetsTheCounts) {
    // Non-zero leftovers, so that the zeros checked below can come from set-up alone.
    t->store().setInt("Score", 7);
    t->store().setInt("AppleShooted", 3);
    start(2);
    EXPECT_FALSE(find("Level1")->activeSelf());
    EXPECT_TRUE(find("Level2")->activeSelf());
    EXPECT_FALSE(find("Level3")->activeSelf());
    EXPECT_TRUE(find("Theme1")->activeSelf());
    EXPECT_FALSE(find("Theme2")->activeSelf());
    EXPECT_EQ(t->store().getInt("Score"), 0);
    EXPECT_EQ(t->store().getInt("AppleShooted"), 0);
    EXPECT_EQ(director(t).appleToShoot, 1);
    EXPECT_FALSE(shotState(t.rt()).gamePaused);
    // Not level 1: no help, and the hint is gone for good.
    EXPECT_FALSE(find("helppopup")->activeSelf());
    EXPECT_EQ(find("arrowhint"), nullptr);
}

TEST_F(DirectorTest, LevelsPastTenUseTheForestAndALevelBeyondTheListActivatesNothing) {
    start(11);
    EXPECT_TRUE(find("Theme2")->activeSelf());
    EXPECT_FALSE(find("Theme1")->activeSelf());
    // Only three roots in this scene: level 11 has none, and needs no apples.
    for (const char* root : {"Level1", "Level2", "Level3"}) EXPECT_FALSE(find(root)->activeSelf()) << root;
    EXPECT_EQ(director(t).appleToShoot, 0);
    // None needed and none shot: one check already counts as a win, and level 11 is not the last,
    // so it writes "Comp".
    director(t).CheckLevelComplete();
    EXPECT_EQ(t->store().getString("Win"), "Comp");
}

TEST_F(DirectorTest, TheLastAppleWinsOnTheSecondCheckAndLevel25WritesWin) {
    start(3);  // two apples
    t->store().setInt("AppleShooted", 1);
    director(t).CheckLevelComplete();  // the hit's first check: one too few
    EXPECT_EQ(t->store().getString("Win"), "");
    t->store().setInt("AppleShooted", 2);
    director(t).CheckLevelComplete();
    EXPECT_EQ(t->store().getString("Win"), "Comp");
    EXPECT_EQ(count("advert", "show-if-loaded"), 2);
    // Time slows for 0.6 s at the win (0.21 s of game time pass), then the
    // page comes 2.5 s of game time after the win.
    seconds(0.1);
    EXPECT_LT(t->time().timeScale, 0.5f);
    seconds(0.6);
    EXPECT_EQ(t->time().timeScale, 1);
    // Game time since the win is 0.21 s slowed plus 0.1 s at full speed, 0.31 s. Another 2.1 s
    // makes 2.41 s, just short of the 2.5 s delay; the 0.2 s after that makes 2.61 s and the page
    // is there.
    seconds(2.1);
    EXPECT_EQ(t->scene()->name(), "Test");
    seconds(0.2);
    EXPECT_EQ(t->scene()->name(), "LevelComplete");

    start(25);
    // Must come after start(), which sets the count back to 0. Four is the whole of level 25.
    t->store().setInt("AppleShooted", 4);
    director(t).CheckLevelComplete();
    EXPECT_EQ(t->store().getString("Win"), "Win");
}

TEST_F(DirectorTest, FirstLevelHelpHoldsPlayUntilTouchedThenTheHintBouncesAndGoes) {
    start(1);
    ASSERT_TRUE(find("helppopup")->activeSelf());
    EXPECT_TRUE(shotState(t.rt()).gamePaused);
    tap("helppopup");
    t.frames(1);
    EXPECT_FALSE(find("helppopup")->activeSelf());
    EXPECT_EQ(t->time().timeScale, 1);
    fl::SceneObject* hint = find("arrowhint");
    ASSERT_TRUE(hint && hint->activeSelf());
    auto* img = hint->getComponent<fl::ScreenImage>();
    EXPECT_FLOAT_EQ(img->position.x, 0.15f);
    // The three moves start 1.2 s, 2.4 s and 4.6 s after the hint shows, each 0.3 s long.
    seconds(1.1);
    EXPECT_FLOAT_EQ(img->position.x, 0.15f);
    // Running total since the hint showed: 1.6 s here, after the first move ended at 1.5 s; then
    // 2.8 s, after the second ended at 2.7 s; 4.5 s, before the third; 5.1 s, after it ended at
    // 4.9 s; and 6.1 s, just before the hint goes.
    seconds(0.5);
    EXPECT_NEAR(img->position.x, 0.1f, 1e-4);
    seconds(1.2);
    EXPECT_NEAR(img->position.x, 0.15f, 1e-4);
    seconds(1.7);
    EXPECT_NEAR(img->position.x, 0.15f, 1e-4);  // 4.5 s: the third move has not begun
    seconds(0.6);
    EXPECT_NEAR(img->position.x, 0.1f, 1e-4);
    seconds(1.0);
    EXPECT_NE(find("arrowhint"), nullptr);
    seconds(0.2);
    EXPECT_EQ(find("arrowhint"), nullptr);  // gone at 6.2 s
}

TEST_F(DirectorTest, ASecondVisitToLevelOneShowsNoHelpAndDoesNotPause) {
    // With helprun already set, level 1 behaves like the later levels: no pause to lift and no
    // hint left in the scene.
    levelState(t.rt()).helprun = true;
    start(1);
    EXPECT_FALSE(shotState(t.rt()).gamePaused);
    EXPECT_FALSE(find("helppopup")->activeSelf());
    EXPECT_EQ(find("arrowhint"), nullptr);
    levelState(t.rt()).helprun = false;
}

TEST_F(DirectorTest, ClassicModeAnnouncesAndShowsEachDistance) {
    start(5, true);
    // Classic mode asks for one apple whatever the table says; level 5 would otherwise need four.
    EXPECT_EQ(director(t).appleToShoot, 1);
    EXPECT_EQ(shotState(t.rt()).totalArrows, 10000);
    EXPECT_EQ(find("arrowhint"), nullptr);
    auto* next = find("Nextlevel")->getComponent<fl::ScreenImage>();
    auto* shown = find("Distance")->getComponent<fl::ScreenText>();
    auto* announced = find("DistanceAnim")->getComponent<fl::ScreenText>();
    EXPECT_FLOAT_EQ(announced->position.x, 1.5f);
    for (int distance : {20, 30, 40}) {
        // The pair of checks may move the distance on by one step only. If both counted, the first
        // pass would announce 30 instead of 20.
        director(t).CheckLevelComplete();  // an apple hit checks twice
        director(t).CheckLevelComplete();
        EXPECT_EQ(announced->text, "Next Distance:" + std::to_string(distance) + "F");
        seconds(1.1);
        EXPECT_NEAR(next->position.x, 0.5f, 1e-4);
        EXPECT_NEAR(announced->position.x, 0.5f, 1e-4);
        EXPECT_GT(next->scale.x, 0.0f) << "it beats while it waits";
        // Read afresh in each pass, because each press moves the player a further 10 units left.
        const float playerX = find("Player")->localPosition().x;
        if (distance == 30) {
            EXPECT_TRUE(keys::confirm(t.rt())) << "Enter presses it too";
        } else {
            tap("Nextlevel");
        }
        t.frames(1);
        EXPECT_EQ(shown->text, "Distance:" + std::to_string(distance) + "F");
        EXPECT_FLOAT_EQ(find("Player")->localPosition().x, playerX - 10);
        ASSERT_TRUE(director(t).apple);
        // The new apple hangs under Level1 although level 5 was started.
        EXPECT_EQ(director(t).apple->parent(), find("Level1"));
        EXPECT_NEAR(director(t).apple->localPosition().y, 7.3f, 1e-5);
        seconds(1.1);
        EXPECT_NEAR(next->position.x, 1.0f, 1e-4);
        EXPECT_EQ(next->scale.x, 0.0f);
        EXPECT_FALSE(keys::confirm(t.rt())) << "nothing waits";
        EXPECT_FLOAT_EQ(announced->position.x, 1.5f);  // put back by anim
    }
}

TEST_F(DirectorTest, ACharacterHitLosesTheLevelTwoAndAHalfSecondsLater) {
    start(2);
    t->sendMessage("GameManager", "LevelFailByTime");
    t->sendMessage("GameManager", "SecondSoundLevelFail");
    // Running total from the two messages: silent at 0.3 s, the second sound by 0.4 s, still not
    // lost at 2.4 s, lost at 2.55 s, and the GPLUS host call between then and 3.4 s.
    seconds(0.3);
    EXPECT_EQ(count("sound", "LEVELFAIL2"), 0);
    seconds(0.1);
    EXPECT_EQ(count("sound", "LEVELFAIL2"), 1);
    seconds(2.0);
    EXPECT_FALSE(find("LevelFailed")->activeSelf());
    EXPECT_FALSE(levelState(t.rt()).levelFailed);
    seconds(0.15);
    EXPECT_TRUE(find("LevelFailed")->activeSelf());
    EXPECT_TRUE(levelState(t.rt()).levelFailed);
    EXPECT_TRUE(levelState(t.rt()).CheckLevelFail);
    EXPECT_EQ(count("advert", "show-if-loaded"), 1);
    EXPECT_EQ(count("host", "GPLUS"), 0);
    seconds(0.85);
    EXPECT_EQ(count("host", "GPLUS"), 1);
    // The pause button is inert once the level is lost.
    tap("PauseButton");
    t.frames(2);
    EXPECT_FALSE(find("PausePopUp")->activeSelf());
}

TEST_F(DirectorTest, AnAppleBurstingAfterACharacterHitDoesNotWinTheLostLevel) {
    start(2);
    t->sendMessage("GameManager", "LevelFailByTime");
    // Level 2 needs one apple, so this count would win if the loss were not already under way.
    t->store().setInt("AppleShooted", 1);  // a released apple bursts on the ground
    director(t).CheckLevelComplete();
    EXPECT_EQ(count("advert", "show-if-loaded"), 1);
    EXPECT_EQ(t->store().getString("Win"), "");
    // Long enough for both 2.5 s delays: a win would have changed the scene by now, while the
    // pending loss has taken effect.
    seconds(3);
    EXPECT_EQ(t->scene()->name(), "Test");
    EXPECT_TRUE(levelState(t.rt()).levelFailed);
}

TEST_F(DirectorTest, PauseButtonFreezesTimeUnlessTheControllerHoldsItsOwnPause) {
    start(2);
    shotState(t.rt()).gamePaused = true;
    tap("PauseButton");
    t.frames(2);
    EXPECT_FALSE(find("PausePopUp")->activeSelf());
    shotState(t.rt()).gamePaused = false;
    tap("PauseButton");
    t.frames(2);
    EXPECT_TRUE(find("PausePopUp")->activeSelf());
    EXPECT_EQ(t->time().timeScale, 0);
    // A timed call pending at the pause waits for resume.
    t->sendMessage("GameManager", "LevelFailByTime");
    // Five seconds is twice the delay of the loss, but at timeScale 0 no game time passes. The
    // full 2.5 s still lie ahead after ppplay, which is why 2.6 s are run below.
    seconds(5);
    EXPECT_FALSE(levelState(t.rt()).levelFailed);
    tap("ppplay");
    t.frames(2);
    EXPECT_FALSE(find("PausePopUp")->activeSelf());
    EXPECT_EQ(t->time().timeScale, 1);
    seconds(2.6);
    EXPECT_TRUE(levelState(t.rt()).levelFailed);
}

TEST_F(DirectorTest, HeadAppleCopyAndClassicAppleRelease) {
    start(2, true);
    // Taken before the call, since LoadDuplApple hides the original and puts its copy in the same
    // place.
    const fl::Vec3 at = find("HeadApple")->position();
    director(t).LoadDuplApple();
    EXPECT_FALSE(find("HeadApple")->activeSelf());
    fl::SceneObject* copy = find("headAppleD(Clone)");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->position(), at);
    director(t).LoadApple();
    EXPECT_TRUE(find("HeadApple")->activeSelf());
    director(t).removeapple();  // no classic apple yet: nothing happens
    // Creates the classic apple that the first removeapple() call did not yet have.
    director(t).CheckDistance();
    ASSERT_TRUE(director(t).apple);
    director(t).removeapple();
    // The apple is switched off, not destroyed, so the director's pointer can still be read here.
    EXPECT_FALSE(director(t).apple->activeSelf());
}

}  // namespace
}  // namespace game::test
