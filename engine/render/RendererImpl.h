#pragma once
// Private to engine/render: the renderer's state and passes, spread by job:
//   Renderer.cpp     set-up, the frame's order, present and read-back
//   GpuCache.cpp     meshes, textures, glyph atlases, the off-screen frame
//   DrawLists.cpp    gathering, culling and instanced runs per pass
//   ShadowPass.cpp   the sun's shadow map
//   CameraPass.cpp   each camera's view
//   OverlayPass.cpp  screen images, texts and GUI labels
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/GL.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"
#include "engine/render/TextureImage.h"
#include "engine/ui/ScreenText.h"

namespace fl {
class Camera;
class Environment;
class Light;
class ParticleSystem;
class Runtime;
class SceneObject;
class ScreenImage;
class ScreenText;
class WorldText;
class Gui;
}  // namespace fl

namespace fl::render {

constexpr int kShadowSize = 1024;
// How much wider the shadow map's region is than the view it must cover.
constexpr float kShadowSlack = 1.1f;
// A caster joins the kept map of still ones once it has held its place this
// many frames: parts that pause between steps of a motion stay with the
// moving ones instead of redrawing the kept map every other frame.
constexpr int kCasterStillFrames = 10;

struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float emissionLit[4];
    float uvTransform[4];  // scale, then offset
    float occlusion[8];    // at the corners of the unit box, x fastest, then y, then z
};
static_assert(sizeof(Instance) == 45 * sizeof(float));

struct SpriteVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

// A run of sprite vertices with one texture and blend; a glyph atlas keeps
// its coverage in red, read by the shader as white with that alpha.
struct SpriteBatch {
    size_t first, count;
    GLuint tex;
    bool additive;
    bool coverage;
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

// Shader programs and textures (GpuCache.cpp).
GLuint compile(GLenum type, const std::string& src, std::string& error);
// Linked from the cache's binary when it has one, else compiled and kept there.
bool link(Program& prog, const char* vs, const char* fs, shaders::Dialect d, std::string& error,
          const char* fsDefines = "", ProgramCache* cache = nullptr);
// How texture levels are made: all at once in immutable storage where the
// context has it (GLES 3.0, GL 4.2 or ARB_texture_storage), else one by one.
enum class TextureUpload { Storage, LevelByLevel };
bool hasTextureStorage(shaders::Dialect d);
GLuint makeTexture(TextureUpload how, int w, int h, const uint8_t* rgba, bool mipmaps, bool nearest);
GLuint makeTexture(TextureUpload how, const TextureImage& image, bool nearest);
// Draws the texture over the whole viewport with a program linked from
// kPictureVertex/kPictureFragment; `topRowFirst` for images whose first row
// is their top (Renderer.cpp).
void drawPicture(Program& picture, GLuint vao, GLuint texture, bool topRowFirst);
// A depth texture for the sun's shadows with its framebuffer (ShadowPass.cpp).
bool makeShadowTarget(GLuint& fbo, GLuint& tex);

inline void copyMat(float* out, const Mat4& m) { std::memcpy(out, &m[0][0], 16 * sizeof(float)); }

// An outlined text is drawn once in each of these directions (times the
// outline's width) in the outline's colour, then in its own.
inline constexpr Vec2 kOutlineDirections[] = {{1, 0},     {-1, 0},     {0, 1},      {0, -1},
                                              {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};

struct Renderer::Impl {    shaders::Dialect dialect = shaders::Dialect::Desktop330;
    TextureUpload textureUpload = TextureUpload::LevelByLevel;
    Program mesh, unlit, shadow, sky, sprite, picture, smoothEdges, smoothEdgesOneToOne;
    Program meshPlain, unlitPlain;  // the same for meshes with no texture
    std::map<std::tuple<int, int, int>, GpuMesh> meshes;  // kind, roundness, detail
    GLuint instanceVbo = 0;
    GLuint spriteVao = 0, spriteVbo = 0;
    GLuint skyVao = 0, skyVbo = 0;
    GLuint pictureVao = 0;  // no attributes: the picture's corners come from the vertex index
    GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
    int frameW = 0, frameH = 0;
    // The 3D pass below full resolution (render scale under 1), copied up
    // into the frame before the screen images and texts are drawn over it.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneW = 0, sceneH = 0;
    GLuint shadowFbo = 0, shadowTex = 0;  // the map the camera passes read
    GLuint stillFbo = 0, stillTex = 0;    // only the casters that stand still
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
    // A run of instances of one mesh and texture, drawn with one call.
    struct Run {
        int meshKey, roundKey, detail;
        GLuint texture;
        bool lit;
        size_t first, count;  // in instanceData
    };
    struct CameraDraw {
        std::vector<Run> opaque;
        std::vector<Run> transparent;  // far to near, one instance each
    };
    // Shadow casters that stood still since the last frame, and the rest.
    std::vector<Run> stillCasterRuns, movingCasterRuns;
    struct CasterPlace {
        Mat4 model;
        int framesHeld = 0;
    };
    std::unordered_map<const MeshRenderer*, CasterPlace> casterPlaces, lastCasterPlaces;
    std::vector<CameraDraw> cameraDraws;  // parallel to cameras
    std::vector<Camera*> cameras;
    std::vector<MeshItem> opaque, transparent;
    std::vector<ParticleSystem*> particles;
    std::vector<std::string> texturesToLoad;  // met by this frame's gathering, not loaded yet
    std::map<std::string, TextureImage> readAhead;  // for the coming scene's first frame
    std::vector<std::pair<bool, int>> textStyles;  // bold, pixel size: this frame's texts
    std::vector<WorldText*> worldTexts;
    struct Overlay {
        float z;
        uint64_t order;  // kept objects first, then scene order: 64 bits on every build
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
    unsigned leftOut = 0;  // Renderer::Pass bits, for the bench only
    bool drawn(unsigned pass) const { return (leftOut & pass) == 0; }
    float shadowTexel = 1.0f / kShadowSize;
    float normalOffset = 0.05f;
    float shadowTexelsPerMetre = 0;  // the shadow map's texels along a metre
    struct Env {
        Vec3 skyTop, skyHorizon, ground;
        float ambient, fogStart, fogEnd, sunGlow;
    } env{};  // values in use (defaults when the scene has none)

    std::vector<Instance> instanceData;
    std::vector<SpriteVertex> sprites;
    std::vector<SpriteBatch> spriteBatches;

    struct Pick {
        size_t item;
        int detail;
        float distance = 0;  // from the camera (camera passes only)
    };

    struct View {
        int vx, vy, vw, vh;
        Mat4 proj, view;
    };

    // What a shadow map shows: the light's matrix and its casters' meshes
    // and transforms. A still scene keeps its map from the last frame; while
    // only some casters move, the still ones' map is copied and the moving
    // ones drawn over it.
    std::vector<float> casterKey, shownCasterKey;  // every caster, in scene order; what the map shows
    std::vector<float> stillKey, stillMapKey;      // the still casters; what the still map shows
    // Texels of the map the moving casters cover, this frame and the last:
    // only those are copied back from the still map before they are drawn.
    struct TexelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 past the end
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        void add(const TexelRect& o);
    } movingTexels, lastMovingTexels;
    Mat4 lastLightViewProj{0};
    struct ShadowRegion {
        Vec3 centre{0};
        float radius = 0;
        Vec3 travel{0};
    } shadowRegion;  // where the map was last placed

    // GpuCache.cpp
    GpuMesh& meshFor(int kind, int roundKey, int detail);
    void pointInstances(size_t first);
    GLuint texture(const std::string& name);
    // The texture when it is loaded; else 0, with the name added to `toLoad`.
    GLuint loadedTexture(const std::string& name, std::vector<std::string>& toLoad) const;
    void loadTextures(const std::vector<std::string>& names);
    // Atlases are white with the coverage in alpha and sampled like every
    // other texture, so that text, images and particles share one shader
    // variant (software GL compiles one per texture format and filter).
    GLuint atlasTexture(const FontAtlas& a);
    void ensureFrame(int w, int h);
    void ensureScene(int w, int h);
    // The 3D pass below full resolution drawn, filtered, over the whole target.
    void drawSceneUp(GLuint target, int W, int H, bool smooth);


    // DrawLists.cpp
    // A mesh carried by a camera's object (a first-person bow) belongs to
    // that camera's view: another camera (a follow camera) does not draw it.
    static const Camera* ownerCamera(const SceneObject& o);
    static bool drawnBy(const MeshItem& item, const Camera* cam);
    void gather(Runtime& r);
    void fillInstance(Instance& in, const MeshItem& it);
    static std::array<Vec4, 6> frustumPlanes(const Mat4& m);
    static bool inside(const std::array<Vec4, 6>& planes, const MeshItem& it);
    // Fewer segments for round things that cover few pixels; boxes and
    // planes have one shape.
    static int detailFor(const MeshItem& it, const Vec3& eye, float pixelsAtOne);
    static int detailForRadius(const MeshItem& it, float pixels);  // radius on the screen or map
    // Appends the picks' instances, grouped into runs of one mesh and texture
    // (of one mesh only for the shadow map: shapeOnly).
    void appendRuns(const std::vector<MeshItem>& items, std::vector<Pick>& picks, std::vector<Run>& out,
                    bool shapeOnly = false);
    void nearFirst(std::vector<Run>& runs, const Vec3& eye);
    static View viewOf(Camera& cam, int W, int H);
    // Culls and sorts for the shadow map and every camera, then uploads all
    // the instances at once.
    void buildDrawLists(Camera* shadowCamera, int W, int H);


    // ShadowPass.cpp
    void setupLight(Camera* shadowCamera, float aspect);
    // Brings the map up to date; the caster instances drawn (0: it held).
    int updateShadowMap();
    TexelRect casterTexels(const MeshItem& it) const;
    static void appendCaster(std::vector<float>& key, const MeshItem& it, int detail);
    void drawCasters(GLuint fbo, const std::vector<Run>& runs, bool clear);


    // CameraPass.cpp
    void drawRun(const Run& r);
    void meshUniforms(Program& p, const Mat4& viewProj, const Vec3& camPos);
    // Draws runs with the lit or unlit program as each needs.
    // `split`: a big pass goes to the rasterizer in pieces (CameraPass.cpp).
    void drawMeshRuns(const std::vector<Run>& runs, bool split);
    long runTriangles(const Run& r);
    void drawSky(const Mat4& proj, const Mat4& view);
    void drawCamera(Camera& cam, const CameraDraw& draw, int W, int H);
    // The first camera clears (or covers with sky) every pixel of the screen.
    bool coversScreen() const;


    // OverlayPass.cpp
    // Sprite quads (world texts, particles, screen images and texts) batched
    // by texture and blend, one draw call a batch.
    void clearSprites();
    void beginSprites(GLuint tex, bool additive = false, bool coverage = false);
    void beginText(const FontAtlas& atlas) { beginSprites(atlasTexture(atlas), false, true); }
    void closeSprites();
    void drawSprites(const Mat4& proj);
    void textQuads(const FontAtlas& atlas, const std::vector<std::string>& lines, float x, float topY,
                   TextAnchor anchor, float boxWidth, const Vec4& color);
    void drawOverlays(int W, int H, const Gui* gui);
    // The glyph atlases this frame's texts need, the missing ones built together.
    void prepareFonts(const Gui* gui);
};

}  // namespace fl::render
