#include "game/apple/GameManager.h"

#include "engine/core/RunState.h"
#include "engine/physics/RigidBody.h"

namespace game {

void GameManager::bind(fl::ClassBinder<GameManager>& c) {
    // Starts after the shooting controller, whose start-up clears the pause
    // that the director's first-level help sets.
    c.order(100);
    c.op("removeapple", &GameManager::removeapple);
}

void GameManager::removeapple() {
    if (!apple) return;
    if (auto* body = apple->getComponent<fl::RigidBody>()) body->isKinematic = false;
    apple->setActive(false);
}

}  // namespace game

using game::GameManager;
FLETCHER_COMPONENT(GameManager)
FLETCHER_RUN_STATE(GameManager, obj)
FLETCHER_RUN_STATE(GameManager, help)
FLETCHER_RUN_STATE(GameManager, CheckLevelFail)
FLETCHER_RUN_STATE(GameManager, levelFailed)
