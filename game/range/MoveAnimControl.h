#pragma once
// Holds its object at or below world y `yval` and between world z `zValNeg`
// and `zValPos`, every frame that play runs (nothing while paused).
#include "engine/core/Component.h"

namespace game {

class MoveAnimControl : public fl::Component {
public:
    float yval = 0;
    float zValPos = 0;
    float zValNeg = 0;

    static void bind(fl::ClassBinder<MoveAnimControl>& c);
    void update() override;
};

}  // namespace game
