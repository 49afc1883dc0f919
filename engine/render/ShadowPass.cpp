// The sun's shadow map: fitted to the main camera's view, redrawn only when
// something that casts moved.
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
    shadowsOn = (light ? light->shadows : true) && shadowCamera && !opaque.empty();
    if (!shadowsOn) return;
    const float dist = light ? std::max(1.0f, light->shadowDistance) : 40.0f;
    // A sphere around the camera's view out to the shadow distance.
    const Vec3 camPos = shadowCamera->object().position();
    const Vec3 fwd = shadowCamera->object().forward();
    const float tanHalf = std::tan(glm::radians(shadowCamera->fieldOfView) * 0.5f);
    const float farHalfDiag = dist * tanHalf * std::sqrt(1 + aspect * aspect);
    const float mid = std::min(dist, (dist * dist + farHalfDiag * farHalfDiag) / (2 * dist));
    const Vec3 centre = camPos + fwd * mid;
    const float radius = std::sqrt((dist - mid) * (dist - mid) + farHalfDiag * farHalfDiag);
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
    shadowTexel = 1.0f / kShadowSize;
}

bool Renderer::Impl::shadowMapCurrent() {
    shadowKey.clear();
    shadowKey.insert(shadowKey.end(), &lightViewProj[0][0], &lightViewProj[0][0] + 16);
    for (const Run& r : shadowRuns) {
        shadowKey.push_back(static_cast<float>((r.meshKey * 1000 + r.roundKey) * 10 + r.detail));
        shadowKey.push_back(static_cast<float>(r.count));
        for (size_t i = r.first; i < r.first + r.count; ++i)
            shadowKey.insert(shadowKey.end(), instanceData[i].model, instanceData[i].model + 16);
    }
    if (shadowKey == lastShadowKey) return true;
    lastShadowKey.swap(shadowKey);
    return false;
}

void Renderer::Impl::shadowPass() {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadow.id);
    shadow.mat4("uLightViewProj", lightViewProj);
    for (const Run& r : shadowRuns) drawRun(r);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace fl::render
