#include "engine/render/StartPicture.h"

#include <algorithm>

#include "engine/render/RendererImpl.h"

namespace fl::render {

bool showStartPicture(const std::filesystem::path& png, int drawableWidth, int drawableHeight,
                      shaders::Dialect dialect) {
    return showStartPicture(readTextureImage(png, false), drawableWidth, drawableHeight, dialect);
}

bool showStartPicture(const TextureImage& picture, int drawableWidth, int drawableHeight, shaders::Dialect dialect) {
    if (!picture.ok()) return false;
    Program program;
    std::string error;
    if (!link(program, shaders::kPictureVertex, shaders::kPictureFragment, dialect, error)) return false;
    const int w = picture.width, h = picture.height;
    const GLuint tex = makeTexture(picture, false);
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
