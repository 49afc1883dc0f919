/*
 * Runs the title menu from its entrance to the press that leaves it. started() finds the scene
 * objects by name, then menutween() slides them to fixed places. From then on update() passes new
 * presses to clickcontrol(), which chooses the action, but holds them back while the quit prompt
 * or a list page is open.
 */
#include "game/menus/QuitPrompt.h"
#include "game/screens/ProgressPages.h"
#include "game/ui/ListPage.h"
#include "game/menus/MenuPage.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/OpName.h"
#include "engine/core/Runtime.h"
#include "engine/input/Presses.h"
#include "engine/tween/Tween.h"
#include "game/menus/MenuManager.h"
#include "game/state/SceneNames.h"
#include "game/state/MenuState.h"

namespace game {

namespace {
const fl::OpName kEffectfun{"effectfun"};
constexpr float kTweenTime = 0.1f;
constexpr float kQuitX = 24.6f;  // the quit board, at the top right under the sky
}  // namespace

void MenuPage::bind(fl::ClassBinder<MenuPage>& c) {
    c.op("menutween", &MenuPage::menutween);
    c.op("effectfun", &MenuPage::effectfun);
    c.op("MenuAds", &MenuPage::MenuAds);
}

void MenuPage::started() {
    fl::Runtime& rt = runtime();
    apple = rt.find("apple");
    arrow = rt.find("arrow");
    title = rt.find("title");
    start = rt.find("start");
    classicmode = rt.find("classicmode");
    achiv = rt.find("achive");
    lb = rt.find("lb");
    mg = rt.find("mg");
    settings = rt.find("settings");
    quit = rt.find("quit");
    menutween();
}

// The delays stagger the entrance: the title leaves at 0.1 s, the buttons follow up to 0.34 s, and
// the apple and arrow leave at 0.7 s and arrive at about 0.8 s.
void MenuPage::menutween() {
    using fl::tween::move;
    move(title.get(), {.x = 11.89121f, .time = kTweenTime, .delay = 0.1f});
    move(start.get(), {.x = 25.4353f, .time = kTweenTime, .delay = 0.12f});
    move(classicmode.get(), {.x = 20.34493f, .time = kTweenTime, .delay = 0.13f});
    move(achiv.get(), {.x = 12.14371f, .time = kTweenTime, .delay = 0.3f});
    move(lb.get(), {.x = 17.61899f, .time = kTweenTime, .delay = 0.31f});
    move(mg.get(), {.x = 23.15742f, .time = kTweenTime, .delay = 0.32f});
    move(quit.get(), {.x = kQuitX, .time = kTweenTime, .delay = 0.34f});
    move(apple.get(), {.y = 14.79378f, .time = kTweenTime, .delay = 0.7f});
    // The callback is directed at this component's object, not at the arrow being moved, because
    // effectfun is registered here in bind().
    move(arrow.get(), {.x = -2.671202f, .y = 16.01513f, .time = kTweenTime, .delay = 0.7f, .onComplete = kEffectfun.c_str(),
                       .onCompleteTarget = &object()});
    invoke(kMenuAds, 0.6f);
}

void MenuPage::update() {
    const fl::Pointer& pointer = runtime().pointer();
    if (pointer.wentDown && !QuitPrompt::shown(runtime()) && !ListPage::anyOpen(runtime())) clickcontrol(pointer.position);
}

// The position goes unused, as objectPressed() finds the hit itself. The strings compared must
// match the scene's object names exactly, "achive" included.
void MenuPage::clickcontrol(const fl::Vec2&) {
    fl::Runtime& rt = runtime();
    const fl::SceneObject* pressed = fl::press::objectPressed(rt);
    if (!pressed) return;
    const std::string& name = pressed->name();
    if (name == "start") {
        // Both play buttons write this flag before loading, so an earlier choice of mode does not
        // carry over.
        menuState(runtime()).classicMode = false;
        rt.loadScene(scenes::kLevelMap);
    }
    if (name == "classicmode") {
        menuState(runtime()).classicMode = true;
        rt.loadScene(scenes::kClassicMode);
    }
    if (name == "settings") rt.loadScene(scenes::kSettings);
    if (name == "mg") rt.loadScene(scenes::kChapters);
    if (name == "achive") pages::openAchievements(rt);
    if (name == "lb") pages::openRecords(rt);
    if (name == "quit") QuitPrompt::toggle(rt);
}

}  // namespace game

using game::MenuPage;
FLETCHER_COMPONENT(MenuPage)
