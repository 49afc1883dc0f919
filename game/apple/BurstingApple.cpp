/*
 * Bursts an apple when a collider enters its trigger and reports the hit to the level director. On
 * start the apple adds itself to the shared list in shotState and looks up the GameManager object.
 * On a hit it removes itself and the arrow, leaves a loose arrow in place, throws its pieces
 * outwards, then raises the saved hit count between two calls of CheckLevelComplete.
 */
#include "game/apple/BurstingApple.h"

#include <string>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/apple/GameManager.h"
#include "game/shooting/GameController.h"
#include "game/shooting/LiveArrows.h"
#include "game/state/ShotState.h"
#include "game/state/SavedKeys.h"
#include "game/state/RangeState.h"

namespace game {

namespace {
constexpr int kMaxPieces = 24;
constexpr float kPieceForce = 200, kPieceRadius = 10, kPieceLift = 2;
}  // namespace

void BurstingApple::bind(fl::ClassBinder<BurstingApple>& c) {
    c.field("camSlow", &BurstingApple::camSlow);
}

void BurstingApple::started() {
    fl::Runtime& rt = runtime();
    // An apple put up while the pause pop-up froze time lets it run again.
    rt.time().timeScale = 1;
    if (camSlow) camSlow->setEnabled(false);
    gameM = rt.find("GameManager");
    auto& apples = shotState(rt).apples;
    std::erase_if(apples, [](const fl::Handle<fl::SceneObject>& a) { return !a; });
    apples.emplace_back(&object());
}

void BurstingApple::checkLevelComplete() {
    if (!gameM) return;
    if (auto* director = gameM->getComponent<GameManager>()) director->CheckLevelComplete();
}

void BurstingApple::triggerEntered(fl::Collider& other) {
    fl::Runtime& rt = runtime();
    fl::SceneObject& arrow = other.object();
    checkLevelComplete();

    // Both objects are still read further down, so this method relies on destroy leaving them
    // usable until it returns.
    rt.destroy(&object());
    rt.destroy(&arrow);

    shootArrow = rt.instantiate("arrMe", arrow.position(), arrow.rotation());
    if (shootArrow)
        if (auto* body = shootArrow->getComponent<fl::RigidBody>()) body->isKinematic = false;

    const fl::Vec3 centre = object().position();
    // A gap in the split numbers is skipped and does not end the search.
    for (int i = 1; i <= kMaxPieces; ++i) {
        fl::SceneObject* piece = object().findChild("split" + std::to_string(i));
        if (!piece) continue;
        if (auto* body = piece->getComponent<fl::RigidBody>()) {
            body->isKinematic = false;
            body->addExplosionForce(kPieceForce, centre, kPieceRadius, kPieceLift);
        }
    }
    for (int i = 0; i < 2; ++i) rt.instantiate("bottleBlast_green", arrow.position(), arrow.rotation());

    arrows::forget(arrow);
    ++rangeState(runtime()).num_targets;
    // Counted before the second check: on a one-apple level the first check sees 0 and the second
    // sees 1, which wins.
    rt.store().setInt(saved::kAppleShooted, rt.store().getInt(saved::kAppleShooted) + 1);
    checkLevelComplete();
}

}  // namespace game

using game::BurstingApple;
FLETCHER_COMPONENT_AS(BurstingApple, "TargetAimScriptMe")
