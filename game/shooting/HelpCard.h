#pragma once
// The words and the moving hand of the first level's help card, over its
// picture: the three steps named for a mouse or a touch screen by the last
// press ("Click and hold" or "Tap and hold"), and a pointer that shows the
// gesture over and over: press, drag up, let go.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"

namespace game {

class HelpCard : public fl::Component {
public:
    static constexpr float kGestureSeconds = 2.4f;  // one press, drag and release

    static void bind(fl::ClassBinder<HelpCard>& c);
    void started() override;
    void update() override;

private:
    void hide();

    fl::Handle<fl::ScreenImage> card_, hand_, halo_;
    std::vector<fl::Handle<fl::ScreenText>> words_;
    float clock_ = 0;  // unscaled seconds: the card holds play with time stopped
};

}  // namespace game
