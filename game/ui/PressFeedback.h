#pragma once
// Press feedback of the menus and result screens: a pressed button takes the
// owning component's clickColor and is remembered as its currentClickBtn;
// a later release gives the remembered button its default colour back.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace fl {
class ScreenImage;
}

namespace game {

class PressFeedback {
public:
    static void press(fl::ScreenImage* button, const fl::Vec4& clickColor, fl::Handle<fl::ScreenImage>& currentClickBtn);
    // Tints the remembered button (if it still exists); it stays remembered.
    static void release(const fl::Handle<fl::ScreenImage>& currentClickBtn, const fl::Vec4& defaultColor);
};

}  // namespace game
