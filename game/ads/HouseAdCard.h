#pragma once
// The house advert on screen: a full-screen card over everything, kept
// across scene loads, whose close button appears after 1 s of real time
// (time scale 0 does not hold it back) and removes the card. Like any
// interstitial it takes the touches while it shows: nothing under it is
// pressed, though play goes on.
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
    static constexpr float kDrawOrder = 100;  // over every screen of the game

    fl::Handle<fl::ScreenImage> card, close;
    float shownFor = 0;  // unscaled seconds

    static void bind(fl::ClassBinder<HouseAdCard>& c);
    // Builds the card in the runtime's persistent objects.
    static void open(fl::Runtime& rt);
    void update() override;
};

}  // namespace game::ads
