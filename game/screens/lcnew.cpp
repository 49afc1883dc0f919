#include "game/screens/lcnew.h"

#include "engine/core/ClassBinder.h"
#include "game/ui/GUIUtils.h"

namespace game {

void lcnew::bind(fl::ClassBinder<lcnew>&) {}

void lcnew::started() {
    lcdummy = GUIUtils::FindAndFit(runtime(), "lcdummy");
    lcbg = GUIUtils::FindAndFit(runtime(), "lcbg");
}

}  // namespace game

using game::lcnew;
FLETCHER_COMPONENT(lcnew)
