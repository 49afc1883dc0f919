// The start picture put straight onto an X window from a worker thread.
#include <SDL.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/platform/DriverLeaks.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowPicture.h"
#include "tests/engine/platform/XWindowSize.h"
#include "tests/engine/render/GlTestSupport.h"

namespace fl::test {
namespace {

class WindowPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(PrivateDisplay::ensure(error)) << error;
        platform::WindowOptions o;
        o.width = 200;
        o.height = 100;
        o.x = o.y = 0;  // in a corner, out of the way of the other tests' centred windows
        window_ = platform::Window::open(o, error);
        ASSERT_TRUE(window_) << error;
        platform::keepDriverLibrariesLoaded();  // so that leak reports can name them
        if (xWindowPixel(window_->sdl(), 0, 0) < 0) GTEST_SKIP() << "not an X display";
    }
    std::unique_ptr<platform::Window> window_;
};

// A square picture, red over green, in the middle of a wide window: black
// bars left and right, rows the right way up, fitted on a thread of its own
// to the window's size. What the screen shows is read back, and tests run
// side by side on one display: a window another test opens over this one
// takes the picture with it, so it is put again a few times before a
// mismatch counts (a wrong picture is wrong every time).
TEST_F(WindowPictureTest, GoesOnTheWindowTheRightWayUpWithBlackBars) {
    SDL_Window* w = window_->sdl();
    struct Seen {
        long top, bottom, left, right;
        bool operator==(const Seen&) const = default;
    };
    const Seen expected{0xff0000, 0x00ff00, 0x000000, 0x000000};
    Seen seen{};
    for (int attempt = 0; attempt < 10 && !(seen == expected); ++attempt) {
        std::atomic<int> fittedW{0}, fittedH{0};
        std::thread::id fittedOn;
        auto picture = platform::WindowPicture::start(w, [&](int width, int height) {
            fittedW = width, fittedH = height, fittedOn = std::this_thread::get_id();
            platform::WindowPixels p;
            p.width = p.height = height;
            p.x = (width - height) / 2;
            for (int row = 0; row < p.height; ++row)
                for (int col = 0; col < p.width; ++col) {
                    const bool top = row < p.height / 2;
                    p.bgrx.insert(p.bgrx.end(),
                                  {0, static_cast<uint8_t>(top ? 0 : 255), static_cast<uint8_t>(top ? 255 : 0), 255});
                }
            return p;
        });
        ASSERT_TRUE(picture) << "an X window with 32-bit pixels takes it";
        ASSERT_GT(picture->finish(), 0);
        EXPECT_EQ(fittedW, 200);
        EXPECT_EQ(fittedH, 100);
        EXPECT_NE(fittedOn, std::this_thread::get_id());
        seen = {xWindowPixel(w, 100, 10), xWindowPixel(w, 100, 90), xWindowPixel(w, 10, 50), xWindowPixel(w, 190, 50)};
    }
    EXPECT_EQ(seen.top, expected.top) << "top";
    EXPECT_EQ(seen.bottom, expected.bottom) << "bottom";
    EXPECT_EQ(seen.left, expected.left) << "a bar on the left";
    EXPECT_EQ(seen.right, expected.right) << "a bar on the right";
}

// A picture that cannot be made, or does not fit the window, shows nothing.
TEST_F(WindowPictureTest, NothingIsShownWhenThePictureIsMissingOrTooBig) {
    for (int extra : {-1, 1}) {
        auto picture = platform::WindowPicture::start(window_->sdl(), [extra](int w, int h) {
            platform::WindowPixels p;
            if (extra < 0) return p;  // none
            p.width = w + extra, p.height = h;
            p.bgrx.assign(static_cast<size_t>(p.width) * p.height * 4, 255);
            return p;
        });
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->finish(), 0) << extra;
    }
    EXPECT_EQ(platform::WindowPicture::start(nullptr, [](int, int) { return platform::WindowPixels{}; }), nullptr);
}

}  // namespace
}  // namespace fl::test
