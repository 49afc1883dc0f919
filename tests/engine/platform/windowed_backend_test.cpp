// The windowed backend on a real (hidden or virtual) display: the window's
// size, fullscreen on F11, suspension while minimised or unfocused, closing.
#include <SDL.h>

#include <gtest/gtest.h>

#include "app/Backend.h"
#include "app/KeyCommands.h"
#include "app/WindowSettings.h"
#include "engine/core/Runtime.h"
#include "engine/platform/BareX11.h"
#include "engine/platform/VirtualPad.h"
#include "engine/platform/Window.h"
#include "game/state/Options.h"
#include "tests/engine/platform/XWindowSize.h"
#include "tests/engine/render/GlTestSupport.h"

namespace fl::test {
namespace {

class WindowedBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(PrivateDisplay::ensure(error)) << error;
        // A window remembered by a player's run must not size these, nor these the player's.
        setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
        setenv("XDG_CACHE_HOME", cache_.path().c_str(), 1);
    }
    std::unique_ptr<app::Backend> open(int w = 640, int h = 360, bool fullscreen = false, bool scripted = false) {
        app::Options o;
        if (scripted) o.frames = 1000;
        o.screenWidth = w;
        o.screenHeight = h;
        o.screenGiven = true;
        o.fullscreen = fullscreen;
        o.fullscreenGiven = true;
        rt_->setScreenSize(w, h);
        auto backend = app::makeWindowedBackend(o, rt_.rt());
        window_ = SDL_GL_GetCurrentWindow();
        platform::keepDriverLibrariesLoaded();
        return backend;
    }
    void push(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window_);
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }
    void pushKey(SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window_);
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        SDL_PushEvent(&e);
    }
    bool fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }
    // As the main loop does: the events, then the keys they gave.
    bool pumpAndApplyKeys(app::Backend& backend) {
        if (!backend.pump(rt_.rt())) return false;
        app::TapInjector taps;
        for (const std::string& key : backend.takeKeys()) app::applyKey(key, rt_.rt(), backend, taps);
        return true;
    }

    TempDir config_;
    TempDir cache_;
    TestRuntime rt_;
    SDL_Window* window_ = nullptr;
};

// The start skips the compose table for itself alone: once the video runs,
// the variable is as the player had it (a browser the game opens reads it),
// set or not.
TEST_F(WindowedBackendTest, VideoStartLeavesTheComposeTableVariableAsItFoundIt) {
    for (const char* before : {"/home/player/.XCompose", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(before ? before : "unset");
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (before) setenv("XCOMPOSEFILE", before, 1);
        else unsetenv("XCOMPOSEFILE");
        std::string error;
        ASSERT_TRUE(platform::Window::startVideo(error)) << error;
        const char* after = std::getenv("XCOMPOSEFILE");
        if (before) {
            ASSERT_NE(after, nullptr);
            EXPECT_STREQ(after, before);
        } else {
            EXPECT_EQ(after, nullptr) << after;
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(WindowedBackendTest, KeepsTheLinkedShaderProgramsInThePlayersCacheFolder) {
    auto backend = open();
    ASSERT_TRUE(backend);
    const auto folder = cache_.path() / "fletcher" / "programs";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    int kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) kept += e.path().extension() == ".bin";
    EXPECT_EQ(kept, 10);  // one for each program the renderer links
}

// The desktop shows the game's own icon for its window.
TEST_F(WindowedBackendTest, TheWindowCarriesTheGamesIcon) {
    auto backend = open(640, 360);
    ASSERT_TRUE(backend);
    EXPECT_EQ(xWindowIconSize(window_), (std::pair<long, long>{64, 64}));
}

TEST_F(WindowedBackendTest, ScreenIsTheDrawableSizeOfAResizableWindow) {
    auto backend = open(640, 360);
    ASSERT_TRUE(backend);
    ASSERT_TRUE(window_);
    EXPECT_TRUE(SDL_GetWindowFlags(window_) & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(SDL_GetWindowFlags(window_) & SDL_WINDOW_ALLOW_HIGHDPI);
    EXPECT_FALSE(fullscreen());
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    EXPECT_EQ(rt_->screenWidth(), dw);
    EXPECT_EQ(rt_->screenHeight(), dh);

    // A resize by the player reaches the game's screen size.
    SDL_SetWindowSize(window_, 800, 500);
    SDL_PumpEvents();
    push(SDL_WINDOWEVENT_SIZE_CHANGED);
    ASSERT_TRUE(backend->pump(rt_.rt()));
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    EXPECT_EQ(dw, 800);
    EXPECT_EQ(rt_->screenWidth(), 800);
    EXPECT_EQ(rt_->screenHeight(), 500);
}

TEST_F(WindowedBackendTest, F11TogglesFullscreenAndTheScreenFollows) {
    auto backend = open(640, 360);
    ASSERT_TRUE(backend);
    EXPECT_FALSE(game::options::fullscreen(rt_.rt())) << "the options page reads what the window is";
    pushKey(SDLK_F11);
    ASSERT_TRUE(pumpAndApplyKeys(*backend));
    EXPECT_TRUE(fullscreen());
    EXPECT_TRUE(game::options::fullscreen(rt_.rt()));
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    EXPECT_EQ(rt_->screenWidth(), dw);
    EXPECT_EQ(rt_->screenHeight(), dh);
    // A held key repeats: that is no second toggle.
    pushKey(SDLK_F11, true);
    ASSERT_TRUE(pumpAndApplyKeys(*backend));
    EXPECT_TRUE(fullscreen());
    pushKey(SDLK_F11);
    ASSERT_TRUE(pumpAndApplyKeys(*backend));
    EXPECT_FALSE(fullscreen());
}

// The render quality is the window's to remember: the window file's choice
// is the run's, and a choice made is written at once, beside the window's
// place, by a player's run; a scripted run leaves the file alone.
TEST_F(WindowedBackendTest, TheQualityChosenIsKeptInTheWindowFileAtOnce) {
    const std::string file = app::windowSettingsPath();
    ASSERT_TRUE(app::saveWindowSettings(file, {10, 20, 700, 400, false, "0.5"}));
    for (const bool scripted : {true, false}) {
        SCOPED_TRACE(scripted ? "scripted" : "a player's");
        auto backend = open(640, 360, false, scripted);
        ASSERT_TRUE(backend);
        EXPECT_EQ(game::options::quality(rt_.rt()), "0.5");
        backend->rememberQuality("auto");
        const auto kept = app::loadWindowSettings(file);
        EXPECT_EQ(kept.quality, scripted ? "0.5" : "auto");
        EXPECT_EQ(kept.width, 700) << "the place stays as it was";
        backend->rememberQuality("0.5");
    }
}

TEST_F(WindowedBackendTest, StartsFullscreenWhenAsked) {
    auto backend = open(640, 360, true);
    ASSERT_TRUE(backend);
    EXPECT_TRUE(fullscreen());
}

#ifdef FLETCHER_X11
std::pair<int, int> sdlSize(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {w, h};
}

// With no window manager nobody answers a full-screen request: the window
// is resized by hand, both ways, so that it is the size SDL reports.
TEST_F(WindowedBackendTest, OnABareXServerTheWindowReallyGoesFullScreenAndBack) {
    auto backend = open(640, 360, true);
    ASSERT_TRUE(backend);
    if (platform::windowManagerRuns(window_)) GTEST_SKIP() << "a window manager places windows on this display";
    EXPECT_NE(sdlSize(window_), std::make_pair(640, 360));
    EXPECT_EQ(xWindowSize(window_), sdlSize(window_));
    pushKey(SDLK_F11);
    ASSERT_TRUE(pumpAndApplyKeys(*backend));
    ASSERT_FALSE(fullscreen());
    EXPECT_EQ(sdlSize(window_), std::make_pair(640, 360));
    EXPECT_EQ(xWindowSize(window_), std::make_pair(640, 360));
}
#endif

struct SuspendCase {
    const char* name;
    Uint8 away, back;
    // Losing the focus pauses play: one more frame is drawn, with the pause
    // pop-up the "focusout" key opens, before the game stands still.
    bool drawsOneMoreFrame;
};

class Suspension : public WindowedBackendTest, public ::testing::WithParamInterface<SuspendCase> {};

TEST_P(Suspension, NothingAdvancesUntilTheWindowIsBack) {
    auto backend = open();
    ASSERT_TRUE(backend);
    ASSERT_TRUE(backend->pump(rt_.rt()));
    EXPECT_GT(backend->nextFrameDuration(), 0);
    push(GetParam().away);
    ASSERT_TRUE(backend->pump(rt_.rt()));
    if (GetParam().drawsOneMoreFrame) {
        EXPECT_EQ(backend->takeKeys(), std::vector<std::string>{"focusout"});
        EXPECT_GT(backend->nextFrameDuration(), 0);
        backend->present(rt_.rt());
    }
    EXPECT_EQ(backend->nextFrameDuration(), 0);
    EXPECT_EQ(backend->nextFrameDuration(), 0);
    push(GetParam().back);
    // As the main loop does: pump, then ask for the frame's duration. SDL
    // may hand the event over one pump later.
    double dt = 0;
    for (int i = 0; i < 4 && dt == 0; ++i) {
        ASSERT_TRUE(backend->pump(rt_.rt()));
        dt = backend->nextFrameDuration();
    }
    // Resumes with one ordinary frame, not the time spent away.
    EXPECT_NEAR(dt, 1.0 / 60, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Window, Suspension,
                         ::testing::Values(SuspendCase{"Minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, false},
                                           SuspendCase{"Unfocused", SDL_WINDOWEVENT_FOCUS_LOST,
                                                       SDL_WINDOWEVENT_FOCUS_GAINED, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A scripted run (a frame limit, an input file, the built-in player) goes
// on when the window loses the focus: without a window manager it may never
// get it back.
TEST_F(WindowedBackendTest, AScriptedRunKeepsGoingWithoutTheFocus) {
    auto backend = open(640, 360, false, true);
    ASSERT_TRUE(backend);
    ASSERT_TRUE(backend->pump(rt_.rt()));
    backend->nextFrameDuration();
    for (Uint8 away : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN}) {
        push(away);
        ASSERT_TRUE(backend->pump(rt_.rt()));
        EXPECT_GT(backend->nextFrameDuration(), 0) << int(away);
    }
}

// The desktop keys reach the game through the backend, once a press (a
// held key's repeats are not presses).
TEST_F(WindowedBackendTest, KeysArePassedOnOncePerPress) {
    auto backend = open();
    ASSERT_TRUE(backend);
    pushKey(SDLK_p);
    pushKey(SDLK_p, true);
    pushKey(SDLK_ESCAPE);
    pushKey(SDLK_m);
    pushKey(SDLK_RETURN);
    pushKey(SDLK_F11);
    pushKey(SDLK_F12);
    pushKey(SDLK_a);
    // A gamepad's buttons come as the keys they stand for.
    for (Uint8 button : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_START,
                         SDL_CONTROLLER_BUTTON_DPAD_UP}) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = button;
        SDL_PushEvent(&e);
    }
    ASSERT_TRUE(backend->pump(rt_.rt()));
    EXPECT_EQ(backend->takeKeys(),
              (std::vector<std::string>{"p", "escape", "m", "enter", "f11", "f12", "enter", "escape", "p", "up"}));
    EXPECT_TRUE(backend->takeKeys().empty());
}

// The aiming controls as held: Space and the arrows from their key events,
// a pad's stick and A through SDL's virtual joystick. Each makes itself the
// device that hints name.
TEST_F(WindowedBackendTest, HeldAimingControlsComeFromKeysAndPads) {
    auto backend = open();
    ASSERT_TRUE(backend);
    fl::Pointer& pointer = rt_.rt().pointer();
    pushKey(SDLK_SPACE);
    pushKey(SDLK_RIGHT);
    ASSERT_TRUE(backend->pump(rt_.rt()));
    auto held = backend->heldControls();
    EXPECT_TRUE(held.draw);
    EXPECT_EQ(held.x, 1);
    EXPECT_EQ(held.y, 0);
    EXPECT_EQ(backend->takeKeys(), std::vector<std::string>{"right"}) << "an arrow is also a key press, for menus";
    EXPECT_EQ(pointer.device, fl::InputDevice::Keys);
    for (SDL_Keycode k : {SDLK_SPACE, SDLK_RIGHT}) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(window_);
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    }
    ASSERT_TRUE(backend->pump(rt_.rt()));
    held = backend->heldControls();
    EXPECT_FALSE(held.draw);
    EXPECT_EQ(held.x, 0);

    fl::platform::VirtualPad pad;
    ASSERT_TRUE(pad.plug()) << SDL_GetError();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(backend->pump(rt_.rt()));  // the pad is opened as it arrives
    EXPECT_EQ(pointer.device, fl::InputDevice::Keys) << "a pad plugged in is not yet the pad in use";
    pad.setStick(0, 1);
    pad.setButton(SDL_CONTROLLER_BUTTON_A, true);
    ASSERT_TRUE(backend->pump(rt_.rt()));
    held = backend->heldControls();
    EXPECT_TRUE(held.draw) << "A draws";
    EXPECT_NEAR(held.y, 1, 1e-3) << "up is up";
    EXPECT_EQ(backend->takeKeys(), std::vector<std::string>{"enter"}) << "A is also Enter";
    EXPECT_EQ(pointer.device, fl::InputDevice::Pad);
    pad.unplug();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(backend->pump(rt_.rt()));
    EXPECT_FALSE(backend->heldControls().draw) << "a pad unplugged holds nothing";
}

TEST_F(WindowedBackendTest, ClosingTheWindowEndsTheLoop) {
    auto backend = open();
    ASSERT_TRUE(backend);
    ASSERT_TRUE(backend->pump(rt_.rt()));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(backend->pump(rt_.rt()));
}

// At the end of the process the GL context and the window are left to the
// system (their teardown is a slow part of a quit); before that, or without
// the word, the backend takes them down with it.
TEST_F(WindowedBackendTest, AtTheProcessEndTheWindowAndContextAreLeftToTheSystem) {
    auto backend = open();
    ASSERT_TRUE(backend);
    const Uint32 id = SDL_GetWindowID(window_);
    backend.reset();
    EXPECT_EQ(SDL_GetWindowFromID(id), nullptr) << "an ordinary end closes the window";
    backend = open();
    ASSERT_TRUE(backend);
    const Uint32 kept = SDL_GetWindowID(window_);
    backend->processEnding();
    backend.reset();
    EXPECT_NE(SDL_GetWindowFromID(kept), nullptr);
    EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
}

TEST_F(WindowedBackendTest, FrameCapSpacesFrames) {
    app::Options o;
    o.screenWidth = 320;
    o.screenHeight = 200;
    o.fpsCap = 20;
    auto backend = app::makeWindowedBackend(o, rt_.rt());
    ASSERT_TRUE(backend);
    platform::keepDriverLibrariesLoaded();
    backend->nextFrameDuration();
    // Each later frame waits for its turn: at least 1/20 s apart.
    for (int i = 0; i < 3; ++i) EXPECT_GE(backend->nextFrameDuration(), 0.05 - 1e-3);
}

}  // namespace
}  // namespace fl::test
