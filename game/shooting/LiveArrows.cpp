/*
 * Removes one arrow from the controller's shared list by comparing object addresses: remove_if
 * moves the kept handles forward in order, then erase cuts off the tail.
 */
#include "game/shooting/LiveArrows.h"

#include <algorithm>

#include "game/shooting/GameController.h"

namespace game::arrows {

void forget(const fl::SceneObject& arrow) {
    auto& live = GameController::Arrows;
    live.erase(std::remove_if(live.begin(), live.end(),
                              [&](const fl::Handle<fl::SceneObject>& h) { return h.get() == &arrow; }),
               live.end());
}

}  // namespace game::arrows
