#pragma once
// A marker of the level map: pressed (the press begins on its collider), an
// active, unlocked marker shows the loading picture and opens its level
// ("Icon1" to "Icon25") or the title menu ("home").
#include "engine/core/Component.h"

namespace game {

class LVMouseDetector : public fl::Component {
public:
    bool isLocked = false;

    static void bind(fl::ClassBinder<LVMouseDetector>& c);
    void pointerPressed() override;
    void LoadLevel(int levelNo);
};

}  // namespace game
