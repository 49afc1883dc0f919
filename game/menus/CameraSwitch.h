#pragma once
// A camera switch: each press swaps which of two cameras draws the scene.
#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class CameraSwitch : public fl::Component {
public:
    fl::Handle<fl::Camera> cam1, cam2;
    bool tst = false;

    static void bind(fl::ClassBinder<CameraSwitch>& c);
    void started() override;
    void update() override;
};

}  // namespace game
