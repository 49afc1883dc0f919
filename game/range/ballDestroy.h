#pragma once
// A ball's points: ScoreOnDestroy adds them to the saved "Score". Nothing in
// the game calls it; scenes may bind it.
#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class ballDestroy : public fl::Component {
public:
    int32_t giveScore = 0;

    static void bind(fl::ClassBinder<ballDestroy>& c);
    void started() override;
    void ScoreOnDestroy();
};

}  // namespace game
