// The GPU cache: meshes by kind and detail, textures by name, glyph atlases
// and the off-screen frame.
#include "engine/render/RendererImpl.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Mipmaps.h"
#include "engine/render/Primitives.h"
#include "engine/render/TextureImage.h"

namespace fl::render {

// Turns shader sources, pixel data, primitive shapes and glyph atlases into GL objects, and keeps
// the meshes and textures in maps so that a later request finds the finished object. A program
// goes through link(), which calls compile() for its stages unless the ProgramCache supplies the
// linked result. Textures by name are made at once by texture(), or noted by loadedTexture() and
// made together by loadTextures(). The functions work on the current context's bindings, and
// several leave what they last bound in place.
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

// Fills prog.id with a linked program, from the cache when it can and from source otherwise. The
// version line and the defines go in first, because the finished strings are what load() and
// store() are given: another dialect or define is then another pair of strings.
bool link(Program& prog, const char* vs, const char* fs, shaders::Dialect d, std::string& error,
          const char* fsDefines, ProgramCache* cache) {
    const std::string vertex = shaders::withVersion(vs, d), fragment = shaders::withVersion(fs, d, fsDefines);
    prog.id = glCreateProgram();
    if (cache && cache->load(prog.id, vertex, fragment)) return true;
    GLuint v = compile(GL_VERTEX_SHADER, vertex, error);
    // The fragment stage is tried only once the vertex stage has compiled, so error holds the
    // message of the first stage that failed and f == 0 covers both failures.
    GLuint f = v ? compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (!f) {
        if (v) glDeleteShader(v);
        glDeleteProgram(prog.id);
        prog.id = 0;
        return false;
    }
    glAttachShader(prog.id, v);
    glAttachShader(prog.id, f);
    // The hint counts from the next link on, so it has to be set before glLinkProgram.
    if (cache && cache->enabled()) glProgramParameteri(prog.id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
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
    if (cache) cache->store(prog.id, vertex, fragment);
    return true;
}

// Whether glTexStorage2D may be called. It is core in OpenGL ES 3.0 and in desktop GL from 4.2,
// and older desktop contexts may offer it as an extension: 4.2 returns at once, 3.3 goes on to the
// extension list.
bool hasTextureStorage(shaders::Dialect d) {
    if (d == shaders::Dialect::ES300) return true;
    GLint major = 0, minor = 0, count = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major > 4 || (major == 4 && minor >= 2)) return true;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name && std::strcmp(name, "GL_ARB_texture_storage") == 0) return true;
    }
    return false;
}

namespace {
// A repeating 2D texture of one or four bytes a texel with the levels
// below it (none: not mipmapped), left bound. With immutable storage all
// levels are made at once: level by level, software GL takes twice as long
// over a scene's textures.
GLuint uploadLevels(TextureUpload how, GLint internalFormat, GLenum format, int w, int h, const uint8_t* px,
                    const std::vector<MipLevel>& mips, bool nearest) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are tightly packed. With GL's default alignment of 4, a one-byte-a-texel row 5 wide
    // would be read as 8 bytes and the image would come out sheared.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Immutable storage wants the exact level count up front and a sized format such as GL_RGBA8
    // or GL_R8. An 8x4 image with mips of 4x2, 2x1 and 1x1 asks for 1 + 3 = 4 levels.
    if (how == TextureUpload::Storage)
        glTexStorage2D(GL_TEXTURE_2D, static_cast<GLsizei>(1 + mips.size()), static_cast<GLenum>(internalFormat),
                       w, h);
    auto fill = [&](GLint level, int lw, int lh, const uint8_t* texels) {
        if (how == TextureUpload::Storage)
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, lw, lh, format, GL_UNSIGNED_BYTE, texels);
        else
            glTexImage2D(GL_TEXTURE_2D, level, internalFormat, lw, lh, 0, format, GL_UNSIGNED_BYTE, texels);
    };
    fill(0, w, h, px);
    GLint level = 1;
    for (const MipLevel& m : mips) fill(level++, m.width, m.height, m.texels.data());
    // Bilinear from the nearest level: the blend between two levels costs
    // software GL a tenth of a 1080p frame and does not show on these
    // textures.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    nearest ? GL_NEAREST : mips.empty() ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

GLuint uploadTexture(TextureUpload how, GLint internalFormat, GLenum format, int w, int h, const uint8_t* px,
                     bool mipmaps, bool nearest) {
    const int channels = format == GL_RED ? 1 : 4;
    return uploadLevels(how, internalFormat, format, w, h, px,
                        mipmaps ? mipChain(px, w, h, channels) : std::vector<MipLevel>{}, nearest);
}
}  // namespace

GLuint makeTexture(TextureUpload how, int w, int h, const uint8_t* rgba, bool mipmaps, bool nearest) {
    return uploadTexture(how, GL_RGBA8, GL_RGBA, w, h, rgba, mipmaps, nearest);
}

GLuint makeTexture(TextureUpload how, const TextureImage& image, bool nearest) {
    return uploadLevels(how, GL_RGBA8, GL_RGBA, image.width, image.height, image.rgba.data(), image.mips, nearest);
}

// Gives the mesh for a kind, roundness and detail, building it on the first request; a non-zero
// vao marks a finished entry. roundKey is the roundness in hundredths, so 15 builds with 0.15 and
// the map compares whole numbers, not floats.
GpuMesh& Renderer::Impl::meshFor(int kind, int roundKey, int detail) {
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
    // Locations 3 to 14 advance once per instance instead of once per vertex. They are only
    // enabled here; pointInstances() must aim them at the instance buffer, with this vertex array
    // bound, before the mesh is drawn.
    for (GLuint l = 3; l <= 14; ++l) {
        glEnableVertexAttribArray(l);
        glVertexAttribDivisor(l, 1);
    }
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    glBindVertexArray(0);
    return m;
}

// Aims the per-instance attributes of the bound vertex array at the instance numbered first. GL
// 3.3 has no base-instance draw call, so a batch further into the buffer is reached by shifting
// the pointers: first = 10 starts 10 * sizeof(Instance) bytes in.
void Renderer::Impl::pointInstances(size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const size_t base = first * sizeof(Instance);
    auto at = [base](size_t floats) { return reinterpret_cast<void*>(base + floats * sizeof(float)); };
    const GLsizei stride = sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c) glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, at(c * 4));
    // The offsets count floats and must follow the layout of Instance: four vec4 fill 0 to 15,
    // three vec3 fill 16 to 24, and five more vec4 start at 25, 29, 33, 37 and 41. A field put in
    // between shifts all that follow.
    for (GLuint c = 0; c < 3; ++c) glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride, at(16 + c * 3));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(25));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(29));
    glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, at(33));
    glVertexAttribPointer(13, 4, GL_FLOAT, GL_FALSE, stride, at(37));
    glVertexAttribPointer(14, 4, GL_FLOAT, GL_FALSE, stride, at(41));
}

// Loads on the spot when the name is new. loadTextures() leaves an entry even for a missing file,
// so the lookup at the end finds a handle and the file is not tried again on the next call.
GLuint Renderer::Impl::texture(const std::string& name) {
    if (name.empty()) return white;
    auto it = textures.find(name);
    if (it != textures.end()) return it->second;
    loadTextures({name});
    return textures[name];
}

// The lookup without loading: an unknown name is added to toLoad once and 0 is returned, so the
// caller has to run loadTextures() on the list and ask again before drawing with it.
GLuint Renderer::Impl::loadedTexture(const std::string& name, std::vector<std::string>& toLoad) const {
    if (name.empty()) return white;
    auto it = textures.find(name);
    if (it != textures.end()) return it->second;
    if (std::find(toLoad.begin(), toLoad.end(), name) == toLoad.end()) toLoad.push_back(name);
    return 0;
}

// The files are read side by side (a new scene's textures together at its
// first frame); a missing one draws as a checkerboard.
void Renderer::Impl::loadTextures(const std::vector<std::string>& names) {
    std::vector<std::string> toRead;
    for (const std::string& name : names) {
        if (auto ahead = readAhead.find(name); ahead != readAhead.end()) {
            textures[name] = makeTexture(textureUpload, ahead->second, false);
            readAhead.erase(ahead);
        } else {
            toRead.push_back(name);
        }
    }
    for (const auto& [name, image] : readNamedTextures(toRead, rt->content()))
        textures[name] = makeTexture(textureUpload, image, false);
    for (const std::string& name : names) {
        if (textures.count(name)) continue;
        log::warn("texture \"", name, "\" not found; drawing a checkerboard");
        missing->insert(name);
        // Missing names share the one checker handle, so deleting the texture through one of these
        // entries would take it from the others as well.
        textures[name] = checker;
    }
}

// Atlases keep one byte of coverage a texel, a quarter of the memory of
// spelling the white out; the sprite shader reads them as white with that
// coverage in alpha (WebGL has no texture swizzle to do it).
GLuint Renderer::Impl::atlasTexture(const FontAtlas& a) {
    auto& slot = atlasTextures[&a];
    if (slot.first && slot.second == a.version()) return slot.first;
    if (slot.first) glDeleteTextures(1, &slot.first);
    slot.first = uploadTexture(textureUpload, GL_R8, GL_RED, a.width(), a.height(), a.pixels().data(), true, false);
    slot.second = a.version();
    // Must follow the upload: uploaded() lets go of the atlas's coverage, which a.pixels() has
    // just been read from.
    fonts.uploaded(&a);
    return slot.first;
}

namespace {
// An offscreen colour and depth target of the given size, made or resized.
// The colour is a texture, so that the 3D pass below full resolution can be
// drawn up from it.
void sizeTarget(GLuint& fbo, GLuint& color, GLuint& depth, int& tw, int& th, int w, int h) {
    // Nothing is bound when the size is unchanged, while the path below ends with fbo bound, so a
    // caller that draws to the target has to bind it itself.
    if (fbo && tw == w && th == h) return;
    if (!fbo) {
        glGenFramebuffers(1, &fbo);
        glGenTextures(1, &color);
        glGenRenderbuffers(1, &depth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    tw = w;
    th = h;
}
}  // namespace

void Renderer::Impl::ensureFrame(int w, int h) { sizeTarget(frameFbo, frameColor, frameDepth, frameW, frameH, w, h); }

void Renderer::Impl::ensureScene(int w, int h) { sizeTarget(sceneFbo, sceneColor, sceneDepth, sceneW, sceneH, w, h); }

}  // namespace fl::render
