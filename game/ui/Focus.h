#pragma once
// Menus by keys and pads: the arrows (or the D-pad) move a visible focus
// between the pressable things on screen, the board or button in that
// direction; Enter (or A) presses the focused one where a pointer would.
// Pressable are the screen images marked so and the solid 3D boards in
// front of the camera; a page over the screen keeps the focus on itself.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/ScreenImage.h"

namespace fl {
class Runtime;
class SceneObject;
}

namespace game {

class Focus : public fl::Component {
public:
    enum class Direction { Up, Down, Left, Right };
    static constexpr const char* kObjectName = "Focus";

    static void bind(fl::ClassBinder<Focus>& c);
    // Moves the focus that way; the first move takes the thing nearest the
    // screen's middle.
    static void move(fl::Runtime& rt, Direction d);
    // Where a press presses the focused thing; none when nothing is focused.
    static std::optional<fl::Vec2> pressPoint(fl::Runtime& rt);
    void update() override;

    struct Target {
        fl::Rect rect;  // on screen, pixels from the bottom-left
        const void* what = nullptr;
    };

private:
    std::optional<Target> current() const;
    fl::Handle<fl::ScreenImage> ring_;
    const void* focused_ = nullptr;
};

}  // namespace game
