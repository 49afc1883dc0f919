// Keyboard and gamepad aiming become the pointer gesture of a shot: held
// draw presses at the screen's middle, the push drags from there, letting
// go releases; nothing while play is not going on or the pointer is in use.
#include <gtest/gtest.h>

#include "app/AimByControls.h"

namespace fl::app {
namespace {

TEST(AimByControls, HoldPushAndLetGoMakeOnePressDragAndRelease) {
    platform::HeldControls held;
    bool inPlay = true;
    AimByControls aim([&](uint64_t) { return held; }, [&] { return inPlay; }, [] { return Vec2{1280, 720}; });
    const auto frame = [&](Pointer& p) {
        p.wentDown = p.wentUp = false;
        aim.poll(0, p);
    };
    Pointer p;
    frame(p);
    EXPECT_FALSE(p.wentDown) << "nothing held, nothing pressed";

    held.draw = true;
    frame(p);
    EXPECT_TRUE(p.wentDown);
    EXPECT_EQ(p.position, (Vec2{640, 360}));
    held.x = 1;
    held.y = -0.5f;
    for (int i = 0; i < 10; ++i) frame(p);
    EXPECT_TRUE(p.held);
    EXPECT_FALSE(p.wentDown);
    EXPECT_FLOAT_EQ(p.position.x, 640 + 10 * AimByControls::kPixelsPerFrame);
    EXPECT_FLOAT_EQ(p.position.y, 360 - 5 * AimByControls::kPixelsPerFrame);
    held = {};
    frame(p);
    EXPECT_TRUE(p.wentUp);
    EXPECT_FALSE(p.held);

    inPlay = false;
    held.draw = true;
    frame(p);
    EXPECT_FALSE(p.wentDown) << "only while play is going on";
    inPlay = true;
    p.held = true;  // the mouse is down
    frame(p);
    EXPECT_FALSE(p.wentDown) << "the pointer in use keeps its own gesture";
}

}  // namespace
}  // namespace fl::app
