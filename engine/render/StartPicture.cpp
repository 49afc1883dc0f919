#include "engine/render/StartPicture.h"

#include <algorithm>

#include "engine/render/GL.h"
#include "engine/render/StbLibs.h"

namespace fl::render {

bool showStartPicture(const std::filesystem::path& png, int drawableWidth, int drawableHeight) {
    int w = 0, h = 0, n = 0;
    uint8_t* px = stbi_load(png.string().c_str(), &w, &h, &n, 4);
    if (!px) return false;
    GLuint tex = 0, fbo = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    stbi_image_free(px);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    const bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (complete) {
        const float scale = std::min(static_cast<float>(drawableWidth) / static_cast<float>(w),
                                     static_cast<float>(drawableHeight) / static_cast<float>(h));
        const int dw = static_cast<int>(static_cast<float>(w) * scale), dh = static_cast<int>(static_cast<float>(h) * scale);
        const int x = (drawableWidth - dw) / 2, y = (drawableHeight - dh) / 2;
        // The image's first row is its top: read it upside down onto the window.
        glBlitFramebuffer(0, h, w, 0, x, y, x + dw, y + dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &tex);
    return complete;
}

}  // namespace fl::render
