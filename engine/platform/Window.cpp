#include "engine/platform/Window.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/BareX11.h"
#include "engine/platform/FramePacing.h"

namespace fl::platform {

namespace {
// When SDL opens its input method, Xlib (or xkbcommon) parses the locale's
// whole compose table, thousands of lines: about 10 ms of every start. The
// game reads no typed text, so while the video starts the table is an empty
// one; then the variable is put back, so that a program the game opens (the
// browser) keeps the player's table.
class EmptyComposeTable {
public:
    EmptyComposeTable() {
        if (const char* v = std::getenv(kVariable)) saved_ = v;
        setenv(kVariable, "/dev/null", 1);
    }
    ~EmptyComposeTable() {
        if (saved_) setenv(kVariable, saved_->c_str(), 1);
        else unsetenv(kVariable);
    }
    EmptyComposeTable(const EmptyComposeTable&) = delete;
    EmptyComposeTable& operator=(const EmptyComposeTable&) = delete;

private:
    static constexpr const char* kVariable = "XCOMPOSEFILE";
    std::optional<std::string> saved_;
};
}  // namespace

std::string Window::missingDisplay() {
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
#ifdef __EMSCRIPTEN__
    return {};  // the page's canvas is the display
#endif
    if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER")) return {};
    return "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset): start it from a desktop "
           "session, under xvfb-run, or with --headless";
}

bool Window::startVideo(std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // Touches arrive as touch events; the mouse events SDL makes from them
    // are marked and dropped by the pointer, and no touches from the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The environment is changed only here, before the game starts a thread.
    const EmptyComposeTable noCompose;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    // SDL falls back to drawing into memory when no display answers: a
    // player would see nothing, so that counts as no window unless asked for.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display answered (SDL fell back to its " + driver + " driver)";
        return false;
    }
    return true;
}

std::unique_ptr<Window> Window::open(const WindowOptions& o, std::string& error) {
    // Started once, whether here or ahead; the window's end stops it.
    if (!startVideo(error)) return nullptr;
    SDL_GL_ResetAttributes();
    if (o.gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Frames drawn straight into the window need depth, never stencil.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, o.depth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(o.title.c_str(), o.x.value_or(SDL_WINDOWPOS_CENTERED),
                                  o.y.value_or(SDL_WINDOWPOS_CENTERED), o.width, o.height, flags);
    if (!w->window_) {
        error = std::string("window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (o.fullscreen) placeWithoutWindowManager(w->window_, {});
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string(o.gles ? "OpenGL ES 3.0" : "OpenGL 3.3") + " context: " + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    w->fullscreen_ = o.fullscreen;
    w->windowed_ = {o.x.value_or(0), o.y.value_or(0), o.width, o.height};
    if (!o.fullscreen) w->windowed_ = w->windowedPlacement();
    return w;
}

void Window::setIcon(int width, int height, const uint8_t* rgba) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32, width * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

std::vector<DisplayRect> Window::displays() {
    std::vector<DisplayRect> out;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayBounds(i, &r) == 0) out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

ScreenGeometry Window::geometry() const {
    ScreenGeometry g;
    SDL_GetWindowSize(window_, &g.windowWidth, &g.windowHeight);
    SDL_GL_GetDrawableSize(window_, &g.drawableWidth, &g.drawableHeight);
    return g;
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
    waitForNextFrame();
}

bool Window::swapWaitsForDisplay() const { return SDL_GL_GetSwapInterval() != 0; }

void Window::setFullscreen(bool on) {
    if (on && !fullscreen_) windowed_ = windowedPlacement();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    fullscreen_ = on;
    placeWithoutWindowManager(window_, {windowed_.x, windowed_.y, windowed_.width, windowed_.height});
}

Window::Placement Window::windowedPlacement() const {
    if (fullscreen_) return windowed_;
    Placement p;
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    return p;
}

}  // namespace fl::platform
