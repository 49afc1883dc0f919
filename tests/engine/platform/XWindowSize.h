#pragma once
// The X window's own size, which is what frames are cut to (SDL may report
// another), and what it shows. Kept apart: Xlib's macros would clash with
// the test framework's.
#include <utility>

#include <SDL.h>

namespace fl::test {

// {0, 0} when the window is not on X.
std::pair<int, int> xWindowSize(SDL_Window* window);
// The pixel the window shows at (x, y) from its top left, as 0xRRGGBB; -1
// when the window is not on X.
long xWindowPixel(SDL_Window* window, int x, int y);
// The width and height of the icon the window carries for the desktop
// (_NET_WM_ICON); {0, 0} when it has none or is not on X.
std::pair<long, long> xWindowIconSize(SDL_Window* window);

}  // namespace fl::test
