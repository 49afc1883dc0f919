/*
 * Asks the X server itself about an SDL window: its size, one pixel's colour, and the start of its
 * icon property. Each function first gets the display and window handles from SDL, and returns its
 * failure value when the window is not an X11 one. Built without FLETCHER_X11, they return just
 * that value.
 */
#include "tests/engine/platform/XWindowSize.h"

#ifdef FLETCHER_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace fl::test {

std::pair<int, int> xWindowSize(SDL_Window* window) {
#ifdef FLETCHER_X11
    SDL_SysWMinfo info;
    // SDL checks this version to learn which struct layout the caller has, so it is set before the
    // query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {0, 0};
    XWindowAttributes a{};
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return {0, 0};
    return {a.width, a.height};
#else
    (void)window;
    return {0, 0};
#endif
}

long xWindowPixel(SDL_Window* window, int x, int y) {
#ifdef FLETCHER_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return -1;
    // Keeps the low 24 bits: 0xff00ff00 gives 0x00ff00, and no real pixel can equal the -1 of
    // failure.
    const long pixel = static_cast<long>(XGetPixel(image, 0, 0) & 0xffffff);
    XDestroyImage(image);
    return pixel;
#else
    (void)window, (void)x, (void)y;
    return -1;
#endif
}

std::pair<long, long> xWindowIconSize(SDL_Window* window) {
#ifdef FLETCHER_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {0, 0};
    Display* display = info.info.x11.display;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    // Length 2 counts 32-bit units, so the icon's pixels are not fetched. An absent property still
    // returns Success, but without data.
    if (XGetWindowProperty(display, info.info.x11.window, icon, 0, 2, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) != Success || !data)
        return {0, 0};
    std::pair<long, long> size{0, 0};
    // Format 32 comes back as longs, whatever their width.
    if (format == 32 && count == 2) size = {reinterpret_cast<long*>(data)[0], reinterpret_cast<long*>(data)[1]};
    XFree(data);
    return size;
#else
    (void)window;
    return {0, 0};
#endif
}

}  // namespace fl::test
