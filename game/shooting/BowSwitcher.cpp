/*
 * Puts itself in the shared shot state when it starts, shows one of six bow models by switching
 * mesh renderers on and off, and writes that bow's strength to the same state, where
 * GameController takes it as the force of a shot.
 */
#include "game/shooting/BowSwitcher.h"

#include "engine/core/ClassBinder.h"
#include "engine/render/MeshRenderer.h"
#include "game/shooting/GameController.h"
#include "game/state/ShotState.h"

namespace game {

void BowSwitcher::bind(fl::ClassBinder<BowSwitcher>& c) {
    c.state("currentBow", &ShotState::currentBow);
    c.state("bows", &ShotState::bows);
}

int BowSwitcher::strengthOf(int bno) {
    switch (bno) {
        case 1: return 4000;
        case 2: return 4200;
        case 3: return 4500;
        case 4: return 4700;
        case 5: return 4900;
        case 6: return 4900;
        default: return 5000;
    }
}

void BowSwitcher::started() {
    shotState(runtime()).bows = this;
    fl::SceneObject& holder = object();
    bow1 = holder.findChild("bow1");
    bow2 = holder.findChild("bow2");
    bow3 = holder.findChild("bow3");
    bow4 = holder.findChild("bow4");
    bow5 = holder.findChild("bow5");
    bow6 = holder.findChild("bow6");
    switchTo(shotState(runtime()).currentBow);
}

void BowSwitcher::showRenderers(fl::SceneObject* model, bool on) {
    if (!model) return;
    // A model is a tree of primitives: its renderer is every mesh in it.
    for (auto* r : model->getComponents<fl::MeshRenderer>()) r->setEnabled(on);
    // Only the drawing is switched, at every depth of the tree; the objects themselves are not
    // deactivated.
    for (auto* child : model->children()) showRenderers(child, on);
}

void BowSwitcher::switchTo(int bno) {
    // A number outside 1 to 6 shows bow1, while the strength below comes from the number as given.
    const int shown = bno >= 1 && bno <= 6 ? bno : 1;
    fl::Handle<fl::SceneObject>* models[] = {&bow1, &bow2, &bow3, &bow4, &bow5, &bow6};
    for (int i = 0; i < 6; ++i) showRenderers(models[i]->get(), i + 1 == shown);
    shotState(runtime()).bowStrength = strengthOf(bno);
}

}  // namespace game

using game::BowSwitcher;
FLETCHER_COMPONENT(BowSwitcher)
