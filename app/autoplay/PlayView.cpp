/*
 * Answers questions about a running game by looking the facts up afresh on each call, so nothing
 * is cached and no game state is changed. The facts come from the shot, level, menu and range
 * state kept for the runtime, from the scene's objects and from the saved store. Target lists and
 * hit counts split on whether a range director exists: with one they follow the range's own
 * counters, otherwise the apples. A missing controller, camera, bow or scene gives false, an empty
 * optional or an empty list.
 */
#include "app/autoplay/PlayView.h"

#include <string>

#include "engine/anim/AnimStateMachine.h"
#include "engine/anim/StringHash.h"
#include "engine/core/GameTime.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/camera/Camera.h"
#include "engine/ui/ScreenImage.h"
#include "game/ads/HouseAdCard.h"
#include "game/apple/GameManager.h"
#include "game/apple/BurstingApple.h"
#include "game/menus/MenuManager.h"
#include "game/range/RangeDirector.h"
#include "game/range/TargetAimScript.h"
#include "game/range/bottleBlastScript.h"
#include "game/state/RangeObjectives.h"
#include "game/state/SavedKeys.h"
#include "game/shooting/GameController.h"
#include "game/state/SceneNames.h"
#include "game/state/LevelState.h"
#include "game/state/MenuState.h"
#include "game/state/RangeState.h"
#include "game/state/ShotState.h"

namespace fl::app {

namespace {
using game::GameController;
using game::GameManager;
using game::RangeDirector;

// Needs the card on screen as well as the outcome, so between the two won() and lost() stay false
// while decided() is already true.
bool rangeCard(Runtime& rt, RangeDirector::Outcome outcome) {
    const RangeDirector* d = game::rangeState(rt).rangeDirector.get();
    return d && d->outcome() == outcome && d->cardShown();
}

constexpr float kArrowMass = 1;  // the "arr" template's body

// Compares hashes of the full state path on layer 0, for example "Base Layer.ready". No bow, or a
// bow without a state machine, counts as not in the pose.
bool handIn(Runtime& rt, const char* state) {
    SceneObject* bow = game::shotState(rt).bowArr.get();
    auto* hand = bow ? bow->getComponent<anim::AnimStateMachine>() : nullptr;
    return hand && hand->currentStateHash(0) == anim::stringToHash(std::string("Base Layer.") + state);
}

// The pointers are borrowed from the scene, so use them at once and ask again later rather than
// keeping them.
template <class Pick>
std::vector<const SceneObject*> objectsWhere(Runtime& rt, Pick pick) {
    std::vector<const SceneObject*> out;
    if (Scene* scene = rt.scene())
        scene->forEachObject([&](SceneObject& o) {
            if (o.activeInHierarchy() && !o.destroyPending() && pick(o)) out.push_back(&o);
        });
    return out;
}
}  // namespace

bool PlayView::playing() const { return game::shotState(rt_).controller.get() != nullptr; }
bool PlayView::classicMode() const { return game::menuState(rt_).classicMode; }

bool PlayView::range() const { return game::rangeState(rt_).rangeDirector.get() != nullptr; }

bool PlayView::won() const {
    const Scene* scene = rt_.scene();
    return (scene && scene->name() == game::scenes::kLevelComplete) || rangeCard(rt_, RangeDirector::Outcome::Won);
}

bool PlayView::lost() const { return game::levelState(rt_).levelFailed || rangeCard(rt_, RangeDirector::Outcome::Lost); }

bool PlayView::decided() const {
    // Any outcome other than Playing counts here, without waiting for the card.
    const bool rangeOver = game::rangeState(rt_).rangeDirector && game::rangeState(rt_).rangeDirector->outcome() != RangeDirector::Outcome::Playing;
    return won() || lost() || rangeOver || (game::shotState(rt_).controller && game::shotState(rt_).controller->levelFail);
}

bool PlayView::paused() const { return game::shotState(rt_).gamePaused; }

std::optional<Rect> PlayView::helpCard() const {
    const ScreenImage* help = game::levelState(rt_).help.get();
    // The level's own help comes first; the controller's pop-up is tried when that is absent or
    // inactive. The replacement may be null or inactive too, hence the same test again.
    if (!help || !help->object().activeInHierarchy()) help = game::shotState(rt_).controller ? game::shotState(rt_).controller->helppopup.get() : nullptr;
    if (!help || !help->object().activeInHierarchy()) return std::nullopt;
    return help->screenRect();
}

std::optional<PlayView::NextButton> PlayView::nextButton() const {
    if (!classicMode() || !game::levelState(rt_).director) return std::nullopt;
    const ScreenImage* next = game::levelState(rt_).director->NextLevel.get();
    if (!next) return std::nullopt;
    // Gives the current x beside the resting x, so a caller can tell a button still sliding from
    // one that has arrived.
    return NextButton{next->screenRect(), next->position.x, game::levelState(rt_).director->nextLevelposi.x};
}

bool PlayView::advertShowing() const { return rt_.find(game::ads::HouseAdCard::kObjectName) != nullptr; }

std::optional<Rect> PlayView::advertClose() const {
    const auto* close = rt_.findComponent<ScreenImage>(game::ads::HouseAdCard::kCloseName);
    // The button can exist before it is visible, so an advert may be showing while this is still
    // empty.
    if (!close || !close->visible()) return std::nullopt;
    return close->screenRect();
}

bool PlayView::arrowReady() const { return game::shotState(rt_).controller && game::shotState(rt_).controller->arrowReady; }
bool PlayView::handReady() const { return handIn(rt_, "ready"); }
bool PlayView::handDrawn() const { return handIn(rt_, "bowShaking"); }

std::optional<PlayView::Bow> PlayView::bow() const {
    const GameController* gc = game::shotState(rt_).controller.get();
    const Camera* cam = Camera::main(rt_);
    if (!gc || !cam || !game::shotState(rt_).arrow || !gc->targetObject) return std::nullopt;
    Bow b;
    b.cameraPosition = cam->object().position();
    b.cameraRotation = cam->object().rotation();
    b.arrow = game::shotState(rt_).arrow->position();
    b.aimObject = gc->targetObject->position();
    b.restEye = gc->cameraPos;
    // The strength acts as a force for one fixed step: speed = force * time / mass. With a 0.02 s
    // step, strength 2000 gives 2000 * 0.02 / 1 = 40.
    b.arrowSpeed = static_cast<float>(game::shotState(rt_).bowStrength) * static_cast<float>(GameTime::kFixedStep) / kArrowMass;
    if (gc->mainAim) b.aimPoint = gc->mainAim->position();
    b.smoothedAim = gc->finalpos;
    b.dragSign = gc->valSign;
    return b;
}

std::vector<const SceneObject*> PlayView::apples() const {
    if (!range())
        return objectsWhere(rt_, [](SceneObject& o) { return o.getComponent<game::BurstingApple>() != nullptr; });
    const auto objective = game::rangeObjective(game::levelState(rt_).currentLevel);
    if (!objective) return {};
    const bool survival = objective->surviveSeconds > 0;
    const bool countsTargets = objective->targets != game::RangeObjective::kAny;
    // With 5 targets and 3 jars required, and 5 and 1 hit so far, targets are dropped and jars
    // still listed. A survival level lists both whatever the counts.
    const bool wantTargets = survival || (countsTargets && game::rangeState(rt_).num_targets < objective->targets);
    const bool wantJars = survival || game::rangeState(rt_).num_jars < objective->jars;
    return objectsWhere(rt_, [&](SceneObject& o) {
        // A target is settled here and never reaches the jar test below.
        if (const auto* t = o.getComponent<game::TargetAimScript>()) return wantTargets && !t->wasHit();
        return wantJars && o.getComponent<game::bottleBlastScript>() && (o.name() == "jar" || o.name() == "fan");
    });
}

Vec3 PlayView::aimPointOf(const SceneObject& o) const {
    if (const auto* t = o.getComponent<game::TargetAimScript>()) return t->faceCentre();
    return o.position();
}

int PlayView::hits() const {
    if (range()) return game::rangeState(rt_).num_targets + game::rangeState(rt_).num_jars;
    return rt_.store().getInt(game::saved::kAppleShooted);
}

std::vector<const SceneObject*> PlayView::chest() const {
    return objectsWhere(rt_, [](SceneObject& o) {
        return o.getComponent("OnTriggerAnim") &&
               (o.name() == "orchard_ace_4:joint3" || o.name() == "orchard_ace_4:joint2");
    });
}

}  // namespace fl::app
