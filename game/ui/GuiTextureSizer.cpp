/*
 * Converts artwork measured on a reference page into screen pixels. Both apply forms end in the
 * same inset formula, and the runtime form merely supplies the current screen size, so a resized
 * window needs another call.
 */
#include "game/ui/GuiTextureSizer.h"

#include "engine/core/Runtime.h"
#include "engine/ui/ScreenImage.h"

namespace game {

// Each axis scales on its own: 240 x 108 on a 2400 x 1080 page with k 0.9 becomes 115.2 x 64.8 on
// a 1280 x 720 screen. Page sizes must not be 0.
fl::Rect GuiTextureSizer::inset(float textureWidth, float textureHeight, float pageWidth, float pageHeight, float k,
                            int screenWidth, int screenHeight) {
    return {0, 0, textureWidth / pageWidth * static_cast<float>(screenWidth) * k,
            textureHeight / pageHeight * static_cast<float>(screenHeight) * k};
}

void GuiTextureSizer::apply(fl::ScreenImage* image, float textureWidth, float textureHeight, float pageWidth,
                            float pageHeight, float k, int screenWidth, int screenHeight) {
    if (!image) return;
    image->inset = inset(textureWidth, textureHeight, pageWidth, pageHeight, k, screenWidth, screenHeight);
}

void GuiTextureSizer::apply(fl::Runtime& rt, fl::ScreenImage* image, float textureWidth, float textureHeight,
                            float pageWidth, float pageHeight, float k) {
    apply(image, textureWidth, textureHeight, pageWidth, pageHeight, k, rt.screenWidth(), rt.screenHeight());
}

}  // namespace game
