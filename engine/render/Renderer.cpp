#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Lighting.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/StbLibs.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Gui.h"
#include "engine/ui/ScreenImage.h"
#include "engine/ui/ScreenText.h"

namespace fl::render {

namespace {

constexpr int kShadowSize = 1024;

struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float emissionLit[4];
    float uvScale[2];
};
static_assert(sizeof(Instance) == 35 * sizeof(float));

struct SpriteVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
};

struct Program {
    GLuint id = 0;
    std::map<std::string, GLint> uniforms;
    GLint loc(const char* name) {
        auto it = uniforms.find(name);
        if (it != uniforms.end()) return it->second;
        const GLint l = glGetUniformLocation(id, name);
        uniforms[name] = l;
        return l;
    }
    void mat4(const char* n, const Mat4& m) { glUniformMatrix4fv(loc(n), 1, GL_FALSE, &m[0][0]); }
    void vec3(const char* n, const Vec3& v) { glUniform3f(loc(n), v.x, v.y, v.z); }
    void vec2(const char* n, float a, float b) { glUniform2f(loc(n), a, b); }
    void f(const char* n, float v) { glUniform1f(loc(n), v); }
    void i(const char* n, int v) { glUniform1i(loc(n), v); }
};

GLuint compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

bool link(Program& prog, const char* vs, const char* fs, shaders::Dialect d, std::string& error) {
    GLuint v = compile(GL_VERTEX_SHADER, shaders::withVersion(vs, d), error);
    if (!v) return false;
    GLuint f = compile(GL_FRAGMENT_SHADER, shaders::withVersion(fs, d), error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    prog.id = glCreateProgram();
    glAttachShader(prog.id, v);
    glAttachShader(prog.id, f);
    glLinkProgram(prog.id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(prog.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetProgramInfoLog(prog.id, sizeof buf, nullptr, buf);
        error = std::string("link: ") + buf;
        return false;
    }
    return true;
}

GLuint makeTexture(int w, int h, const uint8_t* rgba, bool mipmaps, bool nearest) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    nearest ? GL_NEAREST : mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

void copyMat(float* out, const Mat4& m) { std::memcpy(out, &m[0][0], 16 * sizeof(float)); }

struct Frustum {
    Vec3 position, forward, right, up;
};

}  // namespace

struct Renderer::Impl {
    shaders::Dialect dialect = shaders::Dialect::Desktop330;
    Program mesh, shadow, sky, sprite;
    std::map<std::tuple<int, int, int>, GpuMesh> meshes;  // kind, roundness, detail
    GLuint instanceVbo = 0;
    GLuint spriteVao = 0, spriteVbo = 0;
    GLuint skyVao = 0, skyVbo = 0;
    GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
    int frameW = 0, frameH = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    GLuint white = 0, checker = 0, dot = 0;
    std::map<std::string, GLuint> textures;
    std::map<const FontAtlas*, std::pair<GLuint, uint64_t>> atlasTextures;
    FontCache fonts;
    std::set<std::string>* missing = nullptr;
    RenderStats* stats = nullptr;
    Runtime* rt = nullptr;

    // Gathered each frame.
    struct MeshItem {
        MeshRenderer* mr;
        Mat4 model;
        int meshKey;
        int roundKey;
        GLuint texture;
        Vec3 centre{0};
        float radius = 0;  // bounding sphere
        Instance instance{};
        const Camera* owner = nullptr;  // the camera it rides on, if any
    };

    // A mesh carried by a camera's object (a first-person bow) belongs to
    // that camera's view: another camera (a follow camera) does not draw it.
    static const Camera* ownerCamera(const SceneObject& o) {
        for (const SceneObject* p = &o; p; p = p->parent())
            if (const Camera* cam = p->getComponent<Camera>()) return cam;
        return nullptr;
    }
    static bool drawnBy(const MeshItem& item, const Camera* cam) { return !item.owner || item.owner == cam; }
    // A run of instances of one mesh and texture, drawn with one call.
    struct Run {
        int meshKey, roundKey, detail;
        GLuint texture;
        size_t first, count;  // in instanceData
    };
    struct CameraDraw {
        std::vector<Run> opaque;
        std::vector<Run> transparent;  // far to near, one instance each
    };
    std::vector<Run> shadowRuns;
    std::vector<CameraDraw> cameraDraws;  // parallel to cameras
    std::vector<Camera*> cameras;
    std::vector<MeshItem> opaque, transparent;
    std::vector<ParticleSystem*> particles;
    std::vector<WorldText*> worldTexts;
    struct Overlay {
        float z;
        size_t order;
        ScreenImage* image;
        ScreenText* text;
    };
    std::vector<Overlay> overlays;
    Light* light = nullptr;
    Environment* environment = nullptr;

    // Light of the frame.
    Vec3 sunDir{0, 1, 0};  // towards the sun
    Vec3 sunColor{1, 1, 1};
    Mat4 lightViewProj{1};
    bool shadowsOn = false;
    float shadowTexel = 1.0f / kShadowSize;
    float normalOffset = 0.05f;
    struct Env {
        Vec3 skyTop, skyHorizon, ground;
        float ambient, fogStart, fogEnd, sunGlow;
    } env{};  // values in use (defaults when the scene has none)

    std::vector<Instance> instanceData;
    std::vector<SpriteVertex> sprites;

    GpuMesh& meshFor(int kind, int roundKey, int detail) {
        auto& m = meshes[{kind, roundKey, detail}];
        if (m.vao) return m;
        const MeshData data =
            makePrimitive(static_cast<PrimitiveKind>(kind), static_cast<float>(roundKey) / 100.0f, detail);
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, normal));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, uv));
        for (GLuint l = 3; l <= 12; ++l) {
            glEnableVertexAttribArray(l);
            glVertexAttribDivisor(l, 1);
        }
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        glBindVertexArray(0);
        return m;
    }

    void pointInstances(size_t first) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const size_t base = first * sizeof(Instance);
        auto at = [base](size_t floats) { return reinterpret_cast<void*>(base + floats * sizeof(float)); };
        const GLsizei stride = sizeof(Instance);
        for (GLuint c = 0; c < 4; ++c) glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, at(c * 4));
        for (GLuint c = 0; c < 3; ++c) glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride, at(16 + c * 3));
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(25));
        glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(29));
        glVertexAttribPointer(12, 2, GL_FLOAT, GL_FALSE, stride, at(33));
    }

    GLuint texture(const std::string& name) {
        if (name.empty()) return white;
        auto it = textures.find(name);
        if (it != textures.end()) return it->second;
        GLuint t = 0;
        if (auto path = rt->content().find("textures", name, ".png")) {
            int w = 0, h = 0, n = 0;
            if (uint8_t* px = stbi_load(path->string().c_str(), &w, &h, &n, 4)) {
                t = makeTexture(w, h, px, true, false);
                stbi_image_free(px);
            }
        }
        if (!t) {
            log::warn("texture \"", name, "\" not found; drawing a checkerboard");
            missing->insert(name);
            t = checker;
        }
        textures[name] = t;
        return t;
    }

    // Atlases are white with the coverage in alpha and sampled like every
    // other texture, so that text, images and particles share one shader
    // variant (software GL compiles one per texture format and filter).
    GLuint atlasTexture(const FontAtlas& a) {
        auto& slot = atlasTextures[&a];
        if (slot.first && slot.second == a.version()) return slot.first;
        std::vector<uint8_t> rgba(a.pixels().size() * 4, 255);
        for (size_t i = 0; i < a.pixels().size(); ++i) rgba[i * 4 + 3] = a.pixels()[i];
        if (slot.first) glDeleteTextures(1, &slot.first);
        slot.first = makeTexture(a.width(), a.height(), rgba.data(), true, false);
        slot.second = a.version();
        return slot.first;
    }

    void ensureFrame(int w, int h) {
        if (frameFbo && frameW == w && frameH == h) return;
        if (!frameFbo) {
            glGenFramebuffers(1, &frameFbo);
            glGenRenderbuffers(1, &frameColor);
            glGenRenderbuffers(1, &frameDepth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, frameColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, frameDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frameDepth);
        frameW = w;
        frameH = h;
    }

    // ---- gathering ----------------------------------------------------------

    void gather(Runtime& r) {
        cameras.clear();
        opaque.clear();
        transparent.clear();
        particles.clear();
        worldTexts.clear();
        overlays.clear();
        light = nullptr;
        environment = nullptr;
        size_t order = 0;
        auto visit = [&](SceneObject& o) {
            if (!o.activeInHierarchy() || o.destroyPending()) return;
            for (auto& cp : o.components()) {
                Component* c = cp.get();
                if (!c->enabled()) continue;
                if (auto* m = dynamic_cast<MeshRenderer*>(c)) {
                    PrimitiveKind k = PrimitiveKind::Box;
                    parsePrimitive(m->mesh, k);
                    const int roundKey =
                        k == PrimitiveKind::RoundedBox
                            ? static_cast<int>(std::lround(std::clamp(m->roundness, 0.01f, 0.5f) * 100))
                            : 0;
                    MeshItem item{m, o.localToWorld(), static_cast<int>(k), roundKey, texture(m->texture)};
                    item.owner = ownerCamera(o);
                    // The primitive fits the unit cube (the capsule is two tall):
                    // the sphere around the transformed cube holds it.
                    const float hy = k == PrimitiveKind::Capsule ? 2.0f : 1.0f;
                    item.centre = Vec3(item.model[3]);
                    item.radius = 0.5f * std::sqrt(glm::dot(Vec3(item.model[0]), Vec3(item.model[0])) +
                                                   hy * hy * glm::dot(Vec3(item.model[1]), Vec3(item.model[1])) +
                                                   glm::dot(Vec3(item.model[2]), Vec3(item.model[2])));
                    fillInstance(item.instance, item);
                    (m->transparent ? transparent : opaque).push_back(item);
                } else if (auto* cam = dynamic_cast<Camera*>(c)) {
                    cameras.push_back(cam);
                } else if (auto* im = dynamic_cast<ScreenImage*>(c)) {
                    overlays.push_back({im->position.z, order++, im, nullptr});
                } else if (auto* st = dynamic_cast<ScreenText*>(c)) {
                    overlays.push_back({st->position.z, order++, nullptr, st});
                } else if (auto* wt = dynamic_cast<WorldText*>(c)) {
                    worldTexts.push_back(wt);
                } else if (auto* ps = dynamic_cast<ParticleSystem*>(c)) {
                    if (!ps->particles().empty()) particles.push_back(ps);
                } else if (auto* l = dynamic_cast<Light*>(c)) {
                    if (!light) light = l;
                } else if (auto* e = dynamic_cast<Environment*>(c)) {
                    if (!environment) environment = e;
                }
            }
        };
        if (r.scene()) r.scene()->forEachObject(visit);
        r.persistentScene().forEachObject(visit);
        std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
        std::stable_sort(overlays.begin(), overlays.end(), [](const Overlay& a, const Overlay& b) {
            return a.z != b.z ? a.z < b.z : a.order < b.order;
        });
    }

    void fillInstance(Instance& in, const MeshItem& it) {
        copyMat(in.model, it.model);
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(it.model)));
        std::memcpy(in.normal, &n[0][0], 9 * sizeof(float));
        const Vec4& c = it.mr->color;
        in.color[0] = c.x, in.color[1] = c.y, in.color[2] = c.z, in.color[3] = c.w;
        in.emissionLit[0] = it.mr->emission.x, in.emissionLit[1] = it.mr->emission.y;
        in.emissionLit[2] = it.mr->emission.z, in.emissionLit[3] = it.mr->lit ? 1.0f : 0.0f;
        in.uvScale[0] = it.mr->textureScale.x, in.uvScale[1] = it.mr->textureScale.y;
    }

    // ---- light and shadows ----------------------------------------------------

    void setupLight(Camera* shadowCamera, float aspect) {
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

    // ---- what each pass draws --------------------------------------------------

    struct Pick {
        size_t item;
        int detail;
    };

    static std::array<Vec4, 6> frustumPlanes(const Mat4& m) {
        auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        std::array<Vec4, 6> p{row(3) + row(0), row(3) - row(0), row(3) + row(1),
                              row(3) - row(1), row(3) + row(2), row(3) - row(2)};
        for (Vec4& q : p) q /= glm::length(Vec3(q));
        return p;
    }
    static bool inside(const std::array<Vec4, 6>& planes, const MeshItem& it) {
        for (const Vec4& q : planes)
            if (glm::dot(Vec3(q), it.centre) + q.w < -it.radius) return false;
        return true;
    }
    // Fewer segments for round things that cover few pixels; boxes and
    // planes have one shape.
    static int detailFor(const MeshItem& it, const Vec3& eye, float pixelsAtOne) {
        const auto k = static_cast<PrimitiveKind>(it.meshKey);
        if (k == PrimitiveKind::Box || k == PrimitiveKind::Plane) return 0;
        const float d = std::max(glm::length(it.centre - eye) - it.radius, 0.01f);
        const float px = it.radius * pixelsAtOne / d;  // radius on the screen
        return px > 60 ? 0 : px > 18 ? 1 : 2;
    }

    // Appends the picks' instances, grouped into runs of one mesh and texture.
    void appendRuns(const std::vector<MeshItem>& items, std::vector<Pick>& picks, std::vector<Run>& out) {
        std::stable_sort(picks.begin(), picks.end(), [&](const Pick& a, const Pick& b) {
            const MeshItem &x = items[a.item], &y = items[b.item];
            return std::tie(x.meshKey, x.roundKey, a.detail, x.texture) <
                   std::tie(y.meshKey, y.roundKey, b.detail, y.texture);
        });
        for (const Pick& p : picks) {
            const MeshItem& it = items[p.item];
            instanceData.push_back(it.instance);
            Run* last = out.empty() ? nullptr : &out.back();
            if (last && last->meshKey == it.meshKey && last->roundKey == it.roundKey && last->detail == p.detail &&
                last->texture == it.texture && last->first + last->count == instanceData.size() - 1)
                ++last->count;
            else
                out.push_back({it.meshKey, it.roundKey, p.detail, it.texture, instanceData.size() - 1, 1});
        }
    }

    struct View {
        int vx, vy, vw, vh;
        Mat4 proj, view;
    };
    static View viewOf(Camera& cam, int W, int H) {
        View v;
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
    void buildDrawLists(Camera* shadowCamera, int W, int H) {
        instanceData.clear();
        shadowRuns.clear();
        cameraDraws.assign(cameras.size(), {});
        std::vector<Pick> picks;
        if (shadowsOn) {
            const auto planes = frustumPlanes(lightViewProj);
            const View sv = viewOf(*shadowCamera, W, H);
            const float pixelsAtOne = sv.vh * 0.5f * sv.proj[1][1];
            const Vec3 eye = shadowCamera->object().position();
            for (size_t i = 0; i < opaque.size(); ++i)
                if (opaque[i].mr->castShadows && inside(planes, opaque[i]))
                    picks.push_back({i, std::min(detailFor(opaque[i], eye, pixelsAtOne) + 1, kDetailLevels - 1)});
            appendRuns(opaque, picks, shadowRuns);
        }
        for (size_t c = 0; c < cameras.size(); ++c) {
            const View v = viewOf(*cameras[c], W, H);
            const auto planes = frustumPlanes(v.proj * v.view);
            const float pixelsAtOne = v.vh * 0.5f * v.proj[1][1];
            const Vec3 eye = cameras[c]->object().position();
            picks.clear();
            for (size_t i = 0; i < opaque.size(); ++i)
                if (drawnBy(opaque[i], cameras[c]) && inside(planes, opaque[i]))
                    picks.push_back({i, detailFor(opaque[i], eye, pixelsAtOne)});
            appendRuns(opaque, picks, cameraDraws[c].opaque);
            // Transparent meshes far to near, one at a time.
            std::vector<std::pair<float, size_t>> far;
            for (size_t i = 0; i < transparent.size(); ++i)
                if (drawnBy(transparent[i], cameras[c]) && inside(planes, transparent[i]))
                    far.push_back({-glm::length(transparent[i].centre - eye), i});
            std::stable_sort(far.begin(), far.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (auto [d, i] : far) {
                instanceData.push_back(transparent[i].instance);
                cameraDraws[c].transparent.push_back({transparent[i].meshKey, transparent[i].roundKey,
                                                      detailFor(transparent[i], eye, pixelsAtOne),
                                                      transparent[i].texture, instanceData.size() - 1, 1});
            }
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(Instance)), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instanceData.size() * sizeof(Instance)),
                        instanceData.data());
    }

    void drawRun(const Run& r) {
        GpuMesh& m = meshFor(r.meshKey, r.roundKey, r.detail);
        glBindVertexArray(m.vao);
        pointInstances(r.first);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(r.count));
        ++stats->drawCalls;
        stats->instancesDrawn += static_cast<int>(r.count);
    }

    // What the shadow map shows: the light's matrix and every caster's
    // mesh and transform. A still scene keeps its map from the last frame.
    std::vector<float> shadowKey, lastShadowKey;

    bool shadowMapCurrent() {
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

    void shadowPass() {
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

    // ---- cameras ------------------------------------------------------------------

    void meshUniforms(const Mat4& viewProj, const Vec3& camPos) {
        glUseProgram(mesh.id);
        mesh.mat4("uViewProj", viewProj);
        mesh.mat4("uLightViewProj", lightViewProj);
        mesh.f("uNormalOffset", normalOffset);
        mesh.i("uTexture", 0);
        mesh.i("uShadowMap", 1);
        mesh.f("uShadowOn", shadowsOn ? 1.0f : 0.0f);
        mesh.f("uShadowTexel", shadowTexel);
        mesh.f("uShadowSoftness", light ? light->shadowSoftness : 1.5f);
        mesh.vec3("uSunDir", sunDir);
        mesh.vec3("uSunColor", sunColor);
        mesh.vec3("uSkyTop", env.skyTop);
        mesh.vec3("uSkyHorizon", env.skyHorizon);
        mesh.vec3("uGround", env.ground);
        mesh.f("uAmbient", env.ambient);
        mesh.vec2("uFog", env.fogStart, env.fogEnd);
        mesh.vec3("uCameraPos", camPos);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glActiveTexture(GL_TEXTURE0);
    }

    void drawSky(const Mat4& proj, const Mat4& view) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glUseProgram(sky.id);
        Mat4 rotOnly = view;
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

    void drawCamera(Camera& cam, const CameraDraw& draw, int W, int H) {
        const View v = viewOf(cam, W, H);
        const int vx = v.vx, vy = v.vy, vw = v.vw, vh = v.vh;
        glViewport(vx, vy, vw, vh);
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
        glDepthMask(GL_TRUE);
        const Mat4 &proj = v.proj, &view = v.view;
        const Mat4 viewProj = proj * view;
        if (cam.clear == "color") {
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
        meshUniforms(viewProj, camPos);
        for (const Run& r : draw.opaque) {
            glBindTexture(GL_TEXTURE_2D, r.texture);
            drawRun(r);
        }

        if (cam.clear != "color" && cam.clear != "depth") drawSky(proj, view);

        // Transparent meshes, far to near.
        if (!draw.transparent.empty()) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            // The sky pass switched programs and turned culling off.
            glUseProgram(mesh.id);
            glEnable(GL_CULL_FACE);
            for (const Run& r : draw.transparent) {
                glBindTexture(GL_TEXTURE_2D, r.texture);
                drawRun(r);
            }
        }

        // World texts and particles: camera-facing quads.
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        const Vec3 right = cam.object().right(), up = cam.object().up();
        sprites.clear();
        struct Batch {
            size_t first, count;
            GLuint tex;
            bool additive;
        };
        std::vector<Batch> batches;
        auto quad = [&](const Vec3& c00, const Vec3& c10, const Vec3& c11, const Vec3& c01, float u0, float v0, float u1,
                        float v1, const Vec4& col) {
            const SpriteVertex a{c00.x, c00.y, c00.z, u0, v1, col.x, col.y, col.z, col.w};
            const SpriteVertex b{c10.x, c10.y, c10.z, u1, v1, col.x, col.y, col.z, col.w};
            const SpriteVertex c{c11.x, c11.y, c11.z, u1, v0, col.x, col.y, col.z, col.w};
            const SpriteVertex e{c01.x, c01.y, c01.z, u0, v0, col.x, col.y, col.z, col.w};
            sprites.insert(sprites.end(), {a, b, c, a, c, e});
        };
        auto begin = [&](GLuint tex, bool additive) {
            if (batches.empty() || batches.back().tex != tex || batches.back().additive != additive)
                batches.push_back({sprites.size(), 0, tex, additive});
        };
        auto close = [&] {
            if (!batches.empty()) batches.back().count = sprites.size() - batches.back().first;
        };
        std::vector<GlyphQuad> glyphs;
        for (WorldText* wt : worldTexts) {
            if (wt->text.empty()) continue;
            const FontAtlas* atlas = fonts.atlas(wt->bold, wt->fontSize);
            if (!atlas) continue;
            const Vec3 origin = wt->object().position();
            const float s = wt->characterSize / static_cast<float>(atlas->pixelSize()) * 10.0f *
                            std::abs(wt->object().lossyScale().x);
            glyphs.clear();
            const int lines = atlas->lineCount(wt->text);
            const float blockH = atlas->ascent() + atlas->descent() + (lines - 1) * atlas->lineHeight();
            float baseline = blockH / 2 - atlas->ascent();
            size_t start = 0;
            while (start <= wt->text.size()) {
                size_t end = wt->text.find('\n', start);
                if (end == std::string::npos) end = wt->text.size();
                const std::string_view line = std::string_view(wt->text).substr(start, end - start);
                const float w = atlas->measure(line);
                const float x0 = wt->anchor == "left" ? 0 : wt->anchor == "right" ? -w : -w / 2;
                atlas->layoutLine(line, x0, baseline, glyphs);
                baseline -= atlas->lineHeight();
                start = end + 1;
            }
            begin(atlasTexture(*atlas), false);
            for (const GlyphQuad& g : glyphs) {
                auto at = [&](float x, float y) { return origin + right * (x * s) + up * (y * s); };
                quad(at(g.x0, g.y0), at(g.x1, g.y0), at(g.x1, g.y1), at(g.x0, g.y1), g.u0, g.v0, g.u1, g.v1,
                     wt->color);
            }
            close();
        }
        std::vector<ParticleSystem*> ps = particles;
        std::stable_sort(ps.begin(), ps.end(), [&](ParticleSystem* a, ParticleSystem* b) {
            return glm::length(a->object().position() - camPos) > glm::length(b->object().position() - camPos);
        });
        for (ParticleSystem* p : ps) {
            begin(p->texture.empty() ? dot : texture(p->texture), p->additive);
            for (const Particle& q : p->particles()) {
                const float h = p->sizeOf(q) * 0.5f;
                const Vec3 rr = right * h, uu = up * h;
                quad(q.position - rr - uu, q.position + rr - uu, q.position + rr + uu, q.position - rr + uu, 0, 0, 1, 1,
                     p->colorOf(q));
            }
            close();
        }
        drawSprites(viewProj, batches.size(), [&](size_t i) {
            const Batch& b = batches[i];
            return std::tuple(b.first, b.count, b.tex, b.additive);
        });
        glDepthMask(GL_TRUE);
        glDisable(GL_SCISSOR_TEST);
        ++stats->cameras;
    }

    template <class BatchAt>
    void drawSprites(const Mat4& proj, size_t batchCount, BatchAt batchAt) {
        if (sprites.empty() || batchCount == 0) return;
        glUseProgram(sprite.id);
        sprite.mat4("uProjection", proj);
        sprite.i("uTexture", 0);
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprites.size() * sizeof(SpriteVertex)), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sprites.size() * sizeof(SpriteVertex)),
                        sprites.data());
        glActiveTexture(GL_TEXTURE0);
        for (size_t i = 0; i < batchCount; ++i) {
            auto [first, count, tex, additive] = batchAt(i);
            if (!count) continue;
            if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glBindTexture(GL_TEXTURE_2D, tex);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
            ++stats->drawCalls;
        }
    }

    // ---- overlays ----------------------------------------------------------------

    void textQuads(const FontAtlas& atlas, const std::vector<std::string>& lines, float x, float topY,
                   TextAnchor anchor, float boxWidth, const Vec4& color) {
        std::vector<GlyphQuad> glyphs;
        float baseline = topY - atlas.ascent();
        for (const std::string& line : lines) {
            const float w = atlas.measure(line);
            float x0 = x;
            if (anchor == TextAnchor::Center) x0 = x + (boxWidth - w) / 2;
            else if (anchor == TextAnchor::Right) x0 = x + boxWidth - w;
            glyphs.clear();
            atlas.layoutLine(line, std::round(x0), std::round(baseline), glyphs);
            for (const GlyphQuad& g : glyphs) {
                const SpriteVertex a{g.x0, g.y0, 0, g.u0, g.v1, color.x, color.y, color.z, color.w};
                const SpriteVertex b{g.x1, g.y0, 0, g.u1, g.v1, color.x, color.y, color.z, color.w};
                const SpriteVertex c{g.x1, g.y1, 0, g.u1, g.v0, color.x, color.y, color.z, color.w};
                const SpriteVertex d{g.x0, g.y1, 0, g.u0, g.v0, color.x, color.y, color.z, color.w};
                sprites.insert(sprites.end(), {a, b, c, a, c, d});
            }
            baseline -= atlas.lineHeight();
        }
    }

    void drawOverlays(int W, int H, const Gui* gui) {
        glViewport(0, 0, W, H);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        sprites.clear();
        struct Batch {
            size_t first, count;
            GLuint tex;
        };
        std::vector<Batch> batches;
        auto begin = [&](GLuint tex) {
            if (batches.empty() || batches.back().tex != tex) batches.push_back({sprites.size(), 0, tex});
        };
        auto close = [&] { batches.back().count = sprites.size() - batches.back().first; };
        for (const Overlay& o : overlays) {
            if (o.image) {
                ScreenImage& im = *o.image;
                const Rect r = im.drawnRect(W, H);
                if (r.width == 0 || r.height == 0) continue;
                // 2 x tint: mid-grey (0.5) leaves the texture as drawn.
                const Vec4 c = im.color * 2.0f;
                begin(texture(im.texture));
                const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
                const SpriteVertex a{x0, y0, 0, 0, 1, c.x, c.y, c.z, c.w};
                const SpriteVertex b{x1, y0, 0, 1, 1, c.x, c.y, c.z, c.w};
                const SpriteVertex cc{x1, y1, 0, 1, 0, c.x, c.y, c.z, c.w};
                const SpriteVertex d{x0, y1, 0, 0, 0, c.x, c.y, c.z, c.w};
                sprites.insert(sprites.end(), {a, b, cc, a, cc, d});
                close();
            } else {
                ScreenText& t = *o.text;
                if (t.text.empty()) continue;
                const FontAtlas* atlas = fonts.atlas(t.bold, t.fontSize);
                if (!atlas) continue;
                std::vector<std::string> lines;
                size_t start = 0;
                while (start <= t.text.size()) {
                    size_t end = t.text.find('\n', start);
                    if (end == std::string::npos) end = t.text.size();
                    lines.push_back(t.text.substr(start, end - start));
                    start = end + 1;
                }
                // The position is the vertical middle of the text block and
                // its left, centre or right end, as the anchor says.
                const float px = t.position.x * W + t.pixelOffset.x, py = t.position.y * H + t.pixelOffset.y;
                const float blockH = atlas->ascent() + atlas->descent() + (lines.size() - 1) * atlas->lineHeight();
                const TextAnchor anchor = t.anchorKind();
                begin(atlasTexture(*atlas));
                textQuads(*atlas, lines, px, py + blockH / 2, anchor, 0, t.color);
                close();
            }
        }
        if (gui)
            for (const GuiLabel& l : gui->labels()) {
                if (l.text.empty()) continue;
                const FontAtlas* atlas = fonts.atlas(l.style.bold, l.style.fontSize);
                if (!atlas) continue;
                std::vector<std::string> lines = l.style.wordWrap && l.rect.width > 0
                                                     ? atlas->wrap(l.text, l.rect.width)
                                                     : atlas->wrap(l.text, 1e9f);
                const GuiAnchor al = l.style.alignment;
                const TextAnchor anchor = column(al) == 0   ? TextAnchor::Left
                                          : column(al) == 1 ? TextAnchor::Center
                                                            : TextAnchor::Right;
                const float blockH = atlas->ascent() + atlas->descent() + (lines.size() - 1) * atlas->lineHeight();
                const float top = static_cast<float>(H) - l.rect.y;  // rect's top edge, y up
                float textTop = top;
                if (row(al) == 1) textTop = top - (l.rect.height - blockH) / 2;
                else if (row(al) == 2) textTop = top - l.rect.height + blockH;
                const Vec4 c = l.style.textColor * l.color;
                begin(atlasTexture(*atlas));
                textQuads(*atlas, lines, l.rect.x, textTop, anchor, l.rect.width, c);
                close();
            }
        const Mat4 proj = glm::orthoRH_NO(0.0f, static_cast<float>(W), 0.0f, static_cast<float>(H), -1.0f, 1.0f);
        drawSprites(proj, batches.size(), [&](size_t i) {
            const Batch& b = batches[i];
            return std::tuple(b.first, b.count, b.tex, false);
        });
        glDepthMask(GL_TRUE);
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    impl_->missing = &missing_;
    impl_->stats = &stats_;
}

Renderer::~Renderer() {
    Impl& m = *impl_;
    for (auto& [k, g] : m.meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
    }
    std::set<GLuint> texs{m.white, m.checker, m.dot, m.shadowTex};
    for (auto& [n, t] : m.textures) texs.insert(t);
    for (auto& [a, t] : m.atlasTextures) texs.insert(t.first);
    for (GLuint t : texs)
        if (t) glDeleteTextures(1, &t);
    GLuint bufs[] = {m.instanceVbo, m.spriteVbo, m.skyVbo};
    glDeleteBuffers(3, bufs);
    GLuint vaos[] = {m.spriteVao, m.skyVao};
    glDeleteVertexArrays(2, vaos);
    if (m.frameFbo) glDeleteFramebuffers(1, &m.frameFbo);
    if (m.shadowFbo) glDeleteFramebuffers(1, &m.shadowFbo);
    GLuint rbs[] = {m.frameColor, m.frameDepth};
    glDeleteRenderbuffers(2, rbs);
    for (GLuint p : {m.mesh.id, m.shadow.id, m.sky.id, m.sprite.id})
        if (p) glDeleteProgram(p);
}

bool Renderer::init(std::string& error, shaders::Dialect dialect) {
    Impl& m = *impl_;
    m.dialect = dialect;
    using namespace shaders;
    if (!link(m.mesh, kMeshVertex, kMeshFragment, dialect, error) ||
        !link(m.shadow, kShadowVertex, kShadowFragment, dialect, error) ||
        !link(m.sky, kSkyVertex, kSkyFragment, dialect, error) ||
        !link(m.sprite, kSpriteVertex, kSpriteFragment, dialect, error))
        return false;

    glGenBuffers(1, &m.instanceVbo);
    glGenVertexArrays(1, &m.spriteVao);
    glBindVertexArray(m.spriteVao);
    glGenBuffers(1, &m.spriteVbo);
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
    const float tri[] = {-1, -1, 3, -1, -1, 3};
    glBufferData(GL_ARRAY_BUFFER, sizeof tri, tri, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);

    const uint8_t whitePx[4] = {255, 255, 255, 255};
    m.white = makeTexture(1, 1, whitePx, true, false);  // sampled like the scenery's
    // Missing textures: loud magenta and near-black squares of 8 texels.
    std::vector<uint8_t> ck(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool on = ((x / 8) + (y / 8)) % 2 == 0;
            uint8_t* p = &ck[(y * 64 + x) * 4];
            p[0] = on ? 255 : 20, p[1] = on ? 0 : 20, p[2] = on ? 255 : 20, p[3] = 255;
        }
    m.checker = makeTexture(64, 64, ck.data(), false, true);
    // The particles' default sprite: a soft round dot.
    std::vector<uint8_t> dot(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float dx = (x + 0.5f) / 16 - 1, dy = (y + 0.5f) / 16 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            uint8_t* p = &dot[(y * 32 + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(std::pow(a, 0.7f) * 255));
        }
    m.dot = makeTexture(32, 32, dot.data(), true, false);

    glGenTextures(1, &m.shadowTex);
    glBindTexture(GL_TEXTURE_2D, m.shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.shadowTex, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }
    m.fonts.load();
    return true;
}

void Renderer::render(Runtime& rt) {
    Impl& m = *impl_;
    m.rt = &rt;
    stats_ = {};
    const int W = rt.screenWidth(), H = rt.screenHeight();
    m.ensureFrame(W, H);
    m.gather(rt);
    stats_.meshes = static_cast<int>(m.opaque.size() + m.transparent.size());

    Camera* shadowCam = Camera::main(rt);
    if (!shadowCam && !m.cameras.empty()) shadowCam = m.cameras.front();
    float aspect = static_cast<float>(W) / H;
    if (shadowCam)
        aspect = (shadowCam->viewport.width * W) / std::max(1.0f, shadowCam->viewport.height * H);
    m.setupLight(shadowCam, aspect);
    m.buildDrawLists(shadowCam, W, H);
    if (m.shadowsOn && !m.shadowMapCurrent()) {
        m.shadowPass();
        stats_.shadowMapDrawn = true;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, m.frameFbo);
    glViewport(0, 0, W, H);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.08f, 0.08f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (size_t c = 0; c < m.cameras.size(); ++c) m.drawCamera(*m.cameras[c], m.cameraDraws[c], W, H);
    const GuiLayer* gui = rt.subsystem<GuiLayer>();
    m.drawOverlays(W, H, gui ? &gui->gui() : nullptr);
    glBindVertexArray(0);
}

void Renderer::present(int dw, int dh) {
    Impl& m = *impl_;
    if (!m.frameFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.frameFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, m.frameW, m.frameH, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT,
                      m.frameW == dw && m.frameH == dh ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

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
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &up[static_cast<size_t>(height - 1 - y) * row], row);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool Renderer::writeScreenshot(const std::string& path) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    return readPixels(px, w, h) && writePng(path, px, w, h);
}

bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    if (rgba.size() < static_cast<size_t>(width) * height * 4) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace fl::render
