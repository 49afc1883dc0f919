/*
 * Drifts the view behind the start card and opens the title menu after a wait or on a press,
 * whichever comes first. Both ways end in Open(), which requests the scene only once.
 */
#include "game/menus/MenuStart.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/OpName.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"
#include "game/state/SceneNames.h"

namespace game {

namespace {
const fl::OpName kOpen{"Open"};
}  // namespace

void MenuStart::bind(fl::ClassBinder<MenuStart>& c) {
    c.field("view", &MenuStart::view);
    c.field("wait", &MenuStart::wait);
    c.field("drift", &MenuStart::drift);
    c.op("Open", &MenuStart::Open);
}

void MenuStart::started() {
    // The target is relative to where the view stands: from x 2 with a drift of 1.5 it ends at
    // 3.5. Tween and timer share wait, so the drift lasts as long as the card.
    if (view)
        fl::tween::move(view.get(), {.x = view->position().x + drift, .time = wait, .ease = fl::tween::Ease::linear});
    invoke(kOpen, wait);
}

void MenuStart::update() {
    if (runtime().pointer().wentDown) Open();
}

void MenuStart::Open() {
    // The timer set in started() can still fire after a press, and further presses may follow; the
    // flag makes those calls do nothing.
    if (opened_) return;
    opened_ = true;
    runtime().loadScene(scenes::kTitleMenu);
}

}  // namespace game

using game::MenuStart;
FLETCHER_COMPONENT(MenuStart)
