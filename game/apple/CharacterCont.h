#pragma once
// The character's pose: a held stance, or a short cycle of clips that loops
// until the level is lost; the "Pos3" cycle passes an apple between the hands.
#include <span>
#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace game {

class CharacterCont : public fl::Component {
public:
    // Scene-set.
    std::string posName = "Pos2";  // "set", "Idle", "Tpose", "Pos1", "Pos2" or "Pos3"
    fl::Handle<fl::SceneObject> appleLeft;
    fl::Handle<fl::SceneObject> appleRight;

    // Own state.
    fl::Vec3 appleLeftPos{0, 0, 0};
    fl::Handle<fl::anim::ClipPlayer> anim;

    static void bind(fl::ClassBinder<CharacterCont>& c);
    void started() override;

    void ApplyPos();
    fl::Routine Pos1();
    fl::Routine Pos2();
    fl::Routine Pos3();

    // One step of a pose cycle: cross-fade to the clip, then wait.
    struct PoseStep {
        const char* clip;
        double wait;  // seconds
    };

private:
    // Plays the steps over and over, checking once a cycle that it may go on.
    fl::Routine cycle(std::span<const PoseStep> steps);
    // A cycle goes round again only while the character can still move.
    bool mayCycle() const;
    void fade(const char* clip);
    // Once one apple of the passed pair is shot, the other has no hand to go
    // to: it stays in sight. (Hidden in the other hand it would never show
    // again, and the level could not be won.)
    void keepSurvivorShown();
    bool passesApples_ = false;  // both hands' apples were set at start
};

}  // namespace game
