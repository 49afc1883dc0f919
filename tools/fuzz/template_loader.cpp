// Template files: any bytes build an object tree or fail with a load error.
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "tools/fuzz/FuzzRuntime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& f = fl::fuzz::runtime();
    static const bool empty = [&] {
        const char scene[] = R"({"objects": []})";
        f.write("scenes", reinterpret_cast<const uint8_t*>(scene), sizeof scene - 1);
        f.rt().loadSceneNow("Fuzz");
        return true;
    }();
    (void)empty;
    f.write("templates", data, size);
    // A loader of its own each time: the runtime's keeps templates it has read.
    fl::SceneLoader loader(f.rt(), f.rt().content());
    try {
        fl::SceneObject& made = loader.buildTemplate("Fuzz", *f.rt().scene());
        f.rt().destroyNow(made);
    } catch (const fl::LoadError&) {
    }
    return 0;
}
