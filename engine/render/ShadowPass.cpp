// The sun's shadow map: fitted to the main camera's view, redrawn only when
// something that casts moved, and then, while the light holds, only what
// moved is drawn over a kept map of the casters that stand still.
#include "engine/render/RendererImpl.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/Lighting.h"
#include "engine/camera/Camera.h"

namespace fl::render {

void Renderer::Impl::setupLight(Camera* shadowCamera, float aspect) {
    static const Environment& defaults = *new Environment();  // never destroyed: handles outlive statics
    const Environment& e = environment ? *environment : defaults;
    env = {e.skyTop, e.skyHorizon, e.ground, e.ambient, e.fogStart, e.fogEnd, e.sunGlow};
    Vec3 travel = light ? light->object().forward() : glm::normalize(Vec3(-0.4f, -0.75f, 0.55f));
    if (glm::length(travel) < 1e-6f) travel = {0, -1, 0};
    travel = glm::normalize(travel);
    sunDir = -travel;
    sunColor = light ? light->color * light->intensity : Vec3(1.0f, 0.96f, 0.88f) * 1.1f;
    shadowsOn = (light ? light->shadows : true) && shadowCamera && !opaque.empty() && drawn(Renderer::kShadowPass);
    if (!shadowsOn) return;
    const float dist = light ? std::max(1.0f, light->shadowDistance) : 40.0f;
    // A sphere around the camera's view out to the shadow distance.
    const Vec3 camPos = shadowCamera->object().position();
    const Vec3 fwd = shadowCamera->object().forward();
    const float tanHalf = shadowCamera->tanHalfFov(aspect);
    const float farHalfDiag = dist * tanHalf * std::sqrt(1 + aspect * aspect);
    const float mid = std::min(dist, (dist * dist + farHalfDiag * farHalfDiag) / (2 * dist));
    const Vec3 viewCentre = camPos + fwd * mid;
    const float viewRadius = std::sqrt((dist - mid) * (dist - mid) + farHalfDiag * farHalfDiag);
    // The map covers a little more than the view needs and stays put while
    // the view's sphere is inside it, so a camera that turns or sways a
    // little keeps the map of the casters that stand still.
    const float radius = viewRadius * kShadowSlack;
    if (shadowRegion.radius != radius || shadowRegion.travel != travel ||
        glm::length(viewCentre - shadowRegion.centre) > radius - viewRadius)
        shadowRegion = {viewCentre, radius, travel};
    const Vec3 centre = shadowRegion.centre;
    const Vec3 up = std::abs(travel.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 view = glm::lookAtRH(centre - travel * radius * 2.0f, centre, up);
    // Snap to whole texels so that shadow edges do not crawl as the camera moves.
    const float texelWorld = 2 * radius / kShadowSize;
    Vec4 origin = view * Vec4(0, 0, 0, 1);
    const Vec2 snapped(std::round(origin.x / texelWorld) * texelWorld, std::round(origin.y / texelWorld) * texelWorld);
    view = glm::translate(Mat4(1), Vec3(snapped.x - origin.x, snapped.y - origin.y, 0)) * view;
    const Mat4 proj = glm::orthoRH_NO(-radius, radius, -radius, radius, 0.1f, radius * 4.0f);
    lightViewProj = proj * view;
    normalOffset = texelWorld * 1.5f;
    shadowTexelsPerMetre = 1 / texelWorld;
    shadowTexel = 1.0f / kShadowSize;
}

bool makeShadowTarget(GLuint& fbo, GLuint& tex) {
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return status == GL_FRAMEBUFFER_COMPLETE;
}

void Renderer::Impl::TexelRect::add(const TexelRect& o) {
    if (o.empty()) return;
    if (empty()) {
        *this = o;
        return;
    }
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0), x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
}

// The square of texels a caster can darken: its sphere seen along the
// light, and a texel over for the filtered lookups.
Renderer::Impl::TexelRect Renderer::Impl::casterTexels(const MeshItem& it) const {
    const Vec4 p = lightViewProj * Vec4(it.centre, 1);
    const float cx = (p.x * 0.5f + 0.5f) * kShadowSize, cy = (p.y * 0.5f + 0.5f) * kShadowSize;
    const float r = it.radius * shadowTexelsPerMetre + 2;
    auto clampTo = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(kShadowSize))); };
    return {clampTo(std::floor(cx - r)), clampTo(std::floor(cy - r)), clampTo(std::ceil(cx + r)),
            clampTo(std::ceil(cy + r))};
}

void Renderer::Impl::appendCaster(std::vector<float>& key, const MeshItem& it, int detail) {
    key.push_back(static_cast<float>((it.meshKey * 1000 + it.roundKey) * 10 + detail));
    key.insert(key.end(), it.instance.model, it.instance.model + 16);
}

void Renderer::Impl::drawCasters(GLuint fbo, const std::vector<Run>& runs, bool clear) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (clear) glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadow.id);
    shadow.mat4("uLightViewProj", lightViewProj);
    for (const Run& r : runs) drawRun(r);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

int Renderer::Impl::updateShadowMap() {
    const bool lightSteady = lightViewProj == lastLightViewProj;
    lastLightViewProj = lightViewProj;
    if (casterKey == shownCasterKey) return 0;
    shownCasterKey = casterKey;
    auto count = [](const std::vector<Run>& runs) {
        size_t n = 0;
        for (const Run& r : runs) n += r.count;
        return static_cast<int>(n);
    };
    if (!lightSteady || movingCasterRuns.empty()) {
        // A light that moved changes every caster's place in the map: one pass.
        stillMapKey.clear();
        drawCasters(shadowFbo, stillCasterRuns, true);
        drawCasters(shadowFbo, movingCasterRuns, false);
        return count(stillCasterRuns) + count(movingCasterRuns);
    }
    int drawn = 0;
    // Outside what the moving casters covered last frame and cover now, the
    // map still holds the still map's copy.
    TexelRect copy = movingTexels;
    copy.add(lastMovingTexels);
    if (stillMapKey != stillKey) {
        drawCasters(stillFbo, stillCasterRuns, true);
        stillMapKey = stillKey;
        drawn += count(stillCasterRuns);
        copy = {0, 0, kShadowSize, kShadowSize};
    }
    lastMovingTexels = movingTexels;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo);
    glDisable(GL_SCISSOR_TEST);
    if (!copy.empty())
        glBlitFramebuffer(copy.x0, copy.y0, copy.x1, copy.y1, copy.x0, copy.y0, copy.x1, copy.y1, GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
    drawCasters(shadowFbo, movingCasterRuns, false);
    return drawn + count(movingCasterRuns);
}

}  // namespace fl::render
