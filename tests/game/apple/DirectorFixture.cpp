/*
 * Sets up a small scene around the level director, with the objects it refers to, so tests can
 * start a level, tap its screen images and count logged events. start() writes the mode and level
 * first, then loads the scene and runs one frame. tap() only queues a touch at an image's centre;
 * poll() turns each queued touch into a press and a release on successive polls, so frames must
 * run before a tap has any effect.
 */
#include "tests/game/apple/DirectorFixture.h"

#include "engine/tween/Tween.h"
#include "engine/ui/ScreenImage.h"
#include "game/apple/GameManager.h"
#include "game/menus/MenuManager.h"
#include "game/shooting/GameController.h"
#include "game/state/MenuState.h"
#include "game/state/ShotState.h"

namespace game::test {

// A pending release comes before the next queued tap, and the early return keeps the two in
// separate polls. Two taps therefore take four polls.
void Taps::poll(uint64_t, fl::Pointer& p) {
    if (down_) {
        p.wentUp = true;
        p.held = false;
        down_ = false;
        return;
    }
    if (queue_.empty()) return;
    p.position = queue_.front();
    queue_.pop_front();
    p.wentDown = true;
    p.held = true;
    down_ = true;
}

namespace {
// The object names must match the references in GameManager's fields at the end of the scene, so
// rename both together.
const char* kScene = R"({"objects": [
  {"name": "Theme1"}, {"name": "Theme2"},
  {"name": "Level1", "children": [{"name": "Spot1"}]},
  {"name": "Level2"}, {"name": "Level3"},
  {"name": "Player", "tag": "main", "position": [0, 0, 0]},
  {"name": "HeadApple", "position": [20, 1.9, 0]},
  {"name": "PauseButton", "components": [{"class": "ScreenImage", "position": [0.9, 0.9, 0], "inset": [0, 0, 64, 64]}]},
  {"name": "helppopup", "components": [{"class": "ScreenImage", "position": [0.2, 0.2, 5], "inset": [0, 0, 600, 400]}]},
  {"name": "arrowhint", "active": false, "components": [{"class": "ScreenImage", "inset": [0, 0, 236, 106]}]},
  {"name": "LevelFailed", "active": false},
  {"name": "PausePopUp", "active": false, "components": [{"class": "PausePopUp", "playGui": "ppplay"}],
   "children": [{"name": "ppplay", "components": [{"class": "ScreenImage", "position": [0.4, 0.4, 21]}]}]},
  {"name": "Nextlevel", "components": [{"class": "ScreenImage", "position": [1.2, 0.1, 1], "inset": [0, 0, 181, 41]}]},
  {"name": "Distance", "components": [{"class": "ScreenText", "text": "Distance:10F"}]},
  {"name": "DistanceAnim", "components": [{"class": "ScreenText", "text": ""}]},
  {"name": "GameManager", "tag": "GameManager", "components": [{"class": "GameManager",
    "headApple": "HeadApple", "lv": ["/Level1", "/Level2", "/Level3"], "pauseGui": "PauseButton",
    "noOfArrow": "arrowhint", "helppop": "helppopup", "theme1": "Theme1", "theme2": "Theme2",
    "levelFail": "LevelFailed", "pauseObj": "PausePopUp"}]}
]})";
}  // namespace

void DirectorTest::SetUp() {
    t->addSubsystem(std::make_unique<fl::tween::TweenSystem>());
    t->setInput(&taps);
    // Image positions are fractions of this size, so it decides where tap() lands.
    t->setScreenSize(1280, 720);
    shotState(t.rt()).gamePaused = false;
    shotState(t.rt()).bowStrength = 4000;
    t->time().timeScale = 1;
}

void DirectorTest::TearDown() { menuState(t.rt()).classicMode = false; }

void DirectorTest::start(int level, bool classic) {
    // Mode and level are set before the load, so they are in place when the scene's components
    // start.
    menuState(t.rt()).classicMode = classic;
    t->store().setInt("Level", level);
    t.loadScene(kScene);
    t.frames(1);
}

void DirectorTest::tap(const char* imageObject) {
    fl::SceneObject* o = t->find(imageObject);
    ASSERT_TRUE(o) << imageObject;
    auto* img = o->getComponent<fl::ScreenImage>();
    ASSERT_TRUE(img) << imageObject;
    // For PauseButton the rectangle starts at (1152, 648) and is 64 wide and high, so the touch
    // lands at (1184, 680).
    const fl::Rect r = img->screenRect();
    taps.tapAt({r.x + r.width / 2, r.y + r.height / 2});
}

int DirectorTest::count(const std::string& kind, const std::string& name) {
    int n = 0;
    for (const auto& e : t.rt().events().events())
        if (e.kind == kind && e.name == name) ++n;
    return n;
}

}  // namespace game::test
