/*
 * Turns an image's viewport position and pixel inset into screen rectangles and tests presses
 * against them. The short overloads fetch the screen size and pointer from the runtime and pass
 * them to the long ones. Presses test the ungrown rectangle, so changing scale alters what is
 * drawn but not where it can be pressed.
 */
#include "engine/ui/ScreenImage.h"

#include "engine/input/Presses.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"

namespace fl {

void ScreenImage::bind(ClassBinder<ScreenImage>& c) {
    c.field("position", &ScreenImage::position);
    c.field("inset", &ScreenImage::inset);
    c.field("texture", &ScreenImage::texture);
    c.field("color", &ScreenImage::color);
    c.field("scale", &ScreenImage::scale);
    c.field("pressable", &ScreenImage::pressable);
}
FLETCHER_COMPONENT(ScreenImage)

Rect ScreenImage::screenRect(int w, int h) const {
    return {position.x * static_cast<float>(w) + inset.x, position.y * static_cast<float>(h) + inset.y, inset.width,
            inset.height};
}

Rect ScreenImage::screenRect() const { return screenRect(runtime().screenWidth(), runtime().screenHeight()); }

Rect ScreenImage::drawnRect(int w, int h) const {
    Rect r = screenRect(w, h);
    const float growW = scale.x * static_cast<float>(w);
    const float growH = scale.y * static_cast<float>(h);
    // Half the growth goes to each side, which keeps the centre in place: with w = 800 and scale.x
    // = 0.1, an image 100 wide at x = 200 is drawn 180 wide from x = 160.
    return {r.x - growW / 2, r.y - growH / 2, r.width + growW, r.height + growH};
}

bool ScreenImage::pressed(const Pointer& pointer, int w, int h) const {
    return press::wentDownIn(pointer, screenRect(w, h));
}

bool ScreenImage::pressed() const {
    Runtime& rt = runtime();
    return pressed(rt.pointer(), rt.screenWidth(), rt.screenHeight());
}

}  // namespace fl
