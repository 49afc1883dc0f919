// The motion gallery scene, headless: its tweens loop on their completions
// and its figure's clip player cross-fades between its two clips.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScreenImage.h"
#include "tests/support/TestRuntime.h"

namespace fl::test {
namespace {

constexpr double kGalleryDt = 1.0 / 64;

class MotionGallery : public ::testing::Test {
protected:
    void SetUp() override {
        t->addSubsystem(std::make_unique<tween::TweenSystem>());
        t->addSubsystem(std::make_unique<anim::AnimationSystem>());
        t->loadSceneNow("MotionGallery");
    }
    void until(double s) {
        const int frames = static_cast<int>(std::lround(s / kGalleryDt)) - done_;
        t.frames(frames, kGalleryDt);
        done_ += frames;
    }
    ScreenImage& image(const char* name) { return *t->find(name)->getComponent<ScreenImage>(); }
    TestRuntime t;
    int done_ = 0;
};

TEST(MotionGalleryLanes, EachImageSwingsToItsTargetAndBackAgain) {
    // Each lane: its leg time, the value it tweens, where it starts and its
    // target; between legs it pauses 0.3 s.
    struct Lane {
        const char* name;
        double leg;
        float (*value)(const ScreenImage&);
        float from, to;
    } lanes[] = {
        {"Lane0", 1.4, [](const ScreenImage& i) { return i.position.x; }, 0.19f, 0.36f},
        {"Lane1", 1.0, [](const ScreenImage& i) { return i.position.x; }, 0.19f, 0.38f},
        {"Lane2", 1.2, [](const ScreenImage& i) { return i.position.x; }, 0.19f, 0.37f},
        {"Lane3", 1.3, [](const ScreenImage& i) { return i.color.w; }, 0.5f, 0.04f},
        {"Lane4", 1.1, [](const ScreenImage& i) { return i.scale.x; }, 0.0f, 0.022f},
        {"Lane5", 1.5, [](const ScreenImage& i) { return i.position.y; }, 0.13f, 0.25f},
    };
    constexpr double kPause = 0.3, kSlack = 0.05;  // a leg asked for by a completion begins a frame later
    for (const auto& lane : lanes) {
        TestRuntime t;
        t->addSubsystem(std::make_unique<tween::TweenSystem>());
        t->loadSceneNow("MotionGallery");
        const ScreenImage& img = *t->find(lane.name)->getComponent<ScreenImage>();
        EXPECT_EQ(lane.value(img), lane.from) << lane.name;
        int done = 0;
        const double stops[] = {lane.leg + kSlack, 2 * lane.leg + kPause + kSlack, 3 * lane.leg + 2 * kPause + kSlack};
        const float expected[] = {lane.to, lane.from, lane.to};
        for (int i = 0; i < 3; ++i) {
            const int until = static_cast<int>(std::lround(stops[i] / kGalleryDt));
            t.frames(until - done, kGalleryDt);
            done = until;
            EXPECT_FLOAT_EQ(lane.value(img), expected[i]) << lane.name << " at " << stops[i] << " s";
        }
        // Half way through the next leg it is on its way back.
        t.frames(static_cast<int>(std::lround((kPause + lane.leg / 2) / kGalleryDt)), kGalleryDt);
        EXPECT_NE(lane.value(img), lane.to) << lane.name;
        EXPECT_EQ(tween::count(*t->find(lane.name)), 1) << lane.name;  // one leg at a time
    }
}

TEST_F(MotionGallery, TheFigureCrossFadesBetweenItsClips) {
    auto& player = *t->find("Figure")->getComponent<anim::ClipPlayer>();
    until(1.0);
    EXPECT_EQ(player.currentClip(), "gallery_wave");
    EXPECT_EQ(player.weight("gallery_march"), 0.0f);
    until(1.5);  // half way through the first 0.6 s fade
    EXPECT_NEAR(player.weight("gallery_march"), 0.5f, 0.03f);
    EXPECT_NEAR(player.weight("gallery_wave"), 0.5f, 0.03f);
    until(2.0);
    EXPECT_EQ(player.currentClip(), "gallery_march");
    EXPECT_EQ(player.weight("gallery_march"), 1.0f);
    until(3.1);
    EXPECT_EQ(player.currentClip(), "gallery_wave");
    // The bones move: the waving arm is raised well above the marching swing.
    const float raised = t->find("Figure/Hips/Spine/ShoulderR/ArmR")->position().y;
    EXPECT_GT(raised, t->find("Figure/Hips/Spine/Head")->position().y - 0.3f);
}

}  // namespace
}  // namespace fl::test
