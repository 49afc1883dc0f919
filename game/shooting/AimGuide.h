#pragma once
// What the player sees of the aim while the bow is drawn: a reticle, a ring
// of dots round it that fills as the bow comes to full draw (and flashes red
// when it is let go too soon), and, on the first levels or when the player
// asks for it, a dotted arc of the arrow's flight. With the arc the reticle
// stands where the flight passes at the nearest apple's distance (or where
// it lands, if nearer), so that an apple under it is an apple hit; without
// it, on the point the arrow is loosed toward.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ScreenImage.h"
#include "game/shooting/FlightPath.h"

namespace fl {
class Camera;
}

namespace game {

class AimGuide : public fl::Component {
public:
    static constexpr int kRingDots = 12;
    static constexpr int kArcDots = 16;
    static constexpr int kGuidedLevels = 3;       // the arc shows on levels 1 to 3
    static constexpr float kEarlyFlash = 0.5f;    // seconds the ring stays red after a short press
    static constexpr const char* kLandingName = "AimLanding";  // an object at the arc's end, in the world

    static void bind(fl::ClassBinder<AimGuide>& c);
    void started() override;
    void update() override;

    // The arc is shown: the player's choice, else on levels 1 to 3.
    bool guideOn() const;
    // The flight last worked out (empty while nothing is drawn).
    const FlightPath& path() const { return path_; }

private:
    fl::ScreenImage& addImage(const char* name, const char* texture);
    void hideAll();
    void place(fl::ScreenImage& image, const fl::Vec2& at, float side, const fl::Vec4& color);
    void showRing(const fl::Vec2& centre, float progress, bool early);
    void showArc();
    std::optional<fl::Vec3> sightPoint(const fl::Camera& cam) const;

    fl::Handle<fl::ScreenImage> reticle_;
    fl::Handle<fl::SceneObject> landing_;
    std::vector<fl::Handle<fl::ScreenImage>> ring_, arc_;
    FlightPath path_;
    float lastProgress_ = 0;
    bool wasDrawing_ = false;
    float flash_ = 0;       // seconds of red ring left
    fl::Vec2 flashAt_{0, 0};
};

}  // namespace game
