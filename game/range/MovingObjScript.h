#pragma once
// Shuttles its object along world x between endx and startx for as long as it
// exists, linearly, `speed` seconds a leg (endx first, from where it stands).
#include "engine/core/Component.h"

namespace game {

class MovingObjScript : public fl::Component {
public:
    float startx = 11;
    float endx = -9;
    float speed = 1;  // seconds per leg, despite the name

    static void bind(fl::ClassBinder<MovingObjScript>& c);
    void started() override;
    void complete1();
    void complete2();

private:
    void slideTo(float x, const char* then);
};

}  // namespace game
