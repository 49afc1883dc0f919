/*
 * Bursts a jar or fan when a shot arrow hits it and shows its points on the range's shared score
 * display. collisionEntered chooses by object name, and both kinds end in burst with their own
 * display delay. The display and sound handles are looked up once, in started.
 */
#include "game/range/bottleBlastScript.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/audio/soundcontroller.h"
#include "game/range/ScoreDisplay.h"
#include "game/shooting/GameController.h"
#include "game/shooting/LiveArrows.h"
#include "game/state/RangeState.h"

namespace game {

namespace {
constexpr float kJarScoreDelay = 1.5f, kFanScoreDelay = 0.5f;
constexpr float kEffectSeconds = 3;
// Text for the display only: burst raises the jar count, not a points total.
constexpr const char* kJarPoints = "500";
}  // namespace

void bottleBlastScript::bind(fl::ClassBinder<bottleBlastScript>&) {}

void bottleBlastScript::started() {
    fl::Runtime& rt = runtime();
    score_display::find(rt, scoreobj, textDisplay);
    sc = rt.findComponent<soundcontroller>("soundclipps");
}

void bottleBlastScript::playHitSound() {
    if (sc) sc->playArrowHitSound();
}

void bottleBlastScript::collisionEntered(const fl::Collision& collision) {
    // Once bursting the prop is gone for the rest of the frame.
    if (object().destroyPending()) return;
    fl::SceneObject& other = collision.object();
    const bool arrow = arrows::isShotArrow(other) && !other.destroyPending();
    if (object().name() == "jar") {
        playHitSound();
        if (arrow) burst(other, kJarScoreDelay);
    }
    if (object().name() == "fan" && arrow) {
        playHitSound();
        burst(other, kFanScoreDelay);
    }
}

void bottleBlastScript::burst(fl::SceneObject& arrow, float t) {
    fl::Runtime& rt = runtime();
    // Read before the prop is destroyed; the effect and the display both start from here.
    const fl::Vec3 at = object().position();
    if (fl::SceneObject* effect = rt.instantiate("bottleBlast_brown")) {
        rt.destroy(effect, kEffectSeconds);
        effect->setPosition(at);
    }
    rt.destroy(&arrow);
    arrows::forget(arrow);
    rt.destroy(&object());
    if (textDisplay) textDisplay->text = kJarPoints;
    score_display::riseFrom(scoreobj.get(), at, t);
    // Fans count here too. The destroyPending test in collisionEntered keeps a second arrow in the
    // same frame from counting the prop twice.
    ++rangeState(runtime()).num_jars;
}

}  // namespace game

using game::bottleBlastScript;
FLETCHER_COMPONENT(bottleBlastScript)
