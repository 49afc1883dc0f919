#include "game/apple/OnTriggerAnim.h"

#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/camera/Camera.h"
#include "game/state/DirectorMessages.h"
#include "game/apple/GameManager.h"
#include "game/shooting/LiveArrows.h"
#include "game/state/SavedKeys.h"
#include "game/state/LevelState.h"
#include "game/state/MenuState.h"

namespace game {

namespace {
constexpr const char* kRagdollName = "TCharRag(Clone)";
const fl::OpName kDeActiveIsK{"DeActiveIsK"};
const fl::OpName kLevelFailByTime{"LevelFailByTime"};
constexpr float kStuckExplosionForce = 500;
constexpr float kStuckExplosionRadius = 100;
// How far the arrow's centre sits behind its tip (the shot arrow is 0.9 long),
// less a little so the tip ends inside the bone.
constexpr float kArrowCentreToTip = 0.35f;
// A struck man turns as he falls, away from the side the arrow struck: a
// fall that tumbles instead of toppling like a plank (radians a second).
constexpr float kFallSpin = 5.0f;

// Sounds play at the object tagged "main", or at the world origin if there is none.
fl::Vec3 mainSoundPoint(fl::Runtime& rt) {
    fl::SceneObject* main = rt.findWithTag("main");
    return main ? main->position() : fl::Vec3(0);
}

struct BonePart {
    const char* bone;
    const char* part;
};
// Arms and hands: the " 1" bones are the left side; knees and feet: the right.
constexpr BonePart kBoneParts[] = {
    {"orchard_ace_4:joint4", "ragHead"},    {"orchard_ace_4:joint2", "ragMiddle"},
    {"orchard_ace_4:joint3", "ragMiddle"},  {"orchard_ace_4:joint7", "ragRHand"},
    {"orchard_ace_4:joint7 1", "ragLHand"}, {"orchard_ace_4:joint8", "ragRElbow"},
    {"orchard_ace_4:joint9", "ragRElbow"},  {"orchard_ace_4:joint8 1", "ragLElbow"},
    {"orchard_ace_4:joint9 1", "ragLElbow"}, {"orchard_ace_4:joint47", "ragLHip"},
    {"orchard_ace_4:joint57", "ragRHip"},   {"orchard_ace_4:joint48", "ragLKnee"},
    {"orchard_ace_4:joint48 1", "ragRKnee"}, {"orchard_ace_4:joint49", "ragLFoot"},
    {"orchard_ace_4:joint49 1", "ragRFoot"},
};
}  // namespace

void OnTriggerAnim::bind(fl::ClassBinder<OnTriggerAnim>& c) {
    c.field("CharacterObj", &OnTriggerAnim::CharacterObj);
    c.op("ChangeCamPos", &OnTriggerAnim::ChangeCamPos);
    c.op("Reset", &OnTriggerAnim::Reset);
    c.op("CheckHitPoint", &OnTriggerAnim::CheckHitPointByName);
}

// Compares whole names, so a bone ending in "joint48 1" is not caught by the "joint48" entry and
// gives ragRKnee, not ragLKnee.
const char* OnTriggerAnim::partTagFor(std::string_view boneName) {
    for (const BonePart& e : kBoneParts)
        if (boneName == e.bone) return e.part;
    return "ragMiddle";
}

// The tag is tested before the clip, so a TcharBlue character whose clip is "Set" gets TCharRagB,
// not TCharRagSet.
const char* OnTriggerAnim::ragdollTemplateFor(std::string_view characterTag, std::string_view defaultClip) {
    if (characterTag == "TcharBlue") return defaultClip == "IdleState" ? "TCharRagBState" : "TCharRagB";
    if (defaultClip == "Set") return "TCharRagSet";
    if (defaultClip == "IdleState") return "TCharRagState";
    return "TCharRag";
}

void OnTriggerAnim::hitPose(fl::SceneObject& arrow, fl::Vec3& position, fl::Quat& rotation) const {
    position = arrow.position();
    rotation = arrow.rotation();
    // A fixed step can carry a fast arrow through the bone and out beyond it
    // before the trigger is reported. Take it back along its flight to where
    // its tip is in the bone, so the stuck copy and the blood sit on the body.
    fl::Vec3 dir(0);
    if (auto* body = arrow.getComponent<fl::RigidBody>()) dir = body->velocity();
    // An arrow that hardly moves has no flight direction, and normalizing a zero vector would
    // spoil the position; its pose is kept as it is.
    if (glm::dot(dir, dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    fl::Vec3 centre = object().position();
    if (auto* col = object().getComponent<fl::Collider>())
        centre = fl::Vec3(object().localToWorld() * fl::Vec4(col->center, 1));
    // along is the distance still to fly to the bone's centre, negative once past it. An arrow 2
    // units beyond gives -2 - 0.35 = -2.35 and moves back 2.35, ending 0.35 short of the centre.
    // One still 0.5 short gives 0.15 and stays put. Only movement along the flight line is undone;
    // the sideways offset remains.
    const float along = glm::dot(centre - position, dir);
    const float back = along - kArrowCentreToTip;
    if (back < 0) position += dir * back;
}

void OnTriggerAnim::triggerEntered(fl::Collider& other) {
    fl::SceneObject& arrow = other.object();
    if (!arrows::isShotArrow(arrow)) return;
    fl::Runtime& rt = runtime();
    hitPose(arrow, hitPosition_, hitRotation_);

    bloodEffect = rt.instantiate("BloodEffect", hitPosition_, hitRotation_);

    const std::string root =
        menuState(runtime()).classicMode ? std::string("Level1") : "Level" + std::to_string(rt.store().getInt(saved::kLevel));
    rt.sendMessage(root, kDeActiveIsK);

    rt.destroy(&arrow);

    shootArrow = rt.instantiate("arrMe");
    if (shootArrow) {
        if (auto* body = shootArrow->getComponent<fl::RigidBody>()) body->isKinematic = false;
        shootArrow->setPosition(hitPosition_);
        shootArrow->setParent(&object());
        shootArrow->setRotation(hitRotation_);
    }

    AnimateChar(other);
}

void OnTriggerAnim::AnimateChar(fl::Collider& coll) {
    fl::Runtime& rt = runtime();
    fl::audio::playOneShot(rt, "HitPerson", mainSoundPoint(rt));
    charact = CharacterObj;
    if (!charact) return;

    if (!rt.find(kRagdollName)) {
        auto* player = charact->getComponent<fl::anim::ClipPlayer>();
        const char* name = ragdollTemplateFor(charact->tag(), player ? player->defaultClipName() : "");
        if (fl::SceneObject* rag = rt.instantiate(name, charact->position(), charact->rotation())) {
            rag->setName(kRagdollName);
            spinFall(charact->position());
        }
        if (levelState(runtime()).director) levelState(runtime()).director->removeapple();
    }

    levelState(rt).noteLoss(Loss::CharacterHit);
    rt.sendMessageToTag(director::kTag, kLevelFailByTime);
    rt.destroy(charact.get());

    if (!rt.find(object().name())) return;
    fl::SceneObject* part = rt.findWithTag(partTagFor(object().name()));
    fl::SceneObject* stuck = rt.instantiate("arrMe");
    ChangeCamPos();
    if (stuck) {
        if (auto* body = stuck->getComponent<fl::RigidBody>()) body->isKinematic = true;
        stuck->setPosition(hitPosition_);
        stuck->setRotation(hitRotation_);
        if (part) stuck->setParent(part);
    }
    fl::SceneObject* flood = rt.instantiate("BloodFlood", hitPosition_, hitRotation_);
    if (stuck) {
        if (bloodEffect) bloodEffect->setParent(stuck);
        if (flood) flood->setParent(stuck);
    }
    fl::audio::playOneShot(rt, "LEVELFAIL", mainSoundPoint(rt));
    rt.sendMessage(director::kObjectName, director::kSecondSoundLevelFail);
    if (part)
        if (auto* body = part->getComponent<fl::RigidBody>())
            body->addExplosionForce(kStuckExplosionForce, part->position(), kStuckExplosionRadius);
}

void OnTriggerAnim::spinFall(const fl::Vec3& standing) {
    fl::SceneObject* middle = runtime().findWithTag("ragMiddle");
    auto* body = middle ? middle->getComponent<fl::RigidBody>() : nullptr;
    if (!body) return;
    // Struck right of his middle as the player sees it (+z), he turns one
    // way; left, the other; dead centre, the first.
    const float side = hitPosition_.z >= standing.z ? 1.0f : -1.0f;
    // Mostly about the upright, and some about the arrow's line (+x), which
    // rolls him off his planted feet so that the turn is not held by them.
    body->setAngularVelocity(body->angularVelocity() + fl::Vec3(side * kFallSpin * 0.5f, side * kFallSpin, 0));
}

// Gives the ragdoll's own camera the main camera's pose, so its view starts from the one in use.
// Does nothing if either camera is missing.
void OnTriggerAnim::ChangeCamPos() {
    fl::Runtime& rt = runtime();
    fl::SceneObject* cam = rt.find(std::string("/") + kRagdollName + "/Camera1");
    if (!cam) return;
    fl::Camera* main = fl::Camera::main(rt);
    if (!main) return;
    cam->setPosition(main->object().position());
    cam->setRotation(main->object().rotation());
}

// Sends LevelFail itself, so the panel opens right after the 4 seconds, without the further delay
// that LevelFailByTime adds.
fl::Routine OnTriggerAnim::Reset() {
    co_await fl::waitSeconds(4);
    runtime().sendMessageToTag(director::kTag, director::kLevelFail);
}

}  // namespace game

using game::OnTriggerAnim;
FLETCHER_COMPONENT(OnTriggerAnim)
