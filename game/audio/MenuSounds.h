#pragma once
// Repeats the menu sound: first after 2 s, then every 7 s.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class MenuSounds : public fl::Component {
public:
    std::string menusdloop;

    static void bind(fl::ClassBinder<MenuSounds>& c);
    void started() override;
    fl::Routine PlayAfter(double seconds);

};

}  // namespace game
