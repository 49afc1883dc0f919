#include "game/ui/OptionsPage.h"
#include "game/ui/ClickSound.h"
#include "game/menus/settingsnew.h"

#include <algorithm>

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
    options = WidthFit::FindAndFit(rt, "optionsbtn");
    optionsWord = rt.findComponent<fl::ScreenText>("optionsword");
    fl::tween::move(igm.get(), {.x = 0.47f, .time = 0.2f});
    fl::tween::move(settingstitle.get(), {.x = 0.42f, .time = 0.2f, .delay = 0.1f});
    fl::tween::move(home.get(), {.x = 0.6f, .time = 0.1f, .delay = 0.1f});
    fl::tween::move(soundoff.get(), {.x = 0.69f, .time = 0.1f, .delay = 0.1f});
    fl::tween::move(options.get(), {.x = 0.51f, .time = 0.1f, .delay = 0.1f});
}

void settingsnew::update() {
    ButtonEvent();
    // The button's word rides on it as it slides in.
    if (options && optionsWord) {
        const fl::Rect r = options->screenRect();
        const float W = static_cast<float>(runtime().screenWidth()), H = static_cast<float>(runtime().screenHeight());
        optionsWord->position = {(r.x + r.width / 2) / W, (r.y + r.height * 0.53f) / H, options->position.z + 0.5f};
        optionsWord->fontSize = std::max(11, static_cast<int>(r.height * 0.36f));
    }
}

void settingsnew::ButtonEvent() {
    if (home && home->pressed()) runtime().loadScene(scenes::kTitleMenu);
    if (options && options->pressed()) {
        ClickSound::play(runtime());
        OptionsPage::open(runtime());
    }
}

}  // namespace game

using game::settingsnew;
FLETCHER_COMPONENT(settingsnew)
