/*
 * Gives a run a fixed frame time and, when pads are on, drains SDL's queue at each pump and stores
 * the keys that pad events yield.
 */
#include "app/Backend.h"

#include "engine/core/Runtime.h"

namespace fl::app {

HeadlessBackend::HeadlessBackend(int fps, bool pads) : frame_(1.0 / fps) {
    if (pads) pads_ = std::make_unique<platform::Gamepads>();
}

bool HeadlessBackend::pump(Runtime& rt) {
    if (!pads_) return true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) return false;  // a stop signal, where SDL caught it
        if (platform::Gamepads::isPadEvent(e))
            if (auto key = pads_->handle(e, rt.pointer())) keys_.push_back(*key);
    }
    return true;
}

}  // namespace fl::app
