#pragma once
// Range levels: marks the level complete while its objective of target hits,
// jar breaks or time holds.
#include "engine/core/Component.h"

namespace game {

class StatusCheck : public fl::Component {
public:
    static void bind(fl::ClassBinder<StatusCheck>&) {}
    void update() override;
    // Whether the running range level's objective holds for these counters.
    static bool objectiveMet(int level, int targets, int jars, int timer);
};

}  // namespace game
