#pragma once
// A screen image that opens a scene when it is pressed (with the click sound).
#include <string>

#include "engine/core/Component.h"

namespace game {

class SceneLink : public fl::Component {
public:
    std::string scene;

    static void bind(fl::ClassBinder<SceneLink>& c);
    void update() override;
};

}  // namespace game
