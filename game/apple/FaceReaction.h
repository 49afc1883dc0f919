#pragma once
// The character's face answers the shot: as an arrow flies close past his
// head (or strikes near it) his brows go up and his mouth drops open into an
// "O", then the calm smile comes back. It moves the face's own parts (the
// smile and the brows on the head bone), so it needs no art of its own.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace fl {
class SceneObject;
}

namespace game {

class FaceReaction : public fl::Component {
public:
    static constexpr float kNear = 2.0f;        // metres from the head: close enough to startle him
    static constexpr float kStartled = 1.2f;    // seconds the startled face holds before it eases back

    bool struck = false;  // scene-set: the face of one already hit (the ragdoll's) stays startled

    static void bind(fl::ClassBinder<FaceReaction>& c);
    void started() override;
    void update() override;

    // 0 calm to 1 startled (for tests and the look).
    float startle() const { return startle_; }

private:
    struct Part {
        fl::Handle<fl::SceneObject> object;
        fl::Vec3 position{0}, scale{1};
    };
    void pose(float amount);
    Part smile_, browR_, browL_;
    float startle_ = 0, hold_ = 0;
    const fl::SceneObject* lastArrow_ = nullptr;  // compared only, never followed
    fl::Vec3 lastAt_{0};
};

}  // namespace game
