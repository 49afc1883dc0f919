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

namespace {
constexpr float kBoardX = 0.47f;  // the board's left edge, where it slides to
}  // namespace

// Registered by name because no method of this class calls ButtonEvent() itself.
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
    fl::ScreenImage* link = WidthFit::FindAndFit(rt, "menupagelink");
    // Sized by the width, the page would outgrow a screen wider than 16:9:
    // there it is sized as a 16:9 screen of that height would size it.
    const float W = static_cast<float>(rt.screenWidth()), H = static_cast<float>(rt.screenHeight());
    const float k16x9 = std::min(1.0f, H * 16 / 9 / std::max(1.0f, W));
    if (k16x9 < 1)
        for (fl::ScreenImage* img : {settingstitle.get(), igm.get(), home.get(), soundoff.get(), options.get(), link})
            if (img) img->inset = {img->inset.x * k16x9, img->inset.y * k16x9, img->inset.width * k16x9,
                                   img->inset.height * k16x9};
    // Across the page from its board's left edge, closer together on a
    // screen wider than 16:9 (where the pictures are sized smaller).
    const auto across = [&](float x) { return kBoardX + (x - kBoardX) * k16x9; };
    fl::tween::move(igm.get(), {.x = kBoardX, .time = 0.2f});
    fl::tween::move(settingstitle.get(), {.x = across(0.42f), .time = 0.2f, .delay = 0.1f});
    fl::tween::move(home.get(), {.x = across(0.6f), .time = 0.1f, .delay = 0.1f});
    fl::tween::move(soundoff.get(), {.x = across(0.69f), .time = 0.1f, .delay = 0.1f});
    fl::tween::move(options.get(), {.x = across(0.51f), .time = 0.1f, .delay = 0.1f});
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
