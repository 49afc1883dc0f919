#pragma once
// An apple to shoot: any collider entering its trigger bursts it, leaves a
// loose arrow falling where it struck, counts the hit and asks the level
// director, before and after counting, whether the level is complete.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/camera/Camera.h"

namespace game {

class BurstingApple : public fl::Component {
public:
    fl::Handle<fl::Camera> camSlow;
    fl::Handle<fl::SceneObject> gameM;
    fl::Handle<fl::SceneObject> shootArrow;

    static void bind(fl::ClassBinder<BurstingApple>& c);
    void started() override;
    void triggerEntered(fl::Collider& other) override;

private:
    void checkLevelComplete();
};

}  // namespace game
