/*
 * Turns a pointer press into pointerPressed calls: the pressed pixel becomes a ray from the main
 * camera, the physics raycast picks the object, and its components are told in list order.
 */
#include "engine/input/Presses.h"

#include "engine/camera/Camera.h"
#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSystem.h"

namespace fl {

namespace press {

bool rayUnder(Runtime& rt, const Vec2& pixel, Ray& ray) {
    const Camera* cam = Camera::main(rt);
    if (!cam) return false;
    ray = cam->screenPointToRay(pixel, rt.screenWidth(), rt.screenHeight());
    return true;
}

SceneObject* objectPressed(Runtime& rt) {
    if (!rt.pointer().wentDown) return nullptr;
    PhysicsSystem* physics = PhysicsSystem::of(rt);
    Ray ray;
    if (!physics || !rayUnder(rt, rt.pointer().position, ray)) return nullptr;
    const auto hit = physics->raycast(ray);
    return hit ? hit->object : nullptr;
}

}  // namespace press

void PressSystem::pointerStage(Runtime& rt) {
    Handle<SceneObject> target(press::objectPressed(rt));
    // A handler may destroy or deactivate the object or change its component list, so the handle,
    // the size and the state are read again before each call.
    for (size_t i = 0; target && i < target->components().size(); ++i) {
        if (target->destroyPending() || !target->activeInHierarchy()) break;
        Component* c = target->components()[i].get();
        if (c->hasCreated()) c->pointerPressed();
    }
}

}  // namespace fl
