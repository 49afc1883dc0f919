#pragma once
// The run state of the shot: the bow, its arrows and whether play is held.
// Known to dumps and --state by the keys of the classes that bind them
// ("GameController.totalArrows", "BowSwitcher.currentBow", ...).
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace game {

class BowSwitcher;
class GameController;

struct ShotState {
    bool gamePaused = false;
    int32_t bowStrength = 4000;
    int32_t totalArrows = 0;  // arrows still to be nocked
    std::vector<fl::Handle<fl::SceneObject>> Arrows;
    fl::Handle<fl::SceneObject> arrow;       // the nocked arrow
    fl::Handle<fl::SceneObject> shootArrow;  // the last one loosed
    int32_t nextCounter = 150;               // frames until the next is nocked
    fl::Handle<fl::SceneObject> bowArr;
    fl::Handle<GameController> controller;   // the live shooting controller ("GameController.obj")
    int32_t currentBow = 1;
    fl::Handle<BowSwitcher> bows;            // the live bow holder
    bool bowBool = true;                     // the pull sound may play ("soundcontroller.bowBool")
    // The apples in play, for the sight to judge the distance by (a burst
    // one's handle reads as gone).
    std::vector<fl::Handle<fl::SceneObject>> apples;
};

inline ShotState& shotState(fl::Runtime& rt) { return rt.runState().get<ShotState>(); }

}  // namespace game
