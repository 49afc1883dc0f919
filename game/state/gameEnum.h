#pragma once
// Names of saved keys that several screens share.
#include <string>

#include "engine/core/Component.h"

namespace game {

class gameEnum : public fl::Component {
public:
    static inline std::string Score = "Score";
    static inline std::string LevelsUnlocked = "LevelsUnlocked";

    static void bind(fl::ClassBinder<gameEnum>&) {}
};

}  // namespace game
