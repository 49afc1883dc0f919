#pragma once
// A scoring target of the range. An arrow entering its trigger flies on as a
// fresh arrow (pass-through hit); one striking its solid collider stays in it
// (sticking hit). Either way the points for the distance from the centre go
// to the score display, the pieces break loose, the target's own camera shows
// the hit and the target removes itself 4.8 s later.
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenText.h"

namespace game {

class TargetAimScript : public fl::Component {
public:
    // The face stands this far in front of the target's origin, toward the
    // archer; shots fly along world +x, so the face is a plane of constant x.
    static constexpr float kFaceOffset = 1.5f;
    fl::Vec3 faceCentre() const { return object().position() - fl::Vec3(kFaceOffset, 0, 0); }

    fl::Handle<fl::Camera> camSlow;
    fl::Handle<fl::SceneObject> scoreobj;
    fl::Handle<fl::WorldText> textDisplay;
    fl::Handle<fl::SceneObject> shootArrow;

    static void bind(fl::ClassBinder<TargetAimScript>& c);
    void started() override;
    void triggerEntered(fl::Collider& other) override;
    void collisionEntered(const fl::Collision& collision) override;

    // 1000 at the centre, 200 fewer per world unit, never below 0; a half
    // goes to the even neighbour.
    static std::string calculateScore(float gotscore);
    fl::Routine ResetTimeScale();
    fl::Routine showcoin();
    // Whether an arrow has reached it (it is on its way out).
    bool wasHit() const { return hit_; }

private:
    void showHit();
    void loosenPieces(bool burst);
    void score(fl::SceneObject& arrow);

    bool hit_ = false;
};

}  // namespace game
