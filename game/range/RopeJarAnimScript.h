#pragma once
// Swings its object about the world x axis between -80 and +80 degrees for as
// long as it exists; each half swing takes `time` seconds.
#include "engine/core/Component.h"

namespace game {

class RopeJarAnimScript : public fl::Component {
public:
    float time = 1;

    static void bind(fl::ClassBinder<RopeJarAnimScript>& c);
    void started() override;
    void onComp1();
    void onComp2();

private:
    void swingTo(float degrees, const char* then);
};

}  // namespace game
