#include "game/screens/lcnew.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/ui/ScreenImage.h"
#include "game/ui/WidthFit.h"

namespace game {

void lcnew::bind(fl::ClassBinder<lcnew>&) {}

void lcnew::started() {
    fl::Runtime& rt = runtime();
    lcdummy = WidthFit::FindAndFit(rt, "lcdummy");
    lcbg = WidthFit::FindAndFit(rt, "lcbg");
    // Both cover the whole page: fitted by width alone they would leave the
    // top of a 4:3 screen bare and run off the top of a 21:9 one.
    const fl::Rect screen{0, 0, static_cast<float>(rt.screenWidth()), static_cast<float>(rt.screenHeight())};
    for (fl::ScreenImage* img : {lcdummy.get(), lcbg.get()})
        if (img) {
            img->inset = screen;
            img->position = {0, 0, img->position.z};
        }
}

}  // namespace game

using game::lcnew;
FLETCHER_COMPONENT(lcnew)
