#pragma once
// Width fit: sizes an image whose inset holds its artwork size, measured on a
// page 1920 pixels wide, so that both sides follow the screen width and the
// image keeps its aspect ratio.
#include <string_view>

namespace fl {
class Runtime;
class ScreenImage;
}  // namespace fl

namespace game {

class WidthFit {
public:
    // Finds the scene object named buttonName, takes its screen image and
    // sets its inset to (0, 0, screen width x w / 1920, screen width x h / 1920)
    // for its artwork size (w, h). Returns the image, or nullptr when the
    // object or its image is missing.
    static fl::ScreenImage* FindAndFit(fl::Runtime& rt, std::string_view buttonName);
};

}  // namespace game
