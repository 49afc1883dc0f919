#pragma once
// The options, over the screen that opened them (the settings scene, the
// pause pop-up): music and effects levels on sliders (heard as they move),
// the aim guide, fullscreen, the render quality, and a reset of progress
// that asks twice. Each is kept and applied at once. A press on the close
// button or beside the board, or Esc, closes the page.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"

namespace fl {
class Runtime;
}

namespace game {

class OptionsPage : public fl::Component {
public:
    static constexpr const char* kObjectName = "OptionsPage";
    // Over the GUI labels and a list page, under the notices.
    static constexpr float kDrawOrder = fl::ScreenImage::kOverLabels + 5;

    static void bind(fl::ClassBinder<OptionsPage>& c);
    static void open(fl::Runtime& rt);
    static bool close(fl::Runtime& rt);  // false when it was not open
    static bool shown(fl::Runtime& rt);
    // A key or pad moved left or right with a slider focused: its level
    // steps by `step` points. False when the focus is on no slider.
    static bool nudge(fl::Runtime& rt, const void* focused, int step);
    void update() override;

    // The words on a control now (for the page and its tests).
    std::string aimWord() const;
    std::string qualityWord() const;
    std::string resetWord() const;
    std::string languageWord() const;

private:
    enum Row { Music, Effects, Aim, Fullscreen, Quality, Language, Reset, kRows };
    struct Control {
        fl::Handle<fl::ScreenText> label, value;
        fl::Handle<fl::ScreenImage> button, track, knob;
    };
    void build();
    void layOut();
    void press(Row row);
    void drag(Row row, float x);
    void refreshWords();
    void nextLanguage();

    fl::Handle<fl::ScreenImage> backdrop_, board_, close_;
    fl::Handle<fl::ScreenText> title_;
    Control rows_[kRows];
    int dragging_ = -1;      // the slider being dragged
    int resetAsked_ = 0;     // presses on reset so far (the third resets)
    int lastClickStep_ = -1; // the effects slider clicks at each tenth
    bool opening_ = true;
};

}  // namespace game
