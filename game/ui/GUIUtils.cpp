/*
 * Scales a named image to the screen width by way of four shared statics, which every successful
 * lookup overwrites.
 */
#include "game/ui/GUIUtils.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenImage.h"

namespace game {

float GUIUtils::xval = 0;
float GUIUtils::xdashval = 0;
float GUIUtils::ydashval = 0;
float GUIUtils::zval = 0;

fl::ScreenImage* GUIUtils::FindAndFit(fl::Runtime& rt, std::string_view buttonName) {
    fl::SceneObject* obj = rt.find(buttonName);
    if (!obj) return nullptr;
    auto* image = obj->getComponent<fl::ScreenImage>();
    if (!image) return nullptr;
    // The inset is read as artwork size and replaced below, so it must hold the artwork size again
    // before another fit.
    const float w = image->inset.width;
    const float h = image->inset.height;
    xval = w / h;
    xdashval = w * 1080 / 1920;
    ydashval = 1080 / xdashval;
    // Needs xval and ydashval set first. Artwork of 480 x 240 gives 2, 270, 4 and then 8, so a
    // 1280 wide screen yields 320 x 160.
    zfun();
    const float screenWidth = static_cast<float>(rt.screenWidth());
    image->inset = {0, 0, screenWidth / ydashval, screenWidth / zval};
    return image;
}

void GUIUtils::zfun() { zval = xval * ydashval; }

}  // namespace game
