// Texture images read from PNG files, one at a time and in batches read
// side by side: the same pixels and levels either way, in the order asked.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/TextureImage.h"
#include "tests/support/TestRuntime.h"

namespace fl::render {
namespace {

std::vector<uint8_t> pattern(int w, int h, int seed) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>((i * 7 + seed * 31) ^ (i >> 5));
    return px;
}

// A small file that declares a huge picture (16384 a side: 1 GiB of pixels)
// is refused from its header, before anything is decoded.
TEST(TextureImages, APictureDeclaredLargerThanAnyTextureIsRefusedFromItsHeader) {
    test::TempDir dir;
    const auto path = dir.path() / "huge.png";
    ASSERT_TRUE(writePng(path.string(), pattern(4, 4, 1), 4, 4));
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    const unsigned char side[4] = {0, 0, 0x40, 0};  // 16384, big-endian, in IHDR after the signature
    f.seekp(16);
    f.write(reinterpret_cast<const char*>(side), 4);
    f.write(reinterpret_cast<const char*>(side), 4);
    f.close();
    EXPECT_FALSE(readTextureImage(path, true).ok());
    EXPECT_TRUE(readTextureImage(dir.path() / "missing.png", false).width == 0);

    // A data chunk that claims more bytes than the file holds (the decoder
    // would grow its buffer to the claim): refused before decoding.
    const auto claiming = dir.path() / "claims.png";
    ASSERT_TRUE(writePng(claiming.string(), pattern(4, 4, 2), 4, 4));
    ASSERT_TRUE(readTextureImage(claiming, false).ok());
    std::string bytes;
    {
        std::ifstream in(claiming, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    bytes.replace(idat - 4, 4, "\x7F\xFF\xFF\x00");
    std::ofstream(claiming, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_FALSE(readTextureImage(claiming, false).ok());
}

TEST(TextureImages, ABatchReadsEveryFileInOrderAsOneReadWould) {
    test::TempDir dir;
    struct File {
        std::string name;
        int w, h;  // 0: not a PNG written by us
    };
    const std::vector<File> files{{"a.png", 64, 32}, {"missing.png", 0, 0}, {"b.png", 5, 3},
                                  {"text.png", 0, 0}, {"c.png", 1, 1},       {"d.png", 128, 128}};
    std::vector<std::filesystem::path> paths;
    for (size_t i = 0; i < files.size(); ++i) {
        const auto path = dir.path() / files[i].name;
        paths.push_back(path);
        if (files[i].w) {
            ASSERT_TRUE(writePng(path.string(), pattern(files[i].w, files[i].h, int(i)), files[i].w, files[i].h));
        }
    }
    std::ofstream(dir.path() / "text.png") << "not an image";

    const std::vector<TextureImage> batch = readTextureImages(paths, true);
    ASSERT_EQ(batch.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        const TextureImage& got = batch[i];
        if (!files[i].w) {
            EXPECT_FALSE(got.ok());
            continue;
        }
        ASSERT_TRUE(got.ok());
        EXPECT_EQ(got.width, files[i].w);
        EXPECT_EQ(got.height, files[i].h);
        EXPECT_EQ(got.rgba, pattern(files[i].w, files[i].h, int(i)));
        const TextureImage one = readTextureImage(paths[i], true);
        ASSERT_EQ(got.mips.size(), one.mips.size());
        for (size_t l = 0; l < one.mips.size(); ++l) EXPECT_EQ(got.mips[l].texels, one.mips[l].texels) << "level " << l + 1;
        // Down to 1x1, unless the image is one texel already.
        if (files[i].w > 1) {
            EXPECT_EQ(got.mips.back().width * got.mips.back().height, 1);
        }
    }
    EXPECT_TRUE(readTextureImage(paths[0], false).mips.empty());
    EXPECT_TRUE(readTextureImages({}, true).empty());
}

}  // namespace
}  // namespace fl::render
