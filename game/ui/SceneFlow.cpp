/*
 * Loads the running scene afresh, and does nothing when there is no scene.
 */
#include "game/ui/SceneFlow.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace game {

void reloadCurrentScene(fl::Runtime& rt) {
    const fl::Scene* scene = rt.scene();
    if (!scene) return;
    if (scene->buildIndex() >= 0) rt.loadScene(scene->buildIndex());
    else rt.loadScene(scene->name());
}

}  // namespace game
