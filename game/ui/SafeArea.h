#pragma once
// What a desktop screen needs on top of the screen-fraction sizing: the
// head-up elements are measured against the width of a 16:9 screen of the
// same height (so a 21:9 window does not blow them up past its top edge) and
// anchored to the corner or edge they belong to, inside the screen.
#include "engine/core/Math.h"

namespace fl {
class ScreenImage;
}

namespace game::safe_area {

// The width that screen-width fractions of the head-up display are taken
// of: the screen's own, or that of a 16:9 screen of its height if narrower.
float hudWidth(int screenWidth, int screenHeight);

// Places a w x h pixel image so that its corner given by (ax, ay) (0 left or
// bottom, 1 right or top, 0.5 centred) sits `margin` pixels in from that
// corner of the screen.
void anchor(fl::ScreenImage& image, float w, float h, float ax, float ay, float margin, int screenWidth,
            int screenHeight);

}  // namespace game::safe_area
