#pragma once
// The director of the range scene (on the object "GameManager"). It opens the
// root of the chosen range level, gives the level its arrows, pauses on the
// pause button, and ends the level: a win once the objective holds and the
// completion sounds have played (the range-complete card, with the score and
// the next chapter opened in the saved "archerylocks"), a loss on "LevelFail"
// (the range-failed card).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"
#include "game/state/LevelState.h"
#include "game/state/MenuState.h"
#include "game/state/RangeState.h"
#include "game/state/ShotState.h"

namespace game {

class RangeDirector : public fl::Component {
public:
    enum class Outcome { Playing, Won, Lost };

    // Scene-set: the pause button and pop-up, and the two cards with their
    // buttons and the score text.
    fl::Handle<fl::ScreenImage> pauseGui;
    fl::Handle<fl::SceneObject> pauseObj;
    fl::Handle<fl::SceneObject> completeCard, failedCard;
    fl::Handle<fl::ScreenImage> nextGui, chaptersGui, retryGui, failChaptersGui;
    fl::Handle<fl::ScreenText> scoreText;
    fl::Handle<fl::ScreenText> goalText;  // the failed card's reminder of the objective

    // The arrows a range level gives: its objective's hits and a few spare
    // (the survival levels enough for the whole clock).
    static int arrowBudget(int level);
    // The chapters open once `level` is won: up to the one holding the next level.
    static int chaptersOpenAfter(int level);
    // The range director of the running scene, if any.

    static void bind(fl::ClassBinder<RangeDirector>& c);
    void created() override;
    void started() override;
    void update() override;
    void LevelFail();
    void ShowComplete();

    Outcome outcome() const { return outcome_; }
    bool cardShown() const { return cardShown_; }

private:
    void watchCompletion();
    void finishWin();
    void buttons();

    Outcome outcome_ = Outcome::Playing;
    bool completeSeen_ = false;
    bool soundsFromController_ = false;
    bool cardShown_ = false;

    // The run state this class reads and writes.
    LevelState& levelRun() { return levelState(runtime()); }
    MenuState& menuRun() { return menuState(runtime()); }
    RangeState& rangeRun() { return rangeState(runtime()); }
    ShotState& shotRun() { return shotState(runtime()); }
};

}  // namespace game
