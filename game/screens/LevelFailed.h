#pragma once
// The level-failed overlay of the apple scenes: darkens the screen, slides
// its title and buttons up from below and offers a retry and the way home.
// Classic mode shows the game-over title instead.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"
#include "game/state/LevelState.h"
#include "game/ui/PageLayout.h"

namespace game {

class LevelFailed : public fl::Component {
public:
    fl::Handle<fl::ScreenImage> playGui, homeGui, moreGui, sharGui, boardGui, titlGui, gameover, backbg;
    fl::Handle<fl::ScreenText> reason;  // what lost the level, written on the board
    fl::Vec3 playGuiPos{0.42f, -1, 3};
    fl::Vec3 moreGuiPos{0.66f, -0.5f, 3};
    fl::Vec3 homeGuiPos{0.2f, -0.5f, 3};
    fl::Vec3 titlePos{0.3f, -1, 2};
    fl::Vec3 boardGuiPos{0.15f, 0.16f, 1};
    fl::Vec4 clickColor{0.15f, 0.15f, 0.15f, 0.416f};
    float buildTexPageWidth = 1366;
    float buildTexPageHeight = 768;

    static void bind(fl::ClassBinder<LevelFailed>& c);
    void started() override;
    void update() override;

    void TweenPage();
    void ButtonEvent();

    // The words for each way of losing.
    static const char* reasonFor(Loss loss);

private:
    std::vector<PageRow> page();
    void placeReason();
};

}  // namespace game
