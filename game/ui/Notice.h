#pragma once
// A short notice at the top of the screen ("Sound off"), over every page,
// kept across scene loads: it shows for a moment of real time, fades and
// goes. A second notice replaces the first.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"

namespace fl {
class Runtime;
}

namespace game {

class Notice : public fl::Component {
public:
    static constexpr const char* kObjectName = "Notice";
    static constexpr float kShownFor = 1.4f;  // seconds fully shown
    static constexpr float kFadeFor = 0.3f;

    static void bind(fl::ClassBinder<Notice>& c);
    static void show(fl::Runtime& rt, const std::string& text);
    void update() override;

private:
    void layOut();
    fl::Handle<fl::ScreenImage> board_;
    fl::Handle<fl::ScreenText> label_;
    float age_ = 0;  // unscaled seconds
};

}  // namespace game
