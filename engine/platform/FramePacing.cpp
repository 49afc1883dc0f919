#include "engine/platform/FramePacing.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Resumes the suspended loop from the page's own frame callback, so the game
// draws at the display's rate and stops while its tab is hidden.
EM_ASYNC_JS(void, fletcher_wait_for_animation_frame, (), {
    await new Promise(resolve => requestAnimationFrame(resolve));
});
#endif

namespace fl::platform {

void waitForNextFrame() {
#ifdef __EMSCRIPTEN__
    fletcher_wait_for_animation_frame();
#endif
}

void waitWhilePaused(int ms) {
#ifdef __EMSCRIPTEN__
    emscripten_sleep(static_cast<unsigned>(ms));
#else
    SDL_WaitEventTimeout(nullptr, ms);
#endif
}

}  // namespace fl::platform
