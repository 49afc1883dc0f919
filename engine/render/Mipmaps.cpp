/*
 * Shrinks images on the CPU by averaging blocks of texels, one level at a time. mipChain feeds
 * each result of halveLevel back in as the next source, so a level is a mean of the level above
 * it, not of the full-size image. Texels are tightly packed rows of interleaved 8-bit channels.
 */
#include "engine/render/Mipmaps.h"

#include <algorithm>

namespace fl::render {

MipLevel halveLevel(const uint8_t* texels, int width, int height, int channels) {
    MipLevel out;
    out.width = std::max(1, width / 2);
    out.height = std::max(1, height / 2);
    out.texels.resize(static_cast<size_t>(out.width) * out.height * channels);
    if (width % 2 == 0 && height % 2 == 0) {
        // The common case, kept lean: every texel a 2x2 block.
        const size_t rowIn = static_cast<size_t>(width) * channels;
        // Output is written strictly in row, column, channel order, so one running pointer
        // replaces index arithmetic. The + 2 rounds to nearest: 1, 2, 2, 2 gives (7 + 2) / 4 = 2.
        uint8_t* o = out.texels.data();
        for (int y = 0; y < out.height; ++y) {
            const uint8_t* a = texels + 2 * y * rowIn;
            const uint8_t* b = a + rowIn;
            for (int x = 0; x < out.width; ++x, a += 2 * channels, b += 2 * channels)
                for (int c = 0; c < channels; ++c)
                    *o++ = static_cast<uint8_t>((a[c] + a[c + channels] + b[c] + b[c + channels] + 2) / 4);
        }
        return out;
    }
    // Source rows and columns of each output texel: a 2x2 block, or 3 wide
    // where an odd size leaves one over at the end.
    auto span = [](int i, int outSize, int inSize, int& first, int& last) {
        first = std::min(2 * i, inSize - 1);
        // For inSize 5 and outSize 2, texel 0 covers 0 to 1 and texel 1 covers 2 to 4. For inSize
        // 1 both ends are 0.
        last = i == outSize - 1 ? inSize - 1 : std::min(2 * i + 1, inSize - 1);
    };
    for (int y = 0; y < out.height; ++y) {
        int y0 = 0, y1 = 0;
        span(y, out.height, height, y0, y1);
        for (int x = 0; x < out.width; ++x) {
            int x0 = 0, x1 = 0;
            span(x, out.width, width, x0, x1);
            const int count = (y1 - y0 + 1) * (x1 - x0 + 1);
            for (int c = 0; c < channels; ++c) {
                int sum = 0;
                for (int sy = y0; sy <= y1; ++sy)
                    for (int sx = x0; sx <= x1; ++sx)
                        sum += texels[(static_cast<size_t>(sy) * width + sx) * channels + c];
                out.texels[(static_cast<size_t>(y) * out.width + x) * channels + c] =
                    static_cast<uint8_t>((sum + count / 2) / count);
            }
        }
    }
    return out;
}

std::vector<MipLevel> mipChain(const uint8_t* texels, int width, int height, int channels) {
    std::vector<MipLevel> levels;
    // A 5x3 image gives 2x1, then 1x1; a 1x1 image gives an empty list.
    while (width > 1 || height > 1) {
        levels.push_back(halveLevel(texels, width, height, channels));
        texels = levels.back().texels.data();
        width = levels.back().width;
        height = levels.back().height;
    }
    return levels;
}

}  // namespace fl::render
