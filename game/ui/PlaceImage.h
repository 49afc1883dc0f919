#pragma once
// Puts a screen image at a viewport position (z the drawing order); a
// missing image is left alone, like every unset field of a screen.
#include "engine/core/Math.h"
#include "engine/ui/ScreenImage.h"

namespace game {

inline void placeImage(fl::ScreenImage* image, const fl::Vec3& at) {
    if (image) image->position = at;
}

}  // namespace game
