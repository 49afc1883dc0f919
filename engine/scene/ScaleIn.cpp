/*
 * Shrinks the object at start, then has a tween bring it back to full scale.
 */
#include "engine/scene/ScaleIn.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

namespace fl {

void ScaleIn::bind(ClassBinder<ScaleIn>& c) {
    c.field("from", &ScaleIn::from);
    c.field("time", &ScaleIn::time);
}

void ScaleIn::started() {
    SceneObject& o = object();
    // Read before the shrink because it is the tween's target: with from at 0.3, a scale of 2
    // starts at 0.6 and ends at 2.
    const Vec3 full = o.localScale();
    o.setLocalScale(full * from);
    tween::scale(o, {{"x", full.x}, {"y", full.y}, {"z", full.z}, {"time", time}, {"easetype", "easeInQuad"}});
}

FLETCHER_COMPONENT(ScaleIn)

}  // namespace fl
