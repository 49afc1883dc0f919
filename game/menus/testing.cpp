/*
 * Keeps two cameras in opposite enabled states and exchanges them on each pointer press, with tst
 * recording whether cam2 is the enabled one.
 */
#include "game/menus/testing.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"

namespace game {

void testing::bind(fl::ClassBinder<testing>&) {}

void testing::started() {
    fl::Runtime& rt = runtime();
    cam2 = rt.findComponent<fl::Camera>("Camera");
    cam1 = fl::Camera::main(rt);
    if (cam2) cam2->setEnabled(tst);
    if (cam1) cam1->setEnabled(!tst);
}

void testing::update() {
    if (!runtime().pointer().wentDown) return;
    // Both calls read the old tst, so the flip comes last: from false, cam2 goes on and cam1 off.
    if (cam2) cam2->setEnabled(!tst);
    if (cam1) cam1->setEnabled(tst);
    tst = !tst;
}

}  // namespace game

using game::testing;
FLETCHER_COMPONENT(testing)
