#pragma once
// The music player of a play scene (on "soundbg").
#include <string>

#include "engine/core/Component.h"

namespace game {

class soundcontrollerBG : public fl::Component {
public:
    std::string soundbg;

    static void bind(fl::ClassBinder<soundcontrollerBG>& c);
    void playBGSound();
    void StopBGSound();
    // The music goes on if it is playing, and starts if not (the first-level
    // help's close: a restart there would cut the tune off a second in).
    void keepBGSound();
};

}  // namespace game
