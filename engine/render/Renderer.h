#pragma once
// The OpenGL renderer: draws a runtime's scene, at the size of the game's
// screen, into an offscreen frame or straight into the window. Per frame:
// the sun's shadow map, then every enabled camera by depth (sky or clear,
// lit meshes, transparent meshes, world texts, particles), then screen
// images and texts by z, then the GUI labels. Needs a current GL 3.3 (or
// GLES 3.0) context.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/render/Font.h"
#include "engine/render/GL.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shaders.h"
#include "engine/render/TextureImage.h"

namespace fl {
class Runtime;
}

namespace fl::render {

struct RenderStats {
    int drawCalls = 0;
    int instancesDrawn = 0;  // mesh instances in every pass, after culling
    long triangles = 0;      // mesh triangles sent in every pass
    bool shadowMapDrawn = false;  // false when the last frame's map still held
    int shadowCastersDrawn = 0;   // caster instances drawn into the shadow maps
    int passesSplit = 0;          // splits of opaque passes handed to the rasterizer in pieces
    int meshes = 0;
    int cameras = 0;
    int sceneWidth = 0, sceneHeight = 0;  // the 3D pass's pixels (the render scale's)
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Where init keeps the linked shader programs for later starts (the
    // player's cache folder); none by default.
    void keepProgramsIn(std::filesystem::path folder) { programFolder_ = std::move(folder); }
    // Compiles the shaders for this dialect and makes the shared resources;
    // false with the reason in `error`.
    bool init(std::string& error, shaders::Dialect dialect = shaders::Dialect::Desktop330);

    // Draws the frame at the runtime's screen size.
    void render(Runtime& rt);
    // Frames go straight into the window's framebuffer, saving a full-screen
    // copy a frame, or (the default) into the offscreen frame that present()
    // copies and screenshots read. Refused (false) when the window has no
    // depth buffer to draw with.
    // A window without depth still takes the frame: its 3D view is drawn
    // into a picture first. False then (nothing drawn into it directly).
    bool drawToWindow(bool on);
    bool drawsToWindow() const { return toWindow_; }
    // Draws the current state once more into the offscreen frame, for a
    // screenshot of a run that draws to the window.
    void renderOffscreen(Runtime& rt);
    // Copies the last offscreen frame to the window (framebuffer 0), scaled
    // to fit; nothing to do when the frame was drawn there.
    void present(int drawableWidth, int drawableHeight);
    // The last offscreen frame, RGBA, top row first.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    bool writeScreenshot(const std::string& path);

    // Texture images read ahead for the coming scene (readShownTextures):
    // its first frame uploads these instead of reading their files; what
    // that frame does not show is dropped with it.
    void useReadTextures(std::map<std::string, TextureImage> images);

    const RenderStats& stats() const { return stats_; }
    // The 3D pass's share of the screen's width and height, 0.25 to 1; the
    // screen images, texts and labels are always drawn at full resolution.
    void setRenderScale(float scale);
    float renderScale() const { return renderScale_; }
    // The 3D view's edges smoothed as it is put on the screen (on unless
    // turned off); the screen images, texts and labels stay sharp.
    void setSmoothEdges(bool on) { smoothEdges_ = on; }
    bool smoothEdges() const { return smoothEdges_; }
    // Passes left out of every frame, to measure what each costs (the bench
    // times a frame without each in turn); never in play.
    enum Pass : unsigned {
        kShadowPass = 1, kOpaquePass = 2, kSkyPass = 4, kTransparentPass = 8, kSpritePass = 16,
        kCopyPass = 32, kOverlayPass = 64,
    };
    // "shadow,sky,..." to a set of passes; false for a name that is none.
    static bool parsePasses(const std::string& names, unsigned& out);
    void leaveOut(unsigned passes);
    // Texture names that were asked for and not found (each logged once).
    const std::set<std::string>& missingTextures() const { return missing_; }

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
    std::set<std::string> missing_;
    float renderScale_ = 1;
    bool smoothEdges_ = true;
    bool toWindow_ = false;
    bool windowDepth_ = true;  // the window has a depth buffer to draw the 3D view in
    bool lastToWindow_ = false;  // where the last frame went
    std::filesystem::path programFolder_;
};

// Writes RGBA pixels (top row first) as a PNG.
bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

// Runs the renderer in the frame's render stage (after the GUI layer).
class RenderLayer : public Subsystem {
public:
    explicit RenderLayer(std::weak_ptr<Renderer> renderer) : renderer_(std::move(renderer)) {}
    int order() const override { return 1000; }
    void render(Runtime& rt) override {
        if (auto r = renderer_.lock()) r->render(rt);
    }
    std::shared_ptr<Renderer> renderer() const { return renderer_.lock(); }

private:
    std::weak_ptr<Renderer> renderer_;
};

}  // namespace fl::render
