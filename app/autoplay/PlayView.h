#pragma once
// What the built-in player may know of a play scene: a read-only view of
// the level, the screens that wait for a tap, the bow and the targets. The
// autoplayer reads the game only through this.
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace fl {
class Runtime;
class SceneObject;
}  // namespace fl

namespace fl::app {

class PlayView {
public:
    explicit PlayView(Runtime& rt) : rt_(rt) {}

    bool playing() const;      // a shooting controller runs
    bool classicMode() const;
    bool won() const;          // the result scene shows
    bool lost() const;         // the level-failed overlay is on its way
    bool decided() const;      // won, lost, or the controller has given the level up
    bool paused() const;       // play is held (the first-level help, the pause pop-up)

    // Where a tap closes the first-level help, while it shows (pixels).
    std::optional<Rect> helpCard() const;
    // Classic mode's next button: its viewport x (1 and more: out of view)
    // and where it stops when it slides in; none outside classic mode.
    struct NextButton {
        Rect rect;
        float x = 1;
        float restX = 1;
    };
    std::optional<NextButton> nextButton() const;

    // An advert card over the game, and its close button once it shows.
    bool advertShowing() const;
    std::optional<Rect> advertClose() const;

    // The bow: an arrow nocked and the hand in its ready or drawn pose.
    bool arrowReady() const;
    bool handReady() const;
    bool handDrawn() const;

    // What decides where an arrow goes: the camera, the nocked arrow, the
    // aim object the arrow points at, the camera's rest position (the
    // drag turns the view from there), the arrow's launch speed, the aim
    // point the drag moves and its smoothed follower, and the drag's sign.
    struct Bow {
        Vec3 cameraPosition{0};
        Quat cameraRotation{1, 0, 0, 0};
        Vec3 arrow{0};
        Vec3 aimObject{0};
        Vec3 restEye{0};
        float arrowSpeed = 0;
        std::optional<Vec3> aimPoint;
        Vec3 smoothedAim{0};
        float dragSign = 1;
    };
    std::optional<Bow> bow() const;

    // Apples still hanging or, on the range, the targets and jars its
    // objective still needs (all of them on a survival level); or the
    // character's chest bones.
    std::vector<const SceneObject*> apples() const;
    // Where to aim at one of them: a target's face centre, else its place.
    Vec3 aimPointOf(const SceneObject& o) const;
    // Hits so far: apples burst, or the range's targets and jars.
    int hits() const;
    bool range() const;  // a range level is being played
    std::vector<const SceneObject*> chest() const;

private:
    Runtime& rt_;
};

}  // namespace fl::app
