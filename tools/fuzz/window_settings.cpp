// The window file (window.json): any bytes give settings within their ranges.
#include <cstdlib>

#include "app/WindowSettings.h"
#include "engine/core/Log.h"
#include "tools/fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fl::log::setSink([](fl::log::Level, const std::string&) {});
    const fl::app::WindowSettings s = fl::app::loadWindowSettings(fl::fuzz::writeInput(data, size, ".json"));
    if (s.width && (*s.width < 200 || *s.width > 16384)) std::abort();
    if (s.height && (*s.height < 200 || *s.height > 16384)) std::abort();
    return 0;
}
