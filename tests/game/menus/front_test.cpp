// The front: the title menu's entrance and presses, the level map's locks,
// panning and markers, the splash, the settings scene and the camera switch.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/MenuMusic.h"
#include "engine/camera/Camera.h"
#include "game/menus/LVMouseDetector.h"
#include "game/menus/LVScript.h"
#include "game/menus/MenuManager.h"
#include "game/state/Records.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/ScreenText.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/TestNames.h"
#include "game/state/MenuState.h"

namespace game::test {
namespace {

TEST(TitleMenu, EntranceArrivesInTwoWavesAndSettingsStays) {
    Screens s;
    s.load("menunew");
    // Both positions are taken before a frame has run, so they are the ones the scene was loaded
    // with.
    const fl::Vec3 settingsAt = s.rt().find("settings")->position();
    const float titleStart = s.rt().find("title")->position().x;
    s.seconds(0.09);
    EXPECT_FLOAT_EQ(s.rt().find("title")->position().x, titleStart) << "the title waits 0.1 s";
    s.seconds(0.15);  // 0.24 s: the first wave is in
    EXPECT_FLOAT_EQ(s.rt().find("title")->position().x, 11.89121f);
    EXPECT_FLOAT_EQ(s.rt().find("start")->position().x, 25.4353f);
    EXPECT_FLOAT_EQ(s.rt().find("classicmode")->position().x, 20.34493f);
    EXPECT_NE(s.rt().find("achive")->position().x, 12.14371f) << "the second wave starts at 0.3 s";
    // 0.44 s in all: the second wave, which began at 0.3 s, has arrived. The 0.45 s below bring it
    // to 0.89 s, by when the apple has dropped into place along y and the arrow has come in along
    // x.
    s.seconds(0.2);
    EXPECT_FLOAT_EQ(s.rt().find("achive")->position().x, 12.14371f);
    EXPECT_FLOAT_EQ(s.rt().find("mg")->position().x, 23.15742f);
    s.seconds(0.45);
    EXPECT_FLOAT_EQ(s.rt().find("apple")->position().y, 14.79378f);
    EXPECT_FLOAT_EQ(s.rt().find("arrow")->position().x, -2.671202f);
    EXPECT_EQ(s.rt().find("settings")->position(), settingsAt);
}

TEST(TitleMenu, PressesActOnTheNameTheRayHits) {
    struct Case {
        const char* object;
        const char* scene;  // "menunew": nothing happens
        bool classicBefore, classicAfter;
    };
    // "start" and "classicmode" begin with the flag opposite to what they must leave, so the write
    // shows. The other rows expect the flag unchanged, including "mg", which does change the
    // scene.
    for (const Case c : {Case{"start", "selectlevel_oro", true, false}, Case{"classicmode", "classicmode", false, true},
                         Case{"settings", "settingsnew", false, false}, Case{"achive", "menunew", true, true},
                         Case{"lb", "menunew", false, false}, Case{"mg", "chapters", true, true},
                         Case{"title", "menunew", true, true}, Case{"apple", "menunew", false, false},
                         Case{"quit", "menunew", false, false}}) {
        Screens s;
        menuState(s.rt()).classicMode = c.classicBefore;
        s.load("menunew");
        // Lets the entrance finish, so the objects stand still when pressed; the next test presses
        // one in motion.
        s.seconds(1);
        s.pressObject(c.object);
        EXPECT_EQ(s.rt().loadedSceneName(), c.scene) << c.object;
        EXPECT_EQ(menuState(s.rt()).classicMode, c.classicAfter) << c.object;
        EXPECT_EQ(s.rt().find("QuitPrompt") != nullptr, std::string(c.object) == "quit") << "quit asks first";
    }
}

TEST(TitleMenu, PlayPressedWhileItIsStillSlidingInOpensTheMap) {
    Screens s;
    s.load("menunew");
    // Inside the first wave, which begins at 0.1 s and is in by 0.24 s. The buttons must take
    // presses before they come to rest.
    s.seconds(0.18);
    ASSERT_NE(s.rt().find("start")->position().x, 25.4353f) << "still sliding";
    s.pressObject("start");
    EXPECT_EQ(s.rt().loadedSceneName(), "selectlevel_oro");
}

TEST(TitleMenu, OnlyTheNearestColliderAlongTheRayCounts) {
    Screens s;
    // Both colliders lie on the camera's axis, title at depth 5 in front of start at depth 9.
    // Title does nothing when pressed, so a ray that went on to start would show itself by loading
    // selectlevel_oro.
    s.t().writeScene("Stack", R"({"objects": [
        {"name": "Cam", "tag": "MainCamera", "components": [{"class": "Camera"}]},
        {"name": "Menu", "components": [{"class": "MenuPage"}]},
        {"name": "title", "position": [0, 0, 5], "components": [{"class": "Collider", "size": [2, 2, 0.5]}]},
        {"name": "start", "position": [0, 0, 9], "components": [{"class": "Collider", "size": [2, 2, 0.5]}]}]})");
    s.load("Stack");
    s.seconds(0.1);
    s.pressAt({640, 360});
    s.seconds(0.1);
    EXPECT_EQ(s.rt().loadedSceneName(), "Stack");
}

// One row of the lock table. The text in "what" labels the failures and also, through caseName,
// becomes the name of the test.
struct LockCase {
    const char* what;
    int saved;
    int savedAfter;
    int shownUpTo;     // lock1 ... lockN shown; -1: the scene's own states
    bool trophy;       // lock26
};

class LevelMapLocks : public ::testing::TestWithParam<LockCase> {};

TEST_P(LevelMapLocks, FollowTheUnlockedCount) {
    const LockCase& c = GetParam();
    Screens s;
    s.rt().store().setInt("LevelsUnlocked", c.saved);
    s.load("selectlevel_oro");
    s.seconds(1.0 / 60);
    EXPECT_EQ(s.rt().store().getInt("LevelsUnlocked"), c.savedAfter);
    // Despite the name, a lockN object is shown when its level is open: with 24 saved, lock1 to
    // lock24 show and lock25 stays hidden.
    for (int n = 1; n <= 25; ++n) {
        const bool shown = s.rt().find("lock" + std::to_string(n))->activeSelf();
        // For counts outside 0 to 25 the map leaves the locks alone, so what shows is the scene's
        // own hidden state.
        const bool expected = c.shownUpTo < 0 ? false : n <= c.shownUpTo;  // the scene authors them hidden
        EXPECT_EQ(shown, expected) << c.what << ": lock" << n;
    }
    EXPECT_EQ(s.rt().find("lock26")->activeSelf(), c.trophy) << c.what;
}

// Zero is raised to 1 and saved, so level 1 is open on a fresh store. 26 and -3 are neither
// corrected nor applied, which is why the trophy shows at 25 but not at 26.
INSTANTIATE_TEST_SUITE_P(Table, LevelMapLocks,
                         ::testing::Values(LockCase{"nothing saved", 0, 1, 1, false},
                                           LockCase{"one", 1, 1, 1, false}, LockCase{"24", 24, 24, 24, false},
                                           LockCase{"all 25", 25, 25, 25, true},
                                           LockCase{"26 after the last win", 26, 26, -1, false},
                                           LockCase{"negative", -3, -3, -1, false}),
                         [](const auto& i) { return fl::test::caseName(i.param.what); });

// Won, open and locked levels look different: a won marker is gold and
// shows its best win; an open one keeps its colour and shows none.
TEST(LevelMap, WonLevelsTurnGoldAndShowTheirBestWin) {
    Screens s;
    s.rt().store().setInt("LevelsUnlocked", 3);
    // The last two arguments are the arrows and the seconds that the marker shows: 1 and 7 read as
    // "1 arrow", singular, and "7 s".
    records::noteWin(s.rt().store(), 1, 1000, 1, 7);
    records::noteWin(s.rt().store(), 2, 2000, 3, 21);
    s.load("selectlevel_oro");
    s.seconds(1.0 / 60);
    const auto face = [&](int n) {
        return s.rt().find("lock" + std::to_string(n) + "/Icon" + std::to_string(n) + "/face")->getComponent<fl::MeshRenderer>()->color;
    };
    const auto best = [&](int n) -> std::string {
        fl::SceneObject* line = s.rt().find("lock" + std::to_string(n) + "/Icon" + std::to_string(n) + "/best");
        // A marker without a "best" line counts as an empty text, so a level not yet won passes
        // either way.
        return line ? line->getComponent<fl::WorldText>()->text : "";
    };
    EXPECT_EQ(best(1), "1 arrow \u00B7 7 s");
    EXPECT_EQ(best(2), "3 arrows \u00B7 21 s");
    EXPECT_EQ(best(3), "") << "open, not won";
    // The faces are compared with each other, not with a fixed colour, so the shade of gold may
    // change without breaking this.
    EXPECT_EQ(face(1), face(2));
    EXPECT_NE(face(1), face(3));
    EXPECT_FALSE(s.rt().find("lock4")->activeSelf()) << "locked: its stone shows";
}

TEST(LevelMap, ADragPansTwoHundredthsOfAUnitPerPixelThenGlidesWithinBounds) {
    Screens s;
    s.load("selectlevel_oro");
    s.seconds(1.0 / 60);
    fl::SceneObject& cam = *s.rt().find("Main Camera");
    cam.setPosition({5, cam.position().y, cam.position().z});
    fl::test::TestRuntime& t = s.t();
    ScriptedPointer pointer;
    t->setInput(&pointer);
    // Pointer events are keyed to absolute frame numbers, so each is counted from the present
    // frame: f + 1 is the next one to run.
    const uint64_t f = t->time().frameCount;
    pointer.add(f + 1, ScriptedPointer::Down, {400, 300});
    pointer.add(f + 2, ScriptedPointer::Move, {500, 300});
    pointer.add(f + 3, ScriptedPointer::Up, {500, 300});
    t.frames(1);
    EXPECT_FLOAT_EQ(cam.position().x, 5) << "the press itself moves nothing";
    t.frames(1);
    EXPECT_NEAR(cam.position().x, 3, 1e-4) << "100 pixels right: 2 units left";
    t.frames(1);
    // The glide starts from the last drag step and keeps 95 percent of it each frame: 2 x 0.95 =
    // 1.9, then 1.9 x 0.95 = 1.805.
    EXPECT_NEAR(cam.position().x, 3 - 1.9, 1e-4);
    t.frames(1);
    EXPECT_NEAR(cam.position().x, 3 - 1.9 - 1.805, 1e-4);
    // Left unbounded, the glide would add up to 1.9 / 0.05 = 38 units, so the lower bound has to
    // hold during the glide as well as the drag.
    t.frames(400);
    EXPECT_GE(cam.position().x, game::LVScript::kMinX);
    // A long drag the other way stops at the far bound.
    const uint64_t g = t->time().frameCount;
    pointer.add(g + 1, ScriptedPointer::Down, {1200, 300});
    // Eighty moves of 40 pixels are 3200 pixels, or 64 units to the right. No release follows, so
    // the camera must rest on the bound while the drag is still held.
    for (int i = 0; i < 80; ++i) pointer.add(g + 2 + i, ScriptedPointer::Move, {1200.0f - 40.0f * float(i + 1), 300});
    t.frames(90);
    EXPECT_FLOAT_EQ(cam.position().x, game::LVScript::kMaxX);
}

TEST(LevelMap, MarkersOpenTheirLevelsAndLockedOrHiddenOnesIgnorePresses) {
    {
        Screens s;
        s.rt().store().setInt("LevelsUnlocked", 25);
        s.load("selectlevel_oro");
        s.seconds(1.0 / 60);
        s.rt().find("Main Camera")->setPosition({6, 6, -13});  // Icon13 in view
        // Runs a frame with the camera in its new place before the press is aimed.
        s.seconds(1.0 / 60);
        s.pressObject("lock13/Icon13");
        // The marker hands its level to the play scene through the store.
        EXPECT_EQ(s.rt().store().getInt("Level"), 13);
        EXPECT_EQ(s.rt().loadedSceneName(), "InGame");
    }
    {
        Screens s;
        s.load("selectlevel_oro");  // only level 1 open
        s.seconds(1.0 / 60);
        s.pressAt({570, 281});  // where Icon2 stands, hidden with its lock
        EXPECT_EQ(s.rt().loadedSceneName(), "selectlevel_oro");
        EXPECT_FALSE(s.rt().find("Loading")->activeSelf()) << "a hidden marker shows no loading picture";
        // Marker 1 is visible and open, so setting the flag by hand tests the second guard alone:
        // a marker ignores presses when hidden and also when visible but locked.
        s.rt().findComponent<LVMouseDetector>("lock1/Icon1")->isLocked = true;
        s.pressObject("lock1/Icon1");
        EXPECT_EQ(s.rt().loadedSceneName(), "selectlevel_oro");
        EXPECT_FALSE(s.rt().find("Loading")->activeSelf()) << "nor does a locked one";
        s.pressObject("home");
        EXPECT_EQ(s.rt().loadedSceneName(), "menunew");
    }
}

TEST(Splash, FillsTheScreenAndGoesOnceTheStartCardIsLoaded) {
    Screens s;
    s.rt().setScreenSize(1000, 600);
    s.load("Boot");
    s.t().frames(1);
    // The keeper opened the start card at the end of the first frame.
    EXPECT_EQ(s.rt().loadedSceneName(), "Menu");
    // The splash is gone one frame after the scene change, while its parent AdKeeper has been
    // carried over into the new scene.
    s.t().frames(1);
    EXPECT_EQ(s.rt().find("AdKeeper/Splash"), nullptr);
    ASSERT_NE(s.rt().find("AdKeeper"), nullptr) << "the keeper itself stays";
}

TEST(Splash, StaysInAnyOtherScene) {
    Screens s;
    s.rt().setScreenSize(1000, 600);
    s.t().writeScene("Other", R"({"objects": [{"name": "Splash", "components": [
        {"class": "ScreenImage", "texture": "splash"}, {"class": "SplasLoading", "SplasScreen": "Splash"}]}]})");
    s.load("Other");
    s.seconds(0.5);
    ASSERT_NE(s.rt().find("Splash"), nullptr);
    // The image has no size of its own in this scene, so the full 1000 x 600 comes from the screen
    // size set above.
    const fl::Rect r = s.image("Splash").screenRect();
    EXPECT_EQ(r.width, 1000);
    EXPECT_EQ(r.height, 600);
}

// The menus' tune starts with the scene and loops; going from one menu to
// the next it carries on unbroken, and a play scene stops it.
TEST(MenuScenes, PlayTheMenuTuneAtOnceAndCarryItOnAcrossMenus) {
    // Looks the object up by name at each call, because a scene change may have removed it.
    // Looping is part of the test: a tune that played once would pass at first and fall silent
    // later.
    const auto playing = [](Screens& s) {
        auto* music = s.rt().findComponent<fl::AudioSource>(MenuMusic::kObjectName);
        return music && music->isPlaying() && music->loop && music->clip == "menuloop";
    };
    for (const char* scene : {"Boot", "Menu", "menunew", "selectlevel_oro", "settingsnew", "menupage", "chapters",
                              "upgrade", "LevelComplete"}) {
        // A new run for each scene, so each one has to start the tune itself instead of inheriting
        // it from the menu before.
        Screens s;
        s.rt().addSubsystem(std::make_unique<fl::audio::AudioSystem>(fl::audio::AudioConfig{}));
        s.load(scene);
        s.seconds(0.1);
        EXPECT_EQ(soundsSince(s.rt(), 0, "menuloop"), 1) << scene;
        EXPECT_TRUE(playing(s)) << scene;
        // The count covers the whole run, so a tune restarted during these nine seconds would read
        // 2.
        s.seconds(9);
        EXPECT_EQ(soundsSince(s.rt(), 0, "menuloop"), 1) << "one start, looping: " << scene;
        EXPECT_TRUE(playing(s)) << scene;
    }
    Screens s;
    s.rt().addSubsystem(std::make_unique<fl::audio::AudioSystem>(fl::audio::AudioConfig{}));
    s.load("menunew");
    s.seconds(1);
    s.load("selectlevel_oro");
    s.seconds(1);
    // One start over two menus: the second found the tune playing and left it alone.
    EXPECT_EQ(soundsSince(s.rt(), 0, "menuloop"), 1) << "carried on, not restarted";
    EXPECT_TRUE(playing(s));
    s.load("InGame");
    s.seconds(0.2);
    EXPECT_EQ(s.rt().find(MenuMusic::kObjectName), nullptr) << "play has its own music";
}

TEST(SettingsScene, SlidesInAndGoesHome) {
    Screens s;
    s.load("settingsnew");
    s.seconds(0.4);
    EXPECT_FLOAT_EQ(s.image("igm").position.x, 0.47f);
    EXPECT_FLOAT_EQ(s.image("settingstitle").position.x, 0.42f);
    EXPECT_FLOAT_EQ(s.image("home").position.x, 0.6f);
    EXPECT_FLOAT_EQ(s.image("soundoff").position.x, 0.69f);
    // One press on a fresh store ends on "Off", so the sound was on when the scene opened.
    s.press("soundoff");
    EXPECT_EQ(s.rt().store().getString("Sound"), "Off");
    EXPECT_EQ(s.rt().loadedSceneName(), "settingsnew") << "only home leaves";
    s.press("home");
    EXPECT_EQ(s.rt().loadedSceneName(), "menunew");
    // Its link into the 2D main menu.
    s.load("settingsnew");
    s.seconds(0.4);
    s.press("menupagelink");
    EXPECT_EQ(s.rt().loadedSceneName(), "menupage");
}

TEST(CameraSwitch, TwoPressesReturnToTheMainCamera) {
    Screens s;
    // The switch, known to scenes as "testing", sits on the same object as the main camera. It may
    // disable that camera's component but not the object, or the second press would not reach it.
    s.t().writeScene("Cams", R"({"objects": [
        {"name": "Main", "tag": "MainCamera", "components": [{"class": "Camera"}, {"class": "testing"}]},
        {"name": "Camera", "components": [{"class": "Camera"}]}]})");
    s.load("Cams");
    s.seconds(1.0 / 60);
    auto* main = s.rt().findComponent<fl::Camera>("Main");
    auto* other = s.rt().findComponent<fl::Camera>("Camera");
    EXPECT_TRUE(main->enabled());
    // Before any press, the first frame has already turned the second camera off, so exactly one
    // of the two is enabled at each step.
    EXPECT_FALSE(other->enabled());
    s.pressAt({10, 10});
    EXPECT_FALSE(main->enabled());
    EXPECT_TRUE(other->enabled());
    s.pressAt({10, 10});
    EXPECT_TRUE(main->enabled());
    EXPECT_FALSE(other->enabled());
}

}  // namespace
}  // namespace game::test
