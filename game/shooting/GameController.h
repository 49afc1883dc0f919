#pragma once
// The shooting controller of every play scene: draw by touching, aim by
// dragging, loose on release, nock the next arrow, count the budget and the
// countdown, and hold play while paused or while the first-level help shows.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"
#include "game/shooting/FlightPath.h"
#include "game/state/LevelState.h"
#include "game/state/MenuState.h"
#include "game/state/RangeState.h"
#include "game/state/ShotState.h"

namespace fl::anim {
class AnimStateMachine;
}

namespace game {

class soundcontroller;
class soundcontrollerBG;

class GameController : public fl::Component {
public:
    // Its run state (the shot, the level, the range's counts) is in
    // game/state/, bound here under "GameController.*".

    // Scene-set fields.
    fl::Handle<fl::SceneObject> mainAim;
    float valSign = 1;

    // Own state.
    bool arrowReady = true;
    bool levelFail = false;
    bool scroller = false;
    fl::Vec3 init{0, 0, 0};
    fl::Vec3 diff{0, 0, 0};
    fl::Vec3 finalpos{0, 0, 0};
    fl::Vec3 cameraPos{0, 0, 0};
    fl::Handle<fl::SceneObject> targetObject;
    fl::Handle<fl::anim::AnimStateMachine> handAnim;
    int32_t readyArrowHash = 0;
    int32_t handdownHash = 0;
    fl::Handle<soundcontroller> sc;
    fl::Handle<soundcontrollerBG> bgs;
    fl::Handle<fl::ScreenImage> pauseButton, timebackground, arrowcountimg;
    fl::Handle<fl::ScreenText> timertext, arrowcount;
    fl::Handle<fl::SceneObject> nextBtn;
    fl::Handle<fl::ScreenImage> pauseScreenBg, closebtn, homebtn, resetbtn, moregamesbtn, helppopup;

    static void bind(fl::ClassBinder<GameController>& c);
    void started() override;
    void update() override;

    void directionController();
    void throwArrow();
    void PointArrowDirection();
    void resetCamera();
    void CheckLevelFail();
    // The win sting; the level's music and the countdown beep stop.
    void playWinSounds();
    void lf();
    void displayTime();
    // Known to scenes and messages as "checklevelfail": it ends a bonus level.
    void finishBonusLevel();
    void hidePauseScreen();
    fl::Routine bowswitcher();

    // The bow is held drawn (or coming to full draw) with an arrow on it.
    bool drawing() const { return scroller && arrowReady && !levelFail; }
    // How far the draw has come: 0 undrawn, 1 at full draw (a release then looses).
    float drawProgress() const;
    // The arrow a release now would loose: from the nocked arrow toward the target point.
    std::optional<Launch> launch() const;

    // Whether the countdown runs in this scene (numbered levels only).
    bool countdownRuns() const { return countdown_; }
    // The first-level help closed in this frame (its tap is spent on that).
    bool helpClosedThisFrame() const;

private:
    void pausedStep();
    void layOutHud();
    void lookAtAim();
    void loseLevel(Loss why);
    void keepMissedArrow(const fl::SceneObject& shot);
    std::string arrowCountText() const;
    bool handInState(int32_t hash) const;
    void setHand(const char* parameter, bool value);
    int wholeSecondsNow() const;

    bool countdown_ = false;
    int32_t drawingHash_ = 0;
    uint64_t helpClosedFrame_ = 0;
    double playedSeconds_ = 0;  // scaled time played since start or help close

    // The run state this class reads and writes.
    LevelState& levelRun() { return levelState(runtime()); }
    MenuState& menuRun() { return menuState(runtime()); }
    RangeState& rangeRun() { return rangeState(runtime()); }
    ShotState& shotRun() { return shotState(runtime()); }
};

}  // namespace game
