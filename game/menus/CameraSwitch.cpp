/*
 * Swaps drawing between the main camera and the one found under "Camera". tst is true while cam2
 * draws.
 */
#include "game/menus/CameraSwitch.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"

namespace game {

void CameraSwitch::bind(fl::ClassBinder<CameraSwitch>&) {}

void CameraSwitch::started() {
    fl::Runtime& rt = runtime();
    cam2 = rt.findComponent<fl::Camera>("Camera");
    cam1 = fl::Camera::main(rt);
    if (cam2) cam2->setEnabled(tst);
    if (cam1) cam1->setEnabled(!tst);
}

void CameraSwitch::update() {
    if (!runtime().pointer().wentDown) return;
    if (cam2) cam2->setEnabled(!tst);
    if (cam1) cam1->setEnabled(tst);
    // Flipped last because both calls above read the old value: from false, cam2 goes on, cam1
    // off, and tst becomes true.
    tst = !tst;
}

}  // namespace game

using game::CameraSwitch;
FLETCHER_COMPONENT_AS(CameraSwitch, "testing")
