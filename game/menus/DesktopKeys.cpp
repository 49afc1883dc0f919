/*
 * Carries out the desktop's key actions on the running game. The components a call needs are
 * looked up through the runtime each time, and a missing one makes the call answer false or
 * nothing. Whether the pause pop-up is up is read from its object being active, one check shared
 * by pausing, focus loss, confirming and the test for play. helpCard and backButton press nothing:
 * they return the centre of an image for the caller to tap.
 */
#include "game/state/Language.h"
#include "game/ui/OptionsPage.h"
#include "game/menus/QuitPrompt.h"
#include "game/ui/ListPage.h"
#include "game/ui/Notice.h"
#include "game/menus/DesktopKeys.h"

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenImage.h"
#include "game/apple/GameManager.h"
#include "game/audio/mute.h"
#include "game/screens/PausePopUp.h"
#include "game/shooting/GameController.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneNames.h"
#include "game/state/LevelState.h"
#include "game/state/MenuState.h"
#include "game/state/ShotState.h"

namespace game::keys {

namespace {
// Null means either that the scene has no pop-up or that it has one whose object is inactive.
PausePopUp* shownPopUp(fl::Runtime& rt) {
    auto* popUp = rt.findComponent<PausePopUp>("PausePopUp");
    return popUp && popUp->object().activeInHierarchy() ? popUp : nullptr;
}

bool openPause(fl::Runtime& rt) {
    auto* director = rt.findComponent<GameManager>("GameManager");
    // With no director, no shot controller or a level already failed, nothing is opened and the
    // caller gets false.
    if (!director || !shotState(rt).controller || levelState(rt).CheckLevelFail) return false;
    director->ShowPausePopUp();
    return true;
}
}  // namespace

bool playGoingOn(fl::Runtime& rt) {
    const GameController* gc = shotState(rt).controller.get();
    // The time scale is tested beside gamePaused, so a clock stopped without that flag also counts
    // as no play.
    return gc && gc->enabled() && !gc->levelFail && !shotState(rt).gamePaused && rt.time().timeScale > 0 &&
           !shownPopUp(rt) && !levelState(rt).CheckLevelFail && !OptionsPage::shown(rt) && !ListPage::anyOpen(rt);
}

bool togglePause(fl::Runtime& rt) {
    // Closing is tried first, so an open pop-up can be closed even in a state where openPause
    // would refuse.
    if (auto* popUp = shownPopUp(rt)) {
        popUp->HidePopUp();
        return true;
    }
    return openPause(rt);
}

void pauseForFocusLoss(fl::Runtime& rt) {
    // Must not toggle: losing the focus with the pop-up already open has to leave it open.
    if (!shownPopUp(rt)) openPause(rt);
}

bool confirm(fl::Runtime& rt) {
    auto* director = rt.findComponent<GameManager>("GameManager");
    if (!director || !director->nextShown() || shownPopUp(rt)) return false;
    director->pressNext();
    return true;
}

std::optional<fl::Vec2> helpCard(fl::Runtime& rt) {
    auto* help = rt.findComponent<fl::ScreenImage>("helppopup");
    if (!help || !help->visible() || !shotState(rt).gamePaused) return std::nullopt;
    const fl::Rect r = help->screenRect();
    const fl::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    // Only x is tested, so a card resting beside the screen is not offered. On a screen 1000 wide,
    // a card 400 wide at x 900 has its centre at 1100 and gives nothing.
    if (centre.x <= 0 || centre.x >= static_cast<float>(rt.screenWidth())) return std::nullopt;
    return centre;
}

// The options go first, and a list page is closed only if they had nothing to close, so one press
// closes one page.
bool closePage(fl::Runtime& rt) { return OptionsPage::close(rt) || ListPage::closeTop(rt); }

std::optional<fl::Vec2> backButton(fl::Runtime& rt) {
    // The home buttons of the settings scene and of the 2D menu's pages; a
    // page that is not shown keeps its button off screen.
    for (const char* name : {"home", "mp_homeSlGui", "mp_homeStGui"}) {
        auto* image = rt.findComponent<fl::ScreenImage>(name);
        if (!image || !image->object().activeInHierarchy()) continue;
        const fl::Rect r = image->screenRect();
        const fl::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        if (centre.x > 0 && centre.y > 0 && centre.x < static_cast<float>(rt.screenWidth()) &&
            centre.y < static_cast<float>(rt.screenHeight()))
            return centre;
    }
    if (rt.loadedSceneName() == scenes::kLevelMap) rt.loadScene(scenes::kTitleMenu);
    // The title menu has nowhere to go back to: Esc asks whether to quit.
    if (rt.loadedSceneName() == scenes::kTitleMenu) QuitPrompt::toggle(rt);
    return std::nullopt;
}

bool toggleSound(fl::Runtime& rt) {
    auto& store = rt.store();
    // Sound counts as on only if both switches agree. With the setting on but mute1 true, wasOn is
    // false, so the call saves "on", clears mute1 and returns true.
    const bool wasOn = store.getString(saved::kSound) != saved::kSoundOff && !menuState(rt).mute1;
    store.setString(saved::kSound, wasOn ? saved::kSoundOff : saved::kSoundOn);
    // Play's own mute button follows the same switch.
    menuState(rt).mute1 = wasOn;
    fl::audio::setListenerVolume(rt, wasOn ? 0.0f : 1.0f);
    Notice::show(rt, i18n::tr(rt, wasOn ? "Sound off" : "Sound on"));
    return !wasOn;
}

}  // namespace game::keys
