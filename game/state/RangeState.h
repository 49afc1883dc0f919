#pragma once
// The run state of the range: what the props have counted toward the
// level's objective, and the live range director.
#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"

namespace game {

class RangeDirector;

struct RangeState {
    int32_t num_targets = 0;        // "GameController.num_targets"
    int32_t num_jars = 0;           // "GameController.num_jars"
    int32_t num_targets_score = 0;  // "GameController.num_targets_score"
    fl::Handle<RangeDirector> rangeDirector;  // "RangeDirector.obj"
};

inline RangeState& rangeState(fl::Runtime& rt) { return rt.runState().get<RangeState>(); }

}  // namespace game
