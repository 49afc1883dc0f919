#pragma once
// The menus' tune: played from the scene's start, looping, and carried on
// without a break into the next scene that plays the same tune.
#include <string>

#include "engine/core/Component.h"

namespace game {

class MenuSounds : public fl::Component {
public:
    std::string menusdloop;

    static void bind(fl::ClassBinder<MenuSounds>& c);
    void started() override;
};

}  // namespace game
