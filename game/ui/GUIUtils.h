#pragma once
// Width fit: sizes an image whose inset holds its artwork size, measured on a
// page 1920 pixels wide, so that both sides follow the screen width and the
// image keeps its aspect ratio.
#include <string_view>

namespace fl {
class Runtime;
class ScreenImage;
}

namespace game {

class GUIUtils {
public:
    // Intermediate values of the last fit; nothing outside FindAndFit reads them.
    static float xval;
    static float xdashval;
    static float ydashval;
    static float zval;

    // Finds the scene object named buttonName, takes its screen image and
    // sets its inset to (0, 0, screen width / ydashval, screen width / zval),
    // which equals screen width x (w, h) / 1920. Returns the image, or
    // nullptr when the object or its image is missing.
    static fl::ScreenImage* FindAndFit(fl::Runtime& rt, std::string_view buttonName);
    // zval = xval x ydashval
    static void zfun();
};

}  // namespace game
