#pragma once
// Texts: a screen text drawn over the scene at a viewport position, and a
// world text placed in the 3D scene at its object, facing the camera.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace fl {

// Which end (or the middle) of the text stands at its position.
enum class TextAnchor { Left, Center, Right };
constexpr EnumName<TextAnchor> kTextAnchorNames[] = {
    {TextAnchor::Left, "left"}, {TextAnchor::Center, "center"}, {TextAnchor::Right, "right"}};
constexpr std::span<const EnumName<TextAnchor>> enumNames(TextAnchor) { return kTextAnchorNames; }

class ScreenText : public Component {
public:
    Vec3 position{0, 0, 0};  // viewport units; z the drawing order
    std::string text;
    int32_t fontSize = 24;   // pixels
    bool bold = false;
    Vec4 color{1, 1, 1, 1};
    TextAnchor anchor = TextAnchor::Left;
    Vec2 pixelOffset{0, 0};

    static void bind(ClassBinder<ScreenText>& c);
    bool visible() const { return isActiveAndEnabled(); }
};

class WorldText : public Component {
public:
    std::string text;
    int32_t fontSize = 48;       // glyph resolution
    float characterSize = 0.1f;  // world units per em
    bool bold = false;
    Vec4 color{1, 1, 1, 1};
    TextAnchor anchor = TextAnchor::Center;

    static void bind(ClassBinder<WorldText>& c);
    bool visible() const { return isActiveAndEnabled(); }
};

}  // namespace fl
