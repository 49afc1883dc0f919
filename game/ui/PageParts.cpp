/*
 * Creates a named child under the given parent, adds one screen image or text to it and returns
 * that component by reference; its size and place are left to the caller.
 */
#include "game/ui/PageParts.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace game {

fl::ScreenImage& addPageImage(fl::Runtime& rt, fl::SceneObject& parent, const char* name, const char* texture) {
    auto& image = rt.createObject(name, &parent).addComponent<fl::ScreenImage>();
    image.texture = texture;
    return image;
}

fl::ScreenText& addPageText(fl::Runtime& rt, fl::SceneObject& parent, const char* name, const std::string& text,
                            fl::TextAnchor anchor, const fl::Vec4& colour) {
    auto& words = rt.createObject(name, &parent).addComponent<fl::ScreenText>();
    words.text = text;
    words.bold = true;
    words.anchor = anchor;
    words.color = colour;
    return words;
}

}  // namespace game
