#pragma once
// A picture on the window the moment it opens, before the renderer's
// shaders are built. It is fitted to the window on the CPU (off the main
// thread, while the window opens) and copied on with a framebuffer blit of
// the same size: software GL does that as a plain copy, where a draw or a
// scaled blit would first build a shader (tens of milliseconds). Where the
// window takes pixels straight from the X server, platform::WindowPicture
// puts the fitted picture there instead, off the main thread.
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/render/Shaders.h"
#include "engine/render/TextureImage.h"

namespace fl::render {

// The picture at its largest size inside a drawable area, keeping its shape
// and centred, resampled as a linear texture lookup would sample it.
struct StartPicture {
    int drawableWidth = 0, drawableHeight = 0;  // the area it was fitted to
    int x = 0, y = 0, width = 0, height = 0;    // its place there, rows from the bottom
    bool bgra = true;                           // byte order of `pixels`
    std::vector<uint8_t> pixels;                // opaque, top row first
    bool ok() const { return width > 0 && height > 0; }
    bool fits(int w, int h) const { return ok() && w == drawableWidth && h == drawableHeight; }
};

// Empty (ok() false) for an empty picture or area.
StartPicture fitStartPicture(const TextureImage& picture, int drawableWidth, int drawableHeight,
                             shaders::Dialect dialect = shaders::Dialect::Desktop330);

// The window's drawable as GL first saw it, in pixels. A full-screen window
// is asked for at its windowed size and resized after, by the window
// manager; until then SDL already reports the full-screen size, and a
// picture fitted to that would be cut.
std::pair<int, int> firstDrawableSize();

// Draws the fitted picture onto the window's back buffer, black bars where
// the window's shape differs. False when it cannot be drawn.
bool showStartPicture(const StartPicture& picture);
// Reads, fits and draws it in one go.
bool showStartPicture(const std::filesystem::path& png, int drawableWidth, int drawableHeight,
                      shaders::Dialect dialect = shaders::Dialect::Desktop330);

}  // namespace fl::render
