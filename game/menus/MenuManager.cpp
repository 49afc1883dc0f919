/*
 * Runs the 2D menu's main page and turns presses on all three pages into page changes, scene loads
 * and the sound switch. started() lays out every page at its waiting place and then slides the
 * main page in; from then on ButtonAction tests the buttons each frame. A page change is a pair of
 * steps: the old page's DeTween call at once, then a timed call of the new page's Tween. No
 * variable records which page is showing, so the places of the images alone decide what can be
 * pressed.
 */
#include "game/menus/MenuManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/ClassBinder.h"
#include "engine/core/OpName.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"
#include "game/audio/SoundOnOff.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneNames.h"
#include "game/ui/ClickSound.h"
#include "game/ui/PageLayout.h"
#include "game/ui/PlaceImage.h"
#include "game/ui/PressFeedback.h"
#include "game/state/MenuState.h"

namespace game {

namespace {
constexpr float kClassicAway = -0.5f;  // classic mode's button, off the other pages
}  // namespace

namespace {
using fl::tween::Ease;
// Spelled exactly as the operations registered in bind, because the delayed invoke calls refer to
// them by these names.
const fl::OpName kTweenMenu{"TweenMenu"};
const fl::OpName kTweenLevelSel{"TweenLevelSel"};
const fl::OpName kTweenSetting{"TweenSetting"};

// Fields are bound under these strings, so the odd spelling counts: "eightGUi" here, but
// "eightGuiPos" in the list of places.
constexpr const char* kLevelButtonNames[10] = {"oneGui", "twoGui",   "threeGui", "fourGui", "fiveGui",
                                               "sixGui", "sevenGui", "eightGUi", "nineGui", "tenGui"};
constexpr const char* kLevelButtonPosNames[10] = {"oneGuiPos", "twoGuiPos",   "threeGuiPos", "fourGuiPos",
                                                  "fiveGuiPos", "sixGuiPos",  "sevenGuiPos", "eightGuiPos",
                                                  "nineGuiPos", "tenGuiPos"};
}  // namespace

void MenuManager::bind(fl::ClassBinder<MenuManager>& c) {
    c.field("titleGuiA", &MenuManager::titleGuiA);
    c.field("titleGuiB", &MenuManager::titleGuiB);
    c.field("titleGuiC", &MenuManager::titleGuiC);
    c.field("playGui", &MenuManager::playGui);
    c.field("achGui", &MenuManager::achGui);
    c.field("lidGui", &MenuManager::lidGui);
    c.field("moreGui", &MenuManager::moreGui);
    c.field("settGui", &MenuManager::settGui);
    c.field("play_classic", &MenuManager::play_classic);
    c.field("titleGuiAPos", &MenuManager::titleGuiAPos);
    c.field("titleGuiBPos", &MenuManager::titleGuiBPos);
    c.field("titleGuiCPos", &MenuManager::titleGuiCPos);
    c.field("playGuiPos", &MenuManager::playGuiPos);
    c.field("achGuiPos", &MenuManager::achGuiPos);
    c.field("lidGuiPos", &MenuManager::lidGuiPos);
    c.field("moreGuiPos", &MenuManager::moreGuiPos);
    c.field("settGuiPos", &MenuManager::settGuiPos);
    c.field("play_classicpos", &MenuManager::play_classicpos);
    c.field("levelSelGui", &MenuManager::levelSelGui);
    c.field("moreSLGui", &MenuManager::moreSLGui);
    c.field("homeSlGui", &MenuManager::homeSlGui);
    // Each button and its waiting place share an index: "oneGui" and "oneGuiPos" are both slot 0,
    // which CheckLevelBtn later turns into level 1.
    for (size_t i = 0; i < 10; ++i) {
        c.fieldAt(kLevelButtonNames[i], &MenuManager::levelButtons, i);
        c.fieldAt(kLevelButtonPosNames[i], &MenuManager::levelButtonPos, i);
    }
    c.field("levelselGuiPos", &MenuManager::levelselGuiPos);
    c.field("moreSLGuiPos", &MenuManager::moreSLGuiPos);
    c.field("homeSLGuiPos", &MenuManager::homeSLGuiPos);
    c.field("lockTexture", &MenuManager::lockTexture);
    c.field("settTileGui", &MenuManager::settTileGui);
    c.field("itsGui", &MenuManager::itsGui);
    c.field("zelmoGui", &MenuManager::zelmoGui);
    c.field("presentGui", &MenuManager::presentGui);
    c.field("moreatStGui", &MenuManager::moreatStGui);
    c.field("soundOnGui", &MenuManager::soundOnGui);
    c.field("soundOffGui", &MenuManager::soundOffGui);
    c.field("soundP", &MenuManager::soundP);
    c.field("homeStGui", &MenuManager::homeStGui);
    c.field("boardGui", &MenuManager::boardGui);
    c.field("settTileGUiPos", &MenuManager::settTileGUiPos);
    c.field("itsGuiPos", &MenuManager::itsGuiPos);
    c.field("zelmoGuiPos", &MenuManager::zelmoGuiPos);
    c.field("presentGuiPos", &MenuManager::presentGuiPos);
    c.field("moreatStGuiPos", &MenuManager::moreatStGuiPos);
    c.field("soundOnGuiPos", &MenuManager::soundOnGuiPos);
    c.field("soundOffGuiPos", &MenuManager::soundOffGuiPos);
    c.field("homeSTGuiPos", &MenuManager::homeSTGuiPos);
    c.field("boardStGuiPos", &MenuManager::boardStGuiPos);
    c.op("CheckSound", &MenuManager::CheckSound);
    c.op("TweenMenu", &MenuManager::TweenMenu);
    c.op("DeTweenMenu", &MenuManager::DeTweenMenu);
    c.op("ButtonAction", &MenuManager::ButtonAction);
    c.op("CheckLevelBtn", &MenuManager::CheckLevelBtn);
    c.op("MenuAds", &MenuManager::MenuAds);
    c.op("SetLevelSelection", &MenuManager::SetLevelSelection);
    c.op("TweenLevelSel", &MenuManager::TweenLevelSel);
    c.op("DeTweenLevelSel", &MenuManager::DeTweenLevelSel);
    c.op("CheckLocks", &MenuManager::CheckLocks);
    c.op("SetLockToAll", &MenuManager::SetLockToAll);
    c.op("SetSettingPage", &MenuManager::SetSettingPage);
    c.op("TweenSetting", &MenuManager::TweenSetting);
    c.op("DeTweenSetting", &MenuManager::DeTweenSetting);
    c.op("SwitchSound", &MenuManager::SwitchSound);
    // These two live in the shared MenuState, not in this component, so what is set here can be
    // read by code outside the menu.
    c.state("classicMode", &MenuState::classicMode);
    c.state("bgPlaying", &MenuState::bgPlaying);
}

// Called from created(), so the listener volume follows the saved setting before started() runs.
void MenuManager::CheckSound() {
    fl::audio::setListenerVolume(runtime(), soundIsOn(runtime().store().getString(saved::kSound)) ? 1 : 0);
}

void MenuManager::started() {
    fl::Runtime& rt = runtime();
    rt.time().timeScale = 1;
    fl::KeyValueStore& store = rt.store();
    // kSoundP marks that the default has been written. While it is 0, sound is saved as on and the
    // volume raised here, since CheckSound has already run; once it is 1, the player's own choice
    // is left alone.
    if (store.getInt(saved::kSoundP) == 0) {
        store.setString(saved::kSound, saved::kSoundOn);
        store.setInt(saved::kSoundP, 1);
        fl::audio::setListenerVolume(rt, 1);
    }
    // All three layouts come before TweenMenu, because the slides start from the places given
    // here. A layout made after it would put the pieces back where they wait.
    layOutPage(rt, {buildTexPageWidth, buildTexPageHeight}, mainPage());
    SetLevelSelection();
    SetSettingPage();
    TweenMenu();
    CheckLocks();
}

// The main page as a table: artwork sizes on the build page, where each
// piece waits, and how it comes in.
std::vector<PageRow> MenuManager::mainPage() {
    using E = PageRow::Entrance;
    // An axis passed as {} is not moved. in(0.22f, {}, 0.23f) takes titleGuiB from its default x
    // of -0.5 to 0.22 and leaves y at 0.6. The delays grow from row to row, so the pieces arrive
    // one after another.
    auto in = [](std::optional<float> x, std::optional<float> y, float delay) {
        return fl::tween::Def{.x = x, .y = y, .time = 0.1f, .delay = delay, .ease = Ease::spring};
    };
    // titleGuiC takes two rows because a row holds one entrance: the first sizes, places and fades
    // it, the second leaves size and place empty and only scales it. play_classic is laid out here
    // with no entrance, as TweenMenu moves it separately.
    return {
        {titleGuiA.get(), fl::Vec2{379, 179}, titleGuiAPos, E::Move,
         {.x = 0.35f, .y = 0.75f, .time = 0.2f, .delay = 0.1f, .ease = Ease::easeInBack}},
        {titleGuiB.get(), fl::Vec2{533, 175}, titleGuiBPos, E::Move, in(0.22f, {}, 0.23f)},
        {titleGuiC.get(), fl::Vec2{164, 161}, titleGuiCPos, E::Fade, {.alpha = 1, .time = 0.1f, .delay = 0.35f}},
        {titleGuiC.get(), {}, {}, E::Scale, {.x = 0, .y = 0, .time = 0.4f, .delay = 0.35f}},
        {playGui.get(), fl::Vec2{316, 348}, playGuiPos, E::Move, in(0.36f, {}, 0.3f)},
        {achGui.get(), fl::Vec2{145, 170}, achGuiPos, E::Move, in({}, 0.0f, 0.3f)},
        {lidGui.get(), fl::Vec2{159, 159}, lidGuiPos, E::Move, in({}, 0.0f, 0.33f)},
        {moreGui.get(), fl::Vec2{170, 176}, moreGuiPos, E::Move, in(0.04f, 0.0f, 0.36f)},
        {settGui.get(), fl::Vec2{174, 172}, settGuiPos, E::Move, in({}, 0.77f, 0.39f)},
        {play_classic.get(), fl::Vec2{150, 150}, play_classicpos, E::None, {}},
    };
}

// Serves both the first showing and each return from another page, when it is called through
// kTweenMenu.
void MenuManager::TweenMenu() {
    bringInPage(mainPage());
    // Classic mode's button belongs to the main page: back with it.
    fl::tween::move(play_classic.get(), {.y = play_classicpos.y, .time = 0.1f, .delay = 0.3f, .ease = Ease::spring});
    // Timed to follow the slides: the last, settGui's, ends at 0.39 + 0.1 = 0.49 s.
    invoke(kMenuAds, 0.6f);
}

// The reverse of mainPage, written out by hand: a piece must go back along the axis its entrance
// used, so a change to one belongs in the other too.
void MenuManager::DeTweenMenu() {
    using fl::tween::move;
    move(titleGuiA.get(), {.x = titleGuiAPos.x, .y = titleGuiAPos.y, .time = 0.2f, .delay = 0.1f, .ease = Ease::easeInBack});
    move(titleGuiB.get(), {.x = titleGuiBPos.x, .time = 0.1f, .delay = 0.23f, .ease = Ease::spring});
    // titleGuiC never slides; it stays in place and is hidden by fading to alpha 0.
    fl::tween::fade(titleGuiC.get(), {.alpha = 0, .time = 0.1f, .delay = 0.35f});
    fl::tween::scale(titleGuiC.get(), {.x = 0.5f, .y = 0.5f, .time = 0.4f, .delay = 0.35f});
    move(playGui.get(), {.x = playGuiPos.x, .time = 0.1f, .delay = 0.3f, .ease = Ease::spring});
    move(achGui.get(), {.y = achGuiPos.y, .time = 0.1f, .delay = 0.3f, .ease = Ease::spring});
    move(lidGui.get(), {.y = lidGuiPos.y, .time = 0.1f, .delay = 0.33f, .ease = Ease::spring});
    // Leaves sideways only, with y kept at the 0 its entrance gave it; the default x of -1.2 is
    // enough to take it off the left side.
    move(moreGui.get(), {.x = moreGuiPos.x, .y = 0, .time = 0.1f, .delay = 0.36f, .ease = Ease::spring});
    move(settGui.get(), {.y = settGuiPos.y, .time = 0.1f, .delay = 0.39f, .ease = Ease::spring});
    // Below the screen while the level and settings pages show.
    move(play_classic.get(), {.y = kClassicAway, .time = 0.1f, .delay = 0.3f, .ease = Ease::spring});
}

// A missing or unpressed button gives false with no sound and no feedback. With feedback on, the
// button is remembered in currentClickBtn, which ButtonAction uses to restore its colour when the
// pointer goes up.
bool MenuManager::pressedWith(const Image& button, bool click, bool feedback) {
    if (!button || !button->pressed()) return false;
    if (click) ClickSound::play(runtime());
    if (feedback) PressFeedback::press(button.get(), clickColor, currentClickBtn);
    return true;
}

void MenuManager::ButtonAction() {
    fl::Runtime& rt = runtime();
    // Handled before the button tests, so it applies to the button remembered from an earlier
    // press and not to one pressed in this frame.
    if (rt.pointer().wentUp && currentClickBtn) PressFeedback::release(currentClickBtn, defaultColor);
    // Every test runs, whether or not an earlier one matched.
    if (playGui && playGui->pressed()) {
        menuState(runtime()).classicMode = false;  // before anything else the press does
        // The press is already known, so the result is ignored; the call is made for its sound and
        // feedback.
        pressedWith(playGui, true, true);
        DeTweenMenu();
        // Waits out the main page: its last slide ends at 0.49 s, and titleGuiC has faded out by
        // 0.45 s although its scaling runs on to 0.75 s.
        invoke(kTweenLevelSel, 0.5f);
    }
    if (pressedWith(homeSlGui, true, true)) {
        DeTweenLevelSel();
        // The level page needs 0.1 + 0.2 = 0.3 s to leave. The call comes slightly sooner, but the
        // main page's shortest delay is 0.1 s, so its first piece moves at about 0.35 s.
        invoke(kTweenMenu, 0.25f);
    }
    if (pressedWith(homeStGui, true, true)) {
        DeTweenSetting();
        invoke(kTweenMenu, 0.25f);
    }
    if (pressedWith(settGui, true, true)) {
        DeTweenMenu();
        invoke(kTweenSetting, 0.4f);
    }
    if (pressedWith(soundP, true, true)) SwitchSound();
    if (play_classic && play_classic->pressed()) {
        // Set before the scene load, so that the mode is already in place for whatever the new
        // scene reads.
        menuState(runtime()).classicMode = true;
        rt.loadScene(scenes::kClassicMode);
    }
    CheckLevelBtn();
}

// LoadLevel does not set classicMode: a level started here relies on the press of playGui, which
// led to this page, having cleared it.
void MenuManager::CheckLevelBtn() {
    for (size_t i = 0; i < levelButtons.size(); ++i)
        if (pressedWith(levelButtons[i], true, true)) LoadLevel(static_cast<int>(i) + 1);
    // The leaderboard and the three more-games buttons lead nowhere; the
    // achievements button only clicks.
    pressedWith(achGui, true, false);
}

}  // namespace game

using game::MenuManager;
FLETCHER_COMPONENT(MenuManager)
