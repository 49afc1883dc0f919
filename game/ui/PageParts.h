#pragma once
// The parts a page built in code is made of: a child object that shows a
// picture, or bold words, under the page's root.
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"

namespace fl {
class Runtime;
class SceneObject;
}  // namespace fl

namespace game {

// The dark brown the pages' words are written in.
inline const fl::Vec4 kPageInk{0.36f, 0.2f, 0.09f, 1};

fl::ScreenImage& addPageImage(fl::Runtime& rt, fl::SceneObject& parent, const char* name, const char* texture);
fl::ScreenText& addPageText(fl::Runtime& rt, fl::SceneObject& parent, const char* name, const std::string& text,
                            fl::TextAnchor anchor, const fl::Vec4& colour);

}  // namespace game
