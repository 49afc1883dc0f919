/*
 * Corrects the object's position on each update, y from above only and z from both sides, writing
 * one axis at a time so that the others keep their values.
 */
#include "game/range/MoveAnimControl.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"

namespace game {

void MoveAnimControl::bind(fl::ClassBinder<MoveAnimControl>& c) {
    c.field("yval", &MoveAnimControl::yval);
    c.field("zValPos", &MoveAnimControl::zValPos);
    c.field("zValNeg", &MoveAnimControl::zValNeg);
}

void MoveAnimControl::update() {
    if (runtime().time().timeScale <= 0) return;
    fl::SceneObject& o = object();
    // Each check sees the position the one before left.
    if (o.position().y >= yval) o.setPosition({o.position().x, yval, o.position().z});
    if (o.position().z >= zValPos) o.setPosition({o.position().x, o.position().y, zValPos});
    // Tested last, so zValNeg wins if the limits are crossed: with zValPos 2 and zValNeg 5, z ends
    // at 5.
    if (o.position().z <= zValNeg) o.setPosition({o.position().x, o.position().y, zValNeg});
}

}  // namespace game

using game::MoveAnimControl;
FLETCHER_COMPONENT(MoveAnimControl)
