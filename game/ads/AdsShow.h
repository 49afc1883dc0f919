#pragma once
// A scene control's advert point: ShowAd shows an advert if one is loaded.
#include "engine/core/Component.h"

namespace game::ads {

class AdsShow : public fl::Component {
public:
    static void bind(fl::ClassBinder<AdsShow>& c);
    void ShowAd();
};

}  // namespace game::ads
