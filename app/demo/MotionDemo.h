#pragma once
// The motion gallery's two small behaviours. TweenLoop swings its object (or
// the screen image on it) between where it starts and `to` and back, each
// leg requested from the completion of the one before, so the loop runs on
// the tween facility's onComplete messages alone. ClipCycler cross-fades
// the object's clip player through a list of clips.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fl::demo {

class TweenLoop : public Component {
public:
    std::string kind = "move";  // "move", "fade", "scale" or "rotate"
    // move: viewport x, y of an image (world position of an object); fade:
    // x is the alpha; scale: x, y (and z of an object); rotate: angles.
    Vec3 to{0, 0, 0};
    float time = 1;
    float delay = 0;    // before the first leg
    float pause = 0.25f;  // before each later leg
    std::string easetype;  // a curve name or number; empty: the default curve

    static void bind(ClassBinder<TweenLoop>& c);
    void started() override;
    void forth();
    void back();

private:
    void leg(const Vec3& target, float wait, const char* then);
    Vec3 from_{0, 0, 0};
};

class ClipCycler : public Component {
public:
    std::vector<std::string> clips;
    float hold = 2;    // seconds between cross-fades
    float fade = 0.5f;

    static void bind(ClassBinder<ClipCycler>& c);
    void started() override;
    void next();

private:
    size_t index_ = 0;
};

}  // namespace fl::demo
