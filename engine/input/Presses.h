#pragma once
// The one press path. A press is the pointer going down in a frame: on a
// screen rectangle (a screen image's, a label's) when it went down inside
// it, on a 3D object when the main camera shows that object under it. The
// press system hands the 3D press to the pressed object's components in
// the frame's pointer stage; components ask the rest of it here.
#include "engine/core/Math.h"
#include "engine/core/Pointer.h"
#include "engine/core/Subsystem.h"

namespace fl {

class Runtime;
class SceneObject;

namespace press {

// Went down in this frame inside the rectangle (left <= x < left + width,
// bottom <= y < bottom + height, in pixels from the bottom-left corner).
inline bool wentDownIn(const Pointer& pointer, const Rect& rect) {
    return pointer.wentDown && rectContains(rect, pointer.position);
}
// The world line under a screen pixel, from the main camera; none without one.
bool rayUnder(Runtime& rt, const Vec2& pixel, Ray& ray);
// The object the pointer went down on in this frame (the nearest collider's
// body or collider object under it); null when it did not go down or hit nothing.
SceneObject* objectPressed(Runtime& rt);

}  // namespace press

// Stage 6 of the frame: the pressed object's components get pointerPressed.
class PressSystem : public Subsystem {
public:
    void pointerStage(Runtime& rt) override;
};

}  // namespace fl
