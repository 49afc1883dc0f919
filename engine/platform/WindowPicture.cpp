#include "engine/platform/WindowPicture.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <exception>
#include <system_error>

#include "engine/core/UnixTime.h"

#if defined(FLETCHER_X11) && defined(FLETCHER_XCB)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>
#endif

namespace fl::platform {

#if defined(FLETCHER_X11) && defined(FLETCHER_XCB)
namespace {

// Whether the window's pixels are 32 bits, laid out B, G, R, X in memory.
// GL's visual may be direct colour: its pixels then pass the window's
// colour map, as the GL frames' own do, so the picture shows as they would.
bool takesBgrx(Display* display, ::Window window, int& width, int& height) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, window, &a) || a.depth != 24 || !a.visual ||
        (a.visual->c_class != TrueColor && a.visual->c_class != DirectColor) ||
        a.visual->red_mask != 0xff0000 || a.visual->green_mask != 0xff00 || a.visual->blue_mask != 0xff ||
        ImageByteOrder(display) != LSBFirst)
        return false;
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool thirtyTwo = false;
    for (int i = 0; i < count; ++i) thirtyTwo = thirtyTwo || (formats[i].depth == 24 && formats[i].bits_per_pixel == 32);
    if (formats) XFree(formats);
    width = a.width;
    height = a.height;
    return thirtyTwo && width > 0 && height > 0 && width <= 0xffff && height <= 0xffff;
}

// On the worker: a connection of its own, the picture in as many requests
// as the server takes, then a round trip, after which it is on screen.
// Errors come back as events here rather than to a process-wide handler.
long long put(const std::string& displayName, uint32_t window, int width, int height,
              const WindowPicture::Fitter& fit) {
    const WindowPixels p = fit(width, height);
    if (!p.ok() || p.x < 0 || p.y < 0 || p.x + p.width > width || p.y + p.height > height) return 0;
    xcb_connection_t* c = xcb_connect(displayName.c_str(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return 0;
    }
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const uint32_t values[] = {0 /* black */, 0 /* no exposure events */};
    xcb_create_gc(c, gc, window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
    if (p.width != width || p.height != height) {
        const xcb_rectangle_t all{0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
        xcb_poly_fill_rectangle(c, window, gc, 1, &all);
    }
    const size_t stride = static_cast<size_t>(p.width) * 4;
    constexpr size_t kRequestHeader = 24;
    const size_t maxBytes = static_cast<size_t>(xcb_get_maximum_request_length(c)) * 4;
    const int rowsAtOnce = static_cast<int>(std::max<size_t>(1, (maxBytes - kRequestHeader) / stride));
    for (int row = 0; row < p.height; row += rowsAtOnce) {
        const int rows = std::min(rowsAtOnce, p.height - row);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, static_cast<uint16_t>(p.width),
                      static_cast<uint16_t>(rows), static_cast<int16_t>(p.x), static_cast<int16_t>(p.y + row), 0, 24,
                      static_cast<uint32_t>(static_cast<size_t>(rows) * stride),
                      &p.bgrx[static_cast<size_t>(row) * stride]);
    }
    xcb_free_gc(c, gc);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    bool failed = xcb_connection_has_error(c) != 0;
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
        failed = failed || e->response_type == 0;  // an error
        std::free(e);
    }
    xcb_disconnect(c);
    return failed ? 0 : unixNowNs();
}

}  // namespace

std::unique_ptr<WindowPicture> WindowPicture::start(SDL_Window* window, Fitter fit) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !fit || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    int width = 0, height = 0;
    if (!takesBgrx(info.info.x11.display, info.info.x11.window, width, height)) return nullptr;
    const std::string displayName = DisplayString(info.info.x11.display);
    const auto xWindow = static_cast<uint32_t>(info.info.x11.window);
    try {
        return std::unique_ptr<WindowPicture>(new WindowPicture(std::async(
            std::launch::async, [displayName, xWindow, width, height, fit = std::move(fit)] {
                return put(displayName, xWindow, width, height, fit);
            })));
    } catch (const std::system_error&) {
        return nullptr;  // no thread to be had
    }
}

#else

std::unique_ptr<WindowPicture> WindowPicture::start(SDL_Window*, Fitter) { return nullptr; }

#endif

WindowPicture::~WindowPicture() { finish(); }

long long WindowPicture::finish() {
    if (!putting_.valid()) return shownAt_;
    try {
        shownAt_ = putting_.get();
    } catch (const std::exception&) {
        shownAt_ = 0;  // the picture could not be made: nothing shown
    }
    return shownAt_;
}

}  // namespace fl::platform
