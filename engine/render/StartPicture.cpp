#include "engine/render/StartPicture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GL.h"

namespace fl::render {

namespace {

// One output pixel's two source texels along an axis and the second's
// weight in 1/256ths, as linear filtering with clamped edges picks them.
struct Tap {
    size_t i0, i1;
    uint32_t w1;
};

std::vector<Tap> tapsFor(int from, int to) {
    std::vector<Tap> taps(static_cast<size_t>(to));
    for (int d = 0; d < to; ++d) {
        const double s = (d + 0.5) * from / to - 0.5;
        const double f = std::floor(s);
        const int i = static_cast<int>(f);
        taps[static_cast<size_t>(d)] = {static_cast<size_t>(std::clamp(i, 0, from - 1)),
                                        static_cast<size_t>(std::clamp(i + 1, 0, from - 1)),
                                        static_cast<uint32_t>(std::lround((s - f) * 256))};
    }
    return taps;
}

// Opaque pixels at `width` x `height`, top row first; across, then down.
std::vector<uint8_t> resampled(const TextureImage& p, int width, int height, bool bgra) {
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    const size_t pw = static_cast<size_t>(p.width), ph = static_cast<size_t>(p.height);
    const size_t red = bgra ? 2 : 0, blue = bgra ? 0 : 2;
    std::vector<uint8_t> out(w * h * 4);
    if (w == pw && h == ph) {  // the usual case: only the byte order changes
        for (size_t i = 0; i < w * h * 4; i += 4) {
            out[i + red] = p.rgba[i];
            out[i + 1] = p.rgba[i + 1];
            out[i + blue] = p.rgba[i + 2];
            out[i + 3] = 255;
        }
        return out;
    }
    const std::vector<Tap> xs = tapsFor(p.width, width), ys = tapsFor(p.height, height);
    std::vector<uint32_t> across(w * ph * 3);  // in 1/256ths
    for (size_t y = 0; y < ph; ++y) {
        const uint8_t* src = &p.rgba[y * pw * 4];
        uint32_t* dst = &across[y * w * 3];
        for (const Tap& t : xs)
            for (size_t c = 0; c < 3; ++c) *dst++ = src[t.i0 * 4 + c] * (256 - t.w1) + src[t.i1 * 4 + c] * t.w1;
    }
    for (size_t row = 0; row < h; ++row) {
        const Tap& t = ys[row];
        const uint32_t* a = &across[t.i0 * w * 3];
        const uint32_t* b = &across[t.i1 * w * 3];
        uint8_t* dst = &out[row * w * 4];
        for (size_t x = 0; x < w; ++x, a += 3, b += 3, dst += 4) {
            auto mix = [&](size_t c) { return static_cast<uint8_t>((a[c] * (256 - t.w1) + b[c] * t.w1 + 32768) >> 16); };
            dst[red] = mix(0);
            dst[1] = mix(1);
            dst[blue] = mix(2);
            dst[3] = 255;
        }
    }
    return out;
}

}  // namespace

StartPicture fitStartPicture(const TextureImage& picture, int drawableWidth, int drawableHeight,
                             shaders::Dialect dialect) {
    StartPicture s;
    if (!picture.ok() || drawableWidth <= 0 || drawableHeight <= 0) return s;
    const float scale = std::min(static_cast<float>(drawableWidth) / static_cast<float>(picture.width),
                                 static_cast<float>(drawableHeight) / static_cast<float>(picture.height));
    const int w = static_cast<int>(static_cast<float>(picture.width) * scale);
    const int h = static_cast<int>(static_cast<float>(picture.height) * scale);
    if (w <= 0 || h <= 0) return s;
    s.drawableWidth = drawableWidth;
    s.drawableHeight = drawableHeight;
    s.width = w;
    s.height = h;
    s.x = (drawableWidth - w) / 2;
    s.y = (drawableHeight - h) / 2;
    // OpenGL ES has no BGRA upload without an extension; there the blit
    // converts, which is slower but as right.
    s.bgra = dialect == shaders::Dialect::Desktop330;
    s.pixels = resampled(picture, w, h, s.bgra);
    return s;
}

std::pair<int, int> firstDrawableSize() {
    // A context's first viewport is its window's size when first made current.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return {viewport[2], viewport[3]};
}

bool showStartPicture(const StartPicture& picture) {
    if (!picture.ok()) return false;
    GLuint tex = 0, fbo = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Unsized, so that the driver keeps the texture in the upload's byte
    // order, which is the window's.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width, picture.height, 0, picture.bgra ? GL_BGRA : GL_RGBA,
                 GL_UNSIGNED_BYTE, picture.pixels.data());
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    const bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        if (picture.width != picture.drawableWidth || picture.height != picture.drawableHeight) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        // The rows were uploaded top first, so the blit turns them over.
        // Software GL keeps the window's rows top first too, so this is the
        // blit it can do as a straight copy (an unflipped one is not).
        glBlitFramebuffer(0, 0, picture.width, picture.height, picture.x, picture.y + picture.height,
                          picture.x + picture.width, picture.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &tex);
    return complete;
}

bool showStartPicture(const std::filesystem::path& png, int drawableWidth, int drawableHeight,
                      shaders::Dialect dialect) {
    return showStartPicture(fitStartPicture(readTextureImage(png, false), drawableWidth, drawableHeight, dialect));
}

}  // namespace fl::render
