/*
 * Queues the object's own destruction when the component starts, with a negative `seconds` counted
 * as no delay.
 */
#include "engine/core/TimedDestroy.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"

namespace fl {

void TimedDestroy::bind(ClassBinder<TimedDestroy>& c) { c.field("seconds", &TimedDestroy::seconds); }

void TimedDestroy::started() { runtime().destroy(&object(), seconds < 0 ? 0 : seconds); }

FLETCHER_COMPONENT(TimedDestroy)

}  // namespace fl
