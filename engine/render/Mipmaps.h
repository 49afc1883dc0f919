#pragma once
// Mipmap levels made on the CPU. Software GL builds the levels of
// glGenerateMipmap with a blit shader it compiles anew for each texture
// format and every run (it is not kept in the driver's shader cache),
// which costs a tenth of a second or more at start-up.
#include <cstdint>
#include <vector>

namespace fl::render {

struct MipLevel {
    int width = 0, height = 0;
    std::vector<uint8_t> texels;
};

// The next level: half the size (at least 1), each texel the rounded mean
// of the 2x2 block under it; an odd last row or column joins the block
// before it.
MipLevel halveLevel(const uint8_t* texels, int width, int height, int channels);

// Every level below the full-size one, down to 1x1.
std::vector<MipLevel> mipChain(const uint8_t* texels, int width, int height, int channels);

}  // namespace fl::render
