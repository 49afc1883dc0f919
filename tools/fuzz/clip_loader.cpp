// Animation clip files: any bytes parse as a clip or fail with a load error.
#include "engine/anim/Clip.h"
#include "engine/core/JsonFile.h"
#include "engine/core/LoadContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const auto j = fl::parseJsonText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
        fl::anim::parseClip(j, "Fuzz", "fuzz.json");
    } catch (const fl::LoadError&) {
    }
    return 0;
}
