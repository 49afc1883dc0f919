// Input files (--input): any bytes parse as a script or fail with a script error.
#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto script = fl::app::InputScript::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
        fl::Pointer pointer;
        for (uint64_t frame = 1; frame <= 8; ++frame) {
            script.poll(frame, pointer);
            (void)script.outputsAfter(frame);
        }
    } catch (const fl::app::ScriptError&) {
    }
    return 0;
}
