/*
 * Runs the shooting of a level: a press starts the draw, dragging moves the aim, and a release
 * looses an arrow if the hand has reached its ready state. An unpaused frame handles input,
 * nocking, the turning of arrows, the clock and the bonus finish, in that order; a paused one only
 * looks for a press that ends the pause. Most of what it works on is shared shot, level, range and
 * menu state, so a change to that state here reaches other components. Losing takes two steps:
 * loseLevel stops play at once, and lf tells the director after a delay.
 */
#include "game/shooting/GameController.h"

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/anim/AnimStateMachine.h"
#include "engine/anim/StringHash.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "engine/camera/Camera.h"
#include "game/state/DirectorMessages.h"
#include "game/audio/beepcontrol.h"
#include "game/audio/soundcontroller.h"
#include "game/audio/soundcontrollerBG.h"
#include "game/shooting/BowSwitcher.h"
#include "game/shooting/LiveArrows.h"
#include "game/state/LevelTable.h"
#include "game/state/SavedKeys.h"
#include "game/ui/SafeArea.h"
#include "game/state/LevelState.h"
#include "game/state/MenuState.h"
#include "game/state/RangeState.h"
#include "game/state/ShotState.h"

namespace game {

namespace {
// Counted in unpaused frames, not seconds. throwArrow takes one off in the very frame of the shot,
// leaving 149, so the next arrow is nocked 149 frames later unless a press cuts the wait short.
constexpr int kNockWaitFrames = 150;
constexpr float kDragToWorld = 0.005f;  // 100 pixels of drag: 0.5 units
// Applied per frame whatever the frame time: after 10 frames 0.9^10, about 35% of the way, is
// left.
constexpr float kAimSmoothing = 0.1f;   // share of the remaining way per frame
constexpr double kFailCheckDelay = 2.5;
constexpr float kArrowMass = 1;  // the shot arrow's body (templates/arr.json)
constexpr const char* kKeptArrow = "arrMe";  // a loose arrow nothing scores
constexpr double kLevelFailDelay = 1.5;
// invoke and startRoutine are given these names instead of the methods, so each must match an op
// registered in bind.
const fl::OpName kBowSwitcher{"bowswitcher"};
const fl::OpName kCheckLevelFail{"CheckLevelFail"};
const fl::OpName kLf{"lf"};

// Screen-fraction sizing: both sides follow the screen width (square stays square).
void sizeByWidth(fl::ScreenImage* img, float a, float b, int w) {
    if (!img) return;
    // With a width of 1000, the help popup's 0.6 and 0.4 give sides of 600 and 400 pixels,
    // whatever the screen's height.
    img->inset = {0, 0, a * static_cast<float>(w), b * static_cast<float>(w)};
}
constexpr float kSmallestHudIcon = 44;  // pixels: still a target for a finger or a mouse

// Rounding up keeps a small positive size from becoming a font of 0: 0.32 of a 72 pixel board is
// 23.04 and gives 24.
int32_t fontFraction(float f, int size) { return static_cast<int32_t>(std::ceil(f * static_cast<float>(size))); }

// Where a screen element stands: its image's viewport position, else its object's.
float viewportX(const fl::SceneObject& o) {
    if (auto* img = o.getComponent<fl::ScreenImage>()) return img->position.x;
    return o.position().x;
}
}  // namespace

void GameController::bind(fl::ClassBinder<GameController>& c) {
    // Starts before the level director: its help pause must survive our reset.
    c.order(-100);
    c.field("mainAim", &GameController::mainAim);
    c.field("valSign", &GameController::valSign);
    c.op("directionController", &GameController::directionController);
    c.op("throwArrow", &GameController::throwArrow);
    c.op("PointArrowDirection", &GameController::PointArrowDirection);
    c.op("resetCamera", &GameController::resetCamera);
    c.op("CheckLevelFail", &GameController::CheckLevelFail);
    c.op("lf", &GameController::lf);
    c.op("displayTime", &GameController::displayTime);
    // Only letter case separates this name from CheckLevelFail, which runs a different method.
    c.op("checklevelfail", &GameController::finishBonusLevel);
    c.op("hidePauseScreen", &GameController::hidePauseScreen);
    c.op("bowswitcher", &GameController::bowswitcher);
    c.state("gamePaused", &ShotState::gamePaused);
    c.state("bowStrength", &ShotState::bowStrength);
    c.state("totalArrows", &ShotState::totalArrows);
    c.state("time_to_complete", &LevelState::time_to_complete);
    c.state("Arrows", &ShotState::Arrows);
    c.state("arrow", &ShotState::arrow);
    c.state("shootArrow", &ShotState::shootArrow);
    c.state("nextCounter", &ShotState::nextCounter);
    c.state("bowArr", &ShotState::bowArr);
    c.state("currentLevel", &LevelState::currentLevel);
    c.state("leveltoload", &LevelState::leveltoload);
    c.state("timer", &LevelState::timer);
    c.state("startTime", &LevelState::startTime);
    c.state("revtime", &LevelState::revtime);
    c.state("num_targets", &RangeState::num_targets);
    c.state("num_jars", &RangeState::num_jars);
    c.state("num_targets_score", &RangeState::num_targets_score);
    c.state("LEVELCOMPLETE", &LevelState::LEVELCOMPLETE);
    c.state("bonuslevel", &LevelState::bonuslevel);
    c.state("helprun", &LevelState::helprun);
    c.state("obj", &ShotState::controller);
}

bool GameController::helpClosedThisFrame() const {
    // A stored frame of 0 counts as help not closed, so frame 0 itself can't match.
    return helpClosedFrame_ != 0 && helpClosedFrame_ == runtime().time().frameCount;
}

int GameController::wholeSecondsNow() const { return static_cast<int>(std::floor(runtime().time().time)); }

void GameController::started() {
    fl::Runtime& rt = runtime();
    shotRun().controller = this;
    sc = rt.findComponent<soundcontroller>("soundclipps");
    bgs = rt.findComponent<soundcontrollerBG>("soundbg");

    // The shared run state is reset before the level's rules are read: bonuslevel is cleared here
    // and may be set again from them below.
    levelRun().bonuslevel = false;
    levelRun().decided = false;
    levelRun().loss = Loss::None;
    levelRun().timer = 0;
    playedSeconds_ = 0;
    levelRun().currentLevel = rt.store().getInt(saved::kLevel);
    levelRun().leveltoload = levelRun().currentLevel;
    if (bgs) bgs->playBGSound();

    shotRun().gamePaused = false;
    levelRun().LEVELCOMPLETE = false;
    rangeRun().num_targets = rangeRun().num_targets_score = rangeRun().num_jars = 0;

    // A level without rules leaves totalArrows and time_to_complete as they were and gets no
    // countdown.
    const auto rules = levelRules(levelRun().currentLevel);
    if (rules) {
        shotRun().totalArrows = rules->arrows;
        levelRun().time_to_complete = rules->seconds;
        levelRun().bonuslevel = rules->bonus;
    }
    // Classic mode's budget is the director's to set (GameManager::ClassicMode), once.
    // The countdown belongs to the numbered levels.
    countdown_ = rules.has_value() && !menuRun().classicMode;
    // The 0 does not lose a level that has no countdown, because displayTime returns before it
    // tests revtime.
    levelRun().revtime = countdown_ ? levelRun().time_to_complete : 0;

    startRoutine(kBowSwitcher);
    levelRun().startTime = wholeSecondsNow();
    rt.pointer().multiTouch = false;

    // The aim eases toward finalpos, so starting both at the same place keeps it from drifting
    // before the first drag.
    if (mainAim) finalpos = mainAim->position();
    shotRun().arrow = rt.find("arr");
    targetObject = rt.find("targetPoint");
    // throwArrow puts the camera back here each time it nocks an arrow; resetCamera takes a new
    // place.
    if (auto* cam = fl::Camera::main(rt)) cameraPos = cam->object().position();

    shotRun().bowArr = rt.find("bowarrow1");
    handAnim = shotRun().bowArr ? fl::Handle<fl::anim::AnimStateMachine>(shotRun().bowArr->getComponent<fl::anim::AnimStateMachine>())
                      : fl::Handle<fl::anim::AnimStateMachine>();
    // Compared with the animator's current state on layer 0. A release looses an arrow only in the
    // first of these states, and a press cuts the nocking wait short only in the second.
    readyArrowHash = fl::anim::stringToHash("Base Layer.bowShaking");
    handdownHash = fl::anim::stringToHash("Base Layer.handDownAnim");
    drawingHash_ = fl::anim::stringToHash("Base Layer.drawing");

    pauseButton = rt.findComponent<fl::ScreenImage>("PauseButton");
    timebackground = rt.findComponent<fl::ScreenImage>("timebg");
    timertext = rt.findComponent<fl::ScreenText>("TimerText");
    arrowcountimg = rt.findComponent<fl::ScreenImage>("arrowcountimg");
    arrowcount = rt.findComponent<fl::ScreenText>("arrowcount");
    helppopup = rt.findComponent<fl::ScreenImage>("helppopup");
    pauseScreenBg = rt.findComponent<fl::ScreenImage>("PauseBg");
    closebtn = rt.findComponent<fl::ScreenImage>("closebtn");
    homebtn = rt.findComponent<fl::ScreenImage>("homebtn");
    resetbtn = rt.findComponent<fl::ScreenImage>("resetbtn");
    moregamesbtn = rt.findComponent<fl::ScreenImage>("moregamesbtn");
    layOutHud();

    if (levelRun().bonuslevel) lookAtAim();
    if (levelRun().currentLevel == 1 && !levelRun().helprun) {
        lookAtAim();
        if (helppopup) {
            sizeByWidth(helppopup.get(), 0.6f, 0.4f, rt.screenWidth());
            helppopup->position = {0.19f, 0.16f, 10};
        }
    } else {
        shotRun().gamePaused = false;
    }
    if (fl::SceneObject* next = rt.find("Nextlevel")) nextBtn = next;
}

void GameController::layOutHud() {
    fl::Runtime& rt = runtime();
    const int w = rt.screenWidth(), h = rt.screenHeight();
    // Sized as fractions of the screen width (of a 16:9 screen at most, so
    // nothing outgrows the top edge of a wide one) and held in the corners,
    // wholly inside the screen, with the shotRun().arrow count beside its icon.
    const float u = safe_area::hudWidth(w, h);
    // A HUD width of 1280 gives icons of 64 pixels; at 600 the fraction gives only 30, so the
    // least size of 44 is used.
    const float icon = std::max(0.05f * u, kSmallestHudIcon);
    const float margin = std::max(0.01f * u, 6.0f);
    if (pauseButton) safe_area::anchor(*pauseButton, icon, icon, 1, 1, margin, w, h);
    if (timebackground) {
        // The levelRun().timer board hangs from the top edge, centred.
        safe_area::anchor(*timebackground, 0.15f * u, 0.1f * u, 0.5f, 1, 0, w, h);
        if (timertext) {
            // Read after the board is anchored, since the text is placed from the board's final
            // rectangle.
            const fl::Rect r = timebackground->screenRect(w, h);
            // Centred on the board's right part, clear of its clock.
            timertext->anchor = fl::TextAnchor::Center;
            timertext->position = {(r.x + 0.64f * r.width) / static_cast<float>(w),
                                   (r.y + 0.45f * r.height) / static_cast<float>(h), 0};
            timertext->fontSize = fontFraction(0.32f, static_cast<int>(r.height));
        }
    } else if (timertext) {
        timertext->position = {0.465f, 0.895f, 0};
        timertext->fontSize = fontFraction(0.05f, h);
    }
    if (arrowcountimg) safe_area::anchor(*arrowcountimg, icon, icon, 0, 1, margin, w, h);
    if (arrowcount) {
        // Without the icon the count is placed as if one stood in the top left corner. The y axis
        // runs upward, so the top is the height less margin and icon.
        const fl::Rect r = arrowcountimg ? arrowcountimg->screenRect(w, h)
                                         : fl::Rect{margin, static_cast<float>(h) - margin - icon, icon, icon};
        arrowcount->position = {(r.x + r.width * 1.12f) / static_cast<float>(w),
                                (r.y + r.height * 0.5f) / static_cast<float>(h), 0.5f};
        // The larger of the two wins: on a 720 pixel high screen with a 44 pixel icon they are 29
        // and 25, so 29.
        arrowcount->fontSize = std::max(fontFraction(0.04f, h), fontFraction(0.55f, static_cast<int>(icon)));
        arrowcount->text = arrowCountText();
    }
    // The pause screen is laid out in place and kept hidden.
    struct Place {
        fl::ScreenImage* img;
        float a, b;
        bool square;
        fl::Vec3 at;
    } places[] = {
        {pauseScreenBg.get(), 0.7f, 0.7f, false, {0.16f, 0.15f, 2}},
        {closebtn.get(), 0.1f, 0.1f, true, {0.75f, 0.7f, 3}},
        {homebtn.get(), 0.12f, 0.12f, true, {0.29f, 0.35f, 3}},
        {resetbtn.get(), 0.12f, 0.12f, true, {0.455f, 0.35f, 3}},
        {moregamesbtn.get(), 0.12f, 0.12f, true, {0.62f, 0.35f, 3}},
    };
    for (auto& p : places) {
        if (!p.img) continue;
        // Square buttons take both sides from the width; the background takes its second side from
        // the height. At 1280 by 720 that is 128 by 128 for closebtn and 896 by 504 for the
        // background.
        p.img->inset = {0, 0, p.a * static_cast<float>(w), p.b * static_cast<float>(p.square ? w : h)};
        p.img->position = p.at;
        p.img->object().setActive(false);
    }
}

void GameController::lookAtAim() {
    fl::Camera* cam = fl::Camera::main(runtime());
    if (cam && mainAim) cam->object().lookAt(mainAim->position());
}

float GameController::drawProgress() const {
    // Full draw is a state of its own, so it reports 1 outright. The drawing state reports its
    // animation time held to 0..1, and other states report 0, even with the draw begun.
    if (!drawing() || !handAnim) return 0;
    if (handInState(readyArrowHash)) return 1;
    if (handAnim->currentStateHash(0) == drawingHash_) return std::clamp(handAnim->normalizedTime(), 0.0f, 1.0f);
    return 0;
}

std::optional<Launch> GameController::launch() const {
    const ShotState& shot = shotState(runtime());
    if (!shot.arrow || !targetObject) return std::nullopt;
    const fl::Vec3 from = shot.arrow->position(), towards = targetObject->position() - from;
    // Two points this close give no direction, and normalizing the difference would divide by
    // almost zero.
    if (glm::length(towards) < 1e-6f) return std::nullopt;
    // The shot itself uses only place, direction and force. The mass serves predictFlight, which
    // divides by it, so it has to agree with the arrow's real body for the two flights to match.
    return Launch{from, glm::normalize(towards), static_cast<float>(shot.bowStrength), kArrowMass};
}

bool GameController::handInState(int32_t hash) const {
    return handAnim && handAnim->currentStateHash(0) == hash;
}

void GameController::setHand(const char* parameter, bool value) {
    if (handAnim) handAnim->setBool(parameter, value);
}

void GameController::update() {
    // A time scale of 0 counts as paused too. Input comes before nocking, so a press that zeroes
    // nextCounter gets its arrow in the same frame.
    if (!shotRun().gamePaused && runtime().time().timeScale > 0) {
        directionController();
        throwArrow();
        PointArrowDirection();
        displayTime();
        finishBonusLevel();
    } else {
        pausedStep();
    }
}

void GameController::directionController() {
    fl::Runtime& rt = runtime();
    const fl::Pointer& p = rt.pointer();
    // Cuts the nocking wait short while the hand is going down. With no arrow ready, the return
    // below keeps the same press from also starting a draw.
    if (p.wentDown && handInState(handdownHash)) shotRun().nextCounter = 0;
    // This also skips the easing of the aim and the turning of the camera, so both rest until an
    // arrow is ready.
    if (!arrowReady || levelFail) return;

    // A press on a button (pause, classic mode's next distance) is the
    // button's, never the start of a draw.
    const auto on = [&](const fl::ScreenImage* button) {
        // A hidden button blocks nothing: its place on the screen can start a draw.
        return button && button->object().activeInHierarchy() && fl::rectContains(button->screenRect(), p.position);
    };
    const fl::ScreenImage* next = nextBtn ? nextBtn->getComponent<fl::ScreenImage>() : nullptr;
    if (p.wentDown && !on(pauseButton.get()) && !on(next) && !levelRun().LEVELCOMPLETE) {
        scroller = true;
        // init follows the pointer on each frame of the drag, so diff below is the move since the
        // last frame, not since the press.
        init = {p.position.x, p.position.y, 0};
        setHand("handUp", true);
        setHand("wrongShoot", false);
        if (sc) sc->bowpull();
    }

    // In classic mode a release counts only while the Nextlevel element stands beyond 0.8 of the
    // viewport width. Otherwise it is ignored, and scroller stays set, so the aim goes on
    // following the pointer.
    const bool releaseAllowed = !menuRun().classicMode || (nextBtn && viewportX(*nextBtn) > 0.8f);
    if (p.wentUp && releaseAllowed) {
        scroller = false;
        // Stops the aim where it is, dropping the way it still had to ease.
        if (mainAim) finalpos = mainAim->position();
        if (handInState(readyArrowHash)) {
            if (const auto loose = launch()) {
                // The nocked arrow is only hidden, and throwArrow shows it again for the next
                // shot. What flies is a fresh instance, loosed from the same place and rotation.
                shotRun().arrow->setActive(false);
                fl::SceneObject* shot = rt.instantiate("arr", loose->from, shotRun().arrow->rotation());
                shotRun().shootArrow = shot;
                // Set going even if no arrow could be instantiated, so a spent budget is still
                // noticed.
                invoke(kCheckLevelFail, static_cast<float>(kFailCheckDelay));
                if (shot) {
                    if (auto* body = shot->getComponent<fl::RigidBody>()) {
                        // Must come before the force: a kinematic body is not moved by forces.
                        body->isKinematic = false;
                        body->addForce(loose->direction * loose->force, fl::ForceMode::Force);
                    }
                    shotRun().Arrows.push_back(shotRun().shootArrow);
                }
                arrowReady = false;
                shotRun().nextCounter = kNockWaitFrames;
                setHand("handUp", false);
                setHand("handDown", true);
                setHand("makeReady", false);
                if (sc) sc->bowreleasee();
            }
        } else {
            // Let go before full draw: the hand goes back, but the arrow stays ready and the count
            // is untouched.
            setHand("wrongShoot", true);
            setHand("handUp", false);
            setHand("handDown", false);
            shotRun().bowBool = true;
        }
    }

    if (scroller) {
        const fl::Vec3 now{p.position.x, p.position.y, 0};
        diff = now - init;
        init = now;
        // The aim moves in the world's y and z only. With valSign 1, a drag of 100 pixels right
        // and 40 up adds 0.5 to z and 0.2 to y.
        finalpos += fl::Vec3(0, diff.y * kDragToWorld, diff.x * kDragToWorld * valSign);
    }
    if (mainAim) {
        const fl::Vec3 at = mainAim->position();
        // Runs whether or not a drag is on. With 1 unit to go it moves 0.1 in this frame and 0.09
        // in the next.
        mainAim->setPosition(at + (finalpos - at) * kAimSmoothing);
    }
    lookAtAim();
}

void GameController::throwArrow() {
    if (arrowReady || shotRun().totalArrows < 1) return;
    // Lowered only while no arrow is ready and some are left; a count already at 0 passes at once.
    if (--shotRun().nextCounter > 0) return;
    fl::Runtime& rt = runtime();
    if (shotRun().arrow) shotRun().arrow->setActive(true);
    arrowReady = true;
    if (auto* cam = fl::Camera::main(rt)) cam->object().setPosition(cameraPos);
    lookAtAim();
    // Only this handle is let go; the arrow shot before remains in the Arrows list.
    shotRun().shootArrow.reset();
    setHand("makeReady", true);
    setHand("handDown", false);
    // An arrow is counted off when nocked, not when loosed: a budget of 5 reads 4 with the first
    // on the string.
    --shotRun().totalArrows;
    // A numbered level's win is sounded as the next arrow is nocked; a bonus level's comes from
    // finishBonusLevel.
    if (!levelRun().bonuslevel && levelRun().LEVELCOMPLETE) playWinSounds();
}

void GameController::playWinSounds() {
    if (sc) sc->levelcompletesoundd();
    if (bgs) bgs->StopBGSound();
    if (levelRun().beeper) levelRun().beeper->stopBeepSound();
}

void GameController::PointArrowDirection() {
    const float t = std::clamp(runtime().time().deltaTime, 0.0f, 1.0f);
    for (auto& h : shotRun().Arrows) {
        fl::SceneObject* a = h.get();
        if (!a) continue;
        auto* body = a->getComponent<fl::RigidBody>();
        if (!body) continue;
        const fl::Vec3 v = body->velocity();
        // An arrow at rest, such as one stuck in a surface, has no flight direction, and
        // normalizing its velocity would spoil the rotation.
        if (glm::dot(v, v) < 1e-8f) continue;
        const fl::Vec3 from = a->forward();
        const fl::Vec3 to = glm::normalize(v);
        // Turn the tip a share t of the way into the flight path.
        const fl::Quat full = glm::rotation(from, to);
        // The turn is worked out in world space, so it multiplies from the left. At 60 frames a
        // second t is about 0.017, so the tip lags behind the path.
        a->setRotation(glm::normalize(glm::slerp(fl::identityRotation(), full, t) * a->rotation()));
    }
    // Done after the loop, because erasing inside it would invalidate its iterator. At most one
    // arrow goes per frame, the longest in the list.
    if (shotRun().Arrows.size() >= 2) {
        fl::SceneObject* oldest = shotRun().Arrows.front().get();
        shotRun().Arrows.erase(shotRun().Arrows.begin());
        runtime().destroy(oldest);
    }
}

void GameController::resetCamera() {
    if (mainAim) finalpos = mainAim->position();
    if (auto* cam = fl::Camera::main(runtime())) cameraPos = cam->object().position();
    // Adds up over calls, 4000 to 4200 to 4400, until switchTo writes the bow's own strength
    // again.
    shotRun().bowStrength += 200;
}

void GameController::CheckLevelFail() {
    fl::Runtime& rt = runtime();
    if (fl::SceneObject* flying = rt.find(arrows::kShotArrowName)) {
        // Before destroy, since the copy takes its place, rotation and velocity from the shot.
        keepMissedArrow(*flying);
        rt.destroy(flying);
    }
    if (shotRun().totalArrows > 0) return;
    loseLevel(Loss::ArrowsSpent);
}

// A miss stays where it landed, for the rest of the level: a copy that no
// apple, target or character answers to carries on from the shot's place.
void GameController::keepMissedArrow(const fl::SceneObject& shot) {
    fl::SceneObject* kept = runtime().instantiate(kKeptArrow, shot.position(), shot.rotation());
    if (!kept) return;
    auto* from = shot.getComponent<fl::RigidBody>();
    if (auto* body = kept->getComponent<fl::RigidBody>()) {
        // Stuck where it struck, or still on its way.
        body->isKinematic = from && from->isKinematic;
        // Only a body still in motion hands on its speed; a stuck one stays still as a kinematic
        // copy.
        if (from && !from->isKinematic) body->setVelocity(from->velocity());
    }
}

void GameController::loseLevel(Loss why) {
    levelRun().noteLoss(why);
    // Takes effect at once: input is ignored and the clock stops, while the director hears of the
    // loss only after kLevelFailDelay.
    levelFail = true;
    if (sc) sc->levelfailsoundd();
    if (bgs) bgs->StopBGSound();
    if (levelRun().beeper) levelRun().beeper->stopBeepSound();
    invoke(kLf, static_cast<float>(kLevelFailDelay));
}

void GameController::lf() { runtime().sendMessage(director::kObjectName, director::kLevelFail); }

// Classic mode's budget never runs out: it shows as infinity.
std::string GameController::arrowCountText() const {
    return menuState(runtime()).classicMode ? "\u221E" : std::to_string(shotState(runtime()).totalArrows);
}

void GameController::displayTime() {
    if (arrowcount) arrowcount->text = arrowCountText();
    if (!countdown_) return;
    // Time runs out one frame after levelRun().revtime reached 0, so that an objective
    // met at the same second (a survive-the-clock range level) wins instead.
    if (levelRun().revtime <= 0 && !levelFail && !levelRun().LEVELCOMPLETE) {
        loseLevel(Loss::TimeUp);
    }
    // The clock stops once the level is won or lost, overlay or not.
    if (!levelFail && !levelRun().LEVELCOMPLETE && !levelRun().decided) {
        playedSeconds_ += runtime().time().deltaTime;
        // The small addition keeps a sum of frame times a hair under 3 from flooring to 2. With 60
        // seconds allowed and 12.7 played, timer is 12 and revtime 48.
        levelRun().timer = static_cast<int32_t>(std::floor(playedSeconds_ + 1e-9));
    }
    levelRun().revtime = levelRun().time_to_complete - levelRun().timer;
    if (timertext) timertext->text = std::to_string(std::max(0, levelRun().revtime));
    beepcontrol* beep = levelRun().beeper.get();
    if (!beep) return;
    // Called on every frame of the last ten seconds, not once. A level won in that span meets
    // neither branch, so playWinSounds is what stops the beeper.
    if (levelRun().revtime >= 1 && levelRun().revtime <= 10 && !levelFail && !levelRun().LEVELCOMPLETE) beep->startBeepSound();
    else if (levelRun().revtime <= 0) beep->stopBeepSound();
}

void GameController::finishBonusLevel() {
    if (!(levelRun().bonuslevel && levelRun().LEVELCOMPLETE)) return;
    // Clearing the flag makes the win sounds play once instead of on every later frame.
    levelRun().LEVELCOMPLETE = false;
    playWinSounds();
}

void GameController::pausedStep() {
    fl::Runtime& rt = runtime();
    const fl::Pointer& p = rt.pointer();
    if (levelRun().LEVELCOMPLETE || !p.wentDown) return;
    if (!levelRun().helprun && levelRun().currentLevel == 1 && !levelRun().bonuslevel && helppopup &&
        fl::rectContains(helppopup->screenRect(), p.position)) {
        shotRun().gamePaused = false;
        // The time spent reading the help is not charged: the clock starts again from zero, with
        // the full time left.
        levelRun().timer = 0;
        playedSeconds_ = 0;
        levelRun().revtime = countdown_ ? levelRun().time_to_complete : 0;
        levelRun().startTime = wholeSecondsNow();
        if (levelRun().help) levelRun().help->object().setActive(false);
        rt.sendMessage(director::kObjectName, director::kArrowAnim);
        // Moved off the screen to the left, not deactivated, so a later press there can't hit it.
        helppopup->position = {-5.19f, 0.16f, 10};
        levelRun().helprun = true;
        // Lets helpClosedThisFrame tell that this frame's press has already been used to close the
        // help.
        helpClosedFrame_ = rt.time().frameCount;
        if (bgs) bgs->keepBGSound();
    }
    // Tested whether shown or hidden: a tap on its place ends a help pause too.
    if (closebtn && fl::rectContains(closebtn->screenRect(), p.position)) hidePauseScreen();
}

void GameController::hidePauseScreen() {
    // The listener volume is left alone: forcing it to 1 here would undo the
    // player's sound-off choice.
    if (pauseScreenBg) pauseScreenBg->object().setActive(false);
    shotRun().gamePaused = false;
    if (pauseButton) pauseButton->object().setActive(true);
    // playedSeconds_ is left alone, so the countdown goes on from where the pause caught it.
    levelRun().startTime = wholeSecondsNow();
    for (auto* img : {homebtn.get(), resetbtn.get(), moregamesbtn.get(), closebtn.get()})
        if (img) img->object().setActive(false);
}

fl::Routine GameController::bowswitcher() {
    // The short wait gives BowSwitcher time to start and register itself in bows; if it hasn't by
    // then, nothing is switched here.
    co_await fl::waitSeconds(0.01);
    if (shotRun().bows) shotRun().bows->switchTo(shotRun().currentBow);
}

}  // namespace game

using game::GameController;
FLETCHER_COMPONENT(GameController)
