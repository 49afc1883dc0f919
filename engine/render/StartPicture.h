#pragma once
// A picture on the window the moment it opens, before the renderer's
// shaders are built. It is drawn with a program of its own that software GL
// keeps in its shader cache; a scaled framebuffer blit would build a blit
// shader anew on every start.
#include <filesystem>

#include "engine/render/Shaders.h"
#include "engine/render/TextureImage.h"

namespace fl::render {

// Draws the picture over the whole drawable area, keeping its shape (black
// bars where the window's shape differs). False when it was not read or
// cannot be drawn.
bool showStartPicture(const TextureImage& picture, int drawableWidth, int drawableHeight,
                      shaders::Dialect dialect = shaders::Dialect::Desktop330);
bool showStartPicture(const std::filesystem::path& png, int drawableWidth, int drawableHeight,
                      shaders::Dialect dialect = shaders::Dialect::Desktop330);

}  // namespace fl::render
