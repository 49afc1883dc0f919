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
};

}  // namespace game
