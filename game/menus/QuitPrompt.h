#pragma once
// "Quit Fletcher?" with yes and no, over the title menu: asked by its quit
// board or by Esc. Yes ends the game; no, Esc again or a press beside the
// board goes back to the menu. While it shows, the menu under it takes no
// presses.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"

namespace fl {
class Runtime;
}

namespace game {

class QuitPrompt : public fl::Component {
public:
    static constexpr const char* kObjectName = "QuitPrompt";

    static void bind(fl::ClassBinder<QuitPrompt>& c);
    // Opens the prompt, or closes it when it is open.
    static void toggle(fl::Runtime& rt);
    static bool shown(fl::Runtime& rt);
    void update() override;

private:
    void layOut();
    fl::Handle<fl::ScreenImage> backdrop_, board_, yes_, no_;
    fl::Handle<fl::ScreenText> question_, yesWord_, noWord_;
    bool opening_ = true;  // the press that opened it is not an answer
};

}  // namespace game
