// MenuManager's settings page: the board, title, credit line, home and the
// sound switch.
#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"
#include "game/audio/SoundOnOff.h"
#include "game/menus/MenuManager.h"
#include "game/state/SavedKeys.h"
#include "game/ui/PageLayout.h"
#include "game/ui/PressFeedback.h"

namespace game {

namespace {
using fl::tween::Ease;
}  // namespace

void MenuManager::SetSettingPage() {
    // Sized from the build page and waiting off screen until the page comes in.
    using E = PageRow::Entrance;
    layOutPage(runtime(), {buildTexPageWidth, buildTexPageHeight},
               {{settTileGui.get(), fl::Vec2{509, 220}, settTileGUiPos, E::None, {}},
                {itsGui.get(), fl::Vec2{128, 76}, itsGuiPos, E::None, {}},
                {presentGui.get(), fl::Vec2{264, 77}, presentGuiPos, E::None, {}},
                {zelmoGui.get(), fl::Vec2{678, 229.5f}, zelmoGuiPos, E::None, {}},
                {moreatStGui.get(), fl::Vec2{499, 77}, moreatStGuiPos, E::None, {}},
                {boardGui.get(), fl::Vec2{944, 474}, boardStGuiPos, E::None, {}},
                {homeStGui.get(), fl::Vec2{155, 151}, homeSTGuiPos, E::None, {}},
                {soundOnGui.get(), fl::Vec2{109, 118}, soundOnGuiPos, E::None, {}},
                {soundOffGui.get(), fl::Vec2{109, 118}, soundOffGuiPos, E::None, {}},
                {soundP.get(), fl::Vec2{109, 118}, soundOnGuiPos, E::None, {}}});
}

void MenuManager::TweenSetting() {
    using fl::tween::move;
    const Ease back = Ease::easeInBack;
    fl::tween::fade(boardGui.get(), {.alpha = 1, .time = 0.1f, .delay = 0.2f});
    move(settTileGui.get(), {.y = 0.68f, .time = 0.2f, .delay = 0.1f, .ease = back});
    move(homeStGui.get(), {.y = -0.01f, .time = 0.2f, .delay = 0.15f, .ease = back});
    move(soundP.get(), {.y = 0.015f, .time = 0.2f, .delay = 0.2f, .ease = back});
    move(itsGui.get(), {.x = 0.45f, .time = 0.2f, .delay = 0.23f, .ease = back});
    move(zelmoGui.get(), {.x = 0.27f, .time = 0.2f, .delay = 0.26f, .ease = back});
    move(presentGui.get(), {.x = 0.4f, .time = 0.2f, .delay = 0.29f, .ease = back});
    move(moreatStGui.get(), {.x = 0.31f, .time = 0.2f, .delay = 0.32f, .ease = back});
}

void MenuManager::DeTweenSetting() {
    using fl::tween::move;
    const Ease back = Ease::easeInBack;
    move(settTileGui.get(), {.y = settTileGUiPos.y, .time = 0.2f, .delay = 0.1f, .ease = back});
    fl::tween::fade(boardGui.get(), {.alpha = 0, .time = 0.1f, .delay = 0.2f});
    move(homeStGui.get(), {.y = homeSTGuiPos.y, .time = 0.2f, .delay = 0.1f, .ease = back});
    move(soundP.get(), {.y = soundOnGuiPos.y, .time = 0.2f, .delay = 0.1f, .ease = back});
    move(itsGui.get(), {.x = itsGuiPos.x, .time = 0.2f, .delay = 0.1f, .ease = back});
    move(zelmoGui.get(), {.x = zelmoGuiPos.x, .time = 0.2f, .delay = 0.1f, .ease = back});
    move(presentGui.get(), {.x = presentGuiPos.x, .time = 0.2f, .delay = 0.1f, .ease = back});
    move(moreatStGui.get(), {.x = moreatStGuiPos.x, .time = 0.2f, .delay = 0.1f, .ease = back});
}

void MenuManager::SwitchSound() {
    fl::Runtime& rt = runtime();
    const bool wasOff = !soundIsOn(rt.store().getString(saved::kSound));
    PressFeedback::press(soundP.get(), clickColor, currentClickBtn);
    if (wasOff) {
        if (soundP && soundOnGui) soundP->texture = soundOnGui->texture;
        rt.store().setString(saved::kSound, saved::kSoundOn);
        fl::audio::setListenerVolume(rt, 1);
    } else {
        fl::audio::setListenerVolume(rt, 0);
        if (soundP && soundOffGui) soundP->texture = soundOffGui->texture;
        rt.store().setString(saved::kSound, saved::kSoundOff);
    }
}

}  // namespace game
