#pragma once
// A scene component kept for the operations that scenes and animation
// events may address; none of them changes anything.
#include "engine/core/Component.h"

namespace game {

class IgnoredEvents : public fl::Component {
public:
    static void bind(fl::ClassBinder<IgnoredEvents>& c);

    void KA(bool val) {}
    void ActiveKinematic() {}
    void DeActiveKinematic() {}

private:
    // Named messages carry no argument.
    void KAByName() { KA(false); }
};

}  // namespace game
