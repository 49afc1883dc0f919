#pragma once
// The SDL2 window with its OpenGL context: resizable, high-DPI aware,
// fullscreen on the desktop's resolution when asked.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/platform/DisplayFit.h"
#include "engine/platform/PointerInput.h"

namespace fl::platform {

struct WindowOptions {
    int width = 1280, height = 720;  // window coordinates
    std::optional<int> x, y;         // where on the desktop; centred when not given
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // tests draw offscreen without showing anything
    // An OpenGL ES 3.0 context instead of 3.3 core (in a browser, WebGL 2: always).
#ifdef __EMSCRIPTEN__
    bool gles = true;
#else
    bool gles = false;
#endif
    // A depth buffer of its own: not needed when the 3D view is drawn into a
    // picture of its own and only copied to the window (smoothed edges).
    bool depth = true;
    std::string title = "Fletcher";
};

class Window {
public:
    // nullptr with the reason when there is no display or no GL 3.3.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    // Starts SDL's video ahead of open(). It may fork a D-Bus helper, and a
    // child forked while another thread holds a lock (the sanitizers'
    // allocator's) can hang before its exec: call it before any worker
    // thread starts. False with the reason when there is no display.
    static bool startVideo(std::string& error);
    // Empty when a display can be reached (or SDL was told which driver to
    // use); otherwise one line saying why there is none and what to do.
    static std::string missingDisplay();
    // The displays present (once video is started), in SDL's order.
    static std::vector<DisplayRect> displays();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    ScreenGeometry geometry() const;
    void swap();
    // Whether a swap waits for the display (vsync took), rather than only
    // handing the frame over.
    bool swapWaitsForDisplay() const;
    void setFullscreen(bool on);
    // The picture the desktop shows for the window (its task bar entry):
    // RGBA, top row first.
    void setIcon(int width, int height, const uint8_t* rgba);
    bool fullscreen() const { return fullscreen_; }
    // Where the window stands and how big it is when not fullscreen, to be
    // remembered for the next run.
    struct Placement {
        int x = 0, y = 0, width = 0, height = 0;
    };
    Placement windowedPlacement() const;
    SDL_Window* sdl() const { return window_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool fullscreen_ = false;
    Placement windowed_;  // kept from before going fullscreen
};

}  // namespace fl::platform
