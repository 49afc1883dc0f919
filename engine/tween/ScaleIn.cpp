/*
 * Shrinks its object to a fraction of its scale on creation, then tweens it back to the remembered
 * scale once started.
 */
#include "engine/tween/ScaleIn.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

namespace fl {

void ScaleIn::bind(ClassBinder<ScaleIn>& c) {
    c.field("from", &ScaleIn::from);
    c.field("time", &ScaleIn::time);
}

void ScaleIn::created() {
    // Read before shrinking, as started() uses it as the tween's target.
    full_ = object().localScale();
    object().setLocalScale(full_ * from);
}

void ScaleIn::started() {
    tween::scale(object(), {{"x", full_.x}, {"y", full_.y}, {"z", full_.z}, {"time", time}, {"easetype", "easeInQuad"}});
}

FLETCHER_COMPONENT(ScaleIn)

}  // namespace fl
