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
        window_ = platform::Window::open(o, error);
        ASSERT_TRUE(window_) << error;
        platform::keepDriverLibrariesLoaded();  // so that leak reports can name them
        if (xWindowPixel(window_->sdl(), 0, 0) < 0) GTEST_SKIP() << "not an X display";
    }
    std::unique_ptr<platform::Window> window_;
};

// A square picture, red over green, in the middle of a wide window: black
// bars left and right, rows the right way up, fitted on a thread of its own
// to the window's size.
TEST_F(WindowPictureTest, GoesOnTheWindowTheRightWayUpWithBlackBars) {
    std::atomic<int> fittedW{0}, fittedH{0};
    std::thread::id fittedOn;
    auto picture = platform::WindowPicture::start(window_->sdl(), [&](int w, int h) {
        fittedW = w, fittedH = h, fittedOn = std::this_thread::get_id();
        platform::WindowPixels p;
        p.windowWidth = w, p.windowHeight = h;
        p.width = p.height = h;
        p.x = (w - h) / 2;
        for (int row = 0; row < p.height; ++row)
            for (int col = 0; col < p.width; ++col) {
                const bool top = row < p.height / 2;
                p.bgrx.insert(p.bgrx.end(), {0, static_cast<uint8_t>(top ? 0 : 255), static_cast<uint8_t>(top ? 255 : 0), 255});
            }
        return p;
    });
    ASSERT_TRUE(picture) << "an X window with 32-bit pixels takes it";
    EXPECT_GT(picture->finish(), 0);
    EXPECT_EQ(fittedW, 200);
    EXPECT_EQ(fittedH, 100);
    EXPECT_NE(fittedOn, std::this_thread::get_id());
    SDL_Window* w = window_->sdl();
    EXPECT_EQ(xWindowPixel(w, 100, 10), 0xff0000) << "top";
    EXPECT_EQ(xWindowPixel(w, 100, 90), 0x00ff00) << "bottom";
    EXPECT_EQ(xWindowPixel(w, 10, 50), 0x000000) << "a bar on the left";
    EXPECT_EQ(xWindowPixel(w, 190, 50), 0x000000) << "a bar on the right";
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
