#include "game/apple/AppleManager.h"

#include "engine/anim/AnimStateMachine.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/state/LevelState.h"

namespace game {

void AppleManager::bind(fl::ClassBinder<AppleManager>& c) {
    c.field("apple", &AppleManager::apple);
    c.field("legthI", &AppleManager::legthI);
    c.op("DeActiveIsK", &AppleManager::DeActiveIsK);
    c.op("ActiveIsK", &AppleManager::ActiveIsK);
    c.state("index", &LevelState::appleIndex);
}

void AppleManager::DeActiveIsK() {
    fl::SceneObject* hold = runtime().find("appleHold");
    for (int32_t i = 0; i < legthI && i < static_cast<int32_t>(apple.size()); ++i) {
        fl::SceneObject* a = apple[static_cast<size_t>(i)].get();
        if (!a) continue;  // already shot
        if (auto* body = a->getComponent<fl::RigidBody>()) {
            body->isKinematic = false;
            body->addForce({1, 1, 1});
        }
        if (hold) a->setParent(hold, true);
        if (auto* machine = a->getComponent<fl::anim::AnimStateMachine>()) machine->setEnabled(false);
        // A loose apple is no longer a target: with its trigger on, the
        // ground or the falling character would burst it as a hit (and be
        // destroyed as the "arrow"); without it, it lands and rests.
        for (fl::Collider* c : a->getComponents<fl::Collider>())
            if (c->isTrigger) c->setEnabled(false);
    }
}

void AppleManager::ActiveIsK() {
    for (int32_t i = 0; i < levelState(runtime()).appleIndex && i < static_cast<int32_t>(apple.size()); ++i)
        if (fl::SceneObject* a = apple[static_cast<size_t>(i)].get())
            if (auto* body = a->getComponent<fl::RigidBody>()) body->isKinematic = true;
}

}  // namespace game

using game::AppleManager;
FLETCHER_COMPONENT(AppleManager)
