/*
 * Takes one arrow off the shot's list of live arrows, comparing object addresses because loosed
 * arrows all share one name.
 */
#include "game/shooting/LiveArrows.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "game/state/ShotState.h"

namespace game::arrows {

void forget(const fl::SceneObject& arrow) {
    auto& live = shotState(arrow.runtime()).Arrows;
    live.erase(std::remove_if(live.begin(), live.end(),
                              [&](const fl::Handle<fl::SceneObject>& h) { return h.get() == &arrow; }),
               live.end());
}

}  // namespace game::arrows
