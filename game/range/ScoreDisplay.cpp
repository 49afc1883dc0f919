/*
 * Looks up the shared score display and launches it upward from a given place.
 */
#include "game/range/ScoreDisplay.h"

#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"

namespace game::score_display {

void find(fl::Runtime& rt, fl::Handle<fl::SceneObject>& display, fl::Handle<fl::WorldText>& text) {
    display = rt.find(kObjectName);
    fl::SceneObject* child = display ? display->findChild(kTextName) : nullptr;
    text = child ? child->getComponent<fl::WorldText>() : nullptr;
}

void riseFrom(fl::SceneObject* display, const fl::Vec3& at, float delay) {
    if (!display) return;
    display->setPosition(at);
    // The easing is a fifth power, so the text lingers first: halfway through, it has risen 200 /
    // 32 = 6.25 units.
    fl::tween::move(display, {.y = at.y + kRise, .delay = delay, .ease = fl::tween::Ease::easeInQuint});
}

}  // namespace game::score_display
