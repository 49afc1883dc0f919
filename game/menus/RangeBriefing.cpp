/*
 * Shows the chosen range level and its objective, then leads on to the range or back to the
 * chapters. started() fills the texts once from leveltoload, and update() polls the two buttons.
 */
#include "game/state/Language.h"
#include "game/menus/RangeBriefing.h"

#include <string>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "game/shooting/GameController.h"
#include "game/state/RangeObjectives.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneNames.h"
#include "game/ui/ClickSound.h"
#include "game/state/LevelState.h"

namespace game {

void RangeBriefing::bind(fl::ClassBinder<RangeBriefing>& c) {
    c.field("titleText", &RangeBriefing::titleText);
    c.field("objectiveText", &RangeBriefing::objectiveText);
    c.field("playGui", &RangeBriefing::playGui);
    c.field("backGui", &RangeBriefing::backGui);
}

void RangeBriefing::started() {
    // Time may still be stopped on arrival, since RangeDirector sets the scale to 0 when it
    // pauses.
    runtime().time().timeScale = 1;
    const int level = levelState(runtime()).leveltoload;
    // Holds no value for a level without an objective; the text is then blank and the play button
    // hidden.
    const auto objective = rangeObjective(level);
    if (titleText) titleText->text = i18n::format(runtime(), "RANGE {0}", {std::to_string(level)});
    if (objectiveText) objectiveText->text = objective ? describe(runtime(), *objective) : "";
    // A level outside the range cannot be played from here.
    if (playGui && !objective) playGui->object().setActive(false);
}

void RangeBriefing::update() {
    fl::Runtime& rt = runtime();
    // The visibility test keeps a hidden play button from starting a level.
    if (playGui && playGui->visible() && playGui->pressed()) {
        ClickSound::play(rt);
        // The level is saved before the range scene is requested, so the choice is already stored
        // when that scene loads.
        rt.store().setInt(saved::kLevel, levelState(runtime()).leveltoload);
        rt.loadScene(scenes::kRange);
    }
    if (backGui && backGui->pressed()) {
        ClickSound::play(rt);
        rt.loadScene(scenes::kChapters);
    }
}

}  // namespace game

using game::RangeBriefing;
FLETCHER_COMPONENT(RangeBriefing)
