#include "game/screens/LevelFailed.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"
#include "game/ui/SceneFlow.h"
#include "game/state/SceneNames.h"
#include "game/ui/GuiTextureSizer.h"
#include "game/ui/PlaceImage.h"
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
    GuiTextureSizer(titlGui.get(), 376, 100);
    GuiTextureSizer(gameover.get(), 376, 100);
    GuiTextureSizer(playGui.get(), 136, 133);
    GuiTextureSizer(moreGui.get(), 100, 100);
    GuiTextureSizer(sharGui.get(), 164, 60);
    GuiTextureSizer(homeGui.get(), 100, 100);
    GuiTextureSizer(boardGui.get(), 944, 474);
    placeImage(playGui.get(), playGuiPos);
    if (moreGui) {
        moreGui->color = {1, 1, 1, 0};
        moreGui->position = moreGuiPos;
    }
    if (backbg) backbg->inset = {0, 0, static_cast<float>(rt.screenWidth()), static_cast<float>(rt.screenHeight())};
    placeImage(homeGui.get(), homeGuiPos);
    placeImage(boardGui.get(), boardGuiPos);
    placeImage(titlGui.get(), titlePos);
    placeImage(gameover.get(), titlePos);
    TweenPage();
}

void LevelFailed::GuiTextureSizer(fl::ScreenImage* image, int32_t textureWidth, int32_t textureHeight) {
    game::GuiTextureSizer::apply(runtime(), image, static_cast<float>(textureWidth), static_cast<float>(textureHeight),
                                 buildTexPageWidth, buildTexPageHeight);
}

void LevelFailed::TweenPage() {
    fl::tween::fade(boardGui.get(), {.alpha = 1, .time = 0.1f, .delay = 0.2f});
    fl::ScreenImage* title = menuState(runtime()).classicMode ? gameover.get() : titlGui.get();
    fl::tween::move(title, {.y = 0.68f, .time = 0.2f, .delay = 0.1f, .ease = Ease::easeInBack});
    fl::tween::move(playGui.get(), {.y = 0.3f, .time = 0.1f, .delay = 0.4f, .ease = Ease::spring});
    fl::tween::move(moreGui.get(), {.y = 0.3f, .time = 0.1f, .delay = 0.33f, .ease = Ease::spring});
    fl::tween::move(sharGui.get(), {.y = 0.06f, .time = 0.1f, .delay = 0.33f, .ease = Ease::spring});
    fl::tween::move(homeGui.get(), {.y = 0.3f, .time = 0.1f, .delay = 0.33f, .ease = Ease::spring});
}

void LevelFailed::update() { ButtonEvent(); }

void LevelFailed::ButtonEvent() {
    fl::Runtime& rt = runtime();
    if (playGui && playGui->pressed()) {
        levelState(runtime()).CheckLevelFail = false;
        playGui->color = clickColor;
        if (menuState(runtime()).classicMode) rt.loadScene(scenes::kClassicMode);
        else reloadCurrentScene(rt);
    }
    if (homeGui && homeGui->pressed()) {
        homeGui->color = clickColor;
        rt.loadScene(scenes::kTitleMenu);
        levelState(runtime()).CheckLevelFail = false;
    }
    // The more-games image is transparent and the share image has no action yet.
}

}  // namespace game

using game::LevelFailed;
FLETCHER_COMPONENT(LevelFailed)
