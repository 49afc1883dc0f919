#include "app/Backend.h"
#include "engine/core/Runtime.h"

namespace fl::app {

void installSubsystems(Runtime& rt, const Options& options, Backend& backend) {
    // Physics, tweens, animation, audio and rendering register here as they land.
    (void)rt;
    (void)options;
    (void)backend;
}

}  // namespace fl::app
