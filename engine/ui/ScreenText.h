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
    // A rim of this colour around every glyph, so the text reads over any
    // picture behind it (alpha 0: none). Its width follows the font size.
    Vec4 outline{0, 0, 0, 0};
    // Pixels the widest line may take (0: no limit): a longer one is drawn
    // smaller, so a caption keeps to its column in any language.
    float maxWidth = 0;

    static void bind(ClassBinder<ScreenText>& c);
    bool visible() const { return isActiveAndEnabled(); }
};

// The outline's width in pixels of the font's size: about a sixteenth of it.
inline float outlineWidth(int fontSize) { return fontSize < 24 ? 1.0f : static_cast<float>(fontSize) / 16; }

class WorldText : public Component {
public:
    std::string text;
    int32_t fontSize = 48;       // glyph resolution
    float characterSize = 0.1f;  // world units per em
    bool bold = false;
    Vec4 color{1, 1, 1, 1};
    TextAnchor anchor = TextAnchor::Center;
    Vec4 outline{0, 0, 0, 0};  // as a screen text's
    // World units the widest line may take (0: no limit): a longer one is
    // drawn smaller, so a label keeps to its board in any language.
    float maxWidth = 0;

    static void bind(ClassBinder<WorldText>& c);
    bool visible() const { return isActiveAndEnabled(); }
};

}  // namespace fl
