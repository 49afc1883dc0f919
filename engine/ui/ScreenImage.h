#pragma once
// A 2D picture over the scene. Its place is a viewport position (x, y from 0
// to 1 from the bottom-left corner; z the drawing order) plus a pixel inset.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Pointer.h"

namespace fl {

class ScreenImage : public Component {
public:
    Vec3 position{0, 0, 0};
    Rect inset;
    std::string texture;
    // Multiplies the texture by 2 x colour: mid-grey leaves it as drawn; the
    // alpha fades it.
    Vec4 color{0.5f, 0.5f, 0.5f, 0.5f};
    // Adds scale x screen size to the drawn size, grown around the centre.
    Vec2 scale{0, 0};
    // A button: keys and pads can move the focus to it and press it.
    bool pressable = false;

    // Images and texts drawn at this order or above cover the GUI labels too
    // (a full-screen card); below it the labels are drawn over them.
    static constexpr float kOverLabels = 100;

    static void bind(ClassBinder<ScreenImage>& c);

    // The press rectangle (the inset's size), whether enabled or not.
    Rect screenRect(int screenWidth, int screenHeight) const;
    Rect screenRect() const;
    // Where it is drawn: the screen rectangle grown by scale x screen size.
    Rect drawnRect(int screenWidth, int screenHeight) const;
    // Went down this frame inside the rectangle (left and bottom edges in,
    // right and top edges out).
    bool pressed(const Pointer& pointer, int screenWidth, int screenHeight) const;
    bool pressed() const;
    // Drawn: enabled and its object active.
    bool visible() const { return isActiveAndEnabled(); }
};


}  // namespace fl
