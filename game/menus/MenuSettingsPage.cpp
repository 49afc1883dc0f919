// MenuManager's settings page: the board, title, credit line, home and the
// sound switch.
#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"
#include "game/audio/SoundOnOff.h"
#include "game/menus/MenuManager.h"
#include "game/state/SavedKeys.h"
#include "game/ui/PlaceImage.h"
#include "game/ui/PressFeedback.h"

namespace game {

namespace {
using fl::tween::Ease;
}  // namespace

// Lays the page out in its hidden state; started() calls it once. soundOnGui and soundOffGui stay
// at this place, since neither tween method moves them: they supply the textures that
// SwitchSound() copies to soundP.
void MenuManager::SetSettingPage() {
    GuiTextureSizer(settTileGui.get(), 509, 220);
    GuiTextureSizer(itsGui.get(), 128, 76);
    GuiTextureSizer(presentGui.get(), 264, 77);
    GuiTextureSizer(zelmoGui.get(), 678, 229.5f);
    GuiTextureSizer(moreatStGui.get(), 499, 77);
    GuiTextureSizer(boardGui.get(), 944, 474);
    GuiTextureSizer(homeStGui.get(), 155, 151);
    GuiTextureSizer(soundOnGui.get(), 109, 118);
    GuiTextureSizer(soundOffGui.get(), 109, 118);
    GuiTextureSizer(soundP.get(), 109, 118);
    placeImage(settTileGui.get(), settTileGUiPos);
    // The board is placed where it will be seen, at x 0.15 and y 0.16, because it fades in and out
    // and doesn't slide.
    placeImage(boardGui.get(), boardStGuiPos);
    placeImage(itsGui.get(), itsGuiPos);
    placeImage(moreatStGui.get(), moreatStGuiPos);
    placeImage(zelmoGui.get(), zelmoGuiPos);
    placeImage(presentGui.get(), presentGuiPos);
    placeImage(homeStGui.get(), homeSTGuiPos);
    placeImage(soundOnGui.get(), soundOnGuiPos);
    placeImage(soundOffGui.get(), soundOffGuiPos);
    // soundP has no position member of its own and shares soundOnGuiPos. DeTweenSetting() sends it
    // back to the same value, so the two have to change together.
    placeImage(soundP.get(), soundOnGuiPos);
}

// Brings the page in from the title at 0.1 s to the last text, which arrives at 0.52 s. The four
// texts start 0.03 s apart and alternate sides, from x -1, 1, -1 and 1.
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

// Drops the stagger of the entry: the slides share a 0.1 s delay and a 0.2 s run, and the board's
// fade, 0.2 s plus 0.1 s, ends with them at 0.3 s. ButtonAction() times the return of the main
// page by that.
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
