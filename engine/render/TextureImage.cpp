#include "engine/render/TextureImage.h"

#include "engine/core/ContentPaths.h"
#include "engine/core/Parallel.h"
#include "engine/render/StbLibs.h"

namespace fl::render {

TextureImage readTextureImage(const std::filesystem::path& png, bool mipmaps) {
    TextureImage image;
    int w = 0, h = 0, n = 0;
    uint8_t* px = stbi_load(png.string().c_str(), &w, &h, &n, 4);
    if (!px) return image;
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
