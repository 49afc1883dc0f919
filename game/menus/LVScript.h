#pragma once
// The level-select map ("selectlevel_oro"), on its "Main Camera": shows the
// lock objects of the levels earned, pans sideways with a drag and glides on
// after it, and shows the loading picture when a marker is pressed.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenImage.h"

namespace game {

class LVScript : public fl::Component {
public:
    static constexpr float kMinX = -12.7f, kMaxX = 27;
    static constexpr float kPanPerPixel = 0.02f, kGlide = 0.95f;

    std::array<fl::Handle<fl::SceneObject>, 26> locks;  // lock1 ... lock26
    fl::Handle<fl::ScreenImage> loadingTexture;
    bool onpress = false;
    float initx = 0, xdiff = 0, offset = 0;

    static void bind(fl::ClassBinder<LVScript>& c);
    void started() override;
    void update() override { Scroll(); }

    void checkLocks();
    void markWins();
    void Scroll();
    void ActiveLoadingBG();
    void LevelComAd();
};

}  // namespace game
