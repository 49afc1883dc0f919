#include "app/Backend.h"

#include "engine/core/Log.h"

namespace fl::app {

std::unique_ptr<Backend> makeWindowedBackend(const Options&, Runtime&) {
    log::error("this build has no window yet; run with --headless");
    return nullptr;
}

}  // namespace fl::app
