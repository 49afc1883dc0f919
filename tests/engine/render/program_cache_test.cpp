// Shader programs kept as driver binaries: a later renderer links them from
// the cache and draws the same; an entry that is damaged, stale or for other
// sources is never used and is rebuilt.
#include <fstream>
#include <map>
#include <string>

#include "engine/render/ProgramCache.h"
#include "engine/render/RendererImpl.h"
#include "tests/engine/render/GlTestSupport.h"

namespace fl::test {
namespace {

// Sky, lit and unlit meshes with a texture and without, shadows and a
// screen image: every program the renderer links draws in it.
std::string everyProgramScene() {
    return R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 4, -6], "rotation": [30, 0, 0],
       "components": [{"class": "Camera", "clear": "sky"}]},
      {"name": "Sun", "rotation": [60, 20, 0], "components": [{"class": "Light", "shadowDistance": 20}]},
      {"name": "Floor", "scale": [10, 1, 10], "components": [{"class": "MeshRenderer", "mesh": "plane", "texture": "grass"}]},
      {"name": "Box", "position": [0, 1, 0], "components": [{"class": "MeshRenderer", "color": [0.8, 0.3, 0.2, 1]}]},
      {"name": "Glow", "position": [2, 1, 0], "components": [{"class": "MeshRenderer", "mesh": "sphere", "lit": false}]},
      {"name": "Badge", "components": [{"class": "ScreenImage", "texture": "apple", "position": [0.05, 0.05, 0], "inset": [0, 0, 40, 40]}]}
    ]})";
}

class ProgramCacheTest : public RenderTest {
protected:
    // A frame of `sceneJson` from a renderer of its own, started with its
    // programs kept in `folder` (none when empty).
    Frame drawWithProgramsIn(const std::filesystem::path& folder, const std::string& sceneJson) {
        auto renderer = std::make_shared<render::Renderer>();
        renderer->keepProgramsIn(folder);
        std::string error;
        EXPECT_TRUE(renderer->init(error)) << error;
        TestRuntime rt;
        rt->setScreenSize(kWidth, kHeight);
        rt->addSubsystem(std::make_unique<GuiLayer>());
        rt->addSubsystem(std::make_unique<render::RenderLayer>(renderer));
        rt.loadScene(sceneJson);
        rt.frames(1);
        Frame f;
        EXPECT_TRUE(renderer->readPixels(f.rgba, f.width, f.height));
        return f;
    }

    // Each entry's file and when it was written.
    static std::map<std::string, std::filesystem::file_time_type> entries(const std::filesystem::path& folder) {
        std::map<std::string, std::filesystem::file_time_type> out;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().extension() == ".bin") out[e.path().filename().string()] = e.last_write_time();
        return out;
    }

    TempDir folder_;
};

// Bodies, as the renderer's are: link() puts the version line on.
const char* const kVertex = R"(
layout(location = 0) in vec2 aPos;
void main() { gl_Position = vec4(aPos, 0.0, 1.0); })";
const char* const kRed = R"(
out vec4 oColor;
void main() { oColor = vec4(1.0, 0.0, 0.0, 1.0); })";
const char* const kGreen = R"(
out vec4 oColor;
void main() { oColor = vec4(0.0, 1.0, 0.0, 1.0); })";

constexpr auto kDialect = render::shaders::Dialect::Desktop330;
std::string full(const char* body) { return render::shaders::withVersion(body, kDialect); }

GLint linked(GLuint program) {
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok;
}

}  // namespace

TEST_F(ProgramCacheTest, ARendererStartedFromKeptProgramsDrawsTheSameFrame) {
    const Frame compiled = drawWithProgramsIn({}, everyProgramScene());
    const Frame first = drawWithProgramsIn(folder_.path(), everyProgramScene());
    const auto kept = entries(folder_.path());
    EXPECT_EQ(kept.size(), 10u);  // one for each program the renderer links
    const Frame fromCache = drawWithProgramsIn(folder_.path(), everyProgramScene());
    EXPECT_EQ(entries(folder_.path()), kept);  // all found: none compiled and written again
    EXPECT_EQ(first.rgba, compiled.rgba);
    EXPECT_EQ(fromCache.rgba, compiled.rgba);
}

TEST_F(ProgramCacheTest, OnlyAnIntactEntryForTheSameSourcesIsLinked) {
    render::ProgramCache cache(folder_.path());
    ASSERT_TRUE(cache.enabled()) << "the context offers no program binary formats";
    render::Program red;
    std::string error;
    ASSERT_TRUE(render::link(red, kVertex, kRed, kDialect, error, "", &cache)) << error;
    const std::filesystem::path redFile = cache.fileFor(full(kVertex), full(kRed));
    ASSERT_TRUE(std::filesystem::exists(redFile));

    auto loads = [&](const char* fragment) {
        const GLuint p = glCreateProgram();
        const bool ok = cache.load(p, full(kVertex), full(fragment)) && linked(p);
        glDeleteProgram(p);
        return ok;
    };
    EXPECT_TRUE(loads(kRed));
    EXPECT_FALSE(loads(kGreen));  // nothing kept for these sources

    // Red's entry under green's name: its key says it is red's, so it is not used.
    std::filesystem::copy_file(redFile, cache.fileFor(full(kVertex), full(kGreen)));
    EXPECT_FALSE(loads(kGreen));

    const auto whole = std::filesystem::file_size(redFile);
    std::string bytes(whole, '\0');
    std::ifstream(redFile, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(whole));
    struct Damage {
        const char* what;
        std::string bytes;
    };
    for (const Damage& d : {Damage{"empty", ""}, Damage{"cut in the key", bytes.substr(0, 20)},
                            Damage{"cut in the binary", bytes.substr(0, whole - 40)},
                            Damage{"binary overwritten", bytes.substr(0, whole - 40) + std::string(40, 'x')}}) {
        SCOPED_TRACE(d.what);
        std::ofstream(redFile, std::ios::binary | std::ios::trunc) << d.bytes;
        EXPECT_FALSE(loads(kRed));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // Linking compiles instead and puts a good entry back.
        render::Program again;
        ASSERT_TRUE(render::link(again, kVertex, kRed, kDialect, error, "", &cache))
            << error;
        EXPECT_TRUE(loads(kRed));
        glDeleteProgram(again.id);
    }
    // An entry larger than any program is not read: it is removed, and
    // linking stores a good one again.
    {
        std::ofstream big(redFile, std::ios::binary | std::ios::trunc);
        big << bytes;
        big << std::string(17 << 20, 'x');
    }
    EXPECT_FALSE(loads(kRed));
    EXPECT_FALSE(std::filesystem::exists(redFile));
    render::Program rebuilt;
    ASSERT_TRUE(render::link(rebuilt, kVertex, kRed, kDialect, error, "", &cache)) << error;
    EXPECT_TRUE(loads(kRed));
    glDeleteProgram(rebuilt.id);
    glDeleteProgram(red.id);
}

TEST_F(ProgramCacheTest, AStartThatHadToCompileClearsEntriesItDidNotUse) {
    auto stray = [&](const char* name, const char* text = "FLPROG1\nan older game's program") {
        std::ofstream(folder_.path() / name) << text;
        return folder_.path() / name;
    };
    const auto older = stray("00000000000000aa.bin");
    const auto notOurs = stray("notes.txt");
    // The folder may be a symlink to one that holds other programs' files.
    const auto someoneElses = stray("model.bin", "another program's weights");
    drawWithProgramsIn(folder_.path(), everyProgramScene());
    EXPECT_FALSE(std::filesystem::exists(older));
    EXPECT_TRUE(std::filesystem::exists(notOurs));
    EXPECT_TRUE(std::filesystem::exists(someoneElses)) << "a .bin without our header is not ours";
    std::filesystem::remove(someoneElses);
    EXPECT_EQ(entries(folder_.path()).size(), 10u);

    // A start that finds every program does not even look at the folder.
    const auto later = stray("00000000000000bb.bin");
    drawWithProgramsIn(folder_.path(), everyProgramScene());
    EXPECT_TRUE(std::filesystem::exists(later));
}

TEST_F(ProgramCacheTest, AFolderThatCannotBeWrittenOnlyCostsTheCompile) {
    const std::filesystem::path blocked = folder_.path() / "file";
    std::ofstream(blocked) << "not a folder";
    const Frame f = drawWithProgramsIn(blocked / "programs", everyProgramScene());
    EXPECT_EQ(f.rgba, drawWithProgramsIn({}, everyProgramScene()).rgba);
}

}  // namespace fl::test
