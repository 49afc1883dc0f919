#pragma once
// A picture put straight onto an X window through a connection of its own,
// on a worker thread. It shows while the main thread makes the GL context
// and builds the renderer's shaders; drawn with GL instead, it would hold
// the main thread up by an upload, a copy and a swap (about 15 ms on
// software GL). Only windows whose pixels are 32-bit BGRX take this way (a
// 24-bit true-colour visual on a little-endian server: Xvfb, X desktops);
// elsewhere start() gives nothing and the caller draws with GL.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <vector>

namespace fl::platform {

// Opaque pixels in B, G, R, X byte order, top row first, placed in the
// window; what they leave uncovered is black.
struct WindowPixels {
    int x = 0, y = 0, width = 0, height = 0;  // from the top left
    std::vector<uint8_t> bgrx;
    bool ok() const {
        return width > 0 && height > 0 && bgrx.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    }
};

class WindowPicture {
public:
    // The picture for a window of this size in pixels; called on the worker.
    using Fitter = std::function<WindowPixels(int width, int height)>;

    // Starts putting it on the window, fitted to the window's size on the
    // server. Nothing where the window is not such an X window.
    static std::unique_ptr<WindowPicture> start(SDL_Window* window, Fitter fit);
    ~WindowPicture();

    // Waits until the server has drawn it, which must come before anything
    // else draws on the window. When it was on screen (ns since 1970), or 0
    // when it could not be put there.
    long long finish();

private:
    explicit WindowPicture(std::future<long long> putting) : putting_(std::move(putting)) {}
    std::future<long long> putting_;
    long long shownAt_ = 0;
};

}  // namespace fl::platform
