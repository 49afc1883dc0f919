/*
 * Directs one play scene from set-up to its verdict. On start it picks the theme, clears the saved
 * counts and switches on either the numbered level's root or the classic screen. Bursting apples
 * then call CheckLevelComplete, which compares the saved hit count with appleToShoot, or in
 * classic mode offers the next distance, taken up by CheckDistance. The verdict is kept in won_
 * and lost_, and levelRun() carries flags that other scripts read. Delayed steps go through invoke
 * by name, so each name has to match one registered in bind.
 */
#include "game/state/Language.h"
#include "game/apple/GameManager.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/Audio.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tween.h"
#include "game/ads/Adverts.h"
#include "game/state/LevelTable.h"
#include "game/state/Records.h"
#include "game/state/DirectorMessages.h"
#include "game/shooting/GameController.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneNames.h"
#include "game/ui/PageLayout.h"
#include "game/state/LevelState.h"
#include "game/state/MenuState.h"
#include "game/state/ShotState.h"

namespace game {

namespace {
constexpr float kPageFactor = 0.9f;
constexpr double kResultDelay = 2.5;
constexpr double kFailAdDelay = 0.8;
constexpr double kSecondFailSoundDelay = 0.35;
// Classic mode's next-distance button counts as shown left of this (it
// rests off screen at 1.2 and slides in to 0.5); shooting waits meanwhile.
constexpr float kNextShownBelowX = 0.8f;
// Time around the winning burst: this slow for this many real seconds.
constexpr float kWinSlowScale = 0.35f;
constexpr double kWinSlowSeconds = 0.6;
constexpr float kNextPulsePerSecond = 1.2f;
constexpr float kNextPulseGrowth = 0.12f;  // of its width, at the beat's top
// The text waits here to the right of the screen, slides to 0.5 when a distance is won, leaves to
// -1, and is put back by anim().
const fl::Vec3 kDistanceAnimHome{1.5f, 0.67f, 1};
const fl::Vec3 kClassicAppleAt{0.75f, 7.3f, -0.37f};
constexpr const char* kClassicScreen = "ClassicUI";  // held, switched off, by the numbered scene

const fl::OpName kTweenHelp{"TweenHelp"};
const fl::OpName kLevelComplet{"LevelComplet"};
const fl::OpName kAnim{"anim"};
const fl::OpName kLevelFailAd{"LevelFailAd"};
const fl::OpName kSecondSoundLF{"SecondSoundLF"};

void setActive(fl::SceneObject* o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void GameManager::bind(fl::ClassBinder<GameManager>& c) {
    // Starts after the shooting controller, whose start-up clears the pause
    // that the first-level levelRun().help sets.
    c.order(100);
    c.field("headApple", &GameManager::headApple);
    c.field("lv", &GameManager::lv);
    c.field("pauseGui", &GameManager::pauseGui);
    c.field("noOfArrow", &GameManager::noOfArrow);
    c.field("helppop", &GameManager::helppop);
    c.field("theme1", &GameManager::theme1);
    c.field("theme2", &GameManager::theme2);
    c.field("levelFail", &GameManager::levelFail);
    c.field("pauseObj", &GameManager::pauseObj);
    c.field("disCount", &GameManager::disCount);
    c.field("nextLevelposi", &GameManager::nextLevelposi);
    c.field("buildTexPageWidth", &GameManager::buildTexPageWidth);
    c.field("buildTexPageHeight", &GameManager::buildTexPageHeight);
    c.op("ButtonEvent", &GameManager::ButtonEvent);
    c.op("DisableLevels", &GameManager::DisableLevels);
    c.op("LoadLevel", &GameManager::LoadLevel);
    c.op("ClassicMode", &GameManager::ClassicMode);
    c.op("arrowAnim", &GameManager::arrowAnim);
    c.op("TweenHelp", &GameManager::TweenHelp);
    c.op("CheckLevelComplete", &GameManager::CheckLevelComplete);
    c.op("CheckDistance", &GameManager::CheckDistance);
    c.op("checkcamposi", &GameManager::checkcamposi);
    c.op("anim", &GameManager::anim);
    c.op("LevelComplet", &GameManager::LevelComplet);
    c.op("LevelFailByTime", &GameManager::LevelFailByTime);
    c.op("LevelFail", &GameManager::LevelFail);
    c.op("LevelFailAd", &GameManager::LevelFailAd);
    c.op("SecondSoundLevelFail", &GameManager::SecondSoundLevelFail);
    c.op("SecondSoundLF", &GameManager::SecondSoundLF);
    c.op("ShowPausePopUp", &GameManager::ShowPausePopUp);
    c.op("removeapple", &GameManager::removeapple);
    c.op("LoadApple", &GameManager::LoadApple);
    c.op("LoadDuplApple", &GameManager::LoadDuplApple);
    c.op("ShowAdNew", &GameManager::ShowAdNew);
    c.op("ShowCamera", &GameManager::ShowCamera);
    c.state("obj", &LevelState::director);
    c.state("help", &LevelState::help);
    c.state("CheckLevelFail", &LevelState::CheckLevelFail);
    c.state("levelFailed", &LevelState::levelFailed);
}

// The number of bursts that wins each level. Every burst adds one to the saved count, so a number
// above the apples a level really offers would make it impossible to win.
int GameManager::applesToShoot(int level) {
    switch (level) {
        case 1: case 2: case 12: case 14: case 15: return 1;
        case 3: case 6: case 11: case 13: case 17: case 19: return 2;
        case 7: case 16: case 18: case 22: case 23: case 24: return 3;
        case 5: case 25: return 4;
        case 8: return 5;
        case 4: case 9: case 10: case 20: case 21: return 6;
        default: return 0;
    }
}

std::string GameManager::countText(float count) {
    // Whole numbers lose their decimals, so 15.0 gives "15". The 1e9 limit keeps the cast well
    // inside the range of long long.
    if (std::floor(count) == count && std::fabs(count) < 1e9f) return std::to_string(static_cast<long long>(count));
    char buf[32];
    // The shortest form that reads back as the same float.
    for (int digits = 1; digits <= 9; ++digits) {
        // For 12.5 one and two digits do not read back as 12.5, and three give "12.5", which ends
        // the loop. Nine digits are enough for any finite float.
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(count));
        if (std::strtof(buf, nullptr) == count) break;
    }
    return buf;
}

void GameManager::created() {
    // Published on creation because started runs late (order 100), and scripts that start sooner
    // may already need the director.
    levelRun().director = this;
    levelRun().help = helppop;
}

void GameManager::started() {
    fl::Runtime& rt = runtime();
    const int level = rt.store().getInt(saved::kLevel);

    // Level 10 is the last with theme1 and level 11 the first with theme2.
    const bool forest = level > 10;
    setActive(theme2.get(), forest);
    setActive(theme1.get(), !forest);

    if (helppop) {
        helppop->position = {0.12f, 0.14f, 1.1f};
        helppop->inset = {0, 0, 0.9f * static_cast<float>(rt.screenWidth()), 0.9f * static_cast<float>(rt.screenHeight())};
        helppop->object().setActive(false);
    }
    // The levelRun().help shows once a run: on a second visit to level 1 the controller
    // no longer answers a tap on it, so pausing again would hold play for good.
    if (menuRun().classicMode || level != 1 || levelRun().helprun) {
        if (helppop) helppop->position = {1000, 1000, 1000};
        // With the hint gone its handle is empty, so a later arrowAnim returns at once.
        if (noOfArrow) rt.destroy(&noOfArrow->object());
    } else {
        if (helppop) helppop->object().setActive(true);
        // This flag also makes ShowPausePopUp return early, so the pause pop-up cannot open over
        // the help.
        shotRun().gamePaused = true;
    }

    levelRun().CheckLevelFail = false;
    levelRun().levelFailed = false;
    rt.store().setInt(saved::kScore, 0);
    // CheckLevelComplete compares this count with appleToShoot. Two hits left over from an earlier
    // play would win a two-apple level at its first check.
    rt.store().setInt(saved::kAppleShooted, 0);
    if (headApple) {
        // The starting pose is kept for LoadDuplApple, which puts the duplicate here wherever
        // headApple has gone since.
        intRot = headApple->rotation();
        intPos = headApple->position();
    }
    if (menuRun().classicMode) {
        // Classic mode plays on the first root with its own screen elements,
        // whichever play scene it runs in.
        DisableLevels();
        if (!lv.empty()) setActive(lv[0].get(), true);
        setActive(rt.find(kClassicScreen), true);
        ClassicMode();
    } else {
        // This order matters: DisableLevels switches off every root, including the one LoadLevel
        // has chosen.
        DisableLevels();
        LoadLevel();
    }
}

void GameManager::DisableLevels() {
    for (auto& root : lv) setActive(root.get(), false);
}

void GameManager::LoadLevel() {
    const int level = runtime().store().getInt(saved::kLevel);
    // Levels count from 1 and roots from 0, so level 7 uses lv[6]. A level outside the table or
    // beyond the scene's roots leaves all roots off and appleToShoot unchanged.
    if (level < 1 || level > 25) return;
    if (static_cast<size_t>(level) > lv.size()) return;
    setActive(lv[static_cast<size_t>(level - 1)].get(), true);
    appleToShoot = applesToShoot(level);
}

void GameManager::ClassicMode() {
    fl::Runtime& rt = runtime();
    // CheckLevelComplete does not compare this in classic mode, where any burst leads on to the
    // next distance.
    appleToShoot = 1;
    shotRun().totalArrows = 10000;
    NextLevel = rt.findComponent<fl::ScreenImage>("Nextlevel");
    GuiTextureSizer(NextLevel.get(), 340, 77);
    Distance = rt.findComponent<fl::ScreenText>("Distance");
    // Text sizes follow the screen width, rounded up: 1920 pixels give 57.6, so 58 here, and 67.2,
    // so 68 for DistanceAnim.
    if (Distance) Distance->fontSize = static_cast<int32_t>(std::ceil(static_cast<float>(rt.screenWidth()) * 0.03f));
    DistanceAnim = rt.findComponent<fl::ScreenText>("DistanceAnim");
    if (DistanceAnim) {
        DistanceAnim->fontSize = static_cast<int32_t>(std::ceil(static_cast<float>(rt.screenWidth()) * 0.035f));
        DistanceAnim->position = kDistanceAnimHome;
    }
}

void GameManager::GuiTextureSizer(fl::ScreenImage* image, float textureWidth, float textureHeight) {
    // The director's artwork was measured on a wide page, and shown at nine tenths.
    layOutPage(runtime(), {buildTexPageWidth, buildTexPageHeight, kPageFactor},
               {{image, fl::Vec2{textureWidth, textureHeight}, {}, PageRow::Entrance::None, {}}});
}

void GameManager::update() {
    ButtonEvent();
    pulseNext();
}

// The last apple: the win is heard at once, and time slows for a moment so
// the burst can be seen.
void GameManager::celebrate() {
    if (GameController* gc = shotRun().controller.get()) gc->playWinSounds();
    startRoutine(slowTheBurst());
    fl::KeyValueStore& store = runtime().store();
    const int level = store.getInt(saved::kLevel);
    // A level without rules plays on but leaves no record. The arrows used are the level's
    // allowance less those left, so 10 allowed and 4 left records 6.
    if (const auto rules = levelRules(level))
        records::noteWin(store, level, levelScore(level), rules->arrows - shotRun().totalArrows, levelRun().timer);
}

fl::Routine GameManager::slowTheBurst() {
    fl::Runtime& rt = runtime();
    if (rt.time().timeScale != 1) co_return;  // paused: leave time alone
    rt.time().timeScale = kWinSlowScale;
    // Measured on the unscaled clock, since the scaled one is slowed too: 0.6 real seconds are
    // only about 0.21 seconds of game time.
    const double until = rt.time().unscaledTime + kWinSlowSeconds;
    while (rt.time().unscaledTime < until) co_await fl::waitFrames(1);
    // Time is given back only if it still has the value set here. A pause made during the slow
    // moment has set it to 0 and must stay in force.
    if (rt.time().timeScale == kWinSlowScale) rt.time().timeScale = 1;
}

bool GameManager::nextShown() const {
    // Once the level is lost the button counts as hidden even while it is on screen, so a press on
    // it no longer moves play on.
    return menuState(runtime()).classicMode && NextLevel && !lost_ &&
           NextLevel->position.x <= kNextShownBelowX;
}

void GameManager::pressNext() {
    if (nextShown()) CheckDistance();
}

// A gentle beat of its size, about its centre, while it waits; still again
// once it goes.
void GameManager::pulseNext() {
    if (!NextLevel) return;
    const fl::Runtime& rt = runtime();
    if (!nextShown()) {
        // The scale only adds to the pixel size held in inset, so zero means the plain size.
        NextLevel->scale = {0, 0};
        return;
    }
    // The sine is shifted to run from 0 to 1, so the button grows from its own size and never
    // shrinks below it. At 1.2 beats a second one beat lasts about 0.83 seconds.
    const float beat = 0.5f + 0.5f * std::sin(static_cast<float>(rt.time().unscaledTime) * kNextPulsePerSecond * 6.2831853f);
    const float grow = kNextPulseGrowth * beat * NextLevel->inset.width;  // pixels added to the width
    const float W = static_cast<float>(rt.screenWidth()), H = static_cast<float>(rt.screenHeight());
    const float aspect = NextLevel->inset.width > 0 ? NextLevel->inset.height / NextLevel->inset.width : 0;
    // The growth is given as a share of the screen. An image 340 pixels wide gains 40.8 at the top
    // of the beat, which is 0.02125 of a 1920 pixel screen; the height grows by the same
    // proportion of itself.
    NextLevel->scale = {grow / W, grow * aspect / H};
}

void GameManager::ButtonEvent() {
    // The tap that closes the first-level levelRun().help does not press the pause button under it.
    const bool helpTap = shotRun().controller && shotRun().controller->helpClosedThisFrame();
    if (pauseGui && pauseGui->pressed() && !levelRun().CheckLevelFail && !helpTap) ShowPausePopUp();
    // The activeSelf test keeps a help image that is already closed from being pressed again.
    if (helppop && helppop->pressed() && !levelRun().CheckLevelFail && helppop->object().activeSelf()) {
        helppop->object().setActive(false);
        arrowAnim();
        runtime().time().timeScale = 1;
    }
    if (NextLevel && NextLevel->pressed()) pressNext();
}

// The caller passes won_ or lost_, so the director's own verdict and the shared decided flag are
// set together. Neither verdict clears the other.
void GameManager::decide(bool& verdict) {
    verdict = true;
    levelRun().decided = true;
}

void GameManager::arrowAnim() {
    // The hint belongs to level 1 only. In classic mode, or when the help has already run, started
    // has destroyed it and the handle is empty.
    if (runtime().store().getInt(saved::kLevel) != 1 || !noOfArrow) return;
    GuiTextureSizer(noOfArrow.get(), 236, 106);
    noOfArrow->position = {0.15f, 0.87f, 1};
    noOfArrow->object().setActive(true);
    startRoutine(kTweenHelp);
}

fl::Routine GameManager::TweenHelp() {
    struct Step {
        float x;
        double wait;
    };
    // Each move starts 1.2 seconds after it is asked for and takes 0.3. The first runs from 1.2 to
    // 1.5 seconds, the second from 2.4 to 2.7 and the third from 4.6 to 4.9, so they never
    // overlap; the hint is destroyed at 6.2.
    for (const Step step : {Step{0.1f, 1.2}, Step{0.15f, 2.2}, Step{0.1f, 2.8}}) {
        // "bounce" is no curve name, so the hint has always eased out exponentially.
        if (noOfArrow) fl::tween::move(noOfArrow.get(), {.x = step.x, .time = 0.3f, .delay = 1.2f});
        co_await fl::waitSeconds(step.wait);
    }
    if (noOfArrow) runtime().destroy(&noOfArrow->object());
}

void GameManager::CheckLevelComplete() {
    fl::Runtime& rt = runtime();
    // Asked on every check, whether or not the level turns out to be complete.
    ads::showIfLoaded(rt);
    const int shot = rt.store().getInt(saved::kAppleShooted);
    // Apples let go by a hit may burst as they fall: a lost level neither
    // wins nor, in classic mode, moves on to the next distance.
    if (lost_) return;
    if (!menuRun().classicMode) {
        if (shot < appleToShoot) return;
        // Must come before decide, which sets won_. An apple that bursts after the win passes here
        // again, and won_ then keeps the sounds, the slow moment and the record from repeating.
        if (!won_) celebrate();
        decide(won_);
        rt.store().setString(saved::kWin, saved::kWinLevel);
        // Level 25 is the last, so the game's win replaces the level's win just stored.
        if (rt.store().getInt(saved::kLevel) >= 25) rt.store().setString(saved::kWin, saved::kWinGame);
        invoke(kLevelComplet, static_cast<float>(kResultDelay));
        return;
    }
    if (NextLevel) fl::tween::move(NextLevel.get(), {.x = nextLevelposi.x, .time = 1});
    // BurstingApple calls this method twice for each hit, so one burst adds 10, the same amount by
    // which CheckDistance moves the player back. A change to either has to keep the two in step.
    disCount += 5;
    if (DistanceAnim) {
        DistanceAnim->text = i18n::format(runtime(), "Next Distance:{0}F", {countText(disCount)});
        fl::tween::move(DistanceAnim.get(), {.x = 0.5f, .time = 1});
    }
}

void GameManager::CheckDistance() {
    fl::Runtime& rt = runtime();
    if (NextLevel) fl::tween::move(NextLevel.get(), {.x = 1, .time = 1});
    if (DistanceAnim) fl::tween::move(DistanceAnim.get(), {.x = -1, .time = 0.5f});
    // disCount was already raised when the apple burst, so this notes the distance the player is
    // now moving to.
    records::noteDistance(rt.store(), disCount);
    if (fl::SceneObject* player = rt.find("Player")) {
        fl::Vec3 p = player->localPosition();
        p.x -= 10;
        player->setLocalPosition(p);
    }
    apple = rt.instantiate("headApple");
    if (apple) {
        // Parented first, so that kClassicAppleAt is then taken in the first root's own space.
        if (!lv.empty() && lv[0]) apple->setParent(lv[0].get(), false);
        apple->setLocalPosition(kClassicAppleAt);
    }
    if (Distance) Distance->text = i18n::format(runtime(), "Distance:{0}F", {countText(disCount)});
    checkcamposi();
    // One second leaves time for the half-second slide to -1 to finish before anim() puts the text
    // back on the right.
    invoke(kAnim, 1.0f);
}

void GameManager::checkcamposi() {
    if (shotRun().controller) shotRun().controller->resetCamera();
}

void GameManager::anim() {
    if (DistanceAnim) DistanceAnim->position = kDistanceAnimHome;
}

void GameManager::LevelComplet() { runtime().loadScene(scenes::kLevelComplete); }

void GameManager::LevelFailByTime() {
    // The verdict falls at once although LevelFail follows 2.5 seconds later, so an apple that
    // bursts in between cannot win the level.
    decide(lost_);
    invoke(director::kLevelFail, static_cast<float>(kResultDelay));
}

void GameManager::LevelFail() {
    decide(lost_);
    ads::showIfLoaded(runtime());
    setActive(levelFail.get(), true);
    // CheckLevelFail makes ButtonEvent ignore the pause and help buttons, and levelFailed ends the
    // character's pose cycle when it next comes round.
    levelRun().CheckLevelFail = true;
    levelRun().levelFailed = true;
    invoke(kLevelFailAd, static_cast<float>(kFailAdDelay));
}

void GameManager::LevelFailAd() { ads::hostAdvertCall(runtime()); }

void GameManager::SecondSoundLevelFail() { invoke(kSecondSoundLF, static_cast<float>(kSecondFailSoundDelay)); }

void GameManager::SecondSoundLF() {
    fl::Runtime& rt = runtime();
    fl::SceneObject* main = rt.findWithTag("main");
    // Without an object tagged "main" the sound plays at the world's origin.
    fl::audio::playOneShot(rt, "LEVELFAIL2", main ? main->position() : fl::Vec3(0), 1);
}

void GameManager::ShowPausePopUp() {
    if (shotRun().gamePaused) return;
    setActive(pauseObj.get(), true);
    // Stops scaled time only; gamePaused is tested above but not set here.
    runtime().time().timeScale = 0;
}

void GameManager::removeapple() {
    // The handle is filled by CheckDistance, so before the first move to a new distance there is
    // nothing to remove.
    if (!apple) return;
    if (auto* body = apple->getComponent<fl::RigidBody>()) body->isKinematic = false;
    apple->setActive(false);
}

void GameManager::LoadApple() { setActive(headApple.get(), true); }

void GameManager::LoadDuplApple() {
    setActive(headApple.get(), false);
    runtime().instantiate("headAppleD", intPos, intRot);
}

}  // namespace game

using game::GameManager;
FLETCHER_COMPONENT(GameManager)
