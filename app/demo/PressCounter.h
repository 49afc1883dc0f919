#pragma once
// The demo scene's one behaviour: counts presses on its screen image, shows
// the count, keeps it in saved progress and flashes the button for 0.25 s.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"

namespace fl::demo {

class PressCounter : public Component {
public:
    Handle<ScreenImage> button;
    Handle<ScreenText> label;
    std::string savedKey = "Presses";
    int32_t count = 0;

    static void bind(ClassBinder<PressCounter>& c);
    void started() override;
    void update() override;

    void showCount();
    Routine flash();
};

}  // namespace fl::demo
