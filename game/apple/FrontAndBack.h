#pragma once
// Makes its object copy the world position of a limit object every frame.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace game {

class FrontAndBack : public fl::Component {
public:
    fl::Handle<fl::SceneObject> frontLimit;
    fl::Handle<fl::SceneObject> BackLimit;  // not used

    static void bind(fl::ClassBinder<FrontAndBack>& c);
    void update() override;
};

}  // namespace game
