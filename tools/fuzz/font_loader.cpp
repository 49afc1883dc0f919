// Fonts (read from the system): any bytes are refused or build an atlas.
#include <vector>

#include "engine/render/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    if (!fl::render::fontIsUsable(bytes)) return 0;
    fl::render::FontAtlas atlas;
    if (atlas.build(bytes, 14)) (void)atlas.measure("Fletcher: 10 apples \xE2\x80\xA6 \xE2\x98\x85");
    return 0;
}
