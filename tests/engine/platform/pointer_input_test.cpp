// Mouse and touch events, made up here without a window, become the one
// pointer: where it is, and what it did in each frame.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/PointerInput.h"

namespace fl::platform {
namespace {

// The casts drop fractions, as SDL 2 mouse events carry whole window units: 10.7 would arrive as
// 10. The device number is 0 for an ordinary mouse here, while SDL_TOUCH_MOUSEID marks an event
// derived from a touch.
SDL_Event mouseButton(Uint32 type, float x, float y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = static_cast<Sint32>(x);
    e.button.y = static_cast<Sint32>(y);
    return e;
}
SDL_Event mouseDown(float x, float y, Uint8 button = SDL_BUTTON_LEFT) { return mouseButton(SDL_MOUSEBUTTONDOWN, x, y, button); }
SDL_Event mouseUp(float x, float y, Uint8 button = SDL_BUTTON_LEFT) { return mouseButton(SDL_MOUSEBUTTONUP, x, y, button); }
SDL_Event mouseMove(float x, float y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = static_cast<Sint32>(x);
    e.motion.y = static_cast<Sint32>(y);
    return e;
}
// What SDL adds for a touch: mouse events marked as coming from it.
SDL_Event touchMouseDown(float x, float y) { return mouseButton(SDL_MOUSEBUTTONDOWN, x, y, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID); }
SDL_Event touchMouseUp(float x, float y) { return mouseButton(SDL_MOUSEBUTTONUP, x, y, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID); }

// Finger coordinates are fractions of the window, 0 to 1 from its top left, not window units. The
// default touch id stands for a plain touch device; SDL_MOUSE_TOUCHID marks a touch made from the
// mouse. The finger id ties a later move or lift to its press.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event fingerDown(SDL_FingerID id, float x, float y) { return finger(SDL_FINGERDOWN, id, x, y); }
SDL_Event fingerUp(SDL_FingerID id, float x, float y) { return finger(SDL_FINGERUP, id, x, y); }
SDL_Event fingerMove(SDL_FingerID id, float x, float y) { return finger(SDL_FINGERMOTION, id, x, y); }

// Window size first, then drawable size. They agree here, so one mouse unit is one pixel.
const ScreenGeometry kPlain{1280, 720, 1280, 720};
const ScreenGeometry kHighDpi{640, 360, 1280, 720};  // two pixels per window unit

// One frame: the events that arrive, then what the pointer says.
struct Frame {
    std::vector<SDL_Event> events;
    // The first two are events within the frame, the last is the state at its end. A press and
    // release in one frame therefore expects true, true, false.
    bool wentDown, wentUp, held;
    // Left empty, the position is not checked in this frame.
    std::optional<Vec2> position = std::nullopt;
    bool releaseFirst = false;  // focus lost before the events
};

// The frames run in order through one PointerInput, so what a frame expects depends on the presses
// left open by those before it.
struct SequenceCase {
    // Becomes part of the test's name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char* name;
    bool multiTouch;
    std::vector<Frame> frames;
};

class PointerSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(PointerSequence, FramesReportTheOnePointer) {
    const SequenceCase& c = GetParam();
    PointerInput input;
    Pointer pointer;
    pointer.multiTouch = c.multiTouch;
    input.poll(0, pointer);  // the game's multi-touch setting reaches the input
    // Real frames count from 1, so none shares its number with the set-up poll above.
    uint64_t n = 1;
    for (const Frame& f : c.frames) {
        // Comes before the frame's events and its poll. In the focus case that frame has no events
        // at all, so the release it expects can come only from this call.
        if (f.releaseFirst) input.release();
        for (const SDL_Event& e : f.events) input.handle(e, kPlain);
        // One poll per frame gathers all its events. Frames without events check that a press or
        // release is reported once and does not linger into the next.
        input.poll(n, pointer);
        EXPECT_EQ(pointer.wentDown, f.wentDown) << "frame " << n;
        EXPECT_EQ(pointer.wentUp, f.wentUp) << "frame " << n;
        EXPECT_EQ(pointer.held, f.held) << "frame " << n;
        // Half a pixel of slack absorbs float rounding of fractions such as 0.1f, yet still tells
        // neighbouring pixels apart.
        if (f.position) {
            EXPECT_NEAR(pointer.position.x, f.position->x, 0.5f) << "frame " << n;
            EXPECT_NEAR(pointer.position.y, f.position->y, 0.5f) << "frame " << n;
        }
        ++n;
    }
}

// Positions are for the 1280 by 720 screen with y counted upward. A mouse at y 700 is expected at
// 719 - 700 = 19; a finger at (0.25, 0.75) at 0.25 * 1280 = 320 and (1 - 0.75) * 720 = 180. With
// multi-touch, a second finger reports a new press while the first is still down, and only the
// last lift reports a release. Without it, the first finger alone counts, and its lift ends the
// press even if another finger stays down.
INSTANTIATE_TEST_SUITE_P(
    Input, PointerSequence,
    ::testing::Values(
        SequenceCase{"LeftButtonPressHoldRelease",
                     true,
                     {{{mouseDown(100, 700)}, true, false, true, Vec2{100, 19}},
                      {{mouseMove(300, 500)}, false, false, true, Vec2{300, 219}},
                      {{}, false, false, true},
                      {{mouseUp(310, 510)}, false, true, false, Vec2{310, 209}},
                      {{}, false, false, false}}},
        SequenceCase{"OtherButtonsAreNotThePointer",
                     true,
                     {{{mouseDown(5, 5, SDL_BUTTON_RIGHT), mouseDown(5, 5, SDL_BUTTON_MIDDLE)}, false, false, false},
                      {{mouseUp(5, 5, SDL_BUTTON_RIGHT)}, false, false, false}}},
        SequenceCase{"PressAndReleaseInOneFrame",
                     true,
                     {{{mouseDown(10, 10), mouseUp(10, 10)}, true, true, false}, {{}, false, false, false}}},
        SequenceCase{"TouchAndItsMouseCountOnce",
                     true,
                     {{{fingerDown(7, 0.25f, 0.75f)}, true, false, true, Vec2{320, 180}},
                      // The made-up mouse events may come a frame later: no
                      // second press, no move, no second release.
                      {{touchMouseDown(320, 540)}, false, false, true, Vec2{320, 180}},
                      {{mouseMove(1000, 10, SDL_TOUCH_MOUSEID)}, false, false, true, Vec2{320, 180}},
                      {{fingerUp(7, 0.5f, 0.5f)}, false, true, false, Vec2{640, 360}},
                      {{touchMouseUp(640, 360)}, false, false, false, Vec2{640, 360}}}},
        SequenceCase{"MouseUpFromATouchDoesNotEndAMousePress",
                     true,
                     {{{mouseDown(10, 10)}, true, false, true},
                      {{touchMouseUp(10, 10)}, false, false, true},
                      {{mouseUp(10, 10)}, false, true, false}}},
        SequenceCase{"TouchesMadeFromTheMouseAreDropped",
                     true,
                     {{{finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)}, false, false, false},
                      {{finger(SDL_FINGERUP, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)}, false, false, false}}},
        SequenceCase{"SingleTouchIgnoresTheSecondFinger",
                     false,
                     {{{fingerDown(1, 0.1f, 0.9f)}, true, false, true, Vec2{128, 72}},
                      {{fingerDown(2, 0.9f, 0.1f)}, false, false, true, Vec2{128, 72}},
                      {{fingerMove(2, 0.8f, 0.2f)}, false, false, true, Vec2{128, 72}},
                      {{fingerUp(2, 0.8f, 0.2f)}, false, false, true},
                      {{fingerMove(1, 0.2f, 0.8f)}, false, false, true, Vec2{256, 144}},
                      {{fingerUp(1, 0.2f, 0.8f)}, false, true, false}}},
        SequenceCase{"SingleTouchEndsWhenTheFirstFingerLifts",
                     false,
                     {{{fingerDown(1, 0.1f, 0.9f), fingerDown(2, 0.9f, 0.1f)}, true, false, true, Vec2{128, 72}},
                      {{fingerUp(1, 0.1f, 0.9f)}, false, true, false},
                      // The finger still down is not the pointer.
                      {{fingerMove(2, 0.5f, 0.5f)}, false, false, false, Vec2{128, 72}},
                      {{fingerUp(2, 0.5f, 0.5f)}, false, false, false}}},
        SequenceCase{"MultiTouchSecondFingerPressesAgain",
                     true,
                     {{{fingerDown(1, 0.1f, 0.9f)}, true, false, true},
                      {{fingerDown(2, 0.9f, 0.1f)}, true, false, true, Vec2{1152, 648}},
                      {{fingerUp(1, 0.1f, 0.9f)}, false, false, true},
                      {{fingerUp(2, 0.9f, 0.1f)}, false, true, false}}},
        SequenceCase{"FocusLossReleasesAHeldPress",
                     true,
                     {{{mouseDown(10, 10)}, true, false, true},
                      {{}, false, true, false, std::nullopt, true},
                      // The button's release after focus returns is no second release.
                      {{mouseUp(10, 10)}, false, false, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MappingCase {
    const char* name;
    ScreenGeometry geometry;
    float wx, wy;  // window coordinates, from the top-left
    Vec2 pixels;   // drawable pixels, from the bottom-left
};

class WindowMapping : public ::testing::TestWithParam<MappingCase> {};

// Checks the mapping function on its own and then through a mouse event, so the two paths cannot
// drift apart.
TEST_P(WindowMapping, OriginIsBottomLeftInDrawablePixels) {
    const MappingCase& c = GetParam();
    const Vec2 p = windowToPixels(c.wx, c.wy, c.geometry);
    EXPECT_NEAR(p.x, c.pixels.x, 1e-3f);
    EXPECT_NEAR(p.y, c.pixels.y, 1e-3f);

    // A mouse press at that point reports the same place.
    PointerInput input;
    Pointer pointer;
    // Mouse events hold whole units, so the cases must use whole window coordinates; a fraction
    // would be cut here but not in the direct call above.
    input.handle(mouseDown(c.wx, c.wy), c.geometry);
    input.poll(1, pointer);
    EXPECT_NEAR(pointer.position.x, c.pixels.x, 1e-3f);
    EXPECT_NEAR(pointer.position.y, c.pixels.y, 1e-3f);
}

// The top window row maps to pixel row 719, not 720, because rows run from 0. On the high-DPI
// screen (639, 359) gives x = 639 * 2 = 1278 and y = 719 - 359 * 2 = 1: a window unit covers two
// pixels, and the expected one is its left, upper pixel.
INSTANTIATE_TEST_SUITE_P(Geometry, WindowMapping,
                         ::testing::Values(MappingCase{"TopLeft", kPlain, 0, 0, {0, 719}},
                                           MappingCase{"BottomRight", kPlain, 1279, 719, {1279, 0}},
                                           MappingCase{"HighDpiTopLeft", kHighDpi, 0, 0, {0, 719}},
                                           MappingCase{"HighDpiMiddle", kHighDpi, 320, 180, {640, 359}},
                                           MappingCase{"HighDpiBottomRight", kHighDpi, 639, 359, {1278, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A fraction of exactly 0 or 1 would scale to 720 or 1280, one past the last pixel, so the
// expected values stop at 719 and 1279. The middle needs no such limit: 0.5 gives (640, 360).
TEST(TouchMapping, FingersLandInsideTheScreenAtItsEdges) {
    struct Case {
        float x, y;
        Vec2 pixels;
    };
    for (const Case& c : {Case{0, 0, {0, 719}}, Case{1, 1, {1279, 0}}, Case{0.5f, 0.5f, {640, 360}}}) {
        // Both geometries have the same drawable size, so they share the expected pixels: the
        // window's own size must not affect a finger.
        for (const ScreenGeometry& g : {kPlain, kHighDpi}) {
            // A new input for each pair, so no finger is still down from the previous one.
            PointerInput input;
            Pointer pointer;
            input.handle(fingerDown(1, c.x, c.y), g);
            input.poll(1, pointer);
            EXPECT_NEAR(pointer.position.x, c.pixels.x, 1e-3f) << c.x << "," << c.y;
            EXPECT_NEAR(pointer.position.y, c.pixels.y, 1e-3f) << c.x << "," << c.y;
        }
    }
}

}  // namespace
}  // namespace fl::platform
