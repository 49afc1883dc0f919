/*
 * Lays out an object's image and text once at start, from shares of the screen size bound as scene
 * fields. Image and text are handled independently, so an object may carry either or both. The
 * size is not followed afterwards.
 */
#include "game/ui/ScreenFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"

namespace game {

void ScreenFit::bind(fl::ClassBinder<ScreenFit>& c) {
    c.field("centre", &ScreenFit::centre);
    c.field("width", &ScreenFit::width);
    c.field("maxHeight", &ScreenFit::maxHeight);
    c.field("aspect", &ScreenFit::aspect);
    c.field("fontShare", &ScreenFit::fontShare);
    c.check("aspect", &ScreenFit::aspectProblem);
}

std::string ScreenFit::aspectProblem() const {
    // An empty string reports no problem. The aspect is a divisor in started(), so 0 or a
    // non-finite value must be refused.
    return aspect > 0 && std::isfinite(aspect) ? "" : "must be above 0";
}

void ScreenFit::started() {
    fl::Runtime& rt = runtime();
    // At least 1, because the position below divides by it.
    const float W = static_cast<float>(std::max(1, rt.screenWidth()));
    const float H = static_cast<float>(std::max(1, rt.screenHeight()));
    if (auto* img = object().getComponent<fl::ScreenImage>()) {
        float w = width * W, h = w / aspect;
        // Width leads until the height limit bites: width 0.5, aspect 1 and maxHeight 0.8 on 1280
        // x 720 give 640 x 640, cut to 576 x 576.
        if (h > maxHeight * H) {
            h = maxHeight * H;
            w = h * aspect;
        }
        img->inset = {0, 0, w, h};
        // An image is placed by its corner, so half its size, as a screen fraction, comes off the
        // centre; z keeps the drawing order.
        img->position = {centre.x - w / 2 / W, centre.y - h / 2 / H, img->position.z};
    }
    // With fontShare 0, the default, the text keeps both its font and its place. On 720 x 1280 the
    // box is 405 high, so a share of 0.1 gives 40.5, rounded up to 41.
    if (auto* txt = object().getComponent<fl::ScreenText>(); txt && fontShare > 0) {
        // Of the height of the widest 16:9 box the screen holds, so that on a
        // narrow screen the words shrink with the card that carries them.
        txt->fontSize = static_cast<int32_t>(std::ceil(fontShare * std::min(H, W * 9 / 16)));
        txt->position = {centre.x, centre.y, txt->position.z};
    }
}

}  // namespace game

using game::ScreenFit;
FLETCHER_COMPONENT(ScreenFit)
