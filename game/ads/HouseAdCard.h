#pragma once
// The house advert on screen: a full-screen card over everything, the GUI
// labels included, shown as the player leaves a result page. Its close
// button appears after 1 s of real time and lets the player go on where they
// were going; a press anywhere else on the card opens what it advertises,
// the range's chapters. Like any interstitial it takes the touches while it
// shows: nothing under it is pressed.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ScreenImage.h"

namespace fl {
class Runtime;
}

namespace game::ads {

class HouseAdCard : public fl::Component {
public:
    static constexpr const char* kObjectName = "HouseAd";
    static constexpr const char* kCloseName = "HouseAdClose";
    static constexpr float kCloseAfter = 1;
    static constexpr float kDrawOrder = fl::ScreenImage::kOverLabels;  // over every screen of the game

    fl::Handle<fl::ScreenImage> card, close;
    float shownFor = 0;  // unscaled seconds

    static void bind(fl::ClassBinder<HouseAdCard>& c);
    // Builds the card in the runtime's persistent objects; `then` runs when
    // it is closed.
    static void open(fl::Runtime& rt, std::function<void()> then = {});
    void update() override;

private:
    std::function<void()> then_;
};

}  // namespace game::ads
