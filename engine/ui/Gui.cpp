/*
 * Records GUI labels for one frame at a time. The layer's render clears the list, then runs the
 * gui hooks of started, active components, and their label calls append in drawing order. Each
 * label keeps its own copy of the text, style and colour, so resetting the shared skin between
 * hooks leaves recorded labels as they were.
 */
#include "engine/ui/Gui.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace fl {

void Gui::label(const Rect& rect, std::string_view text) { label(rect, text, skin.label); }

void Gui::label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    labels_.push_back({rect, std::string(text), style, color});
}

void Gui::beginFrame(int width, int height) {
    labels_.clear();
    width_ = width;
    height_ = height;
    resetStyle();
}

void Gui::resetStyle() {
    skin = GuiSkin();
    color = {1, 1, 1, 1};
}

void GuiText::bind(ClassBinder<GuiText>& c) {
    c.field("rect", &GuiText::rect);
    c.field("text", &GuiText::text);
    c.field("fontSize", &GuiText::fontSize);
    c.field("color", &GuiText::color);
    c.field("bold", &GuiText::bold);
    c.field("alignment", &GuiText::alignment);
}
FLETCHER_COMPONENT(GuiText)

void GuiText::gui(Gui& gui) {
    // Writes into the shared skin and doesn't restore it; wordWrap is left at the value resetStyle
    // gave it.
    gui.skin.label.fontSize = fontSize;
    gui.skin.label.textColor = color;
    gui.skin.label.bold = bold;
    gui.skin.label.alignment = alignment;
    gui.label(rect, text);
}

void GuiSkinAsset::bind(ClassBinder<GuiSkinAsset>& c) {
    c.field("fontSize", &GuiSkinAsset::fontSize);
    c.field("textColor", &GuiSkinAsset::textColor);
    c.field("bold", &GuiSkinAsset::bold);
    c.field("wordWrap", &GuiSkinAsset::wordWrap);
    c.field("alignment", &GuiSkinAsset::alignment);
}
FLETCHER_COMPONENT(GuiSkinAsset)

GuiSkin GuiSkinAsset::skin() const {
    GuiSkin s;
    // Filled by position, so this order must match the fields of GuiStyle.
    s.label = {fontSize, textColor, bold, wordWrap, alignment};
    return s;
}

void GuiLayer::render(Runtime& rt) {
    gui_.beginFrame(rt.screenWidth(), rt.screenHeight());
    // Only classes that draw GUI are visited, not every object of the scene.
    const std::vector<Component*>& list = rt.guiComponents();
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c->hasStarted() || !c->isActiveAndEnabled()) continue;
        // Without this, a component would draw with the skin and colour the previous hook left
        // behind.
        gui_.resetStyle();
        c->gui(gui_);
    }
}

}  // namespace fl
