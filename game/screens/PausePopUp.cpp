/*
 * Runs the pause pop-up's buttons and keeps the options word fitted to its image. The images are
 * sized once at the start; after that, update() polls for presses and uses no frame time, so its
 * work does not depend on the time scale. Home, retry, more games and resume each set the time
 * scale back to 1, while the options button leaves it alone. That scale belongs to the runtime and
 * not to the pop-up, so a new way out added here has to restore it too.
 */
#include "game/ui/ClickSound.h"
#include "game/ui/OptionsPage.h"
#include "game/screens/PausePopUp.h"

#include <algorithm>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "game/ui/SceneFlow.h"
#include "game/state/SceneNames.h"
#include "game/ui/PageLayout.h"

namespace game {

void PausePopUp::bind(fl::ClassBinder<PausePopUp>& c) {
    c.field("pauseTitle", &PausePopUp::pauseTitle);
    c.field("homeGui", &PausePopUp::homeGui);
    c.field("moregameGui", &PausePopUp::moregameGui);
    c.field("retryGui", &PausePopUp::retryGui);
    c.field("playGui", &PausePopUp::playGui);
    c.field("boardGui", &PausePopUp::boardGui);
    c.field("optionsGui", &PausePopUp::optionsGui);
    c.field("optionsWord", &PausePopUp::optionsWord);
    c.field("buildTexPageWidth", &PausePopUp::buildTexPageWidth);
    c.field("buildTexPageHeight", &PausePopUp::buildTexPageHeight);
    c.op("ButtonEvent", &PausePopUp::ButtonEvent);
    c.op("HidePopUp", &PausePopUp::HidePopUp);
}

void PausePopUp::started() {
    // Sized from the build page; the pop-up shows them where the scene puts them.
    layOutPage(runtime(), {buildTexPageWidth, buildTexPageHeight},
               {{moregameGui.get(), fl::Vec2{90, 90}, {}, PageRow::Entrance::None, {}},
                {retryGui.get(), fl::Vec2{90, 90}, {}, PageRow::Entrance::None, {}},
                {playGui.get(), fl::Vec2{90, 90}, {}, PageRow::Entrance::None, {}},
                {homeGui.get(), fl::Vec2{90, 90}, {}, PageRow::Entrance::None, {}},
                {optionsGui.get(), fl::Vec2{126, 46}, {}, PageRow::Entrance::None, {}},
                {boardGui.get(), fl::Vec2{617, 474}, {}, PageRow::Entrance::None, {}}});
    // Its buttons scale together and stay round on any screen.
    for (fl::ScreenImage* b : {moregameGui.get(), retryGui.get(), playGui.get(), homeGui.get()}) keepRound(b);
}

void PausePopUp::update() {
    ButtonEvent();
    if (optionsGui && optionsWord) {
        const fl::Rect r = optionsGui->screenRect();
        const float W = static_cast<float>(runtime().screenWidth()), H = static_cast<float>(runtime().screenHeight());
        // Centred across the image and 53% of the way up it, a little above the middle; the added
        // depth keeps the word in front of its image.
        optionsWord->position = {(r.x + r.width / 2) / W, (r.y + r.height * 0.53f) / H, optionsGui->position.z + 0.5f};
        // The size follows the image's height and is cut to a whole number: 46 pixels high gives
        // 16.56, so 16. At 30 high it would be 10, and the floor of 11 takes over.
        optionsWord->fontSize = std::max(11, static_cast<int>(r.height * 0.36f));
    }
}

void PausePopUp::ButtonEvent() {
    fl::Runtime& rt = runtime();
    if (homeGui && homeGui->pressed()) {
        rt.loadScene(scenes::kTitleMenu);
        rt.time().timeScale = 1;
    }
    if (retryGui && retryGui->pressed()) {
        reloadCurrentScene(rt);
        rt.time().timeScale = 1;
    }
    // More games: the archery range's chapters.
    if (moregameGui && moregameGui->pressed()) {
        rt.loadScene(scenes::kChapters);
        rt.time().timeScale = 1;
    }
    // The options open over the pop-up; play stays paused under them.
    if (optionsGui && optionsGui->pressed()) {
        ClickSound::play(rt);
        OptionsPage::open(rt);
    }
    if (playGui && playGui->pressed()) {
        HidePopUp();
        rt.time().timeScale = 1;
    }
}

// Restarts time as well as hiding the object, so a caller that reaches it by its bound name needs
// no second step.
void PausePopUp::HidePopUp() {
    object().setActive(false);
    runtime().time().timeScale = 1;
}

}  // namespace game

using game::PausePopUp;
FLETCHER_COMPONENT(PausePopUp)
