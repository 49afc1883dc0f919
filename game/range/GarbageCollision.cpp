/*
 * Makes a shot arrow that strikes this object part of it, by removing the arrow's physics and then
 * reparenting it; anything else that collides is ignored.
 */
#include "game/range/GarbageCollision.h"

#include "engine/core/ClassBinder.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/shooting/LiveArrows.h"

namespace game {

void GarbageCollision::bind(fl::ClassBinder<GarbageCollision>&) {}

void GarbageCollision::collisionEntered(const fl::Collision& collision) {
    fl::SceneObject& arrow = collision.object();
    if (!arrows::isShotArrow(arrow)) return;
    // The arrow stays on the controller's live list.
    if (auto* body = arrow.getComponent<fl::RigidBody>()) runtime().destroy(body);
    // Only the body was destroyed, so the arrow object lives on as a child.
    arrow.setParent(&object(), true);
}

}  // namespace game

using game::GarbageCollision;
FLETCHER_COMPONENT(GarbageCollision)
