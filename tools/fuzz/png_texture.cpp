// Texture files: any bytes are refused (with a warning) or read, within the size limit.
#include "engine/core/Log.h"
#include "engine/render/TextureImage.h"
#include "tools/fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fl::log::setSink([](fl::log::Level, const std::string&) {});
    (void)fl::render::readTextureImage(fl::fuzz::writeInput(data, size, ".png"), true);
    return 0;
}
