// What each pass draws: the frame's meshes gathered, culled per camera and
// grouped into instanced runs.
#include "engine/render/RendererImpl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <tuple>

#include "engine/core/ClassInfoOf.h"
#include "engine/core/Runtime.h"
#include "engine/render/Lighting.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/camera/Camera.h"
#include "engine/ui/ScreenImage.h"

namespace fl::render {

// A mesh carried by a camera's object (a first-person bow) belongs to
// that camera's view: another camera (a follow camera) does not draw it.
const Camera* Renderer::Impl::ownerCamera(const SceneObject& o) {
    // The walk starts at the object itself, so a mesh on the camera's own object counts as
    // carried. The nearest camera going up wins, and null means that no camera is above and every
    // camera may draw the mesh.
    for (const SceneObject* p = &o; p; p = p->parent())
        if (const Camera* cam = p->getComponent<Camera>()) return cam;
    return nullptr;
}

bool Renderer::Impl::drawnBy(const MeshItem& item, const Camera* cam) { return !item.owner || item.owner == cam; }
void Renderer::Impl::gather(Runtime& r) {
    cameras.clear();
    opaque.clear();
    transparent.clear();
    particles.clear();
    worldTexts.clear();
    overlays.clear();
    light = nullptr;
    environment = nullptr;
    texturesToLoad.clear();
    // Each drawn class's created components, as the runtime keeps them (the
    // loaded scene's in scene order, then the persistent ones): no walk of
    // the tree and no test of every component's type, frame after frame.
    const Scene* loaded = r.scene();
    const Scene* kept = &r.persistentScene();
    auto drawn = [&](Component& c) {
        const SceneObject& o = c.object();
        const Scene* in = &o.scene();
        return (in == loaded || in == kept) && o.activeInHierarchy() && !o.destroyPending() && c.enabled();
    };
    auto each = [&]<class T>(auto&& use) {
        for (Component* c : r.componentsOf(classInfoOf<T>()))
            if (drawn(*c)) use(static_cast<T&>(*c));
    };
    each.template operator()<MeshRenderer>([&](MeshRenderer& m) {
        const SceneObject& o = m.object();
        PrimitiveKind k = PrimitiveKind::Box;
        parsePrimitive(m.mesh, k);
        const int roundKey =
            k == PrimitiveKind::RoundedBox ? static_cast<int>(std::lround(std::clamp(m.roundness, 0.01f, 0.5f) * 100))
                                           : 0;
        MeshItem item{&m, o.localToWorld(), static_cast<int>(k), roundKey, loadedTexture(m.texture, texturesToLoad)};
        item.owner = ownerCamera(o);
        // The primitive fits the unit cube (the capsule is two tall):
        // the sphere around the transformed cube holds it.
        const float hy = k == PrimitiveKind::Capsule ? 2.0f : 1.0f;
        item.centre = Vec3(item.model[3]);
        item.radius = 0.5f * std::sqrt(glm::dot(Vec3(item.model[0]), Vec3(item.model[0])) +
                                       hy * hy * glm::dot(Vec3(item.model[1]), Vec3(item.model[1])) +
                                       glm::dot(Vec3(item.model[2]), Vec3(item.model[2])));
        fillInstance(item.instance, item);
        (m.transparent ? transparent : opaque).push_back(item);
    });
    each.template operator()<Camera>([&](Camera& cam) { cameras.push_back(&cam); });
    // Images and texts are drawn by depth, and among equals in scene order.
    auto sceneOrder = [&](const Component& c) {
        return (&c.object().scene() == kept ? uint64_t{1} << 63 : 0) | c.sceneSequence();
    };
    each.template operator()<ScreenImage>([&](ScreenImage& im) {
        loadedTexture(im.texture, texturesToLoad);
        overlays.push_back({im.position.z, sceneOrder(im), &im, nullptr});
    });
    each.template operator()<ScreenText>(
        [&](ScreenText& st) { overlays.push_back({st.position.z, sceneOrder(st), nullptr, &st}); });
    each.template operator()<WorldText>([&](WorldText& wt) { worldTexts.push_back(&wt); });
    each.template operator()<ParticleSystem>([&](ParticleSystem& ps) {
        if (ps.particles().empty()) return;
        particles.push_back(&ps);
        loadedTexture(ps.texture, texturesToLoad);
    });
    each.template operator()<Light>([&](Light& l) {
        if (!light) light = &l;
    });
    each.template operator()<Environment>([&](Environment& e) {
        if (!environment) environment = &e;
    });
    // A new scene's textures are read together, side by side.
    if (!texturesToLoad.empty()) {
        loadTextures(texturesToLoad);
        for (auto* items : {&opaque, &transparent})
            for (MeshItem& it : *items)
                if (!it.texture) it.texture = texture(it.mr->texture);
    }
    readAhead.clear();  // what the scene's first frame did not show
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    std::stable_sort(overlays.begin(), overlays.end(), [](const Overlay& a, const Overlay& b) {
        return a.z != b.z ? a.z < b.z : a.order < b.order;
    });
}

void Renderer::Impl::fillInstance(Instance& in, const MeshItem& it) {
    copyMat(in.model, it.model);
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(it.model)));
    std::memcpy(in.normal, &n[0][0], 9 * sizeof(float));
    const Vec4& c = it.mr->color;
    in.color[0] = c.x, in.color[1] = c.y, in.color[2] = c.z, in.color[3] = c.w;
    in.emissionLit[0] = it.mr->emission.x, in.emissionLit[1] = it.mr->emission.y;
    in.emissionLit[2] = it.mr->emission.z, in.emissionLit[3] = it.mr->lit ? 2.0f - std::clamp(it.mr->gloss, 0.0f, 1.0f) : 0.0f;
    in.uvTransform[0] = it.mr->textureScale.x, in.uvTransform[1] = it.mr->textureScale.y;
    in.uvTransform[2] = it.mr->textureOffset.x, in.uvTransform[3] = it.mr->textureOffset.y;
    const auto& o = it.mr->occlusion;
    if (static_cast<PrimitiveKind>(it.meshKey) == PrimitiveKind::Capsule) {
        // The shader blends over the unit box; the capsule reaches a half
        // beyond it above and below, which the blend's straight line carries
        // on to, so its corners' values are moved in to y = -0.5 and 0.5.
        for (int i = 0; i < 8; i += 4)
            for (int x = 0; x < 2; ++x) {
                const float low = o[i + x], high = o[i + 2 + x];
                in.occlusion[i + x] = 0.75f * low + 0.25f * high;
                in.occlusion[i + 2 + x] = 0.25f * low + 0.75f * high;
            }
    } else {
        std::copy(o.begin(), o.end(), in.occlusion);
    }
}

std::array<Vec4, 6> Renderer::Impl::frustumPlanes(const Mat4& m) {
    // GLM indexes by column first, so a row is picked across the four columns. A point is in view
    // when -w <= x <= w, and likewise for y and z. The left bound becomes w + x >= 0, which is row
    // 3 plus row 0, so the plane normals point inwards.
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    std::array<Vec4, 6> p{row(3) + row(0), row(3) - row(0), row(3) + row(1),
                          row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    // With unit normals the plane equation gives a distance in world units, which inside() can
    // compare with a radius.
    for (Vec4& q : p) q /= glm::length(Vec3(q));
    return p;
}

bool Renderer::Impl::inside(const std::array<Vec4, 6>& planes, const MeshItem& it) {
    // Rejects only a sphere wholly behind one plane: radius 1.5 with its centre 2 behind gives -2
    // < -1.5. A sphere just off a corner of the view may pass, which costs a draw but loses
    // nothing visible.
    for (const Vec4& q : planes)
        if (glm::dot(Vec3(q), it.centre) + q.w < -it.radius) return false;
    return true;
}

// Fewer segments for round things that cover few pixels; boxes and
// planes have one shape.
int Renderer::Impl::detailFor(const MeshItem& it, const Vec3& eye, float pixelsAtOne) {
    // Measured to the near side of the sphere. The floor of 0.01 covers an eye inside it, where
    // the difference would be zero or negative. With the centre 10 away, radius 1 and 900 pixels
    // at distance one, the mesh counts as 900 / 9 = 100 pixels.
    const float d = std::max(glm::length(it.centre - eye) - it.radius, 0.01f);
    return detailForRadius(it, it.radius * pixelsAtOne / d);
}

int Renderer::Impl::detailForRadius(const MeshItem& it, float px) {
    return detailForPixels(static_cast<PrimitiveKind>(it.meshKey), px);
}

// Appends the picks' instances, grouped into runs of one mesh and texture.
void Renderer::Impl::appendRuns(const std::vector<MeshItem>& items, std::vector<Pick>& picks, std::vector<Run>& out,
                                bool shapeOnly) {
    // The shadow map needs only shapes: texture and lighting do not split its runs.
    auto key = [&](const Pick& p) {
        const MeshItem& it = items[p.item];
        return shapeOnly ? std::tuple(false, it.meshKey, it.roundKey, p.detail, GLuint{0})
                         : std::tuple(it.mr->lit, it.meshKey, it.roundKey, p.detail, it.texture);
    };
    // Equal keys must be neighbours to form one run. The stable sort keeps the callers' near to
    // far order within a key, which nearFirst relies on.
    std::stable_sort(picks.begin(), picks.end(), [&](const Pick& a, const Pick& b) { return key(a) < key(b); });
    // Starts empty on each call, so the first pick opens a new run even if out already ends with
    // an equal one, whose instances need not adjoin these.
    std::optional<decltype(key(picks.front()))> runKey;  // of the last run this call began
    for (const Pick& p : picks) {
        const MeshItem& it = items[p.item];
        instanceData.push_back(it.instance);
        if (runKey && *runKey == key(p)) {
            ++out.back().count;
        } else {
            // A run is a contiguous stretch of instanceData from its first index: keys A, A, B
            // give runs of 2 and 1. With shapeOnly the texture and lit values are merely those of
            // the first item.
            out.push_back({it.meshKey, it.roundKey, p.detail, it.texture, it.mr->lit, instanceData.size() - 1, 1});
            runKey = key(p);
        }
    }
}

// Opaque runs near to far, so the depth test spares the shading of what
// nearer meshes already cover. A run counts at its nearest instance, which
// is its first: the picks come in near to far.
void Renderer::Impl::nearFirst(std::vector<Run>& runs, const Vec3& eye) {
    std::vector<std::pair<float, Run>> keyed;
    keyed.reserve(runs.size());
    for (const Run& r : runs) {
        // Elements 12 to 14 of the stored matrix are its translation. Only the run records are
        // reordered, and the instances they index stay put.
        const float* m = instanceData[r.first].model;
        keyed.push_back({glm::length(Vec3(m[12], m[13], m[14]) - eye), r});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < runs.size(); ++i) runs[i] = keyed[i].second;
}

Renderer::Impl::View Renderer::Impl::viewOf(Camera& cam, int W, int H) {
    View v;
    // The viewport is in fractions of the target: width 0.5 of 1920 gives 960 pixels. The size is
    // at least 1, so the aspect ratio below has no zero divisor.
    v.vx = static_cast<int>(std::lround(cam.viewport.x * W));
    v.vy = static_cast<int>(std::lround(cam.viewport.y * H));
    v.vw = std::max(1, static_cast<int>(std::lround(cam.viewport.width * W)));
    v.vh = std::max(1, static_cast<int>(std::lround(cam.viewport.height * H)));
    v.proj = cam.projection(static_cast<float>(v.vw) / v.vh);
    v.view = cam.view();
    return v;
}

// Culls and sorts for the shadow map and every camera, then uploads all
// the instances at once.
void Renderer::Impl::buildDrawLists(Camera* shadowCamera, int W, int H) {
    // One array serves the shadow map and all cameras. Runs refer to it by index, so it is cleared
    // only here and then just grows until the upload.
    instanceData.clear();
    stillCasterRuns.clear();
    movingCasterRuns.clear();
    cameraDraws.assign(cameras.size(), {});
    std::vector<Pick> picks;
    // The shadow camera is used only in this branch and must not be null here. lightViewProj must
    // already be this frame's.
    if (shadowsOn) {
        const auto planes = frustumPlanes(lightViewProj);
        const View sv = viewOf(*shadowCamera, W, H);
        // Pixels covered by one unit at distance one: half the height times the projection's y
        // scale. For 1080 rows and a 60 degree view that is 540 * 1.732, about 935.
        const float pixelsAtOne = sv.vh * 0.5f * sv.proj[1][1];
        const Vec3 eye = shadowCamera->object().position();
        std::vector<Pick> moving;
        movingTexels = {};
        casterPlaces.clear();
        // Both keys begin with the light's matrix, so they change with the light's view even when
        // no caster has moved.
        casterKey.assign(&lightViewProj[0][0], &lightViewProj[0][0] + 16);
        stillKey.assign(casterKey.begin(), casterKey.end());
        for (size_t i = 0; i < opaque.size(); ++i) {
            const MeshItem& it = opaque[i];
            if (!it.mr->castShadows || !inside(planes, it)) continue;
            // Counts the frames a caster has kept exactly the same matrix, capped at
            // kCasterStillFrames. A change resets it to 0, and so does a frame outside the light's
            // view, since only casters that pass the test above are recorded.
            const auto last = lastCasterPlaces.find(it.mr);
            const int held = last != lastCasterPlaces.end() && last->second.model == it.model
                                 ? std::min(last->second.framesHeld + 1, kCasterStillFrames)
                                 : 0;
            casterPlaces[it.mr] = {it.model, held};
            const bool still = held >= kCasterStillFrames;
            // A step coarser than the camera sees it, and no finer than the
            // map's own texels can show.
            const int detail = std::max(std::min(detailFor(it, eye, pixelsAtOne) + 1, kDetailLevels - 1),
                                        detailForRadius(it, it.radius * shadowTexelsPerMetre));
            (still ? picks : moving).push_back({i, detail});
            if (!still) movingTexels.add(casterTexels(it));
            // casterKey takes in each caster and stillKey only the still ones, so a moving mesh
            // alters the first and leaves the second as it was.
            appendCaster(casterKey, it, detail);
            if (still) appendCaster(stillKey, it, detail);
        }
        // This frame's places become the ones to compare with next time, and casters absent this
        // frame drop out.
        lastCasterPlaces.swap(casterPlaces);
        appendRuns(opaque, picks, stillCasterRuns, true);
        appendRuns(opaque, moving, movingCasterRuns, true);
    } else {
        // With the places forgotten, casters start counting from 0 when shadows come back on.
        lastCasterPlaces.clear();
    }
    for (size_t c = 0; c < cameras.size(); ++c) {
        const View v = viewOf(*cameras[c], W, H);
        const auto planes = frustumPlanes(v.proj * v.view);
        const float pixelsAtOne = v.vh * 0.5f * v.proj[1][1];
        const Vec3 eye = cameras[c]->object().position();
        picks.clear();
        for (size_t i = 0; i < opaque.size(); ++i)
            if (drawnBy(opaque[i], cameras[c]) && inside(planes, opaque[i]))
                picks.push_back({i, detailFor(opaque[i], eye, pixelsAtOne), glm::length(opaque[i].centre - eye)});
        // Near to far within each run as well (the runs' sort keeps this order).
        std::stable_sort(picks.begin(), picks.end(), [](const Pick& a, const Pick& b) { return a.distance < b.distance; });
        appendRuns(opaque, picks, cameraDraws[c].opaque);
        nearFirst(cameraDraws[c].opaque, eye);
        // Transparent meshes far to near, one at a time.
        std::vector<std::pair<float, size_t>> far;
        // Distances are negated so that an ascending sort puts the farthest first: 10 and 3 become
        // -10 and -3.
        for (size_t i = 0; i < transparent.size(); ++i)
            if (drawnBy(transparent[i], cameras[c]) && inside(planes, transparent[i]))
                far.push_back({-glm::length(transparent[i].centre - eye), i});
        std::stable_sort(far.begin(), far.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto [d, i] : far) {
            // Each mesh is a run of one, since grouping by mesh or texture would break the far to
            // near order that blending needs.
            instanceData.push_back(transparent[i].instance);
            cameraDraws[c].transparent.push_back({transparent[i].meshKey, transparent[i].roundKey,
                                                  detailFor(transparent[i], eye, pixelsAtOne),
                                                  transparent[i].texture, transparent[i].mr->lit,
                                                  instanceData.size() - 1, 1});
        }
    }
    // Allocating with no data first gives the buffer fresh storage, so the driver need not wait
    // for draws still reading the last frame's instances.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instanceData.size() * sizeof(Instance)),
                    instanceData.data());
}

}  // namespace fl::render
