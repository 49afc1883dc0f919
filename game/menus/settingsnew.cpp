#include "game/menus/settingsnew.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"
#include "game/state/SceneNames.h"
#include "game/ui/WidthFit.h"

namespace game {

void settingsnew::bind(fl::ClassBinder<settingsnew>& c) { c.op("ButtonEvent", &settingsnew::ButtonEvent); }

void settingsnew::started() {
    fl::Runtime& rt = runtime();
    settingsdummy = WidthFit::FindAndFit(rt, "settingsdummy");
    settingstitle = WidthFit::FindAndFit(rt, "settingstitle");
    igm = WidthFit::FindAndFit(rt, "igm");
    home = WidthFit::FindAndFit(rt, "home");
    soundoff = WidthFit::FindAndFit(rt, "soundoff");
    fl::tween::move(igm.get(), {.x = 0.47f, .time = 0.2f});
    fl::tween::move(settingstitle.get(), {.x = 0.42f, .time = 0.2f, .delay = 0.1f});
    fl::tween::move(home.get(), {.x = 0.6f, .time = 0.1f, .delay = 0.1f});
    fl::tween::move(soundoff.get(), {.x = 0.69f, .time = 0.1f, .delay = 0.1f});
}

void settingsnew::ButtonEvent() {
    if (home && home->pressed()) runtime().loadScene(scenes::kTitleMenu);
}

}  // namespace game

using game::settingsnew;
FLETCHER_COMPONENT(settingsnew)
