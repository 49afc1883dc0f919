/*
 * Adds a fixed number of points to the saved score when its op is called.
 */
#include "game/range/ballDestroy.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "game/state/SavedKeys.h"

namespace game {

namespace {
constexpr int32_t kBallPoints = 10;
}

void ballDestroy::bind(fl::ClassBinder<ballDestroy>& c) { c.op("ScoreOnDestroy", &ballDestroy::ScoreOnDestroy); }

// Overwrites whatever giveScore held, so a value set before the start does not last.
void ballDestroy::started() { giveScore = kBallPoints; }

void ballDestroy::ScoreOnDestroy() {
    fl::KeyValueStore& store = runtime().store();
    // Adds to the stored total: a saved 40 becomes 50.
    store.setInt(saved::kScore, store.getInt(saved::kScore) + giveScore);
}

}  // namespace game

using game::ballDestroy;
FLETCHER_COMPONENT(ballDestroy)
