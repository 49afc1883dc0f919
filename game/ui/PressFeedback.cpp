/*
 * Tints buttons and keeps no state itself: the caller's handle links a press to its later release.
 */
#include "game/ui/PressFeedback.h"

#include "engine/ui/ScreenImage.h"

namespace game {

void PressFeedback::press(fl::ScreenImage* button, const fl::Vec4& clickColor, fl::Handle<fl::ScreenImage>& currentClickBtn) {
    // Leaves the handle untouched, so an earlier button stays the remembered one.
    if (!button) return;
    button->color = clickColor;
    currentClickBtn = button;
}

void PressFeedback::release(const fl::Handle<fl::ScreenImage>& currentClickBtn, const fl::Vec4& defaultColor) {
    if (fl::ScreenImage* b = currentClickBtn.get()) b->color = defaultColor;
}

}  // namespace game
