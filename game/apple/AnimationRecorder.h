#pragma once
// Makes its object copy another object's world position and rotation every
// frame: an apple that follows an animated holder without being its child.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace game {

class AnimationRecorder : public fl::Component {
public:
    fl::Handle<fl::SceneObject> appleRe;

    static void bind(fl::ClassBinder<AnimationRecorder>& c);
    void update() override;
};

}  // namespace game
