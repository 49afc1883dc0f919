/*
 * Builds the overlay of a lost level from one table of rows: page() supplies them, started() lays
 * them out, and TweenPage() sets the same rows moving. From then on update() first makes the words
 * follow the board, then polls the retry and home buttons. The cause of the loss and the
 * classic-mode flag come from shared level and menu state, so both must be set before this
 * component starts. Either button leaves through ads::leaveResultPage, which is handed the scene
 * change as a callback.
 */
#include "game/state/Language.h"
#include "game/screens/LevelFailed.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"
#include "game/ads/Adverts.h"
#include "game/ui/SceneFlow.h"
#include "game/state/SceneNames.h"
#include "game/ui/PageLayout.h"
#include "game/state/LevelState.h"
#include "game/state/MenuState.h"

namespace game {

namespace {
using fl::tween::Ease;
}  // namespace

void LevelFailed::bind(fl::ClassBinder<LevelFailed>& c) {
    c.field("playGui", &LevelFailed::playGui);
    c.field("homeGui", &LevelFailed::homeGui);
    c.field("moreGui", &LevelFailed::moreGui);
    c.field("sharGui", &LevelFailed::sharGui);
    c.field("boardGui", &LevelFailed::boardGui);
    c.field("titlGui", &LevelFailed::titlGui);
    c.field("gameover", &LevelFailed::gameover);
    c.field("backbg", &LevelFailed::backbg);
    c.field("reason", &LevelFailed::reason);
    c.field("playGuiPos", &LevelFailed::playGuiPos);
    c.field("moreGuiPos", &LevelFailed::moreGuiPos);
    c.field("homeGuiPos", &LevelFailed::homeGuiPos);
    c.field("titlePos", &LevelFailed::titlePos);
    c.field("boardGuiPos", &LevelFailed::boardGuiPos);
    c.field("clickColor", &LevelFailed::clickColor);
    c.field("buildTexPageWidth", &LevelFailed::buildTexPageWidth);
    c.field("buildTexPageHeight", &LevelFailed::buildTexPageHeight);
    c.op("TweenPage", &LevelFailed::TweenPage);
    c.op("ButtonEvent", &LevelFailed::ButtonEvent);
}

void LevelFailed::started() {
    fl::Runtime& rt = runtime();
    layOutPage(rt, {buildTexPageWidth, buildTexPageHeight}, page());
    // Comes after the layout, because it works on the sizes the rows have just been given.
    for (fl::ScreenImage* b : {playGui.get(), homeGui.get(), moreGui.get()}) keepRound(b);
    // The more-games button waits unseen; the shade covers the whole screen.
    if (moreGui) moreGui->color = {1, 1, 1, 0};
    if (backbg) backbg->inset = {0, 0, static_cast<float>(rt.screenWidth()), static_cast<float>(rt.screenHeight())};
    // Read once, here: a loss recorded after the start would not change the words.
    if (reason) reason->text = i18n::tr(rt, reasonFor(levelState(rt).loss));
    TweenPage();
    placeReason();
}

const char* LevelFailed::reasonFor(Loss loss) {
    switch (loss) {
    case Loss::TimeUp: return i18n::N_("Time's up!\nBurst the apples before the clock runs out.");
    case Loss::ArrowsSpent: return i18n::N_("Out of arrows!\nEvery arrow counts: aim for the apples.");
    case Loss::CharacterHit:
    case Loss::None: break;
    }
    // A hit on the character and a loss with no recorded cause share these words, so the result is
    // never null.
    return i18n::N_("The apples are the target, not him!");
}

// The words sit in the board's upper part, at its scale, and fade in with it.
void LevelFailed::placeReason() {
    if (!reason || !boardGui) return;
    const fl::Runtime& rt = runtime();
    const float W = static_cast<float>(rt.screenWidth()), H = static_cast<float>(rt.screenHeight());
    const fl::Rect r = boardGui->screenRect();
    // Measured on the 944 by 474 board artwork: the words sit 150 down from its top edge, in size
    // 34 at full width. A board drawn 472 pixels wide gets size 17; one 200 wide would get 7, so
    // the floor of 10 applies.
    constexpr float kBoardWidth = 944, kLineFromTop = 150 / 474.0f, kFontOnBoard = 34;  // two lines fit across
    // Screen positions are fractions, hence the division by W and H. The extra 0.5 in depth puts
    // the words at 1.5 by default, between the board at 1 and the title at 2.
    reason->position = {(r.x + r.width / 2) / W, (r.y + r.height * (1 - kLineFromTop)) / H, boardGui->position.z + 0.5f};
    reason->fontSize = std::max(10, static_cast<int>(std::lround(kFontOnBoard * r.width / kBoardWidth)));
    // Twice the board's alpha, capped at 1: at 0.25 the words are at 0.5, and they are full once
    // the board is halfway in.
    reason->color.w = std::min(1.0f, boardGui->color.w * 2);
}

// The page as a table: artwork sizes on the build page, where each piece
// waits below the screen, and how it comes up (classic mode's game-over
// title instead of the level's).
std::vector<PageRow> LevelFailed::page() {
    using E = PageRow::Entrance;
    // Both titles get a row in either mode, but only the chosen one gets a Move; the other stays
    // at its waiting place.
    const bool classic = menuState(runtime()).classicMode;
    const fl::tween::Def title{.y = 0.68f, .time = 0.2f, .delay = 0.1f, .ease = Ease::easeInBack};
    auto up = [](float y, float delay) { return fl::tween::Def{.y = y, .time = 0.1f, .delay = delay, .ease = Ease::spring}; };
    // The delays set the sequence: title at 0.1, board at 0.2, the side buttons and share image at
    // 0.33, and retry last at 0.4.
    return {
        {boardGui.get(), fl::Vec2{944, 474}, boardGuiPos, E::Fade, {.alpha = 1, .time = 0.1f, .delay = 0.2f}},
        {gameover.get(), fl::Vec2{376, 100}, titlePos, classic ? E::Move : E::None, title},
        {titlGui.get(), fl::Vec2{376, 100}, titlePos, classic ? E::None : E::Move, title},
        {playGui.get(), fl::Vec2{136, 133}, playGuiPos, E::Move, up(0.3f, 0.4f)},
        {moreGui.get(), fl::Vec2{100, 100}, moreGuiPos, E::Move, up(0.3f, 0.33f)},
        {sharGui.get(), fl::Vec2{164, 60}, {}, E::Move, up(0.06f, 0.33f)},
        {homeGui.get(), fl::Vec2{100, 100}, homeGuiPos, E::Move, up(0.3f, 0.33f)},
    };
}

void LevelFailed::TweenPage() { bringInPage(page()); }

// The words are placed again every frame because the board's alpha changes while it fades in.
void LevelFailed::update() {
    placeReason();
    ButtonEvent();
}

void LevelFailed::ButtonEvent() {
    fl::Runtime& rt = runtime();
    if (playGui && playGui->pressed()) {
        levelState(runtime()).CheckLevelFail = false;
        playGui->color = clickColor;
        const bool classic = menuState(rt).classicMode;
        // The callback holds the mode by value and does not capture this component, so it relies
        // only on the runtime still being there when it runs.
        ads::leaveResultPage(rt, [&rt, classic] {
            if (classic) rt.loadScene(scenes::kClassicMode);
            else reloadCurrentScene(rt);
        });
    }
    if (homeGui && homeGui->pressed()) {
        homeGui->color = clickColor;
        levelState(runtime()).CheckLevelFail = false;
        ads::leaveResultPage(rt, [&rt] { rt.loadScene(scenes::kTitleMenu); });
    }
    // The more-games image is transparent and the share image has no action yet.
}

}  // namespace game

using game::LevelFailed;
FLETCHER_COMPONENT(LevelFailed)
