/*
 * Swings the object by chaining two eased rotations, each naming as its completion op the method
 * that starts the opposite one.
 */
#include "game/range/RopeJarAnimScript.h"

#include "engine/core/ClassBinder.h"
#include "engine/tween/Tween.h"

namespace game {

namespace {
constexpr float kSwing = 80;
}

void RopeJarAnimScript::bind(fl::ClassBinder<RopeJarAnimScript>& c) {
    c.field("time", &RopeJarAnimScript::time);
    c.op("onComp1", &RopeJarAnimScript::onComp1);
    c.op("onComp2", &RopeJarAnimScript::onComp2);
}

void RopeJarAnimScript::swingTo(float degrees, const char* then) {
    fl::tween::rotate(this, {.x = degrees, .time = time, .ease = fl::tween::Ease::easeInOutQuad, .onComplete = then});
}

// The first swing starts from the object's own angle: from 0 it covers 80 degrees, while later
// ones cover 160 in the same time.
void RopeJarAnimScript::started() { swingTo(-kSwing, "onComp1"); }
void RopeJarAnimScript::onComp1() { swingTo(kSwing, "onComp2"); }
void RopeJarAnimScript::onComp2() { swingTo(-kSwing, "onComp1"); }

}  // namespace game

using game::RopeJarAnimScript;
FLETCHER_COMPONENT(RopeJarAnimScript)
