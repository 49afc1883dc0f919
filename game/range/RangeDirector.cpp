#include "game/state/Language.h"
#include "game/ads/Adverts.h"
#include "game/range/RangeDirector.h"

#include <algorithm>
#include <string>

#include "engine/core/ClassBinder.h"
#include "engine/core/OpName.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/audio/beepcontrol.h"
#include "game/audio/soundcontroller.h"
#include "game/audio/soundcontrollerBG.h"
#include "game/ui/SceneFlow.h"
#include "game/shooting/GameController.h"
#include "game/shooting/StatusCheck.h"
#include "game/state/Records.h"
#include "game/state/Chapters.h"
#include "game/state/RangeObjectives.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneNames.h"
#include "game/state/LevelState.h"
#include "game/state/MenuState.h"
#include "game/state/RangeState.h"
#include "game/state/ShotState.h"

namespace game {

namespace {
constexpr float kCardDelay = 1.5f;
constexpr int kSpareArrows = 2;
constexpr int kSurvivalArrows = 30;  // more than 50 s of shooting can spend
const fl::OpName kShowComplete{"ShowComplete"};
const fl::OpName kCheckLevelFail{"CheckLevelFail"};
}  // namespace

int RangeDirector::arrowBudget(int level) {
    const auto o = rangeObjective(level);
    if (!o) return 0;
    if (o->surviveSeconds > 0) return kSurvivalArrows;
    // The arrow on the bow is not part of the budget.
    return std::max(0, o->targets) + o->jars + kSpareArrows - 1;
}

int RangeDirector::chaptersOpenAfter(int level) {
    for (int chapter = 1; chapter <= chapters::kCount; ++chapter)
        if (chapters::firstLevel(chapter) > level) return chapter;
    return chapters::kCount;
}

void RangeDirector::bind(fl::ClassBinder<RangeDirector>& c) {
    // After the shooting controller, whose start-up applies the numbered
    // levels' table that this replaces.
    c.order(100);
    c.field("pauseGui", &RangeDirector::pauseGui);
    c.field("pauseObj", &RangeDirector::pauseObj);
    c.field("completeCard", &RangeDirector::completeCard);
    c.field("failedCard", &RangeDirector::failedCard);
    c.field("nextGui", &RangeDirector::nextGui);
    c.field("chaptersGui", &RangeDirector::chaptersGui);
    c.field("retryGui", &RangeDirector::retryGui);
    c.field("failChaptersGui", &RangeDirector::failChaptersGui);
    c.field("scoreText", &RangeDirector::scoreText);
    c.field("goalText", &RangeDirector::goalText);
    c.op("LevelFail", &RangeDirector::LevelFail);
    c.op("ShowComplete", &RangeDirector::ShowComplete);
    c.state("obj", &RangeState::rangeDirector);
}

void RangeDirector::created() {
    // The range is never classic mode, however the player came here; the
    // shooting controller reads this when it starts, after every created hook.
    menuRun().classicMode = false;
}

void RangeDirector::started() {
    fl::Runtime& rt = runtime();
    rangeRun().rangeDirector = this;
    const int level = levelRun().currentLevel;
    for (int n = 1; n <= kRangeLevelCount; ++n)
        if (fl::SceneObject* root = rt.find("Level" + std::to_string(n))) root->setActive(n == level);
    if (rangeObjective(level)) shotRun().totalArrows = arrowBudget(level);
    for (fl::SceneObject* card : {completeCard.get(), failedCard.get(), pauseObj.get()})
        if (card) card->setActive(false);
}

void RangeDirector::update() {
    if (outcome_ == Outcome::Playing) {
        if (pauseGui && pauseGui->pressed() && pauseObj && !shotRun().gamePaused) {
            pauseObj->setActive(true);
            runtime().time().timeScale = 0;
        }
        watchCompletion();
    }
    if (cardShown_) buttons();
}

void RangeDirector::watchCompletion() {
    GameController* gc = shotRun().controller.get();
    if (!gc || gc->levelFail) return;  // a loss is on its way as "LevelFail"
    if (!completeSeen_) {
        if (!levelRun().LEVELCOMPLETE) return;
        completeSeen_ = true;
        // A win with the last arrow is not lost to the budget check after it.
        gc->cancelInvoke(kCheckLevelFail);
        // The controller plays the completion sounds at its next nocking;
        // with no nocking to come (or on the bonus level, where it would play
        // them every frame the objective holds) they are played here.
        soundsFromController_ = !levelRun().bonuslevel && !gc->arrowReady && shotRun().totalArrows >= 1;
        if (!soundsFromController_) gc->playWinSounds();
    }
    if (soundsFromController_ && !gc->arrowReady) return;
    finishWin();
}

void RangeDirector::finishWin() {
    fl::Runtime& rt = runtime();
    outcome_ = Outcome::Won;
    records::noteRange(rt.store(), levelRun().currentLevel, rangeState(rt).num_targets_score);
    // Play is over: no more drawing, nocking or counting.
    if (shotRun().controller) shotRun().controller->setEnabled(false);
    if (fl::Scene* scene = rt.scene())
        scene->forEachObject([](fl::SceneObject& o) {
            if (auto* check = o.getComponent<StatusCheck>()) check->setEnabled(false);
        });
    levelRun().LEVELCOMPLETE = true;
    const int level = levelRun().currentLevel;
    fl::KeyValueStore& store = rt.store();
    const int64_t open = store.getInt(saved::kArcheryLocks);
    const int wanted = chaptersOpenAfter(level);
    if (open < wanted || open > chapters::kCount) store.setInt(saved::kArcheryLocks, wanted);
    invoke(kShowComplete, kCardDelay);
}

void RangeDirector::ShowComplete() {
    if (scoreText) scoreText->text = i18n::format(runtime(), "SCORE {0}", {std::to_string(rangeRun().num_targets_score)});
    const bool last = levelRun().currentLevel >= kRangeLevelCount;
    if (nextGui) nextGui->object().setActive(!last);
    if (completeCard) completeCard->setActive(true);
    cardShown_ = true;
}

void RangeDirector::LevelFail() {
    // Once the objective has held, the level is won whatever comes after.
    if (outcome_ != Outcome::Playing || completeSeen_) return;
    outcome_ = Outcome::Lost;
    if (shotRun().controller) shotRun().controller->setEnabled(false);
    if (goalText)
        if (const auto objective = rangeObjective(levelRun().currentLevel)) goalText->text = describe(runtime(), *objective);
    if (failedCard) failedCard->setActive(true);
    cardShown_ = true;
}

void RangeDirector::buttons() {
    fl::Runtime& rt = runtime();
    auto pressedShown = [](const fl::Handle<fl::ScreenImage>& b) { return b && b->visible() && b->pressed(); };
    if (pressedShown(nextGui) && outcome_ == Outcome::Won) {
        levelRun().leveltoload = std::min(levelRun().currentLevel + 1, kRangeLevelCount);
        ads::leaveResultPage(rt, [&rt] { rt.loadScene(scenes::kUpgrade); });
    }
    if (pressedShown(chaptersGui) || pressedShown(failChaptersGui)) rt.loadScene(scenes::kChapters);
    if (pressedShown(retryGui)) ads::leaveResultPage(rt, [&rt] { reloadCurrentScene(rt); });
}

}  // namespace game

using game::RangeDirector;
FLETCHER_COMPONENT(RangeDirector)
