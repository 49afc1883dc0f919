#include "engine/render/TextureImage.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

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
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < pngs.size();) images[i] = readTextureImage(pngs[i], mipmaps);
    };
    const size_t wanted = std::min<size_t>(pngs.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    try {
        for (size_t t = 1; t < wanted; ++t) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: those started and this one share the files.
    }
    work();  // this thread is one of them
    for (auto& t : threads) t.join();
    return images;
}

}  // namespace fl::render
