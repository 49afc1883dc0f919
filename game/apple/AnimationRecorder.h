#pragma once
// Makes its object copy another object's world position and rotation every
// frame: an apple that follows an animated holder without being its child.
// It takes the holder's place as soon as it is created, too, so that an
// apple of a level root switched on is never stepped by physics where it
// was authored.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace game {

class AnimationRecorder : public fl::Component {
public:
    fl::Handle<fl::SceneObject> appleRe;

    static void bind(fl::ClassBinder<AnimationRecorder>& c);
    void created() override { follow(); }
    void update() override { follow(); }

private:
    void follow();
};

}  // namespace game
