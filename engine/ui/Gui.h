#pragma once
// Immediate-mode GUI labels. Components draw them from their gui hook each
// frame; rectangles are pixels from the top-left corner of the screen. The
// labels are recorded as data (headless runs run the same hooks), and the
// renderer draws them over everything else.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"

namespace fl {

// Where a label's text sits in its rectangle.
enum class GuiAnchor {
    UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};
constexpr EnumName<GuiAnchor> kGuiAnchorNames[] = {
    {GuiAnchor::UpperLeft, "upperLeft"},   {GuiAnchor::UpperCenter, "upperCenter"},
    {GuiAnchor::UpperRight, "upperRight"}, {GuiAnchor::MiddleLeft, "middleLeft"},
    {GuiAnchor::MiddleCenter, "middleCenter"}, {GuiAnchor::MiddleRight, "middleRight"},
    {GuiAnchor::LowerLeft, "lowerLeft"},   {GuiAnchor::LowerCenter, "lowerCenter"},
    {GuiAnchor::LowerRight, "lowerRight"}};
constexpr std::span<const EnumName<GuiAnchor>> enumNames(GuiAnchor) { return kGuiAnchorNames; }
// 0 left (upper), 1 centre (middle), 2 right (lower).
constexpr int column(GuiAnchor a) { return static_cast<int>(a) % 3; }
constexpr int row(GuiAnchor a) { return static_cast<int>(a) / 3; }

struct GuiStyle {
    int32_t fontSize = 14;  // pixels
    Vec4 textColor{1, 1, 1, 1};
    bool bold = false;
    bool wordWrap = true;
    GuiAnchor alignment = GuiAnchor::UpperLeft;
};

struct GuiSkin {
    GuiStyle label;
};

struct GuiLabel {
    Rect rect;  // from the top-left corner, y down
    std::string text;
    GuiStyle style;
    Vec4 color{1, 1, 1, 1};  // Gui::color when it was drawn
};

class Gui {
public:
    // Reset before each component's hook, as a fresh skin.
    GuiSkin skin;
    Vec4 color{1, 1, 1, 1};  // multiplies the text colour

    void label(const Rect& rect, std::string_view text);
    void label(const Rect& rect, std::string_view text, const GuiStyle& style);

    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    const std::vector<GuiLabel>& labels() const { return labels_; }

    // For the layer that runs the hooks.
    void beginFrame(int width, int height);
    void resetStyle();

private:
    std::vector<GuiLabel> labels_;
    int width_ = 0, height_ = 0;
};

// A label set in a scene file: draws its text from the GUI hook each frame.
class GuiText : public Component {
public:
    Rect rect{10, 10, 300, 40};  // from the top-left corner
    std::string text;
    int32_t fontSize = 14;
    Vec4 color{1, 1, 1, 1};
    bool bold = false;
    GuiAnchor alignment = GuiAnchor::UpperLeft;

    static void bind(ClassBinder<GuiText>& c);
    void gui(Gui& gui) override;
};

// A GUI skin set in a scene: the label style that a component's gui hook
// draws with (a component holds a reference to it).
class GuiSkinAsset : public Component {
public:
    int32_t fontSize = 14;
    Vec4 textColor{1, 1, 1, 1};
    bool bold = false;
    bool wordWrap = true;
    GuiAnchor alignment = GuiAnchor::UpperLeft;

    static void bind(ClassBinder<GuiSkinAsset>& c);
    GuiSkin skin() const;
};

// Runs every active component's gui hook once a frame, in scene order, in
// the render stage before the renderer (order 900).
class GuiLayer : public Subsystem {
public:
    int order() const override { return 900; }
    void render(Runtime& rt) override;
    const Gui& gui() const { return gui_; }

private:
    Gui gui_;
};

}  // namespace fl
