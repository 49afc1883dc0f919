// The 2D main menu: its first-run sound, the lock table, the page changes
// and their timings, the dispatch (independent tests in a fixed order), the
// press feedback and the sound switch.
#include <gtest/gtest.h>

#include "game/menus/MenuManager.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/TestNames.h"
#include "game/state/MenuState.h"

namespace game::test {
namespace {

// Dereferences the lookup without a check, so the scene that holds MenuManager must be loaded
// before the first call; each test here loads "menupage" first.
MenuManager& menu(Screens& s) { return *s.rt().findComponent<MenuManager>("MenuManager"); }

// Presses at a point of the screen given in viewport units.
void pressViewport(Screens& s, float x, float y) {
    // Scaling by the runtime's own screen size keeps the press on the same spot of the layout
    // whatever the resolution.
    s.pressAt({x * static_cast<float>(s.rt().screenWidth()), y * static_cast<float>(s.rt().screenHeight())});
}

// Goes over the whole event log and not just the latest frame, so an expected 1 also rules out a
// matching event from before the press under test.
int count(Screens& s, const std::string& kind, const std::string& name) {
    int n = 0;
    for (const auto& e : s.rt().events().events())
        if (e.kind == kind && e.name == name) ++n;
    return n;
}

// The last volume event that carries a value wins. With none the result is -1, which matches
// neither 0 nor 1, so a page that never sets the volume fails both kinds of check.
double lastVolume(Screens& s) {
    double v = -1;
    for (const auto& e : s.rt().events().events())
        if (e.kind == "volume" && e.value) v = *e.value;
    return v;
}

TEST(MenuPage, AFreshStartTurnsSoundOnAndAPlayersOffSurvives) {
    {
        Screens s;
        s.load("menupage");
        s.seconds(0.1);
        EXPECT_EQ(s.rt().store().getString("Sound"), "On");
        EXPECT_EQ(s.rt().store().getInt("SoundP"), 1);
        EXPECT_EQ(lastVolume(s), 1);
    }
    {
        Screens s;
        // Stored before the load because the page acts on the saved sound as it starts. SoundP is
        // 1 as well, the value the first block shows a fresh start leaving behind, so this counts
        // as a later start and Off must hold.
        s.rt().store().setString("Sound", "Off");
        s.rt().store().setInt("SoundP", 1);
        s.load("menupage");
        s.seconds(0.1);
        EXPECT_EQ(s.rt().store().getString("Sound"), "Off");
        EXPECT_EQ(lastVolume(s), 0) << "the created hook's sound check";
    }
}

// One row of the lock table: the count saved before the load, the count expected after it, and the
// first button that shows the lock. Nothing saved, for example, becomes 1, so button 1 is open and
// 2 to 10 are locked.
struct Locks {
    // Used in the failure message and, through caseName, as the test's name, so each row needs a
    // different text.
    const char* what;
    int saved;
    int savedAfter;
    int firstLocked;  // 11: none
};

class MenuPageLocks : public ::testing::TestWithParam<Locks> {};

TEST_P(MenuPageLocks, LockTheButtonsAboveTheUnlockedCount) {
    const Locks& c = GetParam();
    Screens s;
    s.rt().store().setInt("LevelsUnlocked", c.saved);
    s.load("menupage");
    s.seconds(0.05);
    EXPECT_EQ(s.rt().store().getInt("LevelsUnlocked"), c.savedAfter);
    const MenuManager& m = menu(s);
    for (int level = 1; level <= 10; ++level) {
        const bool locked = m.levelButtons[level - 1]->texture == m.lockTexture;
        // Compares both ways, so an open button that should be locked fails just as a locked one
        // that should be open. With firstLocked 11, no level up to 10 reaches it and all ten must
        // be open.
        EXPECT_EQ(locked, level >= c.firstLocked) << c.what << ": button " << level;
    }
}

// The rows sit at the edges: only 0 is rewritten, 9 leaves just the last button locked, and 10, 25
// and -2 are kept as saved with no locks at all.
INSTANTIATE_TEST_SUITE_P(Table, MenuPageLocks,
                         ::testing::Values(Locks{"nothing saved", 0, 1, 2}, Locks{"nine", 9, 9, 10},
                                           Locks{"ten", 10, 10, 11}, Locks{"twenty five", 25, 25, 11},
                                           Locks{"negative", -2, -2, 11}),
                         [](const auto& i) { return fl::test::caseName(i.param.what); });

TEST(MenuPage, PlayHidesTheMainPageAndShowsTheLevelsHalfASecondLater) {
    Screens s;
    // Set to true first, so that the false after the press can only come from Play clearing it.
    menuState(s.rt()).classicMode = true;
    s.load("menupage");
    s.seconds(1);
    MenuManager& m = menu(s);
    EXPECT_FLOAT_EQ(m.playGui->position.x, 0.36f);
    s.press("mp_playGui");
    EXPECT_FALSE(menuState(s.rt()).classicMode);
    EXPECT_EQ(m.currentClickBtn.get(), m.playGui.get()) << "the press feedback remembers it";
    EXPECT_EQ(count(s, "sound", "Click"), 1);
    s.seconds(0.5);
    EXPECT_FLOAT_EQ(m.levelButtons[0]->position.x, 1) << "the level page waits 0.5 s";
    s.seconds(0.4);
    EXPECT_FLOAT_EQ(m.playGui->position.x, 1.5f) << "the main page is gone";
    // Taken from the manager's remembered position, since the button itself has already left the
    // screen and can no longer give its rest height.
    const float classicY = m.play_classicpos.y;
    EXPECT_LT(m.play_classic->position.y, 0) << "classic mode's button goes with the main page";
    for (int i = 0; i < 10; ++i) {
        // Two rows of five share these columns: button 8 has i = 7, and 7 % 5 = 2 gives 0.41.
        const float column[5] = {0.02f, 0.22f, 0.41f, 0.61f, 0.81f};
        EXPECT_FLOAT_EQ(m.levelButtons[i]->position.x, column[i % 5]) << "button " << i + 1;
    }
    EXPECT_FLOAT_EQ(m.levelSelGui->position.y, 0.68f);
    // Home: the page leaves the way it came and the main page returns.
    s.press("mp_homeSlGui");
    s.seconds(0.7);
    // The rows part to opposite sides: button 1 of the upper five waits at 1, button 6 of the
    // lower five at -1.
    EXPECT_FLOAT_EQ(m.levelButtons[0]->position.x, 1);
    EXPECT_FLOAT_EQ(m.levelButtons[5]->position.x, -1);
    EXPECT_FLOAT_EQ(m.playGui->position.x, 0.36f);
    EXPECT_FLOAT_EQ(m.play_classic->position.y, classicY) << "and comes back with it";
}

TEST(MenuPage, PlayPressedTwiceBeforeTheLevelsArriveStillEndsShown) {
    Screens s;
    s.load("menupage");
    s.seconds(1);
    s.press("mp_playGui");
    // The second press falls within the 0.5 s wait, so the change to the level page is asked for
    // twice; the last button must still come to rest in its column.
    s.press("mp_playGui");
    s.seconds(1.5);
    EXPECT_FLOAT_EQ(menu(s).levelButtons[9]->position.x, 0.81f);
}

TEST(MenuPage, SettingsComesInAfterPointFourSecondsAndTheSwitchTogglesTwice) {
    Screens s;
    // With SoundP at 1 the saved Off outlives the load, so the first press on the switch has to
    // turn the sound on.
    s.rt().store().setInt("SoundP", 1);
    s.rt().store().setString("Sound", "Off");
    s.load("menupage");
    s.seconds(1);
    MenuManager& m = menu(s);
    s.press("mp_settGui");
    s.seconds(0.45);
    EXPECT_FLOAT_EQ(m.soundP->position.y, -1) << "the page waits 0.4 s";
    s.seconds(0.5);
    EXPECT_FLOAT_EQ(m.soundP->position.y, 0.015f);
    EXPECT_FLOAT_EQ(m.boardGui->color.w, 1);
    s.press("mp_soundP");
    EXPECT_EQ(s.rt().store().getString("Sound"), "On");
    EXPECT_EQ(lastVolume(s), 1);
    EXPECT_EQ(m.soundP->texture, m.soundOnGui->texture);
    s.press("mp_soundP");
    EXPECT_EQ(s.rt().store().getString("Sound"), "Off");
    EXPECT_EQ(lastVolume(s), 0);
    EXPECT_EQ(m.soundP->texture, m.soundOffGui->texture);
    s.press("mp_homeStGui");
    s.seconds(0.9);
    EXPECT_FLOAT_EQ(m.soundP->position.y, -1);
    EXPECT_FLOAT_EQ(m.boardGui->color.w, 0);
    EXPECT_FLOAT_EQ(m.settGui->position.y, 0.77f);
}

// Classic mode's button belongs to the main page: on the level page a press
// where it used to stand reaches the level button there alone.
TEST(MenuPage, OnTheLevelPageAPressReachesTheLevelButtonNotClassicMode) {
    Screens s;
    s.rt().store().setInt("LevelsUnlocked", 1);
    s.load("menupage");
    s.seconds(1);
    s.press("mp_playGui");
    s.seconds(1);
    // Cleared again just before the press, so the check below speaks for this press alone.
    menuState(s.rt()).classicMode = false;
    // Where the classic button (0.6, 0.3) stood over level 9's (0.61, 0.2).
    pressViewport(s, 0.66f, 0.35f);
    EXPECT_FALSE(menuState(s.rt()).classicMode) << "the classic button is off this page";
    // Level 9 is index 8, and 8 % 5 = 3 puts it in the 0.61 column, under the pressed point.
    EXPECT_EQ(s.rt().store().getInt("Level"), 9) << "level 9's button took the press";
    EXPECT_EQ(s.rt().loadedSceneName(), "InGame");
}

TEST(MenuPage, AReleaseRetintsTheLastPressedButtonButNotInThePressFrame) {
    Screens s;
    s.load("menupage");
    s.seconds(1);
    MenuManager& m = menu(s);
    s.press("mp_achGui");  // click sound only, no feedback
    EXPECT_EQ(count(s, "sound", "Click"), 1);
    // Nothing is remembered yet, so the tint checked next comes from the settings press alone.
    EXPECT_EQ(m.currentClickBtn.get(), nullptr);
    s.press("mp_settGui");  // down, then up a frame later
    EXPECT_EQ(m.settGui->color, m.defaultColor) << "the release gave it its rest tint back";
    // Down and up in one frame: the release test ran first, so the tint stays.
    ScriptedPointer same;
    // Takes the place of the fixture's own pointer from here on. The runtime is handed the address
    // of a local, so no frame may run once it goes out of scope.
    s.rt().setInput(&same);
    const fl::Rect r = m.settGui->screenRect();
    // Both events are booked for the coming frame; the current count belongs to a frame that has
    // already run.
    const uint64_t next = s.rt().time().frameCount + 1;
    same.add(next, ScriptedPointer::Down, {r.x + r.width / 2, r.y + r.height / 2});
    same.add(next, ScriptedPointer::Up, {r.x + r.width / 2, r.y + r.height / 2});
    // Runs a single frame at 60 per second, the one that holds both the press and the release.
    s.seconds(1.0 / 60);
    EXPECT_EQ(m.settGui->color, m.clickColor);
}

}  // namespace
}  // namespace game::test
