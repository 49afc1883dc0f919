/*
 * Draws a whole frame with OpenGL and gets it to the window, to memory or to a PNG. init builds
 * the programs and fixed resources once and must succeed before render. Each render gathers the
 * scene, prepares light, draw lists and shadow map, draws the 3D view, and then puts the overlays
 * over it at full size. The 3D view goes straight to the target or through a separate scene
 * picture, depending on scale, edge smoothing and the window's depth buffer. The target is the
 * window or a frame framebuffer, which present and readPixels take their pixels from.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/AtomicWrite.h"
#include "engine/core/Runtime.h"
#include "engine/render/StbLibs.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Gui.h"

#include "engine/render/RendererImpl.h"

namespace fl::render {

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    // Impl gets pointers to members of this object, so they hold only while the Renderer stays at
    // its address.
    impl_->missing = &missing_;
    impl_->stats = &stats_;
}

// Needs the GL context to be current still, since the names are given back through GL calls.
Renderer::~Renderer() {
    Impl& m = *impl_;
    for (auto& [k, g] : m.meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
    }
    // A set, so that a texture held under several names is deleted once.
    std::set<GLuint> texs{m.white, m.checker, m.dot, m.shadowTex, m.stillTex, m.frameColor, m.sceneColor};
    for (auto& [n, t] : m.textures) texs.insert(t);
    for (auto& [a, t] : m.atlasTextures) texs.insert(t.first);
    for (GLuint t : texs)
        if (t) glDeleteTextures(1, &t);
    GLuint bufs[] = {m.instanceVbo, m.spriteVbo, m.skyVbo};
    glDeleteBuffers(3, bufs);
    GLuint vaos[] = {m.spriteVao, m.skyVao, m.pictureVao};
    glDeleteVertexArrays(3, vaos);
    for (GLuint fbo : {m.frameFbo, m.sceneFbo, m.shadowFbo, m.stillFbo})
        if (fbo) glDeleteFramebuffers(1, &fbo);
    GLuint rbs[] = {m.frameDepth, m.sceneDepth};
    glDeleteRenderbuffers(2, rbs);
    for (GLuint p : {m.mesh.id, m.unlit.id, m.meshPlain.id, m.unlitPlain.id, m.shadow.id, m.sky.id, m.sprite.id,
                     m.picture.id})
        if (p) glDeleteProgram(p);
}

// Draws one triangle of three vertices with the picture program. With topRowFirst the texture's v
// becomes 1 - v, so v = 0 reads at 1 and the image is turned upright. It leaves scissor, depth
// test, culling and blending off for whatever draws next.
void drawPicture(Program& picture, GLuint vao, GLuint texture, bool topRowFirst) {
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(picture.id);
    picture.i("uTexture", 0);
    picture.vec2("uUVScale", 1, topRowFirst ? -1.0f : 1.0f);
    picture.vec2("uUVOffset", 0, topRowFirst ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void Renderer::Impl::drawSceneUp(GLuint target, int W, int H, bool smooth) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, W, H);
    // Without smoothing the plain copy does. With it, the one-to-one variant is used only when the
    // scene picture has exactly the target's size.
    Program& p = !smooth ? picture : sceneW == W && sceneH == H ? smoothEdgesOneToOne : smoothEdges;
    // GL sets uniforms on the program in use, so this comes before uTexel, although drawPicture
    // selects the program again.
    glUseProgram(p.id);
    if (smooth) p.vec2("uTexel", 1.0f / static_cast<float>(sceneW), 1.0f / static_cast<float>(sceneH));
    drawPicture(p, pictureVao, sceneColor, false);
}

// Stops at the first program that fails to build, with `error` filled in by link. The dialect also
// decides how textures are uploaded, so textureUpload is set before the first makeTexture.
bool Renderer::init(std::string& error, shaders::Dialect dialect) {
    Impl& m = *impl_;
    m.dialect = dialect;
    m.textureUpload = hasTextureStorage(dialect) ? TextureUpload::Storage : TextureUpload::LevelByLevel;
    using namespace shaders;
    ProgramCache cache(programFolder_);
    auto build = [&](Program& p, const char* vs, const char* fs, const char* fsDefines = "") {
        return link(p, vs, fs, dialect, error, fsDefines, &cache);
    };
    if (!build(m.mesh, kMeshVertex, kMeshFragment) || !build(m.unlit, kMeshVertex, kMeshUnlitFragment) ||
        !build(m.meshPlain, kMeshVertex, kMeshFragment, kUntexturedDefine) ||
        !build(m.unlitPlain, kMeshVertex, kMeshUnlitFragment, kUntexturedDefine) ||
        !build(m.shadow, kShadowVertex, kShadowFragment) || !build(m.sky, kSkyVertex, kSkyFragment) ||
        !build(m.sprite, kSpriteVertex, kSpriteFragment) || !build(m.picture, kPictureVertex, kPictureFragment) ||
        !build(m.smoothEdges, kPictureVertex, kSmoothEdgesFragment) ||
        !build(m.smoothEdgesOneToOne, kPictureVertex, kSmoothEdgesFragment, kOneToOneDefine))
        return false;
    // Only after every program is built: run earlier, it could remove entries that the remaining
    // builds would have loaded.
    cache.forgetUnused();

    glGenBuffers(1, &m.instanceVbo);
    glGenVertexArrays(1, &m.pictureVao);
    glGenVertexArrays(1, &m.spriteVao);
    glBindVertexArray(m.spriteVao);
    glGenBuffers(1, &m.spriteVbo);
    // Each glVertexAttribPointer call records the buffer bound at that moment, so the buffer is
    // bound before the three attributes: position, texture coordinates and colour.
    glBindBuffer(GL_ARRAY_BUFFER, m.spriteVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, x));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, u));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, r));

    glGenVertexArrays(1, &m.skyVao);
    glBindVertexArray(m.skyVao);
    glGenBuffers(1, &m.skyVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.skyVbo);
    // One triangle with corners (-1,-1), (3,-1) and (-1,3). Its long side passes through (1,1), so
    // it covers the whole clip square without a diagonal seam.
    const float tri[] = {-1, -1, 3, -1, -1, 3};
    glBufferData(GL_ARRAY_BUFFER, sizeof tri, tri, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);

    const uint8_t whitePx[4] = {255, 255, 255, 255};
    m.white = makeTexture(m.textureUpload, 1, 1, whitePx, true, false);  // sampled like the scenery's
    // Missing textures: loud magenta and near-black squares of 8 texels.
    std::vector<uint8_t> ck(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Texel (0,0) gives 0 + 0, even, so magenta; (8,0) gives 1, so dark.
            const bool on = ((x / 8) + (y / 8)) % 2 == 0;
            uint8_t* p = &ck[(y * 64 + x) * 4];
            p[0] = on ? 255 : 20, p[1] = on ? 0 : 20, p[2] = on ? 255 : 20, p[3] = 255;
        }
    m.checker = makeTexture(m.textureUpload, 64, 64, ck.data(), false, true);
    // The particles' default sprite: a soft round dot.
    std::vector<uint8_t> dot(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Texel centres mapped to -1..1: x = 0 gives -0.969 and x = 15 gives -0.031.
            const float dx = (x + 0.5f) / 16 - 1, dy = (y + 0.5f) / 16 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Clamped before the power below, as the corners lie further than 1 from the centre
            // and a negative base would give NaN.
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            uint8_t* p = &dot[(y * 32 + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // The exponent under 1 keeps the dot fuller towards its rim: halfway out, 0.5 becomes
            // 0.616, an alpha of 157 instead of 128.
            p[3] = static_cast<uint8_t>(std::lround(std::pow(a, 0.7f) * 255));
        }
    m.dot = makeTexture(m.textureUpload, 32, 32, dot.data(), true, false);

    if (!makeShadowTarget(m.shadowFbo, m.shadowTex) || !makeShadowTarget(m.stillFbo, m.stillTex)) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }
    m.fonts.load();
    return true;
}

// The order matters: the draw lists need the gathered scene and the scaled size, the shadow map is
// updated before the cameras draw, and the overlays come after the copy so that it does not cover
// them.
void Renderer::render(Runtime& rt) {
    Impl& m = *impl_;
    m.rt = &rt;
    stats_ = {};
    const int W = rt.screenWidth(), H = rt.screenHeight();
    // Remembered for present, since drawToWindow may change toWindow_ before the frame is shown.
    lastToWindow_ = toWindow_;
    if (!lastToWindow_) m.ensureFrame(W, H);
    const GLuint target = lastToWindow_ ? 0 : m.frameFbo;
    m.gather(rt);
    const GuiLayer* gui = rt.subsystem<GuiLayer>();
    m.prepareFonts(gui ? &gui->gui() : nullptr);
    stats_.meshes = static_cast<int>(m.opaque.size() + m.transparent.size());

    // The light setup and draw lists follow one camera: the main one, or else the first gathered.
    // With neither, shadowCam stays null.
    Camera* shadowCam = Camera::main(rt);
    if (!shadowCam && !m.cameras.empty()) shadowCam = m.cameras.front();
    float aspect = static_cast<float>(W) / H;
    // A camera with a viewport half as wide as a 1920x1080 screen has an aspect of 960 / 1080 =
    // 0.89. The lower limit of one pixel avoids dividing by zero for a flat viewport.
    if (shadowCam)
        aspect = (shadowCam->viewport.width * W) / std::max(1.0f, shadowCam->viewport.height * H);
    m.setupLight(shadowCam, aspect);
    // The 3D pass at the render scale; screen images, texts and labels
    // always at full resolution over it. Detail follows the pixels the 3D
    // pass really has.
    const int sw = std::max(1, static_cast<int>(std::lround(W * renderScale_)));
    // Rounded, and at least 1 so that the scene picture is never empty: at scale 0.7 a 1920x1080
    // screen gives 1344x756.
    const int sh = std::max(1, static_cast<int>(std::lround(H * renderScale_)));
    m.buildDrawLists(shadowCam, sw, sh);
    if (m.shadowsOn) {
        stats_.shadowCastersDrawn = m.updateShadowMap();
        stats_.shadowMapDrawn = stats_.shadowCastersDrawn > 0;
    }

    // Smoothed edges need the 3D view in a picture of its own, as a scaled
    // one does, and so does a window without depth to draw it in.
    const bool scaled = sw != W || sh != H || smoothEdges_ || (lastToWindow_ && !windowDepth_);
    if (scaled) m.ensureScene(sw, sh);
    stats_.sceneWidth = sw;
    stats_.sceneHeight = sh;
    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? m.sceneFbo : target);
    glViewport(0, 0, sw, sh);
    // Scissor and write masks left over from earlier drawing would also limit glClear, so they are
    // reset before it.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // A first camera over the whole screen clears it (or draws the sky over
    // every uncovered pixel) itself.
    if (!m.coversScreen()) {
        glClearColor(0.08f, 0.08f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // cameraDraws goes by the same index as cameras. Cameras draw in list order, so a later one
    // lands over an earlier one where their viewports overlap.
    for (size_t c = 0; c < m.cameras.size(); ++c) m.drawCamera(*m.cameras[c], m.cameraDraws[c], sw, sh);
    if (scaled && m.drawn(kCopyPass)) m.drawSceneUp(target, W, H, smoothEdges_);
    if (m.drawn(kOverlayPass)) m.drawOverlays(W, H, gui ? &gui->gui() : nullptr);
    glBindVertexArray(0);
}

namespace {
constexpr float kLowestRenderScale = 0.25f;
}

// Reads a comma-separated list into a mask. Empty names are skipped, so "sky,,copy" and "sky,"
// both work and an empty string gives 0. An unknown name returns false, with the passes before it
// already set in `out`.
bool Renderer::parsePasses(const std::string& names, unsigned& out) {
    static const std::pair<const char*, Pass> table[] = {
        {"shadow", kShadowPass}, {"opaque", kOpaquePass},   {"sky", kSkyPass},       {"transparent", kTransparentPass},
        {"sprites", kSpritePass}, {"copy", kCopyPass},      {"overlay", kOverlayPass},
    };
    out = 0;
    size_t start = 0;
    // Uses <= so that the last name is handled like the others: in "sky,copy" the second name ends
    // at 8, start becomes 9, and the loop stops.
    while (start <= names.size()) {
        const size_t end = std::min(names.find(',', start), names.size());
        const std::string name = names.substr(start, end - start);
        if (!name.empty()) {
            const auto* hit = std::find_if(std::begin(table), std::end(table), [&](const auto& e) { return name == e.first; });
            if (hit == std::end(table)) return false;
            out |= hit->second;
        }
        start = end + 1;
    }
    return true;
}

// Replaces the whole mask; passes from an earlier call are not kept.
void Renderer::leaveOut(unsigned passes) { impl_->leftOut = passes; }

void Renderer::useReadTextures(std::map<std::string, TextureImage> images) { impl_->readAhead = std::move(images); }

void Renderer::setRenderScale(float scale) {
    // NaN and infinity fall back to full scale, while finite values are clamped, so 0.1 becomes
    // 0.25.
    renderScale_ = std::isfinite(scale) ? std::clamp(scale, kLowestRenderScale, 1.0f) : 1.0f;
}

// False means that the window has fewer than 16 depth bits, not that drawing to it is off: render
// then draws the 3D view into the scene picture and copies it over. The query needs a current
// context and leaves framebuffer 0 bound.
bool Renderer::drawToWindow(bool on) {
    toWindow_ = on;
    if (!on) return true;
    // The window's own depth buffer is drawn with in place of the frame's.
    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    windowDepth_ = depthBits >= 16;
    return windowDepth_;
}

// Renders one frame into the frame framebuffer, where readPixels can find it, whatever
// drawToWindow was told. lastToWindow_ is set back too, so in window mode a following present does
// not blit this frame over the window.
void Renderer::renderOffscreen(Runtime& rt) {
    const bool was = std::exchange(toWindow_, false);
    render(rt);
    toWindow_ = was;
    lastToWindow_ = was;
}

// Does nothing when the last frame went straight to the window or no frame framebuffer exists yet.
void Renderer::present(int dw, int dh) {
    Impl& m = *impl_;
    if (lastToWindow_ || !m.frameFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.frameFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    // Equal sizes are copied texel for texel; any other window size is stretched with linear
    // filtering. The scissor test is off because it would cut the blit as well.
    glBlitFramebuffer(0, 0, m.frameW, m.frameH, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT,
                      m.frameW == dw && m.frameH == dh ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads whatever was last drawn into the frame framebuffer, so frames drawn straight to the window
// do not show up here. Returns false, leaving the outputs untouched, while there is none.
bool Renderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    Impl& m = *impl_;
    if (!m.frameFbo) return false;
    width = m.frameW;
    height = m.frameH;
    std::vector<uint8_t> up(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.frameFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    rgba.resize(up.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // GL delivers the bottom row first and the result starts at the top: at a height of 720,
    // output row 0 is taken from row 719.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &up[static_cast<size_t>(height - 1 - y) * row], row);
    // Blending can leave any alpha in the frame; set to opaque so that a saved picture has no
    // see-through spots.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool Renderer::writeScreenshot(const std::string& path) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    return readPixels(px, w, h) && writePng(path, px, w, h);
}

bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    // The encoder reads height rows of width * 4 bytes with no bounds check of its own, so a
    // shorter buffer is refused.
    if (rgba.size() < static_cast<size_t>(width) * height * 4) return false;
    return writeAtomically(path, [&](const std::string& temporary) {
        // stb returns 0 on failure, which is passed on as false to writeAtomically.
        return stbi_write_png(temporary.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
    });
}

}  // namespace fl::render
