#pragma once
// A strikeable bone of the character. A shot arrow entering its trigger
// turns the character into a falling ragdoll with the arrow stuck in the
// matching body part, drops the apples and tells the director the level is
// lost.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace fl {
class Collider;
}

namespace game {

class OnTriggerAnim : public fl::Component {
public:
    // Scene-set: the character model the ragdoll replaces.
    fl::Handle<fl::SceneObject> CharacterObj;

    // Own state.
    fl::Handle<fl::SceneObject> charact;
    fl::Handle<fl::SceneObject> bloodEffect;
    fl::Handle<fl::SceneObject> shootArrow;

    static void bind(fl::ClassBinder<OnTriggerAnim>& c);
    void triggerEntered(fl::Collider& other) override;

    void AnimateChar(fl::Collider& coll);
    void ChangeCamPos();
    // Loses the level 4 s after it starts (for animation events).
    fl::Routine Reset();
    void CheckHitPoint(fl::SceneObject* ragdoll) {}

    // The ragdoll body-part tag for a bone name ("ragMiddle" for any other).
    static const char* partTagFor(std::string_view boneName);
    // The ragdoll template for a character's tag and default clip.
    static const char* ragdollTemplateFor(std::string_view characterTag, std::string_view defaultClip);

private:
    // The new ragdoll turns as it falls, away from the struck side.
    void spinFall(const fl::Vec3& standing);
    void CheckHitPointByName() { CheckHitPoint(nullptr); }
    // Where the arrow struck this bone, with its flight rotation.
    void hitPose(fl::SceneObject& arrow, fl::Vec3& position, fl::Quat& rotation) const;
    fl::Vec3 hitPosition_{0, 0, 0};
    fl::Quat hitRotation_{1, 0, 0, 0};
};

}  // namespace game
