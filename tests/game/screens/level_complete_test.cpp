// The level-complete page: what it awards and unlocks, its labels, its
// timings and where its buttons lead.
#include <gtest/gtest.h>

#include "engine/ui/Gui.h"
#include "engine/ui/ScreenText.h"
#include "game/ads/HouseAdProvider.h"
#include "game/ads/HouseAdCard.h"
#include "game/ads/Adverts.h"
#include "game/menus/MenuManager.h"
#include "game/screens/LevelComplete.h"
#include "game/state/GSConfig.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/TestNames.h"
#include "game/state/MenuState.h"

namespace game::test {
namespace {

// One row of the table: the level played, the unlock count and mode before the page, then the
// score and unlock count expected after it. The text in what is turned into the test's name.
struct Award {
    const char* what;
    int level;
    int unlockedBefore;
    bool classic;
    int score;
    int unlockedAfter;
};

class LevelCompleteAward : public ::testing::TestWithParam<Award> {};

// The total starts at 500 rather than 0 so that adding can be told from overwriting: level 3
// scores 2000 and must leave 2500.
TEST_P(LevelCompleteAward, ScoresAddsToTheTotalAndUnlocks) {
    const Award& c = GetParam();
    Screens s;
    s.rt().store().setInt("Level", c.level);
    s.rt().store().setInt("LevelsUnlocked", c.unlockedBefore);
    s.rt().store().setInt("TotalScore", 500);
    // Level, unlock count and mode have to be in place before the load, because the award is
    // checked only three frames into the page.
    menuState(s.rt()).classicMode = c.classic;
    s.load("LevelComplete");
    s.seconds(0.05);
    EXPECT_EQ(s.rt().store().getInt("Score"), c.score);
    EXPECT_EQ(s.rt().store().getInt("TotalScore"), 500 + c.score);
    EXPECT_EQ(s.rt().store().getInt("LevelsUnlocked"), c.unlockedAfter);
    // The labels show the saved values from the first drawn frame.
    EXPECT_EQ(s.labelTexts(), (std::vector<std::string>{"SCORE", "TOTAL SCORE", ": " + std::to_string(c.score),
                                                        ": " + std::to_string(500 + c.score)}));
}

// The unlock count rises by one from where it stood and is not set from the level: level 1 with
// nothing unlocked gives 1, not 2. Replaying level 2 with 5 unlocked leaves 5. Level 25 is not a
// ceiling here, as the count still goes to 26.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelCompleteAward,
    ::testing::Values(Award{"level 3 unlocks 4", 3, 3, false, 2000, 4}, Award{"level 10", 10, 10, false, 6000, 11},
                      Award{"level 11 and later give 1000", 11, 11, false, 1000, 12},
                      Award{"level 25 with 25 unlocked gives 26", 25, 25, false, 1000, 26},
                      Award{"a replay unlocks nothing", 2, 5, false, 2000, 5},
                      Award{"nothing unlocked yet", 1, 0, false, 1000, 1},
                      Award{"classic mode unlocks nothing", 4, 4, true, 3000, 4},
                      Award{"no level saved", 0, 0, false, 1000, 1}),
    [](const auto& i) { return fl::test::caseName(i.param.what); });

// Loading the page is what pays out, with no memory of an earlier visit. Level 3 is worth 2000, so
// two visits from an empty store leave 4000.
TEST(LevelComplete, EachVisitAddsAgainAndTheLabelsFollowTheSavedValues) {
    Screens s;
    s.rt().store().setInt("Level", 3);
    menuState(s.rt()).classicMode = false;
    s.load("LevelComplete");
    s.seconds(0.05);
    s.load("LevelComplete");
    s.seconds(0.05);
    EXPECT_EQ(s.rt().store().getInt("TotalScore"), 4000);
    // The total is changed behind the page's back and a single frame is run, which fails if the
    // page keeps a copy of the value from when it opened.
    s.rt().store().setInt("TotalScore", 123);
    s.seconds(1.0 / 60);
    // The total's value is the last of the four labels, after the two captions and the score's
    // value.
    EXPECT_EQ(s.labelTexts().back(), ": 123");
}

// Runs the same timeline for both kinds of page, with a new runtime for each so that no tween or
// saved value carries over. The saved Win string differs along with the level: Win for level 25,
// Comp for level 4.
TEST(LevelComplete, PageArrivesOnTimeAndTheWinFaceKeepsNextAway) {
    for (const bool finalPage : {false, true}) {
        Screens s;
        s.rt().store().setInt("Level", finalPage ? 25 : 4);
        s.rt().store().setString("Win", finalPage ? "Win" : "Comp");
        menuState(s.rt()).classicMode = false;
        s.load("LevelComplete");
        const std::string what = finalPage ? "final page" : "ordinary page";
        // The score lines are written on the board: never seen before it.
        const auto labelAlphas = [&s] {
            std::vector<float> out;
            for (const auto& l : s.rt().subsystem<fl::GuiLayer>()->gui().labels()) out.push_back(l.color.w);
            return out;
        };
        // The waits add up from the load: 12 frames here, then 7, then 9, which puts the side
        // button checks at frame 28. Changing one wait shifts each check after it.
        s.seconds(0.2);
        EXPECT_FLOAT_EQ(s.image("lcboard").color.w, 0) << what << ": the board waits 0.2 s";
        EXPECT_EQ(labelAlphas(), std::vector<float>(4, 0.0f)) << what;
        // Positions are fractions of the screen, so 1 is the right edge where this button waits
        // before it slides in.
        EXPECT_FLOAT_EQ(s.image("lcach").position.x, 1) << what;
        s.seconds(0.1 + 1.0 / 60);
        EXPECT_FLOAT_EQ(s.image("lcboard").color.w, 1) << what << ": faded in over 0.1 s";
        EXPECT_EQ(labelAlphas(), std::vector<float>(4, 1.0f)) << what;
        s.seconds(0.15);  // 0.47 s in: every side button has landed
        EXPECT_FLOAT_EQ(s.image("lcach").position.x, 0.83f) << what;
        EXPECT_FLOAT_EQ(s.image("lclead").position.x, 0.92f) << what;
        EXPECT_FLOAT_EQ(s.image("lcmore").position.x, 0.83f) << what;
        EXPECT_FLOAT_EQ(s.image("lcshare").position.x, 0.92f) << what;
        // Another 12 frames bring the page to frame 40, about 0.67 s, by which time the title and
        // the next button must be at rest.
        s.seconds(0.2);
        // Exactly one of the two titles moves to 0.43 and the other keeps its starting place at 1,
        // so both are checked on each page.
        if (finalPage) {
            EXPECT_FLOAT_EQ(s.image("lctitlewin").position.x, 0.43f);
            EXPECT_FLOAT_EQ(s.image("lctitlewin").position.y, 0.68f);
            EXPECT_FLOAT_EQ(s.image("lctitle").position.x, 1) << "the unused title stays on the right edge";
            EXPECT_GT(s.image("lcnext").position.x, 1) << "no next-level button on the final page";
        } else {
            EXPECT_FLOAT_EQ(s.image("lctitle").position.x, 0.43f);
            EXPECT_FLOAT_EQ(s.image("lctitlewin").position.x, 1);
            EXPECT_FLOAT_EQ(s.image("lcnext").position.x, 0.65f);
        }
    }
}

// The checks straddle the two delayed steps: frame 45 (0.75 s) is before the host call, frame 51
// (0.85 s) is after it, and frame 66 (1.1 s) is past the achievement check.
TEST(LevelComplete, HostCallAt08SecondsAndEachAchievementAnnouncedOnce) {
    Screens s;
    s.rt().store().setInt("Level", 4);
    menuState(s.rt()).classicMode = false;
    s.load("LevelComplete");
    s.seconds(0.75);
    EXPECT_EQ(s.hostCalls("GPLUS"), 0);
    s.seconds(0.1);
    EXPECT_EQ(s.hostCalls("GPLUS"), 1);
    s.seconds(0.25);  // the achievement check ran at 1 s
    EXPECT_TRUE(GSConfig::reached(s.rt().store(), 1));
    EXPECT_TRUE(GSConfig::reached(s.rt().store(), 2));
    EXPECT_FALSE(GSConfig::reached(s.rt().store(), 3));
    auto* toast = s.rt().findComponent<fl::ScreenText>("achtoasttext");
    ASSERT_NE(toast, nullptr);
    // Achievements reached together share one toast that gives their number: 1 and 2 are reached,
    // 3 is not, hence the 2.
    EXPECT_EQ(toast->text, "2 achievements unlocked!");
    // Reached before: no second announcement.
    EXPECT_TRUE(GSConfig::checkAchievments(s.rt().store()).empty());
}

// Next adds one to the saved level before the scene loads, so 24 gives 25, while 25 stays 25 and
// is played again. The mode decides the scene: classic level 6 goes to level 7 in classicmode, not
// InGame.
TEST(LevelComplete, NextLeadsToTheFollowingLevelAndStopsAt25) {
    struct Case {
        int level;
        bool classic;
        int next;
        const char* scene;
    };
    for (const Case c : {Case{3, false, 4, "InGame"}, Case{24, false, 25, "InGame"}, Case{25, false, 25, "InGame"},
                         Case{6, true, 7, "classicmode"}}) {
        Screens s;
        s.rt().store().setInt("Level", c.level);
        s.rt().store().setString("Win", "Comp");  // the button is on screen in every case here
        menuState(s.rt()).classicMode = c.classic;
        s.load("LevelComplete");
        // The press is aimed at the image's centre at that moment, so the button must have
        // finished sliding in. It has arrived by 0.67 s on an ordinary page.
        s.seconds(1);
        s.press("lcnext");
        EXPECT_EQ(s.rt().store().getInt("Level"), c.next) << "after level " << c.level;
        EXPECT_EQ(s.rt().loadedSceneName(), c.scene) << "after level " << c.level;
    }
}

// A house card shown during play waits for the break: it is not over the
// result page, it comes up when the player presses next, and the next
// level follows its close.
TEST(LevelComplete, AHeldHouseCardComesUpAtNextAndTheLevelFollowsItsClose) {
    // Order matters here: the provider is added before the request, the request gets a second to
    // load, and the card is asked for before the result page opens. That leaves a loaded card held
    // back when the page appears.
    Screens s;
    s.rt().addSubsystem(std::make_unique<ads::HouseAdProvider>(true));
    s.rt().store().setInt("Level", 4);
    s.rt().store().setInt("LevelsUnlocked", 5);
    s.rt().store().setString("Win", "Comp");
    menuState(s.rt()).classicMode = false;
    ads::request(s.rt());
    s.seconds(1);
    ads::showIfLoaded(s.rt());  // as a burst's check does
    s.load("LevelComplete");
    s.seconds(3);
    EXPECT_EQ(s.rt().find(ads::HouseAdCard::kObjectName), nullptr) << "never over the result page";
    // Next splits into two steps when a card is held. The saved level goes from 4 to 5 on this
    // press, but the scene changes only when the card closes, so the level is read again at the
    // end to catch a second increment.
    s.press("lcnext");
    ASSERT_NE(s.rt().find(ads::HouseAdCard::kObjectName), nullptr);
    EXPECT_EQ(s.rt().loadedSceneName(), "LevelComplete") << "the next level waits for the card";
    EXPECT_EQ(s.rt().store().getInt("Level"), 5);
    s.seconds(1.1);
    s.press(ads::HouseAdCard::kCloseName);
    EXPECT_EQ(s.rt().loadedSceneName(), "InGame");
    EXPECT_EQ(s.rt().store().getInt("Level"), 5) << "counted once";
}

// The button is asserted visible first because the press only needs the image to exist. A hidden
// button would otherwise look like a wrong destination.
TEST(LevelComplete, HomeLeadsToTheTitleMenu) {
    Screens s;
    s.rt().store().setInt("Level", 2);
    s.load("LevelComplete");
    s.seconds(0.5);
    ASSERT_TRUE(s.image("lchome").visible());
    s.press("lchome");
    EXPECT_EQ(s.rt().loadedSceneName(), "menunew");
}

}  // namespace
}  // namespace game::test
