#pragma once
// A perspective camera. The renderer draws enabled cameras by depth (higher
// over lower); physics casts pointer rays from the main camera (tag
// "MainCamera").
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace fl {

class Runtime;

// What a camera draws behind its meshes: the sky, a plain colour, or
// nothing (it keeps what a lower camera drew and clears only depth).
enum class CameraClear { Sky, Color, Depth };
constexpr EnumName<CameraClear> kCameraClearNames[] = {
    {CameraClear::Sky, "sky"}, {CameraClear::Color, "color"}, {CameraClear::Depth, "depth"}};
constexpr std::span<const EnumName<CameraClear>> enumNames(CameraClear) { return kCameraClearNames; }

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    // Narrower than this width:height, the view widens its vertical field so
    // that it keeps the horizontal field it has at this shape (0: never):
    // a menu's boards stay in view on a 4:3 screen.
    float minAspect = 0;
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;
    CameraClear clear = CameraClear::Sky;
    Vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1};
    Rect viewport{0, 0, 1, 1};  // fraction of the screen

    static void bind(ClassBinder<Camera>& c);

    // The tangent of half the vertical field for a view of this shape.
    float tanHalfFov(float aspect) const;

    // View and projection in a right-handed GL frame looking down -z; the
    // scene's +z forward maps onto it.
    Mat4 view() const;
    Mat4 projection(float aspect) const;
    // Through a pixel (origin bottom-left) of a screen of the given size.
    Ray screenPointToRay(const Vec2& pixel, int screenWidth, int screenHeight) const;
    // Pixel position of a world point (z: distance in front of the camera).
    Vec3 worldToScreenPoint(const Vec3& world, int screenWidth, int screenHeight) const;

    // The enabled camera on the object tagged "MainCamera", if any.
    static Camera* main(Runtime& rt);
};

}  // namespace fl
