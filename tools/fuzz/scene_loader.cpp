// Scene files: any bytes load as a scene or fail with a load error.
#include "engine/core/SceneLoader.h"
#include "tools/fuzz/FuzzRuntime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& f = fl::fuzz::runtime();
    f.write("scenes", data, size);
    try {
        f.rt().loadSceneNow("Fuzz");
    } catch (const fl::LoadError&) {
    }
    return 0;
}
