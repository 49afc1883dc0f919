#pragma once
// The run state of the level being played: which one, its clock, how it
// ends, and the live components of its director and countdown beep.
#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/ui/ScreenImage.h"

namespace game {

class GameManager;
class beepcontrol;

// How a level was lost, for the failure page's words; the first cause wins.
enum class Loss { None, CharacterHit, TimeUp, ArrowsSpent };

struct LevelState {
    int32_t time_to_complete = 0;
    int32_t currentLevel = 0;
    int32_t leveltoload = 1;
    int32_t timer = 0;
    int32_t startTime = 0;
    int32_t revtime = 0;
    bool LEVELCOMPLETE = false;
    bool bonuslevel = false;
    bool helprun = false;
    fl::Handle<GameManager> director;       // "GameManager.obj"
    fl::Handle<fl::ScreenImage> help;       // "GameManager.help"
    bool CheckLevelFail = false;            // "GameManager.CheckLevelFail"
    bool levelFailed = false;               // "GameManager.levelFailed"
    int32_t appleIndex = 0;                 // "AppleManager.index"
    fl::Handle<beepcontrol> beeper;         // "beepcontrol.obj"
    // The director's verdict is in (won or lost): the clock stops. Not a
    // run-state key; each play scene's start clears it.
    bool decided = false;
    Loss loss = Loss::None;  // cleared with `decided`

    void noteLoss(Loss why) {
        if (loss == Loss::None) loss = why;
    }
};

inline LevelState& levelState(fl::Runtime& rt) { return rt.runState().get<LevelState>(); }

}  // namespace game
