/*
 * Runs the page shown after a won level: it stores the score, brings in the artwork, unlocks the
 * next level and answers the buttons. The table built by page() is used twice, first to lay the
 * pieces out and then to bring them in. The level, score and total live in the saved store, which
 * gui and shareLine read back instead of holding copies. The advert call and the achievement check
 * follow by delayed invoke, while update polls the buttons.
 */
#include "game/state/Language.h"
#include "game/screens/LevelComplete.h"

#include <algorithm>
#include <string>

#include "engine/core/ClassBinder.h"
#include "engine/core/OpName.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"
#include "game/ads/Adverts.h"
#include "game/screens/AchievementToast.h"
#include "game/screens/ProgressPages.h"
#include "game/state/Records.h"
#include "game/state/LevelTable.h"
#include "game/state/GSConfig.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneNames.h"
#include "game/ui/ClickSound.h"
#include "game/ui/PageLayout.h"
#include "game/state/MenuState.h"

namespace game {

namespace {
using fl::tween::Ease;
const fl::OpName kLevelComAd{"LevelComAd"};
const fl::OpName kAcchivement{"acchivement"};
constexpr float kAdDelay = 0.8f;
constexpr float kAchievementDelay = 1;
constexpr int kLastLevel = 25;

}  // namespace

void LevelComplete::bind(fl::ClassBinder<LevelComplete>& c) {
    c.field("playGui", &LevelComplete::playGui);
    c.field("homeGui2", &LevelComplete::homeGui2);
    c.field("achGui", &LevelComplete::achGui);
    c.field("lidGui", &LevelComplete::lidGui);
    c.field("moreGui", &LevelComplete::moreGui);
    c.field("sharGui", &LevelComplete::sharGui);
    c.field("boardGui", &LevelComplete::boardGui);
    c.field("titlComGui", &LevelComplete::titlComGui);
    c.field("titlWinGui", &LevelComplete::titlWinGui);
    c.field("achGuiPos", &LevelComplete::achGuiPos);
    c.field("lidGuiPos", &LevelComplete::lidGuiPos);
    c.field("moreGuiPos", &LevelComplete::moreGuiPos);
    c.field("shareGUiPos", &LevelComplete::shareGUiPos);
    c.field("titlePos", &LevelComplete::titlePos);
    c.field("boardGuiPos", &LevelComplete::boardGuiPos);
    c.field("gskin", &LevelComplete::gskin);
    c.field("clickColor", &LevelComplete::clickColor);
    c.field("buildTexPageWidth", &LevelComplete::buildTexPageWidth);
    c.field("buildTexPageHeight", &LevelComplete::buildTexPageHeight);
    c.field("toast", &LevelComplete::toast);
    c.op("LoadScore", &LevelComplete::LoadScore);
    c.op("TweenPage", &LevelComplete::TweenPage);
    c.op("UnLockLevel", &LevelComplete::UnLockLevel);
    c.op("LevelComAd", &LevelComplete::LevelComAd);
    c.op("acchivement", &LevelComplete::acchivement);
    c.op("ButtonEvent", &LevelComplete::ButtonEvent);
}

void LevelComplete::started() {
    fl::Runtime& rt = runtime();
    LoadScore();
    ControlFontSize(gskin.get());
    layOutPage(rt, {buildTexPageWidth, buildTexPageHeight}, page());
    TweenPage();
    fl::KeyValueStore& store = rt.store();
    // Adds the score LoadScore has just stored, so that call must stay ahead of this one. With 300
    // for the level and 1200 saved, the total becomes 1500.
    store.setInt(saved::kTotalScore, store.getInt(saved::kTotalScore) + store.getInt(saved::kScore));
}

void LevelComplete::LoadScore() { runtime().store().setInt(saved::kScore, levelScore(runtime().store().getInt(saved::kLevel))); }

void LevelComplete::ControlFontSize(fl::GuiSkinAsset* skin) {
    // Whole-number division: a screen 1280 wide gives 32, and 1300 also gives 32. The size is
    // written into the skin asset that gui draws with.
    if (skin) skin->fontSize = runtime().screenWidth() / 40;
}

// The page as a table: artwork sizes on the build page, where each piece
// waits, and how it comes in (the title of the last level instead of the
// level's, and no next button then).
std::vector<PageRow> LevelComplete::page() {
    using E = PageRow::Entrance;
    // Decided by the saved win flag, not by the level number; just one of the two titles moves in.
    const bool lastLevel = runtime().store().getString(saved::kWin) == saved::kWinGame;
    const fl::tween::Def side{.time = 0.1f, .delay = 0.33f, .ease = Ease::spring};
    // Takes the tween by value, so side stays unchanged as the common base. Its 0.33 delay is
    // replaced on each use.
    auto at = [](fl::tween::Def d, float x, float delay) {
        d.x = x;
        d.delay = delay;
        return d;
    };
    // The entrances overlap: the title starts at 0.1 s, the board fades from 0.2 to 0.3 s, the
    // small buttons start between 0.32 and 0.36 s, and the play button, when there is one, comes
    // last at 0.4 s.
    return {
        {titlWinGui.get(), fl::Vec2{376, 100}, titlePos, lastLevel ? E::Move : E::None,
         {.x = 0.43f, .y = 0.68f, .time = 0.2f, .delay = 0.1f, .ease = Ease::easeInBack}},
        {titlComGui.get(), fl::Vec2{376, 100}, titlePos, lastLevel ? E::None : E::Move,
         {.x = 0.43f, .time = 0.2f, .delay = 0.1f, .ease = Ease::easeInBack}},
        {playGui.get(), fl::Vec2{150, 150}, {}, lastLevel ? E::None : E::Move,
         {.x = 0.65f, .time = 0.1f, .delay = 0.4f, .ease = Ease::spring}},
        {homeGui2.get(), fl::Vec2{90, 90}, {}, E::Move, at(side, 0.015f, 0.32f)},
        {boardGui.get(), fl::Vec2{661, 471}, boardGuiPos, E::Fade, {.alpha = 1, .time = 0.1f, .delay = 0.2f}},
        {achGui.get(), fl::Vec2{90, 90}, achGuiPos, E::Move, at(side, 0.83f, 0.33f)},
        {lidGui.get(), fl::Vec2{90, 90}, lidGuiPos, E::Move, at(side, 0.92f, 0.33f)},
        {moreGui.get(), fl::Vec2{90, 90}, moreGuiPos, E::Move, at(side, 0.83f, 0.36f)},
        {sharGui.get(), fl::Vec2{90, 90}, shareGUiPos, E::Move, at(side, 0.92f, 0.36f)},
    };
}

void LevelComplete::TweenPage() {
    bringInPage(page());
    // Both calls fall after the entrance, whose last tween ends at 0.5 s.
    invoke(kLevelComAd, kAdDelay);
    invoke(kAcchivement, kAchievementDelay);
    UnLockLevel();
}

void LevelComplete::UnLockLevel() {
    fl::KeyValueStore& store = runtime().store();
    const char* unlocked = saved::kLevelsUnlocked;
    // A win at or beyond the newest open level unlocks one more: level 5 with 5 unlocked gives 6,
    // while replaying level 3 changes nothing. Classic mode unlocks nothing here.
    if (store.getInt(saved::kLevel) >= store.getInt(unlocked) && !menuState(runtime()).classicMode)
        store.setInt(unlocked, store.getInt(unlocked) + 1);
}

void LevelComplete::LevelComAd() { ads::hostAdvertCall(runtime()); }

void LevelComplete::acchivement() {
    fl::Runtime& rt = runtime();
    // This runs 1 s after the entrance began, so the store already holds the new total and
    // unlocked level. Fresh achievements are recorded before the return below, so a page without a
    // toast still keeps them. Their numbers count from 1, hence the - 1 when a title is looked up.
    const std::vector<int> fresh = GSConfig::checkAchievments(rt.store());
    for (int n : fresh) records::noteAchieved(rt.store(), n, rt.unixSeconds());
    if (fresh.empty() || !toast) return;
    // One title fits the note; several at once (a first win far along) are counted.
    toast->Show(fresh.size() == 1
                    ? i18n::format(rt, "Achievement: {0}", {i18n::tr(rt, GSConfig::kAchievements[fresh[0] - 1].title)})
                    : i18n::format(rt, "{0} achievements unlocked!", {std::to_string(fresh.size())}));
}

std::string LevelComplete::shareLine(fl::Runtime& rt) {
    const fl::KeyValueStore& store = rt.store();
    return i18n::format(rt, "I won level {0} of Fletcher with {1} points ({2} in all)!",
                        {std::to_string(store.getInt(saved::kLevel)), std::to_string(store.getInt(saved::kScore)),
                         std::to_string(store.getInt(saved::kTotalScore))});
}

void LevelComplete::gui(fl::Gui& gui) {
    if (gskin) gui.skin = gskin->skin();
    const float W = static_cast<float>(gui.screenWidth()), H = static_cast<float>(gui.screenHeight());
    const fl::KeyValueStore& store = runtime().store();
    // The score lines are written on the board: they come in as it does.
    gui.color.w = boardGui ? std::min(1.0f, boardGui->color.w * 2) : 1.0f;
    // At board alpha 0.25 the text has 0.5, and it is fully opaque from 0.5 on; without a board it
    // is opaque at once.
    gui.label({0.54f * W, 0.34f * H, 0.3f * W, 0.16f * H}, i18n::tr(runtime(), "SCORE"));
    gui.label({0.53f * W, 0.42f * H, 0.3f * W, 0.16f * H}, i18n::tr(runtime(), "TOTAL SCORE"));
    gui.label({0.74f * W, 0.34f * H, 0.3f * W, 0.16f * H}, ": " + std::to_string(store.getInt(saved::kScore)));
    gui.label({0.73f * W, 0.42f * H, 0.3f * W, 0.16f * H}, ": " + std::to_string(store.getInt(saved::kTotalScore)));
    // Back to opaque, so later drawing through the same gui does not inherit the fade.
    gui.color.w = 1;
}

void LevelComplete::update() { ButtonEvent(); }

void LevelComplete::ButtonEvent() {
    fl::Runtime& rt = runtime();
    if (playGui && playGui->pressed()) {
        playGui->color = clickColor;
        // The minimum is taken before adding, so 5 becomes 6 and 24 becomes 25, while 25 stays 25.
        // It is stored here so that the level is already saved when the callback loads the scene.
        rt.store().setInt(saved::kLevel, std::min(rt.store().getInt(saved::kLevel), kLastLevel - 1) + 1);
        const char* next = menuState(rt).classicMode ? scenes::kClassicMode : scenes::kInGame;
        ads::leaveResultPage(rt, [&rt, next] { rt.loadScene(next); });
    }
    if (homeGui2 && homeGui2->pressed()) {
        homeGui2->color = clickColor;
        ads::leaveResultPage(rt, [&rt] { rt.loadScene(scenes::kTitleMenu); });
    }
    if (achGui && achGui->pressed()) {
        ClickSound::play(rt);
        pages::openAchievements(rt);
    }
    if (lidGui && lidGui->pressed()) {
        ClickSound::play(rt);
        pages::openRecords(rt);
    }
    if (sharGui && sharGui->pressed()) {
        ClickSound::play(rt);
        rt.host().share(shareLine(rt));
    }
    // More games: the archery range's chapters.
    if (moreGui && moreGui->pressed()) {
        ClickSound::play(rt);
        // Loads the scene directly, without going through leaveResultPage as the play and home
        // buttons do.
        rt.loadScene(scenes::kChapters);
    }
}

}  // namespace game

using game::LevelComplete;
FLETCHER_COMPONENT(LevelComplete)
