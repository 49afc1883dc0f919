#include "game/shooting/StatusCheck.h"

#include "engine/core/ClassBinder.h"
#include "game/shooting/GameController.h"

namespace game {

bool StatusCheck::objectiveMet(int level, int targets, int jars, int timer) {
    switch (level) {
        case 1: return targets == 2 && jars == 1;
        case 2: return targets == 4 && jars == 1;
        case 3: return targets == 2 && jars == 3;
        case 4: return timer >= 50;
        case 5: return targets == 2 && jars == 5;
        case 6: return targets == 2 && jars == 6;
        case 7: return targets == 2 && jars == 5;
        case 8: return timer >= 50;
        case 9: return jars == 8;
        case 10: return jars == 8;
        case 11: return jars == 4;
        case 12: return timer >= 50;
        case 13: return jars == 8;
        case 14: return jars == 10;
        case 15: return jars == 12;
        default: return false;
    }
}

void StatusCheck::update() {
    using GC = GameController;
    if (objectiveMet(GC::currentLevel, GC::num_targets, GC::num_jars, GC::timer)) GC::LEVELCOMPLETE = true;
}

}  // namespace game

using game::StatusCheck;
FLETCHER_COMPONENT(StatusCheck)
