#include "game/ui/WidthFit.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenImage.h"

namespace game {

fl::ScreenImage* WidthFit::FindAndFit(fl::Runtime& rt, std::string_view buttonName) {
    fl::SceneObject* obj = rt.find(buttonName);
    if (!obj) return nullptr;
    auto* image = obj->getComponent<fl::ScreenImage>();
    if (!image) return nullptr;
    const float w = image->inset.width;
    const float h = image->inset.height;
    // In this order, as the artwork's sizes were worked out: the same floats
    // as the direct w / 1920 would not give.
    const float aspect = w / h;
    const float on1080 = w * 1080 / 1920;
    const float widthDivisor = 1080 / on1080;
    const float heightDivisor = aspect * widthDivisor;
    const float screenWidth = static_cast<float>(rt.screenWidth());
    image->inset = {0, 0, screenWidth / widthDivisor, screenWidth / heightDivisor};
    return image;
}

}  // namespace game
