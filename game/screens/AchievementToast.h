#pragma once
// A small note that slides down from the top edge when an achievement is
// first reached, stays 3 s and slides away.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"

namespace game {

class AchievementToast : public fl::Component {
public:
    fl::Handle<fl::ScreenImage> board;
    fl::Handle<fl::ScreenText> label;
    float shownY = 0.86f;   // viewport y while shown
    float hiddenY = 1.1f;   // above the top edge
    float stay = 3;         // seconds

    static void bind(fl::ClassBinder<AchievementToast>& c);
    void started() override;
    void Show(const std::string& text);
    void Hide();
};

}  // namespace game
