#include "engine/platform/BareX11.h"

#ifdef FLETCHER_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace fl::platform {

#ifdef FLETCHER_X11
namespace {

// A window manager that follows the desktop conventions names its check
// window on the root; a bare server has none.
bool hasWindowManager(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data) == Success &&
                       data && count == 1;
    if (data) XFree(data);
    return found;
}

Display* x11Display(SDL_Window* window, ::Window* xWindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    if (xWindow) *xWindow = info.info.x11.window;
    return info.info.x11.display;
}

}  // namespace

bool windowManagerRuns(SDL_Window* window) {
    Display* display = x11Display(window, nullptr);
    return !display || hasWindowManager(display);
}

bool placeWithoutWindowManager(SDL_Window* window, const SDL_Rect& windowed) {
    ::Window xWindow = 0;
    Display* display = x11Display(window, &xWindow);
    if (!display || hasWindowManager(display)) return false;
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) {
        // SDL already counts the display's size; only the X window lags.
        SDL_Rect r{};
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &r) != 0 || r.w <= 0 || r.h <= 0) return false;
        XMoveResizeWindow(display, xWindow, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
        XSync(display, False);
        return true;
    }
    if (windowed.w <= 0 || windowed.h <= 0) return false;
    // A plain move and resize, which SDL carries out and counts itself.
    SDL_SetWindowPosition(window, windowed.x, windowed.y);
    SDL_SetWindowSize(window, windowed.w, windowed.h);
    return true;
}

#else

bool placeWithoutWindowManager(SDL_Window*, const SDL_Rect&) { return false; }
bool windowManagerRuns(SDL_Window*) { return true; }

#endif

}  // namespace fl::platform
