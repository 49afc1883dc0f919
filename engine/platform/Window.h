#pragma once
// The SDL2 window with its OpenGL context: resizable, high-DPI aware,
// fullscreen on the desktop's resolution when asked.
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/platform/PointerInput.h"

namespace fl::platform {

struct WindowOptions {
    int width = 1280, height = 720;  // window coordinates
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // tests draw offscreen without showing anything
    bool gles = false;    // an OpenGL ES 3.0 context instead of 3.3 core
    std::string title = "Fletcher";
};

class Window {
public:
    // nullptr with the reason when there is no display or no GL 3.3.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    ScreenGeometry geometry() const;
    void swap();
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    SDL_Window* sdl() const { return window_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool fullscreen_ = false;
};

}  // namespace fl::platform
