#pragma once
// Removes its object a set time after it starts: one-shot effects and debris
// that would otherwise pile up over a long session.
#include "engine/core/Component.h"

namespace fl {

class TimedDestroy : public Component {
public:
    float seconds = 3;  // scaled seconds

    static void bind(ClassBinder<TimedDestroy>& c);
    void started() override;
};

}  // namespace fl
