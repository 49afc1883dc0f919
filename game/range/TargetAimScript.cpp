/*
 * Turns an arrow's hit on a target into points, a camera view and loosened pieces. Both physics
 * callbacks first check that the striker is a live shot arrow, then go through showHit,
 * loosenPieces and score; they differ in whether the arrow is replaced by a fresh one or stays
 * attached. The score display looked up in started is shared by the range, so each hit overwrites
 * its text. showHit starts the timed ResetTimeScale routine, which ends by destroying the target.
 */
#include "game/range/TargetAimScript.h"

#include <cmath>

#include "engine/core/ClassBinder.h"
#include "engine/core/OpName.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/range/ScoreDisplay.h"
#include "game/shooting/GameController.h"
#include "game/shooting/LiveArrows.h"
#include "game/state/LevelState.h"
#include "game/state/RangeState.h"

namespace game {

namespace {
constexpr int kMaxPieces = 24;
constexpr float kPieceForce = 200, kPieceRadius = 10, kPieceLift = 2;
constexpr float kPointsAtCentre = 1000, kPointsPerUnit = 200;
constexpr float kLevelTwoLift = 30;
constexpr int kShowcoinLevel = 2;
// Along the arrow's own tip, so the fresh arrow flies on down the line of fire.
constexpr float kArrowPush = 200;
const fl::OpName kResetTimeScale{"ResetTimeScale"};
const fl::OpName kShowcoin{"showcoin"};
}  // namespace

void TargetAimScript::bind(fl::ClassBinder<TargetAimScript>& c) {
    c.field("camSlow", &TargetAimScript::camSlow);
    c.op("ResetTimeScale", &TargetAimScript::ResetTimeScale);
    c.op("showcoin", &TargetAimScript::showcoin);
}

// A distance of 1.25 gives 1000 - 250 = 750, and 6 gives -200, which becomes 0. The text must stay
// a plain whole number, since score parses it back with stoi.
std::string TargetAimScript::calculateScore(float gotscore) {
    double p = kPointsAtCentre - kPointsPerUnit * static_cast<double>(gotscore);
    if (!(p > 0)) p = 0;  // also a distance that is not a number
    // The default rounding mode sends a half to the even neighbour.
    return std::to_string(static_cast<long long>(std::nearbyint(p)));
}

void TargetAimScript::started() {
    fl::Runtime& rt = runtime();
    rt.time().timeScale = 1;
    if (camSlow) camSlow->setEnabled(false);
    score_display::find(rt, scoreobj, textDisplay);
}

void TargetAimScript::showHit() {
    if (camSlow) {
        camSlow->setEnabled(true);
        camSlow->depth = 1;
    }
    startRoutine(kResetTimeScale);
}

void TargetAimScript::loosenPieces(bool burst) {
    const fl::Vec3 centre = object().position();
    // Pieces are found by name, split1 to split24; a missing one, or one without a rigid body, is
    // skipped, so a target may have fewer.
    for (int i = 1; i <= kMaxPieces; ++i) {
        fl::SceneObject* piece = object().findChild("split" + std::to_string(i));
        auto* body = piece ? piece->getComponent<fl::RigidBody>() : nullptr;
        if (!body) continue;
        // Kinematic bodies ignore forces, so this must come before the explosion.
        body->isKinematic = false;
        if (burst) body->addExplosionForce(kPieceForce, centre, kPieceRadius, kPieceLift);
    }
}

void TargetAimScript::triggerEntered(fl::Collider& other) {
    fl::SceneObject& arrow = other.object();
    if (!arrows::isShotArrow(arrow) || arrow.destroyPending()) return;
    fl::Runtime& rt = runtime();
    // The arrow is marked for removal but still read below. The fresh arrow and the effect take
    // its place before score moves it onto the face.
    rt.destroy(&arrow);
    shootArrow = rt.instantiate("arrMe", arrow.position(), arrow.rotation());
    if (shootArrow)
        if (auto* body = shootArrow->getComponent<fl::RigidBody>()) body->isKinematic = false;
    showHit();
    loosenPieces(true);
    rt.instantiate("AppleEffect", arrow.position(), arrow.rotation());
    arrows::forget(arrow);
    score(arrow);
}

void TargetAimScript::collisionEntered(const fl::Collision& collision) {
    fl::SceneObject& arrow = collision.object();
    if (!arrows::isShotArrow(arrow) || arrow.destroyPending()) return;
    showHit();
    loosenPieces(false);
    arrows::forget(arrow);
    arrow.setParent(&object(), true);
    // Part of the target now: it stays where it struck.
    if (auto* body = arrow.getComponent<fl::RigidBody>()) {
        body->isKinematic = true;
        body->setVelocity({0, 0, 0});
    }
    score(arrow);
}

void TargetAimScript::score(fl::SceneObject& arrow) {
    hit_ = true;
    const fl::Vec3 target = object().position();
    const fl::Vec3 centre = faceCentre();
    // Taking x from the face leaves only the y and z miss in the distance, so depth costs no
    // points. An arrow 3 up and 4 aside is 5 away and gets 0.
    const fl::Vec3 at{centre.x, arrow.position().y, arrow.position().z};
    arrow.setPosition(at);
    const float d = glm::length(at - centre);
    const std::string points = calculateScore(d);
    if (textDisplay) textDisplay->text = points;

    // On level 2 the display starts 30 higher after 0.1 s; elsewhere it waits 1 s at the target's
    // own place.
    if (levelState(runtime()).currentLevel == kShowcoinLevel) startRoutine(kShowcoin);
    else score_display::riseFrom(scoreobj.get(), target, 1);

    ++rangeState(runtime()).num_targets;
    rangeState(runtime()).num_targets_score += std::stoi(points);
}

fl::Routine TargetAimScript::ResetTimeScale() {
    fl::Runtime& rt = runtime();
    co_await fl::waitSeconds(0.2);
    if (shootArrow)
        if (auto* body = shootArrow->getComponent<fl::RigidBody>()) body->addForce(shootArrow->forward() * kArrowPush);
    rt.instantiate("AppleEffect", object().position(), object().rotation());
    co_await fl::waitSeconds(0.8);
    rt.time().timeScale = 1;
    co_await fl::waitSeconds(1.8);
    if (camSlow) {
        camSlow->depth = -2;
        camSlow->setEnabled(false);
    }
    // The waits add up to 0.2 + 0.8 + 1.8 + 2 = 4.8 s. The handle is tested again below because
    // the fresh arrow may be gone by then.
    co_await fl::waitSeconds(2);
    rt.destroy(&object());
    if (shootArrow) rt.destroy(shootArrow.get());
}

fl::Routine TargetAimScript::showcoin() {
    co_await fl::waitSeconds(0.1);
    if (!scoreobj) co_return;
    const fl::Vec3 at = object().position() + fl::Vec3(0, kLevelTwoLift, 0);
    score_display::riseFrom(scoreobj.get(), at, 0);
}

}  // namespace game

using game::TargetAimScript;
FLETCHER_COMPONENT(TargetAimScript)
