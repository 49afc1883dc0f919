// Screen sizing, press feedback and the click sound.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScreenImage.h"
#include "game/ui/ClickSound.h"
#include "game/ui/WidthFit.h"
#include "game/ui/GuiTextureSizer.h"
#include "game/ui/PressFeedback.h"
#include "game/ui/guifit.h"
#include "tests/support/TestRuntime.h"

namespace fl::test {
namespace {

using ::game::GuiTextureSizer;
using ::game::WidthFit;

// Checks how screen images get their size and how buttons answer a press. GuiTextureSizer scales
// each side by its own screen axis against a page size, while WidthFit, which guifit's result
// matches, scales both sides by the screen width over 1920. The press tests follow a shared handle
// from press to release, and the click test reads the sound events the runtime recorded. Tests
// that need objects set the screen size where it matters, load a small scene and then look at the
// components.
TEST(UiBuildPage, SizesFollowTheScreenSideBySide) {
    struct Case {
        const char* what;
        float pageW, pageH, k;
        int screenW, screenH;
        float texW, texH;
        Rect expected;
    } cases[] = {
        {"1366 page on its own size: artwork pixels", 1366, 768, 1, 1366, 768, 300, 120, {0, 0, 300, 120}},
        {"1366 page doubled", 1366, 768, 1, 2732, 1536, 300, 120, {0, 0, 600, 240}},
        {"sides follow their own axis", 1366, 768, 1, 2732, 768, 300, 120, {0, 0, 600, 120}},
        {"director page on its own size", 2400, 1080, 0.9f, 2400, 1080, 236, 106, {0, 0, 212.4f, 95.4f}},
        {"director page on a 1280x720 screen", 2400, 1080, 0.9f, 1280, 720, 236, 106,
         {0, 0, 236.0f / 2400 * 1280 * 0.9f, 106.0f / 1080 * 720 * 0.9f}},
    };
    for (const auto& c : cases) {
        // Each side is texture / page * screen * k. For the last case the width is 236 / 2400 *
        // 1280 * 0.9 = 113.28 and the height 106 / 1080 * 720 * 0.9 = 63.6.
        const Rect r = GuiTextureSizer::inset(c.texW, c.texH, c.pageW, c.pageH, c.k, c.screenW, c.screenH);
        EXPECT_EQ(r.x, 0.0f) << c.what;
        EXPECT_EQ(r.y, 0.0f) << c.what;
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f) << c.what;
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f) << c.what;
    }
}

TEST(UiBuildPage, AppliesToTheImageAndSkipsAMissingOne) {
    TestRuntime t;
    t->setScreenSize(2732, 1536);
    t.loadScene(R"({"objects": [{"name": "Board", "components": [
        {"class": "ScreenImage", "position": [0.5, 0.5, 1], "inset": [-5, -5, 10, 10]}]}]})");
    auto* img = t->find("Board")->getComponent<ScreenImage>();
    // The screen is twice the page on both axes, so 683x384 becomes 1366x768. The scene's inset
    // starts at -5, -5 to show that the offset is replaced along with the size.
    GuiTextureSizer::apply(t.rt(), img, 683, 384, 1366, 768);
    EXPECT_EQ(img->inset, (Rect{0, 0, 1366, 768}));
    EXPECT_EQ(img->position, Vec3(0.5f, 0.5f, 1));  // position is not the sizer's
    // No expectation follows: the test passes if the call returns with no image to size.
    GuiTextureSizer::apply(t.rt(), nullptr, 683, 384, 1366, 768);
}

// Every member of the build-page family keeps its own page, set when it is
// constructed. Members still to be written (not registered, or a placeholder
// without either page field) are left out; each one that has a page must
// carry the page of its screen.
TEST(UiBuildPage, EachMemberOfTheFamilyKeepsItsPage) {
    struct Member {
        const char* cls;
        float width, height;
    } members[] = {
        {"SplasLoading", 1366, 768}, {"PausePopUp", 1366, 768}, {"LevelComplete", 1366, 768},
        {"LevelFailed", 1366, 768},  {"MenuManager", 1366, 768}, {"GameManager", 2400, 1080},
    };
    std::string absent;
    for (const auto& m : members) {
        const ClassInfo* info = ClassRegistry::instance().find(m.cls);
        // Either field is enough to count as built, so a class that has just one of the two fails
        // the checks below instead of being passed over as a placeholder.
        const bool built = info && (info->fields.contains("buildTexPageWidth") || info->fields.contains("buildTexPageHeight"));
        if (!built) {
            absent += std::string(absent.empty() ? "" : ", ") + m.cls;
            continue;
        }
        const auto w = info->fields.find("buildTexPageWidth");
        const auto h = info->fields.find("buildTexPageHeight");
        // These must be ASSERTs, since the iterators are dereferenced below.
        ASSERT_NE(w, info->fields.end()) << m.cls;
        ASSERT_NE(h, info->fields.end()) << m.cls;
        // The component is created on its own, with no scene data applied, so the values read are
        // the ones its construction gives it.
        const std::unique_ptr<Component> c = info->create();
        EXPECT_EQ(w->second.write(*c).get<float>(), m.width) << m.cls;
        EXPECT_EQ(h->second.write(*c).get<float>(), m.height) << m.cls;
    }
    RecordProperty("not yet built", absent);
}

// The parameter is the screen width, then the height.
class FindAndFit : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(FindAndFit, BothSidesFollowTheScreenWidth) {
    const auto [w, h] = GetParam();
    TestRuntime t;
    t->setScreenSize(w, h);
    t.loadScene(R"({"objects": [{"name": "lcbg", "components": [
        {"class": "ScreenImage", "position": [0.1, 0.2, 1], "inset": [7, 9, 480, 270]}]}]})");
    ScreenImage* img = WidthFit::FindAndFit(t.rt(), "lcbg");
    ASSERT_EQ(img, t->find("lcbg")->getComponent<ScreenImage>());
    // At 960 wide the factor is 0.5, so 480x270 becomes 240x135 on a 540 or a 1500 high screen
    // alike. The offset of 7, 9 must end at zero.
    const float f = static_cast<float>(w) / 1920;  // whatever the height
    EXPECT_NEAR(img->inset.width, 480 * f, 1e-3f);
    EXPECT_NEAR(img->inset.height, 270 * f, 1e-3f);
    EXPECT_EQ(img->inset.x, 0.0f);
    EXPECT_EQ(img->inset.y, 0.0f);
}

// Each width comes with two heights, so a fit that used the height would fail in at least one of
// them.
INSTANTIATE_TEST_SUITE_P(UiSizing, FindAndFit,
                         ::testing::Values(std::pair{1920, 1080}, std::pair{1920, 1200}, std::pair{960, 540},
                                           std::pair{960, 1500}),
                         [](const auto& i) {
                             // GoogleTest wants unique names made of letters and digits, so the
                             // two sizes are joined with an "x", as in "Screen960x1500".
                             return "Screen" + std::to_string(i.param.first) + "x" + std::to_string(i.param.second);
                         });

TEST(UiFindAndFit, Exactly1920WideLeavesTheArtworkSizeAnd960HalvesIt) {
    for (auto [w, expectW, expectH] : {std::tuple{1920, 300.0f, 120.0f}, std::tuple{960, 150.0f, 60.0f}}) {
        // A new runtime for each width makes the fit start from the 300x120 artwork, not from a
        // size already scaled.
        TestRuntime t;
        t->setScreenSize(w, 777);
        t.loadScene(R"({"objects": [{"name": "b", "components": [
            {"class": "ScreenImage", "inset": [0, 0, 300, 120]}]}]})");
        ScreenImage* img = WidthFit::FindAndFit(t.rt(), "b");
        ASSERT_TRUE(img);
        EXPECT_NEAR(img->inset.width, expectW, 1e-3f) << w;
        EXPECT_NEAR(img->inset.height, expectH, 1e-3f) << w;
    }
}

TEST(UiFindAndFit, MissingObjectOrImageGivesNone) {
    TestRuntime t;
    t.loadScene(R"({"objects": [{"name": "plain"}]})");
    EXPECT_EQ(WidthFit::FindAndFit(t.rt(), "nobody"), nullptr);
    // This object exists but has no ScreenImage, so the search by name succeeds and the image is
    // what is missing.
    EXPECT_EQ(WidthFit::FindAndFit(t.rt(), "plain"), nullptr);
}

TEST(UiGuifit, FitsItsOwnImageWhenItStartsAndKeepsIt) {
    TestRuntime t;
    t->setScreenSize(960, 600);
    t.loadScene(R"({"objects": [
        {"name": "settingsbg", "components": [
            {"class": "ScreenImage", "inset": [0, 0, 1000, 400]}, {"class": "guifit"}]},
        {"name": "other", "components": [{"class": "ScreenImage", "inset": [0, 0, 1000, 400]}]}]})");
    // The fit is made when the component starts, so a frame has to run before the image is
    // checked. At 960 wide, 1000x400 halves to 500x200.
    t.frames(1);
    auto* fit = t->find("settingsbg")->getComponent<::game::guifit>();
    auto* img = t->find("settingsbg")->getComponent<ScreenImage>();
    EXPECT_EQ(fit->thisname.get(), img);
    EXPECT_NEAR(img->inset.width, 500.0f, 1e-3f);
    EXPECT_NEAR(img->inset.height, 200.0f, 1e-3f);
    // An image whose object has no guifit keeps its size.
    EXPECT_EQ(t->find("other")->getComponent<ScreenImage>()->inset.width, 1000.0f);
}

TEST(UiPressFeedback, PressTintsAndRemembersReleaseRestoresTheRemembered) {
    TestRuntime t;
    t.loadScene(R"({"objects": [
        {"name": "a", "components": [{"class": "ScreenImage"}]},
        {"name": "b", "components": [{"class": "ScreenImage"}]}]})");
    auto* a = t->find("a")->getComponent<ScreenImage>();
    auto* b = t->find("b")->getComponent<ScreenImage>();
    const Vec4 click{0.15f, 0.15f, 0.15f, 0.416f}, normal{0.5f, 0.5f, 0.5f, 0.5f};
    // Starts empty; press fills it and release reads it, so the same handle must be passed to
    // both.
    Handle<ScreenImage> current;
    ::game::PressFeedback::press(a, click, current);
    ::game::PressFeedback::press(b, click, current);
    // The second press replaces the remembered image but does not restore the first, which is why
    // a still has the click colour.
    EXPECT_EQ(current.get(), b);
    EXPECT_EQ(a->color, click);
    ::game::PressFeedback::release(current, normal);
    EXPECT_EQ(b->color, normal);
    EXPECT_EQ(a->color, click);  // only the remembered one
    EXPECT_EQ(current.get(), b);  // kept after the release
    ::game::PressFeedback::press(nullptr, click, current);
    // Pressing with no image leaves the remembered one in place instead of clearing it.
    EXPECT_EQ(current.get(), b);
}

TEST(UiClickSound, PlaysOnceAtTheMainObjectAndNotWithoutOne) {
    TestRuntime t;
    t.loadScene(R"({"objects": [{"name": "player", "tag": "main", "position": [1, 2, 3]}]})");
    ::game::ClickSound::play(t.rt());
    auto sounds = t->events().ofKind("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].name, "Click");

    // A second runtime starts with no events, so the first click cannot be counted here. Its
    // object has the same name but lacks the "main" tag, which shows that the tag decides.
    TestRuntime none;
    none.loadScene(R"({"objects": [{"name": "player"}]})");
    ::game::ClickSound::play(none.rt());
    EXPECT_TRUE(none->events().ofKind("sound").empty());
}

}  // namespace
}  // namespace fl::test
