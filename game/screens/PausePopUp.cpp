#include "game/screens/PausePopUp.h"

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
                {boardGui.get(), fl::Vec2{617, 474}, {}, PageRow::Entrance::None, {}}});
}

void PausePopUp::update() { ButtonEvent(); }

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
    if (playGui && playGui->pressed()) {
        HidePopUp();
        rt.time().timeScale = 1;
    }
}

void PausePopUp::HidePopUp() {
    object().setActive(false);
    runtime().time().timeScale = 1;
}

}  // namespace game

using game::PausePopUp;
FLETCHER_COMPONENT(PausePopUp)
