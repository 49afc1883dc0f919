/*
 * Keeps an object sliding back and forth through a chain of tweens, where each leg names the op to
 * call on completion and that op starts the opposite leg.
 */
#include "game/range/MovingObjScript.h"

#include "engine/core/ClassBinder.h"
#include "engine/tween/Tween.h"

namespace game {

void MovingObjScript::bind(fl::ClassBinder<MovingObjScript>& c) {
    c.field("startx", &MovingObjScript::startx);
    c.field("endx", &MovingObjScript::endx);
    c.field("speed", &MovingObjScript::speed);
    // These names must match the strings passed to slideTo, or the chain would stop after a leg.
    c.op("complete1", &MovingObjScript::complete1);
    c.op("complete2", &MovingObjScript::complete2);
}

void MovingObjScript::slideTo(float x, const char* then) {
    fl::tween::move(this, {.x = x, .time = speed, .ease = fl::tween::Ease::linear, .onComplete = then});
}

void MovingObjScript::started() { slideTo(endx, "complete1"); }
void MovingObjScript::complete1() { slideTo(startx, "complete2"); }
void MovingObjScript::complete2() { slideTo(endx, "complete1"); }

}  // namespace game

using game::MovingObjScript;
FLETCHER_COMPONENT(MovingObjScript)
