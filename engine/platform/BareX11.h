#pragma once
// On an X server with no window manager (a bare Xvfb, a kiosk), nobody acts
// on a window's request to go full screen or back: SDL 2 then reports the
// new size while the X window keeps its old one, and frames drawn for the
// one are cut by the other. There the window is moved and sized by hand to
// what SDL says. Elsewhere (a window manager, Wayland) this does nothing.
#include <SDL.h>

namespace fl::platform {

// Full screen: over its display. Otherwise: back at `windowed`, where it
// stood before (SDL, unanswered, would keep the full-screen size). True
// when it had to move the window.
bool placeWithoutWindowManager(SDL_Window* window, const SDL_Rect& windowed);

// Whether the window is on an X server that a window manager looks after
// (true as well where there is no X: someone else places windows there).
bool windowManagerRuns(SDL_Window* window);

}  // namespace fl::platform
