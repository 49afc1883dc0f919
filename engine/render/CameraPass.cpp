// One camera's view: lit meshes, the sky, transparent meshes far to near,
// then world texts and particles.
#include "engine/render/RendererImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Lighting.h"
#include "engine/render/ParticleSystem.h"
#include "engine/camera/Camera.h"

namespace fl::render {

void Renderer::Impl::drawRun(const Run& r) {
    GpuMesh& m = meshFor(r.meshKey, r.roundKey, r.detail);
    glBindVertexArray(m.vao);
    // The draw call has no argument for a first instance, so the run's offset is set here, before
    // drawing.
    pointInstances(r.first);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(r.count));
    ++stats->drawCalls;
    stats->instancesDrawn += static_cast<int>(r.count);
    // drawMeshRuns reads this count back to decide when to flush: 36 indices and 100 instances add
    // 1200.
    stats->triangles += static_cast<long>(m.indexCount / 3) * static_cast<long>(r.count);
}
// Uniforms belong to one program, so drawCamera calls this for all four mesh programs before any
// run is drawn; drawMeshRuns then only switches between them. The samplers' units 0 and 1 must
// match the texture units drawCamera binds.
void Renderer::Impl::meshUniforms(Program& p, const Mat4& viewProj, const Vec3& camPos) {
    glUseProgram(p.id);
    p.mat4("uViewProj", viewProj);
    p.mat4("uLightViewProj", lightViewProj);
    p.f("uNormalOffset", normalOffset);
    p.i("uTexture", 0);
    p.i("uShadowMap", 1);
    p.f("uShadowOn", shadowsOn ? 1.0f : 0.0f);
    p.f("uShadowTexel", shadowTexel);
    p.f("uShadowSoftness", light ? light->shadowSoftness : 1.5f);
    p.vec3("uSunDir", sunDir);
    p.vec3("uSunColor", sunColor);
    p.vec3("uSkyTop", env.skyTop);
    p.vec3("uSkyHorizon", env.skyHorizon);
    p.vec3("uGround", env.ground);
    p.f("uAmbient", env.ambient);
    p.vec2("uFog", env.fogStart, env.fogEnd);
    p.vec3("uCameraPos", camPos);
}

namespace {
// A big opaque pass goes to software GL's rasterizer threads in pieces of
// about this many triangles (at most three), so that they fill the pixels
// of one piece while this thread still sets up the next. Below two pieces'
// worth the overlap gains less than the reload of the tiles costs a piece.
constexpr long kTrianglesAPiece = 10000;
constexpr long kMostPieces = 3;
}  // namespace

// Must count as drawRun does, or the flush points in drawMeshRuns, which compare the two, would
// drift.
long Renderer::Impl::runTriangles(const Run& r) {
    return static_cast<long>(meshFor(r.meshKey, r.roundKey, r.detail).indexCount / 3) * static_cast<long>(r.count);
}

void Renderer::Impl::drawMeshRuns(const std::vector<Run>& runs, bool split) {
    long total = 0;
    if (split)
        for (const Run& r : runs) total += runTriangles(r);
    // 25000 triangles make 2 pieces, and 30000 or more make 3. Without split the total stays 0,
    // which clamps to one piece and so no flush.
    const long pieces = std::clamp(total / kTrianglesAPiece, 1L, kMostPieces);
    const long before = stats->triangles;  // drawRun counts what it sends
    long piece = 1;                         // the piece being sent
    // 0 names no program object, so the first run selects its program whatever was in use before.
    GLuint current = 0;
    for (const Run& r : runs) {
        // Between runs: a run is one draw call.
        if (piece < pieces && (stats->triangles - before) * pieces >= total * piece) {
            // With 24000 triangles in 2 pieces, this happens before the first run that finds 12000
            // or more already sent. At most one flush comes before a run, even if the last run
            // passed two marks.
            glFlush();
            ++piece;
            ++stats->passesSplit;
        }
        const bool plain = r.texture == white;
        const GLuint program = r.lit ? (plain ? meshPlain.id : mesh.id) : (plain ? unlitPlain.id : unlit.id);
        if (program != current) glUseProgram(current = program);
        glBindTexture(GL_TEXTURE_2D, r.texture);
        drawRun(r);
    }
}

void Renderer::Impl::drawSky(const Mat4& proj, const Mat4& view) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(sky.id);
    Mat4 rotOnly = view;
    // Clearing the view's translation leaves only its rotation, so the sky does not shift as the
    // camera moves.
    rotOnly[3] = Vec4(0, 0, 0, 1);
    sky.mat4("uInverseViewRotProj", glm::inverse(proj * rotOnly));
    sky.vec3("uSkyTop", env.skyTop);
    sky.vec3("uSkyHorizon", env.skyHorizon);
    sky.vec3("uGround", env.ground);
    sky.vec3("uSunDir", sunDir);
    sky.vec3("uSunColor", sunColor);
    sky.f("uSunGlow", env.sunGlow);
    glBindVertexArray(skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats->drawCalls;
}

bool Renderer::Impl::coversScreen() const {
    if (cameras.empty()) return false;
    const Camera& c = *cameras.front();
    const Rect& v = c.viewport;
    return c.clear != CameraClear::Depth && v.x <= 0 && v.y <= 0 && v.x + v.width >= 1 && v.y + v.height >= 1;
}

void Renderer::Impl::drawCamera(Camera& cam, const CameraDraw& draw, int W, int H) {
    const View v = viewOf(cam, W, H);
    const int vx = v.vx, vy = v.vy, vw = v.vw, vh = v.vh;
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport but obeys the scissor: without it, one camera's clear would
    // wipe the whole target, other cameras' views included.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    // A depth clear writes nothing while the depth mask is off, so this must precede the clears
    // below.
    glDepthMask(GL_TRUE);
    const Mat4 &proj = v.proj, &view = v.view;
    const Mat4 viewProj = proj * view;
    if (cam.clear == CameraClear::Color) {
        glClearColor(cam.backgroundColor.x, cam.backgroundColor.y, cam.backgroundColor.z, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);  // "depth"; the sky is drawn after the meshes
    }
    const Vec3 camPos = cam.object().position();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // The scene's frame is left-handed and the view mirrors z, so
    // outward faces arrive clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    for (Program* p : {&unlit, &unlitPlain, &meshPlain, &mesh}) meshUniforms(*p, viewProj, camPos);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    // Unit 0 stays active because drawMeshRuns binds each run's texture to whichever unit is
    // active.
    glActiveTexture(GL_TEXTURE0);
    if (drawn(Renderer::kOpaquePass)) drawMeshRuns(draw.opaque, true);

    // Drawn after the opaque meshes, so the depth test can reject sky pixels they already cover.
    if (cam.clear == CameraClear::Sky && drawn(Renderer::kSkyPass)) drawSky(proj, view);

    // Transparent meshes, far to near.
    if (!draw.transparent.empty() && drawn(Renderer::kTransparentPass)) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that it adds up as coverage: 0.5 over 0.5 gives 0.75, where
        // the colour factors would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // The sky pass turned culling off.
        glEnable(GL_CULL_FACE);
        // Runs are drawn in the order given; the far-to-near sorting must already be done.
        drawMeshRuns(draw.transparent, false);
    }

    // World texts and particles: camera-facing quads.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    const Vec3 right = cam.object().right(), up = cam.object().up();
    clearSprites();
    // Corners run bottom left, bottom right, top right, top left. The bottom pair takes v1 and the
    // top pair v0, as v grows downwards in the texture.
    auto quad = [&](const Vec3& c00, const Vec3& c10, const Vec3& c11, const Vec3& c01, float u0, float v0, float u1,
                    float v1, const Vec4& col) {
        const SpriteVertex a{c00.x, c00.y, c00.z, u0, v1, col.x, col.y, col.z, col.w};
        const SpriteVertex b{c10.x, c10.y, c10.z, u1, v1, col.x, col.y, col.z, col.w};
        const SpriteVertex c{c11.x, c11.y, c11.z, u1, v0, col.x, col.y, col.z, col.w};
        const SpriteVertex e{c01.x, c01.y, c01.z, u0, v0, col.x, col.y, col.z, col.w};
        sprites.insert(sprites.end(), {a, b, c, a, c, e});
    };
    std::vector<GlyphQuad> glyphs;
    for (WorldText* wt : worldTexts) {
        if (wt->text.empty()) continue;
        const FontAtlas* atlas = fonts.atlas(wt->bold, wt->fontSize);
        if (!atlas) continue;
        const Vec3 origin = wt->object().position();
        // World units per atlas pixel: characterSize 0.1 with a 50 pixel atlas at scale 1 gives
        // 0.02, so 50 pixels span one unit.
        float s = wt->characterSize / static_cast<float>(atlas->pixelSize()) * 10.0f *
                  std::abs(wt->object().lossyScale().x);
        if (wt->maxWidth > 0) {
            const float widest = atlas->measure(wt->text);
            const float limit = wt->maxWidth * std::abs(wt->object().lossyScale().x);
            // Only ever shrinks, and the whole block at once: 200 pixels at 0.02 are 4 units, so a
            // limit of 3 lowers s to 0.015.
            if (widest * s > limit && widest > 0) s = limit / widest;
        }
        glyphs.clear();
        const int lines = atlas->lineCount(wt->text);
        const float blockH = atlas->ascent() + atlas->descent() + (lines - 1) * atlas->lineHeight();
        float baseline = blockH / 2 - atlas->ascent();
        size_t start = 0;
        // The equal case gives a text ending in a newline its last, empty line; start then passes
        // the size and the loop ends.
        while (start <= wt->text.size()) {
            size_t end = wt->text.find('\n', start);
            if (end == std::string::npos) end = wt->text.size();
            const std::string_view line = std::string_view(wt->text).substr(start, end - start);
            const float w = atlas->measure(line);
            const float x0 = wt->anchor == TextAnchor::Left ? 0 : wt->anchor == TextAnchor::Right ? -w : -w / 2;
            atlas->layoutLine(line, x0, baseline, glyphs);
            baseline -= atlas->lineHeight();
            start = end + 1;
        }
        beginText(*atlas);
        const auto drawGlyphs = [&](Vec2 shift, const Vec4& colour) {
            for (const GlyphQuad& g : glyphs) {
                auto at = [&](float x, float y) { return origin + right * ((x + shift.x) * s) + up * ((y + shift.y) * s); };
                quad(at(g.x0, g.y0), at(g.x1, g.y0), at(g.x1, g.y1), at(g.x0, g.y1), g.u0, g.v0, g.u1, g.v1, colour);
            }
        };
        if (wt->outline.w > 0) {
            const float r = outlineWidth(wt->fontSize);
            const Vec4 rim{wt->outline.x, wt->outline.y, wt->outline.z, wt->outline.w * wt->color.w};
            // The rim's shifted copies go in before the fill, so that the fill lies on top. Their
            // alpha is scaled by the text's own, so both fade together.
            for (const Vec2 d : kOutlineDirections) drawGlyphs(d * r, rim);
        }
        drawGlyphs({0, 0}, wt->color);
        closeSprites();
    }
    // A copy is sorted, leaving the shared list in its order. Systems are sorted by their object's
    // distance, farthest first; the particles inside one are not sorted.
    std::vector<ParticleSystem*> ps = particles;
    std::stable_sort(ps.begin(), ps.end(), [&](ParticleSystem* a, ParticleSystem* b) {
        return glm::length(a->object().position() - camPos) > glm::length(b->object().position() - camPos);
    });
    for (ParticleSystem* p : ps) {
        beginSprites(p->texture.empty() ? dot : texture(p->texture), p->additive);
        for (const Particle& q : p->particles()) {
            const float h = p->sizeOf(q) * 0.5f;
            const Vec3 rr = right * h, uu = up * h;
            quad(q.position - rr - uu, q.position + rr - uu, q.position + rr + uu, q.position - rr + uu, 0, 0, 1, 1,
                 p->colorOf(q));
        }
        closeSprites();
    }
    if (drawn(Renderer::kSpritePass)) drawSprites(viewProj);
    // Depth writes and the scissor are put back so that later clears reach the depth buffer and
    // are not confined to this viewport.
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    ++stats->cameras;
}

}  // namespace fl::render
