#include "engine/render/TextureImage.h"

#include <cstring>

#include "engine/core/ContentPaths.h"
#include "engine/core/FileBytes.h"
#include "engine/core/FileLimits.h"
#include "engine/core/Log.h"
#include "engine/core/Parallel.h"
#include "engine/render/StbLibs.h"

namespace fl::render {

namespace {
// Every chunk within the file, up to its end chunk. stb_image trusts a
// chunk's stated length and grows its buffer to match (a 90-byte file asked
// for 2 GiB): checked here before it sees the file.
bool chunksFit(const std::vector<uint8_t>& png) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    constexpr size_t kFrame = 12;  // length, type, then the CRC after the data
    // PNG only: the library reads other formats too, which the game never ships.
    if (png.size() < sizeof kSignature || std::memcmp(png.data(), kSignature, sizeof kSignature) != 0) return false;
    size_t at = sizeof kSignature;
    while (at + kFrame <= png.size()) {
        const uint32_t length = (uint32_t{png[at]} << 24) | (uint32_t{png[at + 1]} << 16) |
                                (uint32_t{png[at + 2]} << 8) | png[at + 3];
        if (length > png.size() - at - kFrame) return false;
        if (std::memcmp(&png[at + 4], "IEND", 4) == 0) return true;
        at += kFrame + length;
    }
    return false;
}
}  // namespace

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
    if (!chunksFit(*file.bytes) || !stbi_info_from_memory(data, size, &w, &h, &n)) {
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
    // Each call writes only its own presized slot, so results keep the order of the paths without
    // a lock.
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
