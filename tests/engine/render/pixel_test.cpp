// Rendered frames read back pixel by pixel: meshes, cameras, screen images,
// texts and the missing-texture checkerboard.
#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/camera/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/SceneTextures.h"
#include "engine/ui/ScreenImage.h"
#include "tests/engine/render/GlTestSupport.h"

namespace fl::test {
namespace {

// A camera at the origin looking along +z over a flat colour.
std::string camera(const std::string& extra = "", const std::string& name = "Cam") {
    return R"({"name": ")" + name +
           R"(", "tag": "MainCamera", "components": [{"class": "Camera", "clear": "color", "backgroundColor": [0, 0, 0, 1])" +
           (extra.empty() ? "" : ", " + extra) + "}]}";
}

std::string scene(const std::vector<std::string>& objects) {
    std::string s = R"({"objects": [)";
    for (size_t i = 0; i < objects.size(); ++i) s += (i ? ", " : "") + objects[i];
    return s + "]}";
}

std::string image(const std::string& name, const std::string& fields) {
    return R"({"name": ")" + name + R"(", "components": [{"class": "ScreenImage", )" + fields + "}]}";
}

constexpr Rgba kBlack{0, 0, 0, 255};

// ---- meshes -------------------------------------------------------------------

struct PrimitiveCase {
    const char* mesh;
    const char* rotation;  // the plane lies in x-z: turn it to face the camera
};

class PrimitiveInFront : public RenderTest, public ::testing::WithParamInterface<PrimitiveCase> {};

TEST_P(PrimitiveInFront, CoversTheCentreAndNotTheCorners) {
    const PrimitiveCase& c = GetParam();
    const Frame f = draw(scene({camera(), std::string(R"({"name": "Thing", "position": [0, 0, 4], "rotation": )") +
                                              c.rotation + R"(, "components": [{"class": "MeshRenderer", "mesh": ")" +
                                              c.mesh + R"(", "color": [1, 0, 0, 1], "lit": false}]})"}));
    EXPECT_TRUE(near(f.at(kWidth / 2, kHeight / 2), {255, 0, 0, 255}, 2)) << f.at(kWidth / 2, kHeight / 2);
    for (auto [x, y] : {std::pair{2, 2}, {kWidth - 3, 2}, {2, kHeight - 3}, {kWidth - 3, kHeight - 3}})
        EXPECT_TRUE(near(f.at(x, y), kBlack, 2)) << x << "," << y << " " << f.at(x, y);
}

INSTANTIATE_TEST_SUITE_P(EveryPrimitive, PrimitiveInFront,
                         ::testing::Values(PrimitiveCase{"box", "[0, 0, 0]"}, PrimitiveCase{"sphere", "[0, 0, 0]"},
                                           PrimitiveCase{"cylinder", "[0, 0, 0]"},
                                           PrimitiveCase{"capsule", "[0, 0, 0]"}, PrimitiveCase{"cone", "[0, 0, 0]"},
                                           PrimitiveCase{"roundedBox", "[0, 0, 0]"},
                                           PrimitiveCase{"plane", "[-90, 0, 0]"}),
                         [](const auto& info) { return std::string(info.param.mesh); });

TEST_F(RenderTest, BoxBehindTheCameraIsNotDrawnAndNearerBoxHidesFarther) {
    const Frame f = draw(scene(
        {camera(),
         R"({"name": "Behind", "position": [0, 0, -4], "components": [{"class": "MeshRenderer", "color": [0, 1, 0, 1], "lit": false}]})",
         R"({"name": "Far", "position": [0, 0, 8], "scale": [6, 6, 1], "components": [{"class": "MeshRenderer", "color": [0, 0, 1, 1], "lit": false}]})",
         R"({"name": "Near", "position": [0, 0, 4], "components": [{"class": "MeshRenderer", "color": [1, 0, 0, 1], "lit": false}]})"}));
    EXPECT_TRUE(near(f.at(kWidth / 2, kHeight / 2), {255, 0, 0, 255}, 2)) << f.at(kWidth / 2, kHeight / 2);
    // Beside the near box the far one shows; nothing green anywhere.
    EXPECT_TRUE(near(f.at(kWidth / 2 + 60, kHeight / 2), {0, 0, 255, 255}, 2)) << f.at(kWidth / 2 + 60, kHeight / 2);
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 7) ASSERT_LT(f.at(x, y).g, 10) << x << "," << y;
}

TEST_F(RenderTest, ThingsReachingIntoViewFromOutsideAreDrawnAndThingsOutsideAreNot) {
    // Centres beyond the left and right edges; only a long bar reaches in
    // on the left. Far behind the camera, a box that must be culled.
    const Frame f = draw(scene(
        {camera(),
         R"({"name": "Bar", "position": [-12, 0, 6], "scale": [20, 1, 1], "components": [{"class": "MeshRenderer", "color": [1, 0, 0, 1], "lit": false}]})",
         R"({"name": "Ball", "position": [11, 0, 6], "scale": [3, 3, 3], "components": [{"class": "MeshRenderer", "mesh": "sphere", "color": [0, 1, 0, 1], "lit": false}]})",
         R"({"name": "Behind", "position": [0, 0, -20], "components": [{"class": "MeshRenderer", "color": [0, 0, 1, 1], "lit": false}]})",
         R"({"name": "Sun", "components": [{"class": "Light", "shadows": false}]})"}));
    EXPECT_TRUE(near(f.at(2, kHeight / 2), {255, 0, 0, 255}, 2)) << f.at(2, kHeight / 2);
    EXPECT_TRUE(near(f.at(kWidth / 2, kHeight / 2), kBlack, 2)) << f.at(kWidth / 2, kHeight / 2);
    EXPECT_EQ(renderer_->stats().meshes, 3);
    EXPECT_EQ(renderer_->stats().instancesDrawn, 1) << "only the bar is in view";
}

TEST_F(RenderTest, SunLightsTheFaceTowardsItAndShadowsWhatIsBelow) {
    // Sun straight down: the top of a box is bright, a plane below is dark
    // under the box and bright beside it.
    const std::string cam = R"({"name": "Cam", "tag": "MainCamera", "position": [0, 6, -6], "rotation": [45, 0, 0], "components": [{"class": "Camera", "clear": "color", "backgroundColor": [0, 0, 0, 1]}]})";
    const Frame f = draw(scene(
        {cam, R"({"name": "Sun", "rotation": [90, 0, 0], "components": [{"class": "Light", "shadowDistance": 30}]})",
         R"({"name": "Env", "components": [{"class": "Environment", "ambient": 0.2, "fogEnd": 0}]})",
         R"({"name": "Floor", "scale": [20, 1, 20], "components": [{"class": "MeshRenderer", "mesh": "plane", "castShadows": false}]})",
         R"({"name": "Roof", "position": [0, 2.5, 0], "scale": [3, 0.2, 3], "components": [{"class": "MeshRenderer"}]})"}));
    auto brightness = [&](int x, int y) {
        const Rgba c = f.at(x, y);
        return c.r + c.g + c.b;
    };
    // Project: the floor's centre lies under the roof, the floor 6 m to the side is lit.
    int roofX = 0, roofY = 0, shadowedX = 0, shadowedY = 0, litX = 0, litY = 0;
    {
        Camera* cam = Camera::main(rt_.rt());
        ASSERT_TRUE(cam);
        auto px = [&](Vec3 p, int& x, int& y) {
            const Vec3 s = cam->worldToScreenPoint(p, kWidth, kHeight);
            x = static_cast<int>(s.x), y = static_cast<int>(s.y);
        };
        px({0, 2.6f, 0}, roofX, roofY);
        px({0, 0, 0}, shadowedX, shadowedY);
        px({6, 0, 0}, litX, litY);
    }
    // The floor's centre is hidden behind the roof from this camera; look
    // just in front of the roof's shadow edge instead.
    {
        Camera* cam = Camera::main(rt_.rt());
        const Vec3 s = cam->worldToScreenPoint({0, 0, -1.2f}, kWidth, kHeight);
        shadowedX = static_cast<int>(s.x), shadowedY = static_cast<int>(s.y);
    }
    EXPECT_GT(brightness(roofX, roofY), 500) << f.at(roofX, roofY);
    EXPECT_GT(brightness(litX, litY), 2 * brightness(shadowedX, shadowedY))
        << "lit " << f.at(litX, litY) << " shadowed " << f.at(shadowedX, shadowedY);
}

TEST_F(RenderTest, ShadowFollowsAMovingCasterAndStillScenesKeepTheirMap) {
    // Looking straight down on a white floor; the sun is 60 degrees high
    // towards -z, so a roof 3 m up throws its shadow 1.7 m towards +z.
    const Frame first = draw(scene(
        {R"({"name": "Cam", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0], "components": [{"class": "Camera", "clear": "color"}]})",
         R"({"name": "Sun", "rotation": [60, 0, 0], "components": [{"class": "Light", "shadowDistance": 20}]})",
         R"({"name": "Env", "components": [{"class": "Environment", "ambient": 0.2, "fogEnd": 0}]})",
         R"({"name": "Floor", "scale": [40, 1, 40], "components": [{"class": "MeshRenderer", "mesh": "plane", "castShadows": false}]})",
         R"({"name": "Roof", "position": [-2, 3, 0], "scale": [1.5, 0.2, 1.5], "components": [{"class": "MeshRenderer", "color": [1, 0, 0, 1]}]})"}));
    EXPECT_TRUE(renderer_->stats().shadowMapDrawn);
    Camera* cam = Camera::main(rt_.rt());
    ASSERT_TRUE(cam);
    // The floor where the roof's shadow falls, clear of the roof itself.
    auto floorAt = [&](const Frame& f, float x) {
        const Vec3 s = cam->worldToScreenPoint({x, 0, 1.9f}, kWidth, kHeight);
        const Rgba c = f.at(static_cast<int>(s.x), static_cast<int>(s.y));
        return c.r + c.g + c.b;
    };
    const int shadowedBefore = floorAt(first, -2), litBefore = floorAt(first, 2);
    EXPECT_GT(litBefore, 2 * shadowedBefore);

    rt_.frames(1);
    EXPECT_FALSE(renderer_->stats().shadowMapDrawn) << "nothing moved: the map holds";

    rt_->find("Roof")->setPosition({2, 3, 0});
    rt_.frames(1);
    EXPECT_TRUE(renderer_->stats().shadowMapDrawn);
    Frame moved;
    ASSERT_TRUE(renderer_->readPixels(moved.rgba, moved.width, moved.height));
    EXPECT_GT(floorAt(moved, -2), 2 * floorAt(moved, 2));
    EXPECT_NEAR(floorAt(moved, -2), litBefore, 30);
}

TEST_F(RenderTest, WhileOneCasterMovesOnlyItIsDrawnOverTheKeptMapOfTheStillOnes) {
    const Frame first = draw(scene(
        {R"({"name": "Cam", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0], "components": [{"class": "Camera", "clear": "color"}]})",
         R"({"name": "Sun", "rotation": [60, 0, 0], "components": [{"class": "Light", "shadowDistance": 20}]})",
         R"({"name": "Env", "components": [{"class": "Environment", "ambient": 0.2, "fogEnd": 0}]})",
         R"({"name": "Floor", "scale": [40, 1, 40], "components": [{"class": "MeshRenderer", "mesh": "plane", "castShadows": false}]})",
         R"({"name": "Still", "position": [-3, 3, 0], "scale": [1.5, 0.2, 1.5], "components": [{"class": "MeshRenderer", "color": [1, 0, 0, 1]}]})",
         R"({"name": "Mover", "position": [1, 3, 0], "scale": [1.5, 0.2, 1.5], "components": [{"class": "MeshRenderer", "color": [0, 1, 0, 1]}]})"}));
    EXPECT_EQ(renderer_->stats().shadowCastersDrawn, 2);
    Camera* cam = Camera::main(rt_.rt());
    ASSERT_TRUE(cam);
    auto floorAt = [&](const Frame& f, float x) {
        const Vec3 s = cam->worldToScreenPoint({x, 0, 1.9f}, kWidth, kHeight);
        const Rgba c = f.at(static_cast<int>(s.x), static_cast<int>(s.y));
        return c.r + c.g + c.b;
    };
    const int lit = floorAt(first, 5);
    ASSERT_GT(lit, 2 * floorAt(first, -3));
    ASSERT_GT(lit, 2 * floorAt(first, 1));

    // A caster counts as still once it has held its place for a few frames.
    rt_.frames(12);
    // Step by step to the right: the still roof goes into a map of its own
    // once, then each frame draws only the mover over a copy of it.
    std::vector<int> drawn;
    for (float x : {2.0f, 3.0f, 4.0f}) {
        rt_->find("Mover")->setPosition({x, 3, 0});
        rt_.frames(1);
        drawn.push_back(renderer_->stats().shadowCastersDrawn);
    }
    EXPECT_EQ(drawn, (std::vector<int>{2, 1, 1}));
    Frame moved;
    ASSERT_TRUE(renderer_->readPixels(moved.rgba, moved.width, moved.height));
    EXPECT_GT(lit, 2 * floorAt(moved, -3)) << "the still roof keeps its shadow";
    EXPECT_GT(lit, 2 * floorAt(moved, 4)) << "the mover's shadow follows it";
    for (float x : {1.0f, 2.0f, 3.0f}) EXPECT_NEAR(floorAt(moved, x), lit, 30) << "and leaves its old place lit: " << x;
    EXPECT_NEAR(floorAt(moved, 5), lit, 30) << "and the floor beyond stays lit";
}

// A mover's part of the map is put back from the kept map of the still
// casters before it is drawn again: wherever it was, its old shadow goes.
TEST_F(RenderTest, AMoverLeavesNoShadowWhereItWas) {
    draw(scene(
        {R"({"name": "Cam", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0], "components": [{"class": "Camera", "clear": "color"}]})",
         R"({"name": "Sun", "rotation": [60, 0, 0], "components": [{"class": "Light", "shadowDistance": 20}]})",
         R"({"name": "Env", "components": [{"class": "Environment", "ambient": 0.2, "fogEnd": 0}]})",
         R"({"name": "Floor", "scale": [40, 1, 40], "components": [{"class": "MeshRenderer", "mesh": "plane", "castShadows": false}]})",
         R"({"name": "Still", "position": [-3, 3, 2], "scale": [1.5, 0.2, 1.5], "components": [{"class": "MeshRenderer"}]})",
         R"({"name": "Mover", "position": [-3, 3, -2], "scale": [1.5, 0.2, 1.5], "components": [{"class": "MeshRenderer"}]})"}));
    Camera* cam = Camera::main(rt_.rt());
    ASSERT_TRUE(cam);
    // Where a roof at (x, 3, z) throws its shadow.
    auto under = [&](float x, float z) {
        Frame f;
        EXPECT_TRUE(renderer_->readPixels(f.rgba, f.width, f.height));
        const Vec3 s = cam->worldToScreenPoint({x, 0, z + 1.7f}, kWidth, kHeight);
        const Rgba c = f.at(static_cast<int>(s.x), static_cast<int>(s.y));
        return c.r + c.g + c.b;
    };
    const int lit = under(3, 0);
    rt_.frames(12);  // both settle into the kept map
    for (Vec3 at : {Vec3(3, 3, -2), Vec3(3, 3, 2), Vec3(0, 3, 0)}) {
        rt_->find("Mover")->setPosition(at);
        rt_.frames(1);
    }
    EXPECT_GT(lit, 2 * under(0, 0)) << "the mover's shadow is where it is";
    EXPECT_GT(lit, 2 * under(-3, 2)) << "the still roof keeps its shadow";
    EXPECT_NEAR(under(-3, -2), lit, 30) << "where it stood";
    EXPECT_NEAR(under(3, -2), lit, 30) << "two frames ago";
    EXPECT_NEAR(under(3, 2), lit, 30) << "the frame before";
}

// Parts of a motion that pause every other frame stay with the moving
// casters: the kept map of the still ones is drawn once, not each time a
// part pauses.
TEST_F(RenderTest, CastersThatPauseBetweenStepsDoNotRedrawTheKeptMap) {
    draw(scene(
        {R"({"name": "Cam", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0], "components": [{"class": "Camera", "clear": "color"}]})",
         R"({"name": "Sun", "rotation": [60, 0, 0], "components": [{"class": "Light", "shadowDistance": 20}]})",
         R"({"name": "Still", "position": [-3, 3, 0], "scale": [1.5, 0.2, 1.5], "components": [{"class": "MeshRenderer"}]})",
         R"({"name": "Mover", "position": [1, 3, 0], "scale": [1.5, 0.2, 1.5], "components": [{"class": "MeshRenderer"}]})",
         R"({"name": "Stepper", "position": [3, 3, 0], "scale": [1.5, 0.2, 1.5], "components": [{"class": "MeshRenderer"}]})"}));
    rt_.frames(12);  // all three settle
    std::vector<int> drawn;
    for (int frame = 1; frame <= 8; ++frame) {
        rt_->find("Mover")->setPosition({1 + 0.1f * frame, 3, 0});
        if (frame % 2 == 1) rt_->find("Stepper")->setPosition({3 + 0.1f * frame, 3, 0});
        rt_.frames(1);
        drawn.push_back(renderer_->stats().shadowCastersDrawn);
    }
    // The first frame puts the still roof in its kept map; after it only the
    // mover and the stepper are drawn, whether the stepper moved or not.
    EXPECT_EQ(drawn, (std::vector<int>{3, 2, 2, 2, 2, 2, 2, 2}));
}

// The map's region has room around the view: a camera that turns a little
// keeps the map, one that turns far places it anew.
TEST_F(RenderTest, ASmallTurnOfTheCameraKeepsTheShadowMap) {
    draw(scene(
        {R"({"name": "Cam", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0], "components": [{"class": "Camera", "clear": "color"}]})",
         R"({"name": "Sun", "rotation": [60, 0, 0], "components": [{"class": "Light", "shadowDistance": 20}]})",
         R"({"name": "Roof", "position": [-2, 3, 0], "scale": [1.5, 0.2, 1.5], "components": [{"class": "MeshRenderer"}]})"}));
    SceneObject* cam = rt_->find("Cam");
    cam->setRotation(eulerDegrees({88, 0, 0}));
    rt_.frames(1);
    EXPECT_FALSE(renderer_->stats().shadowMapDrawn) << "two degrees";
    cam->setRotation(eulerDegrees({30, 0, 0}));
    rt_.frames(1);
    EXPECT_TRUE(renderer_->stats().shadowMapDrawn) << "sixty degrees";
}

// A caster close to the camera but only a few texels wide in a shadow map
// that spans a long way gets the coarsest mesh there: the camera's view of
// it does not change.
TEST_F(RenderTest, ShadowCastersAreNoFinerThanTheMapsTexels) {
    auto trianglesWithShadowsOut = [&](int distance) {
        draw(scene({R"({"name": "Cam", "tag": "MainCamera", "components": [{"class": "Camera", "clear": "color"}]})",
                    R"({"name": "Sun", "rotation": [60, 0, 0], "components": [{"class": "Light", "shadowDistance": )" +
                        std::to_string(distance) + "}]}",
                    R"({"name": "Ball", "position": [0, 0, 4], "components": [{"class": "MeshRenderer", "mesh": "sphere"}]})"}));
        EXPECT_EQ(renderer_->stats().shadowCastersDrawn, 1) << distance;
        return renderer_->stats().triangles;
    };
    const long near = trianglesWithShadowsOut(6), far = trianglesWithShadowsOut(400);
    EXPECT_LT(far, near);
    // The camera pass is the same; only the map's copy of the ball shrank.
    EXPECT_GT(far, near / 2);
}

// Drawn straight into the window, a frame has the very pixels it has when
// drawn offscreen: lit and unlit meshes, the sky, a shadow, glass, an image.
// A frame drawn into the window matches the offscreen one, whether the 3D
// view goes straight into the window (with its depth buffer, edges not
// smoothed) or through a picture of its own (smoothed, or a window without
// depth).
struct WindowCase {
    const char* what;
    bool depth, smooth;
};

class WindowFrame : public RenderTest, public ::testing::WithParamInterface<WindowCase> {
protected:
    WindowFrame() { windowDepth_ = GetParam().depth; }
};

TEST_P(WindowFrame, MatchesTheOffscreenOne) {
    renderer_->setSmoothEdges(GetParam().smooth);
    writeSolidTexture("badge", {250, 200, 0, 255});
    const Frame offscreen = draw(scene(
        {R"({"name": "Cam", "tag": "MainCamera", "position": [0, 4, -8], "rotation": [20, 0, 0], "components": [{"class": "Camera"}]})",
         R"({"name": "Sun", "rotation": [50, 30, 0], "components": [{"class": "Light"}]})",
         R"({"name": "Env", "components": [{"class": "Environment"}]})",
         R"({"name": "Floor", "scale": [40, 1, 40], "components": [{"class": "MeshRenderer", "mesh": "plane", "castShadows": false}]})",
         R"({"name": "Ball", "position": [0, 1, 0], "components": [{"class": "MeshRenderer", "mesh": "sphere", "color": [1, 0.2, 0.2, 1]}]})",
         R"({"name": "Glow", "position": [2, 1, 0], "components": [{"class": "MeshRenderer", "lit": false, "emission": [0, 0.3, 0]}]})",
         R"({"name": "Glass", "position": [-2, 1, -2], "components": [{"class": "MeshRenderer", "color": [0, 0, 1, 0.4], "transparent": true, "lit": false}]})",
         image("Badge", R"("texture": "badge", "position": [0.05, 0.05, 0], "inset": [0, 0, 40, 40])")}));

    EXPECT_EQ(renderer_->drawToWindow(true), GetParam().depth) << "it says whether the window has depth";
    rt_.frames(1);
    Frame window;
    window.width = kWidth;
    window.height = kHeight;
    {
        std::vector<uint8_t> up(static_cast<size_t>(kWidth) * kHeight * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
        window.rgba.resize(up.size());
        const size_t row = static_cast<size_t>(kWidth) * 4;
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(&up[static_cast<size_t>(kHeight - 1 - y) * row], row, &window.rgba[static_cast<size_t>(y) * row]);
    }
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (!near(window.at(x, y), offscreen.at(x, y), 0)) ++differing;
    EXPECT_EQ(differing, 0);
    EXPECT_FALSE(near(window.at(kWidth / 2, kHeight / 2), window.at(5, kHeight - 5), 30)) << "something was drawn";

    // A screenshot of such a run draws the frame once more offscreen.
    renderer_->renderOffscreen(rt_.rt());
    Frame again;
    ASSERT_TRUE(renderer_->readPixels(again.rgba, again.width, again.height));
    EXPECT_EQ(again.rgba, offscreen.rgba);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowFrame,
                         ::testing::Values(WindowCase{"DepthSharp", true, false}, WindowCase{"DepthSmooth", true, true},
                                           WindowCase{"NoDepthSmooth", false, true},
                                           WindowCase{"NoDepthSharp", false, false}),
                         [](const auto& info) { return std::string(info.param.what); });

struct TransparentCase {
    const char* name;
    const char* clear;
    bool lit;
};

class TransparentMesh : public RenderTest, public ::testing::WithParamInterface<TransparentCase> {};

TEST_P(TransparentMesh, BlendsOverWhatIsBehindIt) {
    const TransparentCase& c = GetParam();
    const std::string lit = c.lit ? "true" : "false";
    const Frame f = draw(scene(
        {std::string(R"({"name": "Cam", "tag": "MainCamera", "components": [{"class": "Camera", "clear": ")") + c.clear +
             R"(", "backgroundColor": [0, 0, 0, 1]}]})",
         R"({"name": "Back", "position": [0, 0, 8], "scale": [20, 20, 1], "components": [{"class": "MeshRenderer", "color": [0, 0, 1, 1], "lit": false}]})",
         R"({"name": "Glass", "position": [0, 0, 4], "components": [{"class": "MeshRenderer", "color": [1, 0, 0, 0.5], "transparent": true, "lit": )" +
             lit + "}]}"}));
    const Rgba centre = f.at(kWidth / 2, kHeight / 2);
    // Half red over blue: both show.
    EXPECT_GT(centre.r, 60) << centre;
    EXPECT_GT(centre.b, 60) << centre;
    if (!c.lit) {
        EXPECT_TRUE(near(centre, {128, 0, 128, 255}, 4)) << centre;
    }
    // Beside the glass the back wall is untouched.
    EXPECT_TRUE(near(f.at(kWidth / 2 + 50, kHeight / 2), {0, 0, 255, 255}, 2)) << f.at(kWidth / 2 + 50, kHeight / 2);
}

INSTANTIATE_TEST_SUITE_P(Clears, TransparentMesh,
                         ::testing::Values(TransparentCase{"UnlitOverColour", "color", false},
                                           TransparentCase{"LitOverColour", "color", true},
                                           TransparentCase{"UnlitOverSky", "sky", false},
                                           TransparentCase{"LitOverSky", "sky", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- cameras --------------------------------------------------------------------

TEST_F(RenderTest, HigherDepthCameraDrawsOverTheMainCamera) {
    // The overlay camera comes first in the file: depth, not order, decides.
    const std::string overlay = R"({"name": "Overlay", "components": [{"class": "Camera", "depth": 1, "clear": "depth"}]})";
    const Frame f = draw(scene(
        {overlay, camera(R"("depth": 0, "backgroundColor": [0, 0.5, 0, 1])"),
         // Far away for the main camera...
         R"({"name": "Wall", "position": [0, 0, 10], "scale": [30, 30, 1], "components": [{"class": "MeshRenderer", "color": [0, 0, 1, 1], "lit": false}]})",
         // ...and in front: both cameras draw it, the overlay's copy last.
         R"({"name": "Box", "position": [0, 0, 3], "components": [{"class": "MeshRenderer", "color": [1, 0, 0, 1], "lit": false}]})"}));
    EXPECT_TRUE(near(f.at(kWidth / 2, kHeight / 2), {255, 0, 0, 255}, 2));
    EXPECT_EQ(renderer_->stats().cameras, 2);
}

TEST_F(RenderTest, AModelRidingOnACameraIsDrawnOnlyByThatCamera) {
    // The main camera carries a red first-person model right in front of it;
    // a follow camera behind it sees past the model to the green wall.
    const std::string main = R"({"name": "Eye", "tag": "MainCamera", "components": [{"class": "Camera", "clear": "color", "backgroundColor": [0, 0, 0, 1]}],
        "children": [{"name": "Bow", "position": [0, 0, 1], "components": [{"class": "MeshRenderer", "color": [1, 0, 0, 1], "lit": false}]}]})";
    const std::string wall = R"({"name": "Wall", "position": [0, 0, 10], "scale": [40, 40, 1], "components": [{"class": "MeshRenderer", "color": [0, 1, 0, 1], "lit": false}]})";
    const Frame mainOnly = draw(scene({main, wall}));
    EXPECT_TRUE(near(mainOnly.at(kWidth / 2, kHeight / 2), {255, 0, 0, 255}, 2)) << mainOnly.at(kWidth / 2, kHeight / 2);
    const std::string follow = R"({"name": "Follow", "position": [0, 0, -3], "components": [{"class": "Camera", "depth": 1, "clear": "color", "backgroundColor": [0, 0, 1, 1]}]})";
    const Frame followed = draw(scene({main, wall, follow}));
    EXPECT_TRUE(near(followed.at(kWidth / 2, kHeight / 2), {0, 255, 0, 255}, 2)) << followed.at(kWidth / 2, kHeight / 2);
}

TEST_F(RenderTest, CameraClearsOnlyItsViewport) {
    const std::string right = R"({"name": "Right", "components": [{"class": "Camera", "depth": 1, "clear": "color", "backgroundColor": [0, 0, 1, 1], "viewport": [0.5, 0, 0.5, 1]}]})";
    const Frame f = draw(scene({right, camera(R"("backgroundColor": [1, 0, 0, 1])")}));
    struct Probe {
        int x, y;
        Rgba want;
    };
    for (const Probe& p : {Probe{10, 100, {255, 0, 0, 255}}, Probe{kWidth / 2 - 2, 10, {255, 0, 0, 255}},
                           Probe{kWidth / 2 + 1, 10, {0, 0, 255, 255}}, Probe{kWidth - 1, kHeight - 1, {0, 0, 255, 255}}})
        EXPECT_TRUE(near(f.at(p.x, p.y), p.want, 2)) << p.x << "," << p.y << " " << f.at(p.x, p.y);
}

TEST_F(RenderTest, DisabledCameraDrawsNothing) {
    const Frame f = draw(scene(
        {camera(R"("backgroundColor": [1, 0, 0, 1])"),
         R"({"name": "Off", "components": [{"class": "Camera", "depth": 1, "enabled": false, "clear": "color", "backgroundColor": [0, 0, 1, 1]}]})"}));
    EXPECT_TRUE(near(f.at(kWidth / 2, kHeight / 2), {255, 0, 0, 255}, 2)) << f.at(kWidth / 2, kHeight / 2);
}

TEST_F(RenderTest, SkyIsBlueAboveAndGroundColouredBelowTheHorizon) {
    const Frame f = draw(scene(
        {R"({"name": "Cam", "tag": "MainCamera", "components": [{"class": "Camera"}]})",
         R"({"name": "Env", "components": [{"class": "Environment", "skyTop": [0.1, 0.3, 0.9], "skyHorizon": [0.7, 0.8, 0.9], "ground": [0.4, 0.3, 0.2], "sunGlow": 0}]})"}));
    const Rgba top = f.at(kWidth / 2, kHeight - 1), below = f.at(kWidth / 2, 5);
    EXPECT_GT(top.b, top.r + 60) << top;
    EXPECT_GT(below.r, below.b) << below;
    // A gradient: the top is deeper blue than near the horizon.
    EXPECT_LT(top.r, f.at(kWidth / 2, kHeight / 2 + 5).r);
}

// ---- screen images ----------------------------------------------------------------

struct RectCase {
    const char* name;
    const char* fields;  // position, inset and scale
    int x, y, w, h;      // where it must be, pixels from the bottom-left
};

class ScreenImageRect : public RenderTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(ScreenImageRect, CoversExactlyItsRectangle) {
    const RectCase& c = GetParam();
    writeSolidTexture("white", {255, 255, 255, 255});
    const Frame f = draw(scene({camera(), image("Image", std::string(R"("texture": "white", )") + c.fields)}));
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
            const Rgba want = inside ? Rgba{255, 255, 255, 255} : kBlack;
            if (!near(f.at(x, y), want, 1) && wrong++ < 5)
                ADD_FAILURE() << x << "," << y << " is " << f.at(x, y) << (inside ? ", wanted white" : ", wanted black");
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, ScreenImageRect,
    ::testing::Values(RectCase{"BottomLeft", R"("position": [0, 0, 0], "inset": [40, 30, 100, 60])", 40, 30, 100, 60},
                      RectCase{"TopRightNegativeInset", R"("position": [1, 1, 0], "inset": [-90, -50, 80, 40])", 230,
                               150, 80, 40},
                      RectCase{"Centre", R"("position": [0.5, 0.5, 0], "inset": [-20, -10, 40, 20])", 140, 90, 40, 20},
                      // scale x screen size is added, grown around the centre
                      RectCase{"Scaled", R"("position": [0, 0, 0], "inset": [100, 50, 60, 40], "scale": [0.1, 0.2])",
                               84, 30, 92, 80}),
    [](const auto& info) { return std::string(info.param.name); });

struct TintCase {
    const char* name;
    const char* color;
    Rgba want;  // over black
};

class ScreenImageTint : public RenderTest, public ::testing::WithParamInterface<TintCase> {};

TEST_P(ScreenImageTint, MultipliesByTwiceTheColour) {
    writeSolidTexture("swatch", {200, 100, 50, 255});
    const Frame f = draw(scene({camera(), image("Image", std::string(R"("texture": "swatch", "position": [0, 0, 0], "inset": [0, 0, 320, 200], "color": )") +
                                                             GetParam().color)}));
    EXPECT_TRUE(near(f.at(kWidth / 2, kHeight / 2), GetParam().want, 3)) << f.at(kWidth / 2, kHeight / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Tints, ScreenImageTint,
    ::testing::Values(TintCase{"MidGreyLeavesIt", "[0.5, 0.5, 0.5, 0.5]", {200, 100, 50, 255}},
                      TintCase{"HalvesRed", "[0.25, 0.5, 0.5, 0.5]", {100, 100, 50, 255}},
                      TintCase{"BrightensAndClamps", "[1, 1, 1, 0.5]", {255, 200, 100, 255}},
                      TintCase{"AlphaFades", "[0.5, 0.5, 0.5, 0.25]", {100, 50, 25, 255}},
                      TintCase{"ZeroAlphaHides", "[0.5, 0.5, 0.5, 0]", {0, 0, 0, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, ScreenImagesDrawByZNotFileOrder) {
    writeSolidTexture("white", {255, 255, 255, 255});
    // The same overlapping pair twice, once with the order in the file swapped.
    for (bool redFirst : {true, false}) {
        const std::string red = image("Red", R"("texture": "white", "position": [0, 0, 2], "inset": [0, 0, 200, 200], "color": [0.5, 0, 0, 0.5])");
        const std::string blue = image("Blue", R"("texture": "white", "position": [0, 0, 1], "inset": [100, 0, 220, 200], "color": [0, 0, 0.5, 0.5])");
        const Frame f = draw(scene(redFirst ? std::vector{camera(), red, blue} : std::vector{camera(), blue, red}));
        EXPECT_TRUE(near(f.at(150, 100), {255, 0, 0, 255}, 2)) << "red first: " << redFirst << " " << f.at(150, 100);
        EXPECT_TRUE(near(f.at(250, 100), {0, 0, 255, 255}, 2)) << f.at(250, 100);
    }
}

TEST_F(RenderTest, ScreenImagesDrawOverTheScene) {
    writeSolidTexture("white", {255, 255, 255, 255});
    const Frame f = draw(scene(
        {camera(),
         R"({"name": "Box", "position": [0, 0, 1], "scale": [5, 5, 1], "components": [{"class": "MeshRenderer", "color": [1, 0, 0, 1], "lit": false}]})",
         image("Image", R"("texture": "white", "position": [0.5, 0.5, -5], "inset": [-10, -10, 20, 20])")}));
    EXPECT_TRUE(near(f.at(kWidth / 2, kHeight / 2), {255, 255, 255, 255}, 1)) << f.at(kWidth / 2, kHeight / 2);
}

// A new scene's textures are read together at its first frame: each still
// lands on its own mesh or image, and a missing one is still reported.
TEST_F(RenderTest, ASceneTexturesReadTogetherEachLandWhereTheyAreShown) {
    writeSolidTexture("red", {220, 0, 0, 255});
    writeSolidTexture("green", {0, 220, 0, 255});
    writeSolidTexture("blue", {0, 0, 220, 255});
    writeSolidTexture("yellow", {220, 220, 0, 255});
    auto wall = [](const std::string& name, float x, const std::string& texture) {
        return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
               R"(, 0, 2], "scale": [0.9, 2, 1], "components": [{"class": "MeshRenderer", "texture": ")" + texture +
               R"(", "lit": false}]})";
    };
    std::vector<std::string> warnings;
    auto previous = log::setSink([&](log::Level level, const std::string& line) {
        if (level == log::Level::Warning) warnings.push_back(line);
    });
    const Frame f = draw(scene({camera(R"("fieldOfView": 60)"), wall("L", -1, "red"), wall("M", 0, "green"),
                                wall("R", 1, "blue"), wall("Far", 3, "not_there"),
                                image("Badge", R"("texture": "yellow", "position": [0, 0, 0], "inset": [0, 0, 30, 30])")}));
    log::setSink(previous);
    const int y = kHeight / 2;
    EXPECT_TRUE(near(f.at(kWidth / 2 - 55, y), {220, 0, 0, 255}, 3)) << f.at(kWidth / 2 - 55, y);
    EXPECT_TRUE(near(f.at(kWidth / 2, y), {0, 220, 0, 255}, 3)) << f.at(kWidth / 2, y);
    EXPECT_TRUE(near(f.at(kWidth / 2 + 55, y), {0, 0, 220, 255}, 3)) << f.at(kWidth / 2 + 55, y);
    EXPECT_TRUE(near(f.at(10, 10), {220, 220, 0, 255}, 3)) << f.at(10, 10);
    EXPECT_EQ(renderer_->missingTextures(), std::set<std::string>{"not_there"});
    EXPECT_EQ(warnings.size(), 1u);
}

// The textures a scene shows are read with it, ahead of its first frame,
// which draws those rather than reading the files again. Inactive branches,
// switched-off renderers and missing files are left to the frames, and
// what the first frame does not show is not kept for later ones.
TEST_F(RenderTest, TexturesReadAheadWithASceneAreWhatItsFirstFrameDraws) {
    writeSolidTexture("red", {220, 0, 0, 255});
    writeSolidTexture("blue", {0, 0, 220, 255});
    writeSolidTexture("grey", {120, 120, 120, 255});
    auto wall = [](const std::string& name, const std::string& texture, const std::string& extra = "") {
        return R"({"name": ")" + name + R"(", "position": [0, 0, 2], "scale": [4, 4, 1])" + extra +
               R"(, "components": [{"class": "MeshRenderer", "texture": ")" + texture + R"(", "lit": false}]})";
    };
    rt_.writeScene("Ahead", scene({camera(R"("fieldOfView": 60)"), wall("Shown", "red"),
                                   wall("Off", "blue", R"(, "active": false)"),
                                   R"({"name": "Dark", "components": [{"class": "MeshRenderer", "texture": "grey",
                                       "enabled": false}]})",
                                   wall("Lost", "not_there", R"(, "position": [0, 0, 9])")}));
    std::unique_ptr<Scene> built = rt_->buildSceneAhead("Ahead");
    std::map<std::string, render::TextureImage> read = render::readShownTextures(*built, rt_->content());
    std::vector<std::string> names;
    for (const auto& [name, image] : read) names.push_back(name);
    EXPECT_EQ(names, std::vector<std::string>{"red"});

    // Changed on disk after the read: the first frame draws what was read.
    writeSolidTexture("red", {0, 220, 0, 255});
    read.emplace("grey", read.at("red"));  // read ahead, but not shown by the first frame
    renderer_->useReadTextures(std::move(read));
    rt_->loadBuiltScene(std::move(built));
    rt_.frames(1);
    Frame f;
    ASSERT_TRUE(renderer_->readPixels(f.rgba, f.width, f.height));
    EXPECT_TRUE(near(f.at(kWidth / 2, kHeight / 2), {220, 0, 0, 255}, 3)) << f.at(kWidth / 2, kHeight / 2);

    const Frame later = draw(scene({camera(R"("fieldOfView": 60)"), wall("Now", "grey")}));
    EXPECT_TRUE(near(later.at(kWidth / 2, kHeight / 2), {120, 120, 120, 255}, 3))
        << later.at(kWidth / 2, kHeight / 2);
}

TEST_F(RenderTest, MissingTextureDrawsACheckerboardAndLogsItsNameOnce) {
    std::vector<std::string> warnings;
    auto previous = log::setSink([&](log::Level level, const std::string& line) {
        if (level == log::Level::Warning) warnings.push_back(line);
    });
    const Frame f = draw(scene(
        {camera(),
         R"({"name": "Wall", "position": [0, 0, 2], "scale": [10, 10, 1], "components": [{"class": "MeshRenderer", "texture": "no_such_thing", "textureScale": [4, 4], "lit": false}]})",
         image("Badge", R"("texture": "no_such_thing", "position": [0, 0, 0], "inset": [0, 0, 64, 64])")}));
    rt_.frames(3);
    log::setSink(previous);

    int named = 0;
    for (const std::string& w : warnings) named += w.find("no_such_thing") != std::string::npos;
    EXPECT_EQ(named, 1);
    EXPECT_EQ(renderer_->missingTextures(), std::set<std::string>{"no_such_thing"});

    // Both the mesh and the image show two contrasting colours, magenta among them.
    for (auto [x0, y0] : {std::pair{kWidth / 2 + 20, kHeight / 2 + 20}, std::pair{0, 0}}) {
        int magenta = 0, dark = 0;
        for (int y = y0; y < y0 + 40; ++y)
            for (int x = x0; x < x0 + 40; ++x) {
                const Rgba c = f.at(x, y);
                magenta += c.r > 200 && c.g < 40 && c.b > 200;
                dark += c.r < 60 && c.g < 60 && c.b < 60;
            }
        EXPECT_GT(magenta, 300) << x0 << "," << y0;
        EXPECT_GT(dark, 300) << x0 << "," << y0;
    }
}

// ---- text -----------------------------------------------------------------------------

struct Ink {
    int pixels = 0;
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

Ink inkOf(const Frame& f, int threshold = 100) {
    Ink ink;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const Rgba c = f.at(x, y);
            if (c.r + c.g + c.b < threshold * 3) continue;
            ++ink.pixels;
            ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
}

std::string screenText(const std::string& text, int size, bool bold, const std::string& extra = "") {
    return R"({"name": "Text", "components": [{"class": "ScreenText", "position": [0.5, 0.5, 0], "text": ")" + text +
           R"(", "fontSize": )" + std::to_string(size) + R"(, "bold": )" + (bold ? "true" : "false") +
           R"(, "anchor": "center")" + extra + "}]}";
}

TEST_F(RenderTest, ScreenTextDrawsGlyphsAroundItsPosition) {
    const Frame f = draw(scene({camera(), screenText("Hello", 40, false)}));
    const Ink ink = inkOf(f);
    ASSERT_GT(ink.pixels, 200);
    // Centred on the middle of the screen, about as tall as the font size.
    EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, kWidth / 2.0, 6);
    EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, kHeight / 2.0, 8);
    EXPECT_GT(ink.maxY - ink.minY, 20);
    EXPECT_LT(ink.maxY - ink.minY, 44);
    EXPECT_GT(ink.maxX - ink.minX, 70);
}

TEST_F(RenderTest, BoldTextHasMoreInkAndBiggerTextIsLarger) {
    const Ink normal = inkOf(draw(scene({camera(), screenText("Mm", 30, false)})));
    const Ink bold = inkOf(draw(scene({camera(), screenText("Mm", 30, true)})));
    const Ink big = inkOf(draw(scene({camera(), screenText("Mm", 60, false)})));
    EXPECT_GT(bold.pixels, normal.pixels * 1.15);
    EXPECT_GT(big.maxY - big.minY, (normal.maxY - normal.minY) * 1.7);
}

TEST_F(RenderTest, TextColourAndEmptyText) {
    const Frame red = draw(scene({camera(), screenText("W", 60, true, R"(, "color": [1, 0, 0, 1])")}));
    const Ink ink = inkOf(red, 60);
    ASSERT_GT(ink.pixels, 100);
    for (int y = ink.minY; y <= ink.maxY; ++y)
        for (int x = ink.minX; x <= ink.maxX; ++x) ASSERT_LT(red.at(x, y).g, 10) << x << "," << y;
    EXPECT_EQ(inkOf(draw(scene({camera(), screenText("", 60, true)}))).pixels, 0);
}

TEST_F(RenderTest, WorldTextFacesTheCamera) {
    const Frame f = draw(scene(
        {camera(),
         R"({"name": "Sign", "position": [0, 0, 5], "components": [{"class": "WorldText", "text": "Hi", "fontSize": 48, "characterSize": 0.1}]})"}));
    const Ink ink = inkOf(f);
    ASSERT_GT(ink.pixels, 100);
    EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, kWidth / 2.0, 10);
    // Turned away from the camera it still faces it.
    const Frame turned = draw(scene(
        {camera(),
         R"({"name": "Sign", "position": [0, 0, 5], "rotation": [0, 180, 0], "components": [{"class": "WorldText", "text": "Hi", "fontSize": 48, "characterSize": 0.1}]})"}));
    EXPECT_NEAR(inkOf(turned).pixels, ink.pixels, ink.pixels / 10);
}

// A world text wider than its maxWidth is drawn smaller to keep to it; a
// short one is left at its size.
TEST_F(RenderTest, AWorldTextKeepsToItsMaxWidth) {
    const auto sign = [&](const char* text, float maxWidth) {
        return inkOf(draw(scene({camera(), std::string(R"({"name": "Sign", "position": [0, 0, 5], "components": [{"class": "WorldText", "text": ")") +
                                                text + R"(", "fontSize": 48, "characterSize": 0.1, "maxWidth": )" +
                                                std::to_string(maxWidth) + "}]}"})));
    };
    const Ink free = sign("EINSTELLUNGEN", 0), kept = sign("EINSTELLUNGEN", 1), shortWord = sign("Hi", 1);
    ASSERT_GT(free.pixels, 100);
    EXPECT_LT(kept.maxX - kept.minX, (free.maxX - free.minX) * 0.8) << "drawn smaller";
    EXPECT_NEAR(shortWord.maxX - shortWord.minX, sign("Hi", 0).maxX - sign("Hi", 0).minX, 1) << "a short text keeps its size";
}

// So does a screen text wider than its maxWidth pixels, outline and all.
TEST_F(RenderTest, AScreenTextKeepsToItsMaxWidth) {
    const auto width = [&](const char* text, int maxWidth) {
        const Ink ink = inkOf(draw(scene({camera(), screenText(text, 30, true,
                                                                R"(, "outline": [1, 1, 1, 1], "maxWidth": )" +
                                                                    std::to_string(maxWidth))})));
        EXPECT_GT(ink.pixels, 20) << text;
        return ink.maxX - ink.minX + 1;
    };
    EXPECT_LE(width("Loslassen zum Schiessen", 120), 120);
    EXPECT_GT(width("Loslassen zum Schiessen", 0), 200) << "wider without the limit";
    EXPECT_EQ(width("Hi", 120), width("Hi", 0)) << "a short text keeps its size";
}

TEST_F(RenderTest, GuiLabelDrawsInItsRectangleFromTheTopLeft) {
    const Frame f = draw(scene(
        {camera(),
         R"({"name": "Label", "components": [{"class": "GuiText", "rect": [20, 10, 200, 40], "text": "Label text", "fontSize": 20}]})"}));
    const Ink ink = inkOf(f);
    ASSERT_GT(ink.pixels, 100);
    // y down from the top: the rectangle spans rows 150..190 from the bottom.
    EXPECT_GE(ink.minX, 20);
    EXPECT_LT(ink.minX, 30);
    EXPECT_LE(ink.maxY, kHeight - 10);
    EXPECT_GE(ink.minY, kHeight - 50);
}

// GUI labels are drawn over the screen images, except the top layer (a
// full-screen card), which covers them too.
TEST_F(RenderTest, TheTopLayerOfScreenImagesCoversTheGuiLabels) {
    writeSolidTexture("black", {0, 0, 0, 255});
    const std::string label =
        R"({"name": "Label", "components": [{"class": "GuiText", "rect": [20, 10, 200, 40], "text": "Label text", "fontSize": 20}]})";
    for (const float z : {ScreenImage::kOverLabels - 1, ScreenImage::kOverLabels}) {
        const Frame f = draw(scene({camera(), label,
                                    image("Card", R"("texture": "black", "position": [0, 0, )" + std::to_string(z) +
                                                      R"(], "inset": [0, 0, 2000, 2000])")}));
        const bool covered = z >= ScreenImage::kOverLabels;
        EXPECT_EQ(inkOf(f).pixels == 0, covered) << "card at z " << z << ": " << inkOf(f).pixels << " label pixels";
    }
}

}  // namespace
}  // namespace fl::test

#include "engine/render/StartPicture.h"

namespace fl::test {
namespace {

// The start picture goes onto the window before the renderer's shaders
// exist: whole, upright, in its own shape, with black bars where the
// window's shape differs.
TEST_F(RenderTest, TheStartPictureFillsTheWindowInItsOwnShape) {
    // 2:1, red and blue over green and white, into a 320x200 window: 320x160
    // of picture between bars of 20 pixels.
    const std::vector<uint8_t> px = {
        255, 0, 0, 255, 255, 0, 0, 255, 0,   0,   255, 255, 0,   0,   255, 255,  // red, blue
        0, 255, 0, 255, 0, 255, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255,  // green, white
    };
    writeTexture("start", 4, 2, px);
    ASSERT_TRUE(render::showStartPicture(rt_.contentDir() / "textures" / "start.png", kWidth, kHeight));
    glReadBuffer(GL_BACK);
    auto at = [](int x, int y) {
        uint8_t p[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    // Window rows count up from the bottom.
    EXPECT_TRUE(near(at(80, 140), {255, 0, 0, 255}, 8)) << "top left " << at(80, 140);
    EXPECT_TRUE(near(at(240, 140), {0, 0, 255, 255}, 8)) << "top right " << at(240, 140);
    EXPECT_TRUE(near(at(80, 60), {0, 255, 0, 255}, 8)) << "bottom left " << at(80, 60);
    EXPECT_TRUE(near(at(240, 60), {255, 255, 255, 255}, 8)) << "bottom right " << at(240, 60);
    EXPECT_TRUE(near(at(160, 5), {0, 0, 0, 255}, 8)) << "a bar below: " << at(160, 5);
    EXPECT_TRUE(near(at(160, 195), {0, 0, 0, 255}, 8)) << "a bar above: " << at(160, 195);
    EXPECT_FALSE(render::showStartPicture(rt_.contentDir() / "textures" / "missing.png", kWidth, kHeight));
}

}  // namespace
}  // namespace fl::test

namespace fl::test {
namespace {

// Below render scale 1 the 3D pass is drawn smaller and copied up; screen
// images are still drawn at full resolution, to the pixel.
TEST_F(RenderTest, AtHalfScaleTheSceneIsDrawnSmallerAndScreenImagesStayExact) {
    writeSolidTexture("white", {255, 255, 255, 255});
    renderer_->setRenderScale(0.5f);
    const Frame f = draw(scene({camera(),
                                R"({"name": "Box", "position": [0, 0, 5], "components": [{"class": "MeshRenderer", "color": [1, 0, 0, 1], "lit": false}]})",
                                image("Image", R"("texture": "white", "position": [0, 0, 0], "inset": [41, 31, 7, 5])")}));
    EXPECT_EQ(renderer_->stats().sceneWidth, kWidth / 2);
    EXPECT_EQ(renderer_->stats().sceneHeight, kHeight / 2);
    ASSERT_EQ(f.width, kWidth);
    ASSERT_EQ(f.height, kHeight);
    EXPECT_TRUE(near(f.at(kWidth / 2, kHeight / 2), {255, 0, 0, 255}, 3)) << f.at(kWidth / 2, kHeight / 2);
    for (int y = 29; y <= 37; ++y)
        for (int x = 39; x <= 49; ++x) {
            const bool inside = x >= 41 && x < 48 && y >= 31 && y < 36;
            EXPECT_TRUE(near(f.at(x, y), inside ? Rgba{255, 255, 255, 255} : kBlack, 1)) << x << "," << y;
        }
    renderer_->setRenderScale(0.1f);
    EXPECT_FLOAT_EQ(renderer_->renderScale(), 0.25f);
    renderer_->setRenderScale(1);
    renderer_->setRenderScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(renderer_->renderScale(), 1);
}

// The 3D view's edges are smoothed (on by default): a slanted red edge on
// the dark clear colour gets pixels between the two, where without the
// smoothing every pixel is one or the other; a screen image over it keeps
// its hard edge.
TEST_F(RenderTest, SmoothedEdgesBlendASlantedEdgeAndLeaveScreenImagesSharp) {
    writeSolidTexture("white", {255, 255, 255, 255});
    const std::string json = scene(
        {camera(),
         R"({"name": "Box", "position": [0, 0, 5], "rotation": [0, 0, 27], "components": [{"class": "MeshRenderer", "color": [1, 0, 0, 1], "lit": false}]})",
         image("Image", R"("texture": "white", "position": [0, 0, 0], "inset": [41, 31, 7, 5])")});
    const auto between = [](const Frame& f) {
        int count = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                const Rgba p = f.at(x, y);
                count += p.g < 40 && p.r > 60 && p.r < 200;  // part red, part dark
            }
        return count;
    };
    EXPECT_TRUE(renderer_->smoothEdges());
    const Frame smooth = draw(json);
    renderer_->setSmoothEdges(false);
    const Frame sharp = draw(json);
    EXPECT_LT(between(sharp), 5);
    EXPECT_GT(between(smooth), 60) << "the box's four slanted edges are smoothed";
    for (int y = 29; y <= 37; ++y)
        for (int x = 39; x <= 49; ++x) {
            const bool inside = x >= 41 && x < 48 && y >= 31 && y < 36;
            if (inside) EXPECT_TRUE(near(smooth.at(x, y), {255, 255, 255, 255}, 1)) << x << "," << y;
            else EXPECT_FALSE(near(smooth.at(x, y), {255, 255, 255, 255}, 40)) << x << "," << y;
        }
}

// Baked occlusion is the sky light's share at each corner of a part's box,
// blended across it. Lit by the sky alone (no sun), a pixel's light follows
// that share, so each is read against the same part left open.
TEST_F(RenderTest, BakedOcclusionShutsOutLightTowardTheCornersItNames) {
    auto lightAt = [&](const std::string& mesh, const std::string& occlusion, std::vector<Vec3> points) {
        const std::string fields = R"("mesh": ")" + mesh + R"(", "castShadows": false)" +
                                   (occlusion.empty() ? "" : R"(, "occlusion": )" + occlusion);
        const Frame f = draw(scene(
            {camera(), R"({"name": "Env", "components": [{"class": "Environment", "ambient": 1, "fogEnd": 0}]})",
             R"({"name": "Sun", "components": [{"class": "Light", "intensity": 0, "shadows": false}]})",
             R"({"name": "Part", "position": [0, 0, 5], "scale": [3, 1.5, 1], "components": [{"class": "MeshRenderer", )" +
                 fields + "}]}"}));
        Camera* cam = Camera::main(rt_.rt());
        std::vector<int> out;
        for (Vec3 p : points) {
            const Vec3 s = cam->worldToScreenPoint(p + Vec3(0, 0, 5), kWidth, kHeight);
            const Rgba c = f.at(static_cast<int>(s.x), static_cast<int>(s.y));
            out.push_back(c.r + c.g + c.b);
        }
        return out;
    };
    // A box shut in toward its left (x = -0.5) corners: dark there, as open
    // as ever on the right.
    const std::vector<Vec3> across{{-1.3f, 0, -0.5f}, {1.3f, 0, -0.5f}};
    const auto open = lightAt("box", "", across);
    const auto shut = lightAt("box", "[0, 1, 0, 1, 0, 1, 0, 1]", across);
    EXPECT_LT(shut[0], open[0] * 0.5) << "left " << shut[0] << " of " << open[0];
    EXPECT_GT(shut[1], open[1] * 0.85) << "right " << shut[1] << " of " << open[1];
    // A capsule's corners stand at its ends, a half beyond the unit box:
    // shut at the bottom and open at the top, a quarter of the way up it
    // lets in a quarter of the light, more than near its bottom end.
    const std::vector<Vec3> up{{0, -1.35f, -0.5f}, {0, -0.75f, -0.5f}};
    const auto capsuleOpen = lightAt("capsule", "", up);
    const auto capsuleShut = lightAt("capsule", "[0, 0, 1, 1, 0, 0, 1, 1]", up);
    const double nearEnd = double(capsuleShut[0]) / capsuleOpen[0], quarter = double(capsuleShut[1]) / capsuleOpen[1];
    EXPECT_GT(quarter, nearEnd + 0.1) << nearEnd << " then " << quarter;
    EXPECT_GT(quarter, 0.3);
}

// The bench times each pass by leaving it out: a pass left out draws
// nothing of its own and the rest as ever; names are checked.
TEST_F(RenderTest, APassLeftOutDrawsNothingOfItsOwn) {
    writeSolidTexture("white", {255, 255, 255, 255});
    const std::string json = scene(
        {camera(), R"({"name": "Box", "position": [0, 0, 5], "components": [{"class": "MeshRenderer", "color": [1, 0, 0, 1], "lit": false}]})",
         image("Image", R"("texture": "white", "position": [0, 0, 0], "inset": [4, 4, 10, 10])")});
    const Rgba red{255, 0, 0, 255}, white{255, 255, 255, 255};
    struct Case {
        const char* names;
        bool box, image;
    };
    for (const Case& c : {Case{"", true, true}, Case{"opaque", false, true}, Case{"overlay", true, false},
                          Case{"shadow,sky,overlay,opaque", false, false}}) {
        unsigned passes = 0;
        ASSERT_TRUE(render::Renderer::parsePasses(c.names, passes)) << c.names;
        renderer_->leaveOut(passes);
        const Frame f = draw(json);
        EXPECT_EQ(near(f.at(kWidth / 2, kHeight / 2), red, 2), c.box) << c.names;
        EXPECT_EQ(near(f.at(8, 8), white, 2), c.image) << c.names;
    }
    renderer_->leaveOut(0);
    unsigned passes = 0;
    EXPECT_FALSE(render::Renderer::parsePasses("shadow,bloom", passes));
}

// A round thing's detail follows the pixels the 3D pass really has: at half
// scale it covers half as many and gets the coarser mesh full scale would
// give it at twice the distance. (It casts no shadow, so only the camera's
// triangles count, however the shadow map is kept from frame to frame.)
// A pass of many triangles goes to the rasterizer in pieces; a small one
// goes whole. Either way it is all drawn.
TEST_F(RenderTest, OnlyABigOpaquePassIsSplit) {
    // Big round things one behind another, near enough to be fine meshes;
    // three shapes make three runs, and the pass is split between runs.
    auto balls = [](int n) {
        std::vector<std::string> objects{camera()};
        for (int i = 0; i < n; ++i)
            objects.push_back(R"({"name": "B)" + std::to_string(i) + R"(", "position": [0, 0, )" +
                              std::to_string(2.2f + 0.02f * i) + R"(], "scale": [2, 2, 2], "components": [{"class": "MeshRenderer", "mesh": ")" +
                              std::array{"sphere", "capsule", "cylinder"}[i % 3] +
                              R"(", "castShadows": false, "lit": false, "color": [1, 0.5, 0, 1]}]})");
        return scene(objects);
    };
    const Rgba orange{255, 128, 0, 255};
    const Frame few = draw(balls(3));
    EXPECT_EQ(renderer_->stats().passesSplit, 0);
    EXPECT_TRUE(near(few.at(kWidth / 2, kHeight / 2), orange, 2)) << few.at(kWidth / 2, kHeight / 2);
    const Frame many = draw(balls(40));
    ASSERT_GT(renderer_->stats().triangles, 20000) << "enough to split";
    EXPECT_GE(renderer_->stats().passesSplit, 1);
    EXPECT_LE(renderer_->stats().passesSplit, 2) << "three pieces at most";
    EXPECT_EQ(many.rgba, few.rgba) << "the nearest ball hides the rest, split or not";
}

TEST_F(RenderTest, DetailFollowsTheRenderScale) {
    auto trianglesAt = [&](float scale, float z) {
        renderer_->setRenderScale(scale);
        draw(scene({camera(), R"({"name": "Ball", "position": [0, 0, )" + std::to_string(z) +
                                  R"(], "components": [{"class": "MeshRenderer", "mesh": "sphere", "lit": false, "castShadows": false}]})"}));
        return renderer_->stats().triangles;
    };
    const long full = trianglesAt(1, 6);
    EXPECT_LT(trianglesAt(0.5f, 6), full);
    EXPECT_EQ(trianglesAt(0.5f, 6), trianglesAt(1, 11));
}

}  // namespace
}  // namespace fl::test
