#pragma once

#include <string>

namespace fl::platform {

// Tells the page around a browser build that a scene is on screen (its time
// to the title menu is measured from this); nothing on the desktop.
void tellPageSceneShown(const std::string& scene);

}  // namespace fl::platform
