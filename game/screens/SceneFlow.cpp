/*
 * Restarts the running scene, doing nothing if there is none, and hides a home button when the
 * title menu scene is absent.
 */
#include "game/screens/SceneFlow.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/ScreenImage.h"
#include "game/state/SceneNames.h"

namespace game {

void reloadCurrentScene(fl::Runtime& rt) {
    const fl::Scene* scene = rt.scene();
    if (!scene) return;
    // Index 0 is a valid build entry, so only negative values fall back to the name.
    if (scene->buildIndex() >= 0) rt.loadScene(scene->buildIndex());
    else rt.loadScene(scene->name());
}

void hideHomeWithoutTitleMenu(fl::Runtime& rt, const fl::Handle<fl::ScreenImage>& home) {
    if (home && !rt.hasScene(scenes::kTitleMenu)) home->object().setActive(false);
}

}  // namespace game
