#pragma once
// Texture images read from their PNG files, with their mipmap levels made
// on the CPU. Reading is plain CPU work, so a batch is read side by side on
// worker threads and only the upload stays on the GL thread.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/render/Mipmaps.h"

namespace fl {
class ContentPaths;
}

namespace fl::render {

struct TextureImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;   // top row first
    std::vector<MipLevel> mips;  // every level below the full-size one, when asked for
    bool ok() const { return width > 0 && height > 0; }
};

// An empty image (ok() false) when the file is missing or not a PNG.
TextureImage readTextureImage(const std::filesystem::path& png, bool mipmaps);

// The same for every file, in order, on up to one thread per core.
std::vector<TextureImage> readTextureImages(const std::vector<std::filesystem::path>& pngs, bool mipmaps);

// Textures by name (textures/<name>.png in the content folders), read side
// by side with their mipmap levels; those missing or unreadable are left out.
std::map<std::string, TextureImage> readNamedTextures(const std::vector<std::string>& names,
                                                      const ContentPaths& content);

}  // namespace fl::render
