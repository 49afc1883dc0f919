/*
 * Tests the running level's objective against the hit, jar and time counters on each update and
 * raises the level's completion flag when it holds.
 */
#include "game/shooting/StatusCheck.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "game/state/LevelState.h"
#include "game/state/RangeObjectives.h"
#include "game/state/RangeState.h"

namespace game {

bool StatusCheck::objectiveMet(int level, int targets, int jars, int timer) {
    const auto objective = rangeObjective(level);
    // A level number without a range objective is never met.
    return objective && game::objectiveMet(*objective, targets, jars, timer);
}

void StatusCheck::update() {
    LevelState& level = levelState(runtime());
    const RangeState& range = rangeState(runtime());
    // Nothing here lowers the flag, so it stays up if the counters later move past the objective.
    if (objectiveMet(level.currentLevel, range.num_targets, range.num_jars, level.timer)) level.LEVELCOMPLETE = true;
}

}  // namespace game

using game::StatusCheck;
FLETCHER_COMPONENT(StatusCheck)
