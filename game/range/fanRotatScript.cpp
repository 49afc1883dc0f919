#include "game/range/fanRotatScript.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/SceneObject.h"

namespace game {

void fanRotatScript::bind(fl::ClassBinder<fanRotatScript>& c) {
    c.field("axis", &fanRotatScript::axis);
    c.field("speed", &fanRotatScript::speed);
}

void fanRotatScript::update() {
    if (axis == "x") anglee.x = speed;
    if (axis == "y") anglee.y = speed;
    // About the object's own axes: the turn applies after its rotation.
    object().setLocalRotation(glm::normalize(object().localRotation() * fl::eulerDegrees(anglee)));
}

}  // namespace game

using game::fanRotatScript;
FLETCHER_COMPONENT(fanRotatScript)
