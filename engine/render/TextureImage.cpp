#include "engine/render/TextureImage.h"

#include "engine/core/ContentPaths.h"
#include "engine/core/FileBytes.h"
#include "engine/core/FileLimits.h"
#include "engine/core/Log.h"
#include "engine/core/Parallel.h"
#include "engine/render/StbLibs.h"

namespace fl::render {

TextureImage readTextureImage(const std::filesystem::path& png, bool mipmaps) {
    TextureImage image;
    const FileRead file = readRegularFile(png, limits::kTextureFileBytes);
    if (!file.bytes) {
        if (file.fault != ReadFault::Missing) log::warn("texture ", png.string(), ": ", file.why(), "; not shown");
        return image;
    }
    const auto* data = file.bytes->data();
    const int size = static_cast<int>(file.bytes->size());
    // The size first: a small file may declare a picture no memory holds.
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(data, size, &w, &h, &n)) {
        log::warn("texture ", png.string(), ": not a readable PNG; not shown");
        return image;
    }
    if (w > limits::kTextureSide || h > limits::kTextureSide) {
        log::warn("texture ", png.string(), ": ", w, "x", h, " is larger than ", limits::kTextureSide,
                  " a side; not shown");
        return image;
    }
    uint8_t* px = stbi_load_from_memory(data, size, &w, &h, &n, 4);
    if (!px) {
        log::warn("texture ", png.string(), ": not a readable PNG; not shown");
        return image;
    }
    image.width = w;
    image.height = h;
    image.rgba.assign(px, px + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(px);
    if (mipmaps) image.mips = mipChain(image.rgba.data(), w, h, 4);
    return image;
}

std::vector<TextureImage> readTextureImages(const std::vector<std::filesystem::path>& pngs, bool mipmaps) {
    std::vector<TextureImage> images(pngs.size());
    forEachInParallel(pngs.size(), [&](size_t i) { images[i] = readTextureImage(pngs[i], mipmaps); });
    return images;
}

std::map<std::string, TextureImage> readNamedTextures(const std::vector<std::string>& names,
                                                      const ContentPaths& content) {
    std::vector<const std::string*> found;
    std::vector<std::filesystem::path> files;
    for (const std::string& name : names)
        if (auto path = content.find("textures", name, ".png")) {
            found.push_back(&name);
            files.push_back(*path);
        }
    std::vector<TextureImage> images = readTextureImages(files, true);
    std::map<std::string, TextureImage> byName;
    for (size_t i = 0; i < found.size(); ++i)
        if (images[i].ok()) byName.emplace(*found[i], std::move(images[i]));
    return byName;
}

}  // namespace fl::render
