#pragma once

namespace fl::platform {

// Where the game's loop gives its thread back. On the desktop a swap waits
// for the display by itself and a paused game sleeps in SDL; in a browser the
// page draws and takes input only while the loop is suspended, so the loop
// waits there for the page's next frame callback (or a pause's timer).

// After a swap: in a browser, until the page's next animation frame.
void waitForNextFrame();

// A paused game (minimised, unfocused) waiting for the window system to say
// something, at most `ms`.
void waitWhilePaused(int ms);

}  // namespace fl::platform
