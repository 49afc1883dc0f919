#pragma once
// The advert keeper: one per run, on a persistent object of the first scene.
// It initialises the provider, opens the scene after it, and once the
// provider is ready asks for an advert 2 s later and then every 150 s
// whenever none is loaded.
#include "engine/core/Component.h"

namespace game::ads {

class AdCacheTimer : public fl::Component {
public:
    static constexpr const char* kTag = "AdKeeper";

    bool start = false;
    float timeOutMin = 150;
    float timeOutMax = 150;
    float adTimeOut = 2;
    int32_t counter = 0;

    static void bind(fl::ClassBinder<AdCacheTimer>& c);
    void started() override;
    void update() override;
    void loadL();
    void SwitchTimeOut();
};

}  // namespace game::ads
