#include "engine/render/StartPicture.h"

#include <algorithm>

#include "engine/render/RendererImpl.h"
#include "engine/render/StbLibs.h"

namespace fl::render {

bool showStartPicture(const std::filesystem::path& png, int drawableWidth, int drawableHeight,
                      shaders::Dialect dialect) {
    int w = 0, h = 0, n = 0;
    uint8_t* px = stbi_load(png.string().c_str(), &w, &h, &n, 4);
    if (!px) return false;
    Program program;
    std::string error;
    if (!link(program, shaders::kPictureVertex, shaders::kPictureFragment, dialect, error)) {
        stbi_image_free(px);
        return false;
    }
    const GLuint tex = makeTexture(w, h, px, false, false);
    stbi_image_free(px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const float scale = std::min(static_cast<float>(drawableWidth) / static_cast<float>(w),
                                 static_cast<float>(drawableHeight) / static_cast<float>(h));
    const int dw = static_cast<int>(static_cast<float>(w) * scale), dh = static_cast<int>(static_cast<float>(h) * scale);
    glViewport((drawableWidth - dw) / 2, (drawableHeight - dh) / 2, dw, dh);
    drawPicture(program, vao, tex, true);
    glBindVertexArray(0);
    glUseProgram(0);
    glDeleteVertexArrays(1, &vao);
    glDeleteTextures(1, &tex);
    glDeleteProgram(program.id);
    return true;
}

}  // namespace fl::render
