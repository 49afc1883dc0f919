/*
 * Binds the operation names that scenes and animation events may call, and registers the component
 * as "SubGM".
 */
#include "game/apple/IgnoredEvents.h"

#include "engine/core/ClassBinder.h"

namespace game {

void IgnoredEvents::bind(fl::ClassBinder<IgnoredEvents>& c) {
    // KA takes a bool that a named message cannot supply, so the name goes to the wrapper that
    // passes false.
    c.op("KA", &IgnoredEvents::KAByName);
    c.op("ActiveKinematic", &IgnoredEvents::ActiveKinematic);
    c.op("DeActiveKinematic", &IgnoredEvents::DeActiveKinematic);
}

}  // namespace game

using game::IgnoredEvents;
FLETCHER_COMPONENT_AS(IgnoredEvents, "SubGM")
