/*
 * Gives its object's name to WidthFit at the start and keeps the image returned, or null when
 * there is none.
 */
#include "game/ui/guifit.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/ui/WidthFit.h"

namespace game {

void guifit::bind(fl::ClassBinder<guifit>& c) { c.field("thisname", &guifit::thisname); }
FLETCHER_COMPONENT(guifit)

void guifit::started() { thisname = WidthFit::FindAndFit(runtime(), object().name()); }

}  // namespace game
