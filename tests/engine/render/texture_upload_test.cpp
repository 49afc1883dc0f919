// A texture's levels made all at once (immutable storage) or one by one
// hold the same texels: contexts without storage take the second way.
#include <gtest/gtest.h>

#include "engine/render/Mipmaps.h"
#include "engine/render/RendererImpl.h"
#include "tests/engine/render/GlTestSupport.h"

namespace fl::test {
namespace {

std::vector<uint8_t> levelTexels(GLuint texture, int level, int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

}  // namespace

TEST_F(RenderTest, TextureLevelsAreTheSameMadeAllAtOnceOrOneByOne) {
    render::TextureImage image;
    image.width = 8;
    image.height = 4;  // not square: the levels run out along one side first
    for (int i = 0; i < image.width * image.height; ++i)
        image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i * 5),
                                             static_cast<uint8_t>(i * 31), static_cast<uint8_t>(128 + i)});
    image.mips = render::mipChain(image.rgba.data(), image.width, image.height, 4);
    ASSERT_EQ(image.mips.size(), 3u);  // 4x2, 2x1, 1x1

    for (auto how : {render::TextureUpload::Storage, render::TextureUpload::LevelByLevel}) {
        SCOPED_TRACE(how == render::TextureUpload::Storage ? "all at once" : "one by one");
        const GLuint t = render::makeTexture(how, image, false);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        GLint immutable = -1;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_IMMUTABLE_FORMAT, &immutable);
        EXPECT_EQ(immutable != 0, how == render::TextureUpload::Storage);
        EXPECT_EQ(levelTexels(t, 0, image.width, image.height), image.rgba);
        for (size_t l = 0; l < image.mips.size(); ++l) {
            const render::MipLevel& m = image.mips[l];
            EXPECT_EQ(levelTexels(t, static_cast<int>(l + 1), m.width, m.height), m.texels) << "level " << l + 1;
        }
        glDeleteTextures(1, &t);
    }
}

}  // namespace fl::test
