/*
 * On each update, tests the controller's static counters against the objective of the current
 * level and raises the shared win flag. The flag is only ever set here, so it stays up if the
 * counters later move on.
 */
#include "game/shooting/StatusCheck.h"

#include "engine/core/ClassBinder.h"
#include "game/shooting/GameController.h"
#include "game/state/RangeObjectives.h"

namespace game {

bool StatusCheck::objectiveMet(int level, int targets, int jars, int timer) {
    // No objective exists outside levels 1 to 15, so such a level yields false.
    const auto objective = rangeObjective(level);
    return objective && game::objectiveMet(*objective, targets, jars, timer);
}

void StatusCheck::update() {
    using GC = GameController;
    if (objectiveMet(GC::currentLevel, GC::num_targets, GC::num_jars, GC::timer)) GC::LEVELCOMPLETE = true;
}

}  // namespace game

using game::StatusCheck;
FLETCHER_COMPONENT(StatusCheck)
