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

// The settings page as a table: artwork sizes on the build page, where each
// piece waits off screen, and how it comes in; going out, each goes back to
// where it waited, the title first.
std::vector<PageRow> MenuManager::settingsPage(bool comingIn) {
    using E = PageRow::Entrance;
    const Ease back = Ease::easeInBack;
    auto move = [&](std::optional<float> x, std::optional<float> y, float delay) {
        return fl::tween::Def{.x = x, .y = y, .time = 0.2f, .delay = comingIn ? delay : 0.1f, .ease = back};
    };
    const PageRow title{settTileGui.get(), fl::Vec2{509, 220}, settTileGUiPos, E::Move,
                        move({}, comingIn ? 0.68f : settTileGUiPos.y, 0.1f)};
    const PageRow board{boardGui.get(), fl::Vec2{944, 474}, boardStGuiPos, E::Fade,
                        {.alpha = comingIn ? 1.0f : 0.0f, .time = 0.1f, .delay = 0.2f}};
    std::vector<PageRow> page;
    if (comingIn) page = {board, title};
    else page = {title, board};
    const std::vector<PageRow> rest = {
        {homeStGui.get(), fl::Vec2{155, 151}, homeSTGuiPos, E::Move, move({}, comingIn ? -0.01f : homeSTGuiPos.y, 0.15f)},
        {soundP.get(), fl::Vec2{109, 118}, soundOnGuiPos, E::Move, move({}, comingIn ? 0.015f : soundOnGuiPos.y, 0.2f)},
        {itsGui.get(), fl::Vec2{128, 76}, itsGuiPos, E::Move, move(comingIn ? 0.45f : itsGuiPos.x, {}, 0.23f)},
        {zelmoGui.get(), fl::Vec2{678, 229.5f}, zelmoGuiPos, E::Move, move(comingIn ? 0.27f : zelmoGuiPos.x, {}, 0.26f)},
        {presentGui.get(), fl::Vec2{264, 77}, presentGuiPos, E::Move, move(comingIn ? 0.4f : presentGuiPos.x, {}, 0.29f)},
        {moreatStGui.get(), fl::Vec2{499, 77}, moreatStGuiPos, E::Move,
         move(comingIn ? 0.31f : moreatStGuiPos.x, {}, 0.32f)},
        // The two sound pictures only lend their textures to the switch.
        {soundOnGui.get(), fl::Vec2{109, 118}, soundOnGuiPos, E::None, {}},
        {soundOffGui.get(), fl::Vec2{109, 118}, soundOffGuiPos, E::None, {}},
    };
    page.insert(page.end(), rest.begin(), rest.end());
    return page;
}

void MenuManager::SetSettingPage() { layOutPage(runtime(), {buildTexPageWidth, buildTexPageHeight}, settingsPage(true)); }

void MenuManager::TweenSetting() { bringInPage(settingsPage(true)); }

void MenuManager::DeTweenSetting() { bringInPage(settingsPage(false)); }

// Flips the sound and keeps three things in step: the picture on soundP, the saved setting and the
// listener volume. A change to one branch needs its counterpart in the other.
void MenuManager::SwitchSound() {
    fl::Runtime& rt = runtime();
    // The stored setting decides the direction, not the picture shown, and it is read before
    // either branch overwrites it.
    const bool wasOff = !soundIsOn(rt.store().getString(saved::kSound));
    PressFeedback::press(soundP.get(), clickColor, currentClickBtn);
    if (wasOff) {
        // If one of the images is unset, only the picture change is skipped; the setting and the
        // volume still switch.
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
