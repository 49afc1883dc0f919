#pragma once
// The textures a scene shows as it starts, read (decoded, with their mipmap
// levels) on whatever thread built the scene: at the game's start that is a
// worker, while the window opens, so the first frame only uploads them.
#include <map>
#include <string>

#include "engine/render/TextureImage.h"

namespace fl {
class ContentPaths;
class Scene;
}  // namespace fl

namespace fl::render {

// By name: the textures of the enabled mesh renderers and screen images on
// the scene's active objects that are found and read; the rest are left to
// the frame that shows them.
std::map<std::string, TextureImage> readShownTextures(const Scene& scene, const ContentPaths& content);

}  // namespace fl::render
