#pragma once
// Build-page sizing shared by every screen that lays out artwork measured on
// a reference page (1366 x 768 for most, 2400 x 1080 with k = 0.9 for the
// level director). Each of those components keeps its own
// buildTexPageWidth / buildTexPageHeight and has its own GuiTextureSizer
// operation that calls this with them:
//
//   void GameManager::GuiTextureSizer(fl::ScreenImage* img, float w, float h) {
//       game::GuiTextureSizer::apply(runtime(), img, w, h, buildTexPageWidth, buildTexPageHeight, kPageFactor);
//   }
//
// Width follows the screen width and height the screen height: an image
// keeps its share of the screen, not its aspect ratio.
#include "engine/core/Math.h"

namespace fl {
class Runtime;
class ScreenImage;
}

namespace game {

class GuiTextureSizer {
public:
    // inset = (0, 0, textureWidth / pageWidth x screenWidth x k,
    //                textureHeight / pageHeight x screenHeight x k)
    static fl::Rect inset(float textureWidth, float textureHeight, float pageWidth, float pageHeight, float k,
                      int screenWidth, int screenHeight);
    // Sets the image's inset; a missing image is left alone.
    static void apply(fl::ScreenImage* image, float textureWidth, float textureHeight, float pageWidth, float pageHeight,
                      float k, int screenWidth, int screenHeight);
    static void apply(fl::Runtime& rt, fl::ScreenImage* image, float textureWidth, float textureHeight, float pageWidth,
                      float pageHeight, float k = 1);
};

}  // namespace game
