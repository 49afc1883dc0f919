#pragma once
// A picture on the window the moment it opens, before the renderer's
// shaders are built (which takes most of a second in software GL): copied
// straight to the window by a framebuffer blit, no shader needed.
#include <filesystem>

namespace fl::render {

// Draws the PNG over the whole drawable area, keeping its shape (black
// bars where the window's shape differs). False when it cannot be read.
bool showStartPicture(const std::filesystem::path& png, int drawableWidth, int drawableHeight);

}  // namespace fl::render
