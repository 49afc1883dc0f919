// The level-failed overlay and the pause pop-up inside the play scenes.
#include <gtest/gtest.h>

#include "game/apple/GameManager.h"
#include "game/menus/MenuManager.h"
#include "game/shooting/GameController.h"
#include "tests/game/screens/ScreenFixture.h"
#include "game/state/LevelState.h"
#include "game/state/MenuState.h"

namespace game::test {
namespace {

// Fails the level by message instead of by playing it, then runs one frame so that the overlay is
// up. The waits that follow in the tests are counted from that frame.
void lose(Screens& s) {
    s.rt().sendMessage("GameManager", "LevelFail");
    s.seconds(1.0 / 60);
}

// The waits accumulate after the overlay's first frame: 15 frames, then 18 (0.3 s), 26 (0.43 s)
// and 31 (0.52 s). Each pair of checks lies on either side of an arrival, so the order of the
// slides is tested as well as where they end.
TEST(LevelFailedOverlay, NumberedLevelSlidesInItsTitleAndRetriesTheSameScene) {
    Screens s;
    s.rt().store().setInt("Level", 2);
    menuState(s.rt()).classicMode = false;
    s.load("InGame");
    s.seconds(0.1);
    lose(s);
    EXPECT_TRUE(levelState(s.rt()).CheckLevelFail);
    EXPECT_FLOAT_EQ(s.image("LevelFailed/lfmore").color.w, 0) << "the more-games image is invisible";
    const fl::Rect backdrop = s.image("LevelFailed/lfbackdrop").screenRect();
    EXPECT_EQ(backdrop.width, 1280);
    EXPECT_EQ(backdrop.height, 720);
    // Times from the frame the overlay showed in.
    s.seconds(0.25);
    EXPECT_NE(s.image("LevelFailed/lftitle").position.y, 0.68f);
    s.seconds(0.05);  // 0.3 s: the title is in
    EXPECT_FLOAT_EQ(s.image("LevelFailed/lftitle").position.y, 0.68f);
    EXPECT_FLOAT_EQ(s.image("LevelFailed/lfgameover").position.y, -1) << "the unused title stays below";
    s.seconds(0.13);  // 0.43 s: home and share are in, retry still on its way
    EXPECT_FLOAT_EQ(s.image("LevelFailed/lfshare").position.y, 0.06f);
    EXPECT_NE(s.image("LevelFailed/lfretry").position.y, 0.3f) << "retry arrives at 0.5 s";
    s.seconds(0.08);
    EXPECT_FLOAT_EQ(s.image("LevelFailed/lfretry").position.y, 0.3f);
    // Retry loads the scene that is already loaded, so its name cannot show that anything
    // happened. The load count can.
    const uint64_t loads = s.rt().sceneLoads();
    s.press("LevelFailed/lfretry");
    EXPECT_FALSE(levelState(s.rt()).CheckLevelFail);
    EXPECT_EQ(s.rt().loadedSceneName(), "InGame");
    EXPECT_EQ(s.rt().sceneLoads(), loads + 1) << "reloaded, not left alone";
    EXPECT_EQ(s.rt().store().getInt("Level"), 2) << "the same level again";
}

// The mode alone picks the title and the scene that retry loads; no level is set. The titles trade
// places compared with a numbered level: game over comes up to 0.68 and the level title stays at
// -1.
TEST(LevelFailedOverlay, ClassicModeShowsGameOverAndRetriesClassicMode) {
    Screens s;
    menuState(s.rt()).classicMode = true;
    s.load("classicmode");
    s.seconds(0.1);
    lose(s);
    s.seconds(0.6);
    EXPECT_FLOAT_EQ(s.image("LevelFailed/lfgameover").position.y, 0.68f);
    EXPECT_FLOAT_EQ(s.image("LevelFailed/lftitle").position.y, -1);
    // A second failure message leaves the page as it is.
    lose(s);
    s.seconds(0.1);
    EXPECT_FLOAT_EQ(s.image("LevelFailed/lfgameover").position.y, 0.68f);
    s.press("LevelFailed/lfretry");
    EXPECT_EQ(s.rt().loadedSceneName(), "classicmode");
}

// Each half has its own block and its own runtime, so the classic loss cannot affect the numbered
// level's clock.
TEST(LostLevel, ClassicModeDoesNotMoveOnAndTheClockStops) {
    {
        Screens s;
        menuState(s.rt()).classicMode = true;
        s.load("classicmode");
        s.seconds(0.1);
        auto* director = s.rt().findComponent<GameManager>("GameManager");
        const float distance = director->disCount;
        lose(s);
        // An apple let go by the hit bursts as it falls: no next distance.
        s.rt().sendMessage("GameManager", "CheckLevelComplete");
        // A move to the next distance might come with a delay, so time is allowed for it before
        // the distance is compared with the one saved before the loss.
        s.seconds(1.5);
        EXPECT_EQ(director->disCount, distance);
        EXPECT_FLOAT_EQ(s.image("Nextlevel").position.x, 1.2f) << "the next button stays away";
    }
    {
        Screens s;
        s.rt().store().setInt("Level", 2);
        menuState(s.rt()).classicMode = false;
        s.load("InGame");
        // 2.2 s is well clear of a whole second, so the single frame run by lose() cannot tick the
        // clock between reading it and stopping it.
        s.seconds(2.2);
        const int played = levelState(s.rt()).timer;
        EXPECT_GE(played, 2);
        lose(s);
        s.seconds(3);
        EXPECT_EQ(levelState(s.rt()).timer, played) << "the countdown stops on the failure overlay";
    }
}

// Pausing sets the time scale to 0, and each of the three ways out has to put it back to 1, or the
// scene that follows would start frozen. Presses still work while paused because they are queued
// by frame number, not by game time.
TEST(PausePopUpInPlay, ResumeAndRetryLeaveWithTimeRunning) {
    Screens s;
    s.rt().store().setInt("Level", 3);
    menuState(s.rt()).classicMode = false;
    s.load("InGame");
    s.seconds(0.1);
    s.rt().sendMessage("GameManager", "ShowPausePopUp");
    s.seconds(1.0 / 60);
    EXPECT_EQ(s.rt().time().timeScale, 0);
    s.press("PausePopUp/ppplay");
    EXPECT_EQ(s.rt().time().timeScale, 1);
    EXPECT_FALSE(s.rt().find("PausePopUp")->activeSelf());
    s.rt().sendMessage("GameManager", "ShowPausePopUp");
    s.seconds(1.0 / 60);
    // Taken after the pop-up is open, so that the one extra load counted below can only come from
    // the retry button.
    const uint64_t loads = s.rt().sceneLoads();
    s.press("PausePopUp/ppretry");
    EXPECT_EQ(s.rt().time().timeScale, 1);
    EXPECT_EQ(s.rt().sceneLoads(), loads + 1);
    EXPECT_EQ(s.rt().loadedSceneName(), "InGame");
    // Home leaves with time running too.
    s.load("InGame");
    s.seconds(0.1);
    s.rt().sendMessage("GameManager", "ShowPausePopUp");
    s.seconds(1.0 / 60);
    // Finding an image does not show that it is on screen, so the button is checked to be active
    // before it is pressed.
    ASSERT_TRUE(s.image("PausePopUp/pphome").object().activeInHierarchy());
    s.press("PausePopUp/pphome");
    EXPECT_EQ(s.rt().time().timeScale, 1);
    EXPECT_EQ(s.rt().loadedSceneName(), "menunew");
}

}  // namespace
}  // namespace game::test
